#include "management/editor/CPiedFactureAcompteView.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/company/CTextes.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/TotauxRecord.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureTabbedView.h"
#include "management/editor/FactureDocOutils.h"
#include "management/editor/MessagesPied.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/ECurrencyStatic.h"
#include "ui/controls/GControls.h"
#include "ui/controls/GEditCombo.h"

using namespace totaux;

namespace {

namespace F = dict::Piece;

const bool kEnregistre = (CFactureTabbedView::SetPageFactory(CFactureTabbedView::pgPiedAcompte, &CPiedFactureAcompteView::Creer), true);

template <class Widget>
Widget* Nomme(Widget* widget, int id) {
  widget->setObjectName(QStringLiteral("ctl%1").arg(id));
  return widget;
}

Chaine Plain(const Chaine& rtf) {
  Chaine texte = rtf;
  texte.RtfToPlainText();
  return texte;
}

}  // namespace

CFacturePage* CPiedFactureAcompteView::Creer(CFactureDoc* document, QWidget* parent) {
  auto* vue = new CPiedFactureAcompteView(document, parent);
  vue->OnInitialUpdate();
  return vue;
}

CPiedFactureAcompteView::CPiedFactureAcompteView(CFactureDoc* document, QWidget* parent)
    : CFacturePageOf<ERichEditFormView>(document, IDD, parent) {
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow(ToQString(Chaine("Date ")), Nomme(new QLabel(this), IDC_DATE));
  auto* groupe = Nomme(new QGroupBox(ToQString(Chaine("Client ")), this), IDC_GROUPE_TIERS);
  auto* tiers = new GURLButton(IDC_TIERS, groupe);
  tiers->setText(ToQString(Chaine("Raison sociale")));
  tiers->setToolTip(ToQString(Chaine("Consulter la fiche client")));
  (new QVBoxLayout(groupe))->addWidget(tiers);
  form->addRow(groupe);
  auto* reglement = new GURLButton(IDC_BOUTON_REGLEMENT, this);
  reglement->setText(ToQString(Chaine("Règlement :")));
  reglement->setToolTip(ToQString(Chaine("Accès à la fiche mode de règlement")));
  auto* mode = new GEditCombo(IDC_MODE_REGLEMENT, this);
  mode->Bind(FieldDesc(F::CodeReglement));
  mode->Init(CModeRegl::kTableId, 0, 1, dict::ModeRegl::Code.id);
  mode->installEventFilter(this);
  form->addRow(reglement, mode);
  auto* montant = new EEdit(IDC_REGLEMENT, this);
  montant->Bind(FieldDesc(F::TotalRegle));
  montant->installEventFilter(this);
  form->addRow(QString(), montant);
  m_tva = Nomme(new QComboBox(this), IDC_TVA);
  form->addRow(Nomme(new QLabel(ToQString(Chaine("Base &TVA :")), this), IDC_LIBELLE_TVA), m_tva);
  auto* ht = new ECurrencyStatic(IDC_HT, this);
  ht->Bind(FieldDesc(F::TotalHTBrut));
  form->addRow(Nomme(new QLabel(ToQString(Chaine("Montant HT :")), this), IDC_LIBELLE_HT), ht);
  layout->addLayout(form);
  auto* infos = Nomme(new QGroupBox(ToQString(Chaine("&Infos : ")), this), IDC_GROUPE_INFOS);
  auto* infosLayout = new QVBoxLayout(infos);
  m_texte = Nomme(new ERichEditCtrl(infos), IDC_TEXTE);
  infosLayout->addWidget(m_texte);
  auto* textes = Nomme(new QPushButton(ToQString(Chaine("Textes...")), infos), IDC_TEXTES);
  infosLayout->addWidget(textes);
  layout->addWidget(infos, 1);
  AddRichEdit(m_texte);
  connect(tiers, &QPushButton::clicked, this, [this] {
    if (GetDocument()) GetDocument()->OnCommande(CFactureDoc::ID_FICHE_CLIENT, this);
  });
  connect(reglement, &QPushButton::clicked, this, [this] {
    if (GetDocument()) GetDocument()->OnCommande(CFactureDoc::ID_FICHE_MODE_REGL, this);
  });
  connect(textes, &QPushButton::clicked, this, [this] { OnTextesStandard(); });
  connect(m_texte, &QTextEdit::textChanged, this, [this] { PrendreTexte(); });
}

uint8_t* CPiedFactureAcompteView::Entete() const {
  CFactureDoc* doc = GetDocument();
  return doc ? static_cast<uint8_t*>(doc->GetCopie().GetBuffer()) : nullptr;
}

void CPiedFactureAcompteView::Rafraichir(int id) {
  if (auto* w = findChild<QWidget*>(QStringLiteral("ctl%1").arg(id)))
    if (EControl* controle = EControl::Of(w)) controle->UpdateFromRecord();
}

void CPiedFactureAcompteView::OnInitialUpdate() {
  CFactureDoc* doc = GetDocument();
  if (!doc) return;
  uint8_t* c = Entete();
  m_instantane.assign(c, c + CPiece::kTailleRecord);
  EControl::SetOrigin(this, c);
  const QSignalBlocker bloque(m_texte);
  const std::string texte = doc->GetTexte().GetTexte();
  m_texte->SetRTF(Chaine(texte.data(), static_cast<int>(texte.size())));
  if (CSociete* societe = facture::Societe()) societe->RemplirComboTVA(m_tva);
  OnActivateView(true, nullptr);
}

void CPiedFactureAcompteView::OnActivateView(bool active, CFacturePage*) {
  CFactureDoc* doc = GetDocument();
  if (!doc) return;
  if (!active) {
    PrendreTexte();
    return;
  }
  uint8_t* c = Entete();
  EControl::SetOrigin(this, c);
  findChild<QPushButton*>(QStringLiteral("ctl%1").arg(IDC_TIERS))
      ->setText(ToQString(facture::Texte(c, F::NomTiers.offset, F::NomTiers.width)));
  findChild<QLabel*>(QStringLiteral("ctl%1").arg(IDC_DATE))
      ->setText(ToQString(RecordGet<EDate>(c, CPiece::kDatePiece).DateToString()));
}

void CPiedFactureAcompteView::OnUpdate(CFacturePage*, long) {
  for (const int id : {IDC_MODE_REGLEMENT, IDC_REGLEMENT, IDC_HT}) Rafraichir(id);
}

void CPiedFactureAcompteView::PrendreTexte() {
  CFactureDoc* doc = GetDocument();
  if (!doc) return;
  const Chaine rtf = m_texte->GetRTF();
  doc->GetTexte().SetTexte(std::string(rtf.GetString(), static_cast<size_t>(rtf.GetLength())));
}

void CPiedFactureAcompteView::OnPiedChange(int control) {
  CFactureDoc* doc = GetDocument();
  doc->OnPiedModified(control);
  uint8_t* c = Entete();
  if (control == IDC_MODE_REGLEMENT && !c[CPiece::kCodeReglement]) {
    Ecrire(c, CPiece::kTotalRegle, 0);
    Rafraichir(IDC_REGLEMENT);
    doc->SyncReglementPied(false);
  }
  Rafraichir(IDC_HT);
}

void CPiedFactureAcompteView::OnComboChoisi(int control) {
  CFactureDoc* doc = GetDocument();
  doc->OnPiedComboChoisi(control);
  const uint8_t* c = Entete();
  if (control == IDC_MODE_REGLEMENT &&
      !facture::MemeTexte(c + CPiece::kCodeReglement, m_instantane.data() + CPiece::kCodeReglement,
                          CPiece::kTailleCodeReglement))
    doc->SyncReglementPied(false);
}

void CPiedFactureAcompteView::OnKillFocus(int control) {
  CFactureDoc* doc = GetDocument();
  if (!doc) return;
  uint8_t* c = Entete();
  const uint8_t* avant = m_instantane.data();
  if (control == IDC_REGLEMENT && Lire(c, CPiece::kTotalRegle) != Lire(avant, CPiece::kTotalRegle)) {
    if (Lire(c, CPiece::kTotalRegle) != 0) {
      doc->SyncReglementPied(false);
    } else {
      std::memset(c + CPiece::kCodeReglement, 0, CPiece::kTailleCodeReglement);
      Rafraichir(IDC_MODE_REGLEMENT);
    }
    doc->GetCopie().CalcResteAPayer();
  } else if (control == IDC_MODE_REGLEMENT && isVisible() &&
             !facture::MemeTexte(c + CPiece::kCodeReglement, avant + CPiece::kCodeReglement, CPiece::kTailleCodeReglement)) {
    doc->SyncReglementPied(false);
  }
}

void CPiedFactureAcompteView::InsererTexteStandard(const Chaine& rtf) {
  CFactureDoc* doc = GetDocument();
  if (!doc) return;
  const Chaine actuel = m_texte->GetRTF();
  const Chaine ajout = Plain(rtf);
  Chaine texte = Plain(actuel);
  if (texte.IsEmpty())
    texte = ajout;
  else
    texte += "\n" + ajout;
  texte.PlainTextToRtf();
  m_texte->SetRTF(texte);
  PrendreTexte();
  doc->SetModifiedFlag(true);
}

void CPiedFactureAcompteView::OnTextesStandard() {
  CBrowseDlgTralon choix(CTextes::kTableId, this);
  if (choix.exec() != QDialog::Accepted) return;
  EDataTable* textes = choix.GetTable();
  std::string rtf;
  if (textes && textes->GetCurrent() >= 0 && textes->GetBlobValue(CTextes::kVariableTexte, rtf))
    InsererTexteStandard(Chaine(rtf.data(), static_cast<int>(rtf.size())));
}

bool CPiedFactureAcompteView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut)
    if (auto* w = qobject_cast<QWidget*>(watched)) OnKillFocus(GetControlId(w));
  return CFacturePageOf<ERichEditFormView>::eventFilter(watched, event);
}

bool CPiedFactureAcompteView::event(QEvent* e) {
  EWindowMessage* message = EWindowMessage::From(e);
  CFactureDoc* doc = GetDocument();
  if (!message || !doc) return CFacturePageOf<ERichEditFormView>::event(e);
  // The text's own changes are taken as they come.
  if (message->message == EControl::WM_CONTROL_MODIFIED && message->wParam == IDC_TEXTE)
    return CFacturePageOf<ERichEditFormView>::event(e);
  if (TraiterMessagePied(*this, *doc, *message)) return true;
  if (message->message == CFactureDoc::WM_VALIDATION_CHANGED) {
    for (QWidget* w : findChildren<QWidget*>())
      if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
          qobject_cast<QTextEdit*>(w))
        w->setEnabled(doc->IsValidable());
    message->result = 0;
    return true;
  }
  return CFacturePageOf<ERichEditFormView>::event(e);
}

void CPiedFactureAcompteView::contextMenuEvent(QContextMenuEvent* event) {
  if (CFactureDoc* doc = GetDocument()) doc->ShowContextMenu(this, event->globalPos());
}
