#include "management/editor/CPieceTabInfosView.h"

#include "management/referenceviews/RecordPageControls.h"
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CTextes.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "dict/Piece.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/GControls.h"

namespace {

constexpr int kLien = dict::Piece::LienExterne.offset;
constexpr int kTailleChampLien = dict::Piece::LienExterne.width;
static_assert(CPieceTabInfosView::kTailleLien + 1 == kTailleChampLien);

// Plain text of a document text, whatever it was stored as, without the
// blanks at its ends.
Chaine EnClair(const Chaine& texte) {
  Chaine clair = texte;
  if (clair.IsRtf()) clair.RtfToPlainText();
  clair.TrimLeftChars(" \t\r\n");
  clair.TrimRightChars(" \t\r\n");
  return clair;
}

}  // namespace

CPieceTabInfosView::CPieceTabInfosView(CFactureDoc* document, QWidget* parent)
    : CFacturePageOf<ERichEditFormView>(document, IDD, parent) {
  auto* grille = new QGridLayout(this);
  auto* groupeDate = new QLabel(ToQString(Chaine("Date ")), this);
  groupeDate->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE_DATE));
  m_date = new GStatic(IDC_DATE, this);
  m_groupeTiers = new QLabel(this);
  m_groupeTiers->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE_TIERS));
  m_tiers = new GURLButton(IDC_TIERS, this);
  m_tiers->setToolTip(ToQString(Texte(5620)));
  m_texte = new ERichEditCtrl(this);
  m_texte->setObjectName(QStringLiteral("ctl%1").arg(IDC_TEXTE));
  auto* groupeLien = new QLabel(ToQString(Chaine("Lien externe")), this);
  groupeLien->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE_LIEN));
  m_lien = new GFileNameEdit(IDC_LIEN, this);
  m_ouvrir = new GURLButton(IDC_OUVRIR, this);
  m_ouvrir->setText(ToQString(Chaine("Acc\xE9" "der au document")));
  grille->addWidget(groupeDate, 0, 0);
  grille->addWidget(m_date, 0, 1);
  grille->addWidget(m_groupeTiers, 0, 2);
  grille->addWidget(m_tiers, 0, 3);
  grille->addWidget(m_texte, 1, 0, 1, 4);
  grille->addWidget(groupeLien, 2, 0);
  grille->addWidget(m_lien, 2, 1, 1, 2);
  grille->addWidget(m_ouvrir, 2, 3);
  grille->setRowStretch(1, 1);
  AddRichEdit(m_texte);
  SetOwnerWindow(m_texte, this);

  m_groupeTiers->setText(ToQString(GetLibelleTiers()));
  m_remplissage = true;
  m_texte->SetRTF(Chaine(GetDocument()->GetTexte().GetTexte().c_str()));
  m_lien->setText(ToQString(facture::Texte(Entete(), kLien, kTailleChampLien)));
  m_remplissage = false;
  m_ouvrir->setVisible(!m_lien->text().isEmpty());
  AfficherTiersEtDate();

  connect(m_texte, &QTextEdit::textChanged, this, [this] {
    if (!m_remplissage) EnregistrerTexte();
  });
  connect(m_lien, &QLineEdit::textChanged, this, [this] {
    if (!m_remplissage) OnLienModifie();
  });
  connect(m_ouvrir, &QPushButton::clicked, this, [this] { OuvrirLien(); });
  connect(m_tiers, &QPushButton::clicked, this,
          [this] { GetDocument()->OnCommande(CFactureDoc::ID_FICHE_CLIENT, this); });
}

uint8_t* CPieceTabInfosView::Entete() const { return static_cast<uint8_t*>(GetDocument()->GetCopie().GetBuffer()); }

Chaine CPieceTabInfosView::GetLibelleTiers() const {
  const uint8_t type = Entete()[CPiece::kTypePiece];
  if (TypePiece::IsAchat(type)) return Texte(kFournisseur);
  if (CPiece::IsVenteCaisse(Entete())) return Texte(kCaisse);
  return Chaine("Client ");
}

void CPieceTabInfosView::EnregistrerTexte() {
  GetDocument()->GetTexte().SetTexte(m_texte->GetRTF().GetString());
}

void CPieceTabInfosView::OnLienModifie() {
  Chaine lien = FromQString(m_lien->text());
  if (lien.GetLength() > kTailleLien) {
    Chaine message;
    message.Format(Texte(kLienTropLong).GetString(), lien.GetLength(), static_cast<int>(kTailleLien));
    EAppServices::ShowTaskMessage(GetDocument()->GetParentWindow(), message, EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    lien = lien.Left(kTailleLien);
    m_remplissage = true;
    m_lien->setText(ToQString(lien));
    m_remplissage = false;
  }
  uint8_t* c = Entete();
  char champ[kTailleChampLien] = {};
  lien.CopyToBuffer(champ, sizeof champ, 0);
  if (std::memcmp(champ, c + kLien, kTailleChampLien) != 0) {
    std::memcpy(c + kLien, champ, kTailleChampLien);
    GetDocument()->SetModifiedFlag(true);
  }
  m_ouvrir->setVisible(c[kLien] != 0);
}

bool CPieceTabInfosView::OuvrirLien() {
  return ::OuvrirLienExterne(facture::Texte(Entete(), kLien, kTailleChampLien), GetDocument()->GetParentWindow());
}

bool CPieceTabInfosView::ChoisirTexteStandard() {
  CBrowseDlgTralon choix(CTextes::kTableId, GetDocument()->GetParentWindow());
  if (choix.exec() != QDialog::Accepted || !choix.GetTable()) return false;
  AppliquerTexteStandard(choix.GetTable()->GetCurrent());
  return true;
}

void CPieceTabInfosView::AppliquerTexteStandard(long position) {
  CTextes textes;
  if (position < 0 || textes.RePos(position) < 0) return;
  std::string blob;
  textes.GetBlobValue(CTextes::kVariableTexte, blob);
  const Chaine standard(blob.data(), static_cast<int>(blob.size()));
  const Chaine actuel = m_texte->GetRTF();
  Chaine texte;
  if (EnClair(actuel).IsEmpty()) {
    texte = standard;
  } else {
    // The rich edits keep the text of a document, not its formatting: the
    // two texts joined as one, the document's first.
    texte = EnClair(actuel) + Chaine("\n") + EnClair(standard);
    texte.PlainTextToRtf();
  }
  GetDocument()->GetTexte().SetTexte(texte.GetString());
  m_remplissage = true;
  m_texte->SetRTF(texte);
  m_remplissage = false;
  GetDocument()->SetModifiedFlag(true);
}

bool CPieceTabInfosView::OnCommandePage(int command) {
  switch (command) {
    case CFactureDoc::ID_VALIDER:
    case kEnregistrer:
      GetDocument()->ValiderPage();
      return true;
    case ID_TEXTE_STANDARD:
      ChoisirTexteStandard();
      return true;
    case IDC_OUVRIR:
      OuvrirLien();
      return true;
    default:
      return false;
  }
}

void CPieceTabInfosView::contextMenuEvent(QContextMenuEvent* event) {
  if (GetDocument()) GetDocument()->ShowContextMenu(this, event->globalPos());
}

void CPieceTabInfosView::OnActivateView(bool active, CFacturePage*) {
  if (!active) {
    EnregistrerTexte();
    return;
  }
  EControl::SetOrigin(this, Entete());
  CPieceEditorApp::Get().m_ongletCourant = 3;
  AfficherTiersEtDate();
}

void CPieceTabInfosView::AfficherTiersEtDate() {
  m_tiers->setText(ToQString(facture::Texte(Entete(), dict::Piece::NomTiers.offset, dict::Piece::NomTiers.width)));
  m_date->setText(ToQString(RecordGet<EDate>(Entete(), CPiece::kDatePiece).DateToString()));
}

bool CPieceTabInfosView::event(QEvent* event) {
  EWindowMessage* m = EWindowMessage::From(event);
  if (!m || !GetDocument()) return CFacturePageOf<ERichEditFormView>::event(event);
  switch (m->message) {
    case EControl::WM_CONTROL_MODIFIED:
      GetDocument()->OnEnteteModified(static_cast<int>(m->wParam));
      return true;
    case CFactureDoc::WM_VALIDATION_CHANGED: {
      const bool validable = GetDocument()->IsValidable();
      for (QWidget* w : {static_cast<QWidget*>(m_texte), static_cast<QWidget*>(m_lien),
                         static_cast<QWidget*>(m_ouvrir), static_cast<QWidget*>(m_tiers)})
        w->setEnabled(validable);
      return true;
    }
    case GEditButton::WM_CALL_FUNCTION: {
      const QString chemin = QFileDialog::getOpenFileName(this);
      if (!chemin.isEmpty()) m_lien->setText(chemin);
      return true;
    }
    default:
      return CFacturePageOf<ERichEditFormView>::event(event);
  }
}
