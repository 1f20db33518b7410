#include "management/editor/CEcheancesTabView.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "base/ELoc.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPiece.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "dict/GEcheance.h"
#include "dict/ModeRegl.h"
#include "dict/Piece.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/controls/GControls.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

namespace {

namespace E = dict::GEcheance;

// The field of a column: its description is taken when the column is
// made, for the decimals the open dossier gives its category.
struct Colonne {
  uint32_t id;
  const char* titre;
  const DFieldLayout* champ;
  int largeur;
  int genre;
  uint32_t flags = 0;
};

const Colonne kColonnes[] = {
    {CEcheancesPieceMsg::colModeRegl, "Mode", &E::CodeModeRegl, 70, EGrid::kindText,
     facture::kFlagsColonneModeRegl},
    {CEcheancesPieceMsg::colDateEcheance, "Ech\xE9" "ance", &E::DateEcheance, 80, EGrid::kindDate},
    {CEcheancesPieceMsg::colNbJours, "Jours", &E::NbJours, 50, EGrid::kindNumber},
    {CEcheancesPieceMsg::colRegle, "R\xE8gle", &E::RegleEcheance, 50, EGrid::kindNumber},
    {CEcheancesPieceMsg::colJourMois, "Le", &E::JourEcheance, 40, EGrid::kindNumber},
    {CEcheancesPieceMsg::colMontant, "Montant", &E::Montant, 90, EGrid::kindAmount},
    {CEcheancesPieceMsg::colCalcule, "%", &E::PartTotalPiecePourc, 40, EGrid::kindNumber},
    {CEcheancesPieceMsg::colMontantDevise, "Montant devise", &E::MontantDevise, 90, EGrid::kindAmount},
};

Chaine Montant(double montant) { return ELoc::FormatNumber(montant, totaux::DecimalesMontant(), false); }

}  // namespace

CEcheancesTabView::CEcheancesTabView(CFactureDoc* document, QWidget* parent)
    : CFacturePageOf<ETabFormView>(document, IDD, parent) {
  auto* grille = new QGridLayout(this);
  m_date = new GStatic(IDC_DATE, this);
  auto* groupe = new QLabel(ToQString(Chaine(TypePiece::IsAchat(static_cast<const uint8_t*>(
                                                 document->GetCopie().GetBuffer())[CPiece::kTypePiece])
                                                 ? "Fournisseur "
                                                 : "Client ")),
                            this);
  groupe->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE_TIERS));
  m_tiers = new GURLButton(IDC_TIERS, this);
  m_fenetre = new GGridWnd(this);
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  m_net = new GStatic(IDC_NET, this);
  m_total = new GStatic(IDC_TOTAL, this);
  m_reste = new GStatic(IDC_RESTE, this);
  const auto bouton = [this](int id, const char* texte) {
    auto* b = new QPushButton(ToQString(Chaine(texte)), this);
    b->setObjectName(QStringLiteral("ctl%1").arg(id));
    connect(b, &QPushButton::clicked, this, [this, id] { OnCommande(id); });
    return b;
  };
  m_nouvelles = bouton(ID_NOUVELLES, "&Nouvelles \xE9" "ch\xE9" "ances...");
  m_solder = bouton(ID_SOLDER, "&Solder");
  m_reinitialiser = bouton(ID_REINITIALISER, "&R\xE9initialiser les \xE9" "ch\xE9" "ances");
  grille->addWidget(new QLabel(ToQString(Chaine("Date ")), this), 0, 0);
  grille->addWidget(m_date, 0, 1);
  grille->addWidget(groupe, 0, 2);
  grille->addWidget(m_tiers, 0, 3);
  grille->addWidget(m_fenetre, 1, 0, 4, 3);
  grille->addWidget(m_nouvelles, 1, 3);
  grille->addWidget(m_solder, 2, 3);
  grille->addWidget(m_reinitialiser, 3, 3);
  auto* montants = new QGridLayout;
  montants->addWidget(new QLabel(ToQString(Chaine("Net \xE0 payer :")), this), 0, 0);
  montants->addWidget(m_net, 0, 1);
  montants->addWidget(new QLabel(ToQString(Chaine("Montant total des \xE9" "ch\xE9" "ances :")), this), 1, 0);
  montants->addWidget(m_total, 1, 1);
  montants->addWidget(new QLabel(ToQString(Chaine("Reste \xE0 r\xE9partir :")), this), 2, 0);
  montants->addWidget(m_reste, 2, 1);
  grille->addLayout(montants, 5, 0, 1, 4);
  grille->setRowStretch(4, 1);
  grille->setColumnStretch(0, 1);

  m_msg.SetDocument(document);
  m_msg.SetRafraichir([this] { RafraichirMontants(); });
  CPiece& copie = document->GetCopie();
  copie.SetKeyRangeEcheances();
  m_grid->Init(m_fenetre, &m_msg, copie.GetEcheances());
  m_msg.SetMenu([this](QPoint point) {
    QMenu* menu = CreerMenuGrille();
    menu->exec(m_fenetre->viewport()->mapToGlobal(point));
    delete menu;
  });
  AjouterColonnes();
  m_grid->Reset();
  const bool validable = document->IsValidable();
  m_grid->SetModeEdit(validable);
  m_grid->SetModeInsert(validable);
  AfficherMontants();
}

CEcheancesTabView::~CEcheancesTabView() {
  if (m_grid) SauverColonnes();
}

void CEcheancesTabView::DetachDocument() {
  if (m_grid) SauverColonnes();
  m_grid.reset();
  CFacturePage::DetachDocument();
}

Chaine CEcheancesTabView::NomDisposition() { return Chaine("Ech\xE9" "ances Pi\xE8" "ce"); }

void CEcheancesTabView::AjouterColonne(uint32_t id, int largeur, uint32_t flags) {
  for (const Colonne& c : kColonnes)
    if (c.id == id) {
      m_grid->AddCol(c.id, Chaine(c.titre), FieldDesc(*c.champ), largeur > 0 ? largeur : c.largeur, flags, c.genre);
      return;
    }
  // Another field of the due date, chosen in the property sheet.
  m_grid->AddCol(id, Chaine(), largeur, flags);
}

void CEcheancesTabView::AjouterColonnes() {
  const bool devise = GetDocument()->GetCopie().IsEnDevise();
  m_layout.Load(NomDisposition(), m_grid.get());
  bool charge = false;
  // The stored columns are numbered from 1.
  for (int n = 1; n <= m_layout.GetColumnCount() && n <= GLayoutSettings::kMaxColumns; ++n) {
    uint32_t champ = 0, flags = 0;
    int largeur = 0, liens = 0;
    if (!m_layout.ReadColumn(n, champ, flags, largeur, liens, false)) continue;
    if (champ == CEcheancesPieceMsg::colMontantDevise && !devise) continue;
    AjouterColonne(champ, largeur, flags);
    charge = m_grid->GetNbCols() > 0;
  }
  if (charge) return;
  for (const Colonne& c : kColonnes)
    if (c.id != CEcheancesPieceMsg::colMontantDevise || devise) AjouterColonne(c.id, 0, c.flags);
}

void CEcheancesTabView::SauverColonnes() {
  if (m_layout.HasKey() && m_grid->GetNbCols() > 0) m_layout.SaveGrid(ShapeOfGrid(*m_grid), 0);
}

QMenu* CEcheancesTabView::CreerMenuGrille() {
  auto* menu = new QMenu(this);
  const bool ligne = m_grid->GetFocusRow() >= 0 && m_grid->GetFocusLine() >= 0;
  const bool validable = GetDocument()->IsValidable();
  for (const auto& [id, texte] : std::initializer_list<std::pair<int, const char*>>{
           {ID_INSERER, "&Ins\xE9rer"}, {ID_SUPPRIMER, "&Supprimer"}, {ID_NOUVELLES, "&G\xE9n\xE9rer "},
           {ID_SOLDER, "Sol&der"}, {ID_REINITIALISER, "&R\xE9initialiser les \xE9" "ch\xE9" "ances"},
           {ID_PROPRIETES, "&Propri\xE9t\xE9s"}}) {
    QAction* action = menu->addAction(ToQString(Chaine(texte)));
    action->setData(id);
    const bool ligneSeule = id == ID_INSERER || id == ID_SUPPRIMER;
    action->setEnabled(id == ID_PROPRIETES || (validable && (!ligneSeule || ligne)));
    const int commande = id;
    connect(action, &QAction::triggered, this, [this, commande] { OnCommandePage(commande); });
  }
  return menu;
}

void CEcheancesTabView::RafraichirMontants() { AfficherMontants(GetDocument()->RefreshEcheances()); }

void CEcheancesTabView::AfficherMontants() {
  const auto* c = static_cast<const uint8_t*>(GetDocument()->GetCopie().GetBuffer());
  CFactureDoc::TotauxEcheances t;
  t.net = totaux::ArrondiMontant(totaux::Lire(c, CPiece::kTotalRegle) + totaux::Lire(c, CPiece::kResteAPayer));
  t.echeances = totaux::Lire(c, CPiece::kTotalEcheances);
  t.reste = totaux::ArrondiMontant(t.net - t.echeances);
  AfficherMontants(t);
}

void CEcheancesTabView::AfficherMontants(const CFactureDoc::TotauxEcheances& totaux) {
  CFactureDoc* doc = GetDocument();
  m_net->setText(ToQString(Montant(totaux.net)));
  m_total->setText(ToQString(Montant(totaux.echeances)));
  m_reste->setText(ToQString(Montant(totaux.reste)));
  m_resteNonCouvert = totaux.reste;
  m_solder->setEnabled(doc->IsValidable() && m_resteNonCouvert != 0);
}

void CEcheancesTabView::RelireEcheances() {
  GetDocument()->GetCopie().SetKeyRangeEcheances();
  m_grid->Reset();
  // The document made them just now: checking them again would make them
  // again, and tell this tab again, without end.
  AfficherMontants();
}

bool CEcheancesTabView::SaveGridEdit() { return !m_active || !m_grid || m_grid->SaveCurrent(); }

bool CEcheancesTabView::OnCommande(int id) {
  CFactureDoc* doc = GetDocument();
  switch (id) {
    case ID_NOUVELLES: {
      CNouvellesEcheances dialogue(doc);
      if (dialogue.exec() != QDialog::Accepted) return false;
      if (!doc->NouvellesEcheances(dialogue.GetNombre(), dialogue.GetJours(), dialogue.GetMode())) return false;
      break;
    }
    case ID_SOLDER:
      doc->CalcEcheances(false);
      break;
    case ID_REINITIALISER:
      doc->RecalcEcheances(true);
      break;
    case ID_INSERER:
      return m_grid->OnInsert();
    case ID_SUPPRIMER:
      if (!m_grid->OnDelete()) return false;
      doc->SetModifiedFlag(true);
      return true;
    case ID_PROPRIETES: {
      // The columns are kept first: the sheet starts from the grid as it is.
      SauverColonnes();
      EGridPropSheet feuille(&m_layout, m_grid.get(), this);
      feuille.exec();
      return true;
    }
    default:
      return false;
  }
  RelireEcheances();
  return true;
}

bool CEcheancesTabView::OnCommandePage(int command) {
  switch (command) {
    case ID_NOUVELLES:
    case ID_SOLDER:
    case ID_REINITIALISER:
    case ID_INSERER:
    case ID_SUPPRIMER:
      if (GetDocument()->IsValidable()) OnCommande(command);
      return true;
    case ID_PROPRIETES:
      OnCommande(command);
      return true;
    case CFactureDoc::ID_VALIDER:
    case kEnregistrer:
      m_grid->SaveCurrent();
      GetDocument()->ValiderPage();
      return true;
    default:
      return false;
  }
}

void CEcheancesTabView::contextMenuEvent(QContextMenuEvent* event) {
  if (GetDocument()) GetDocument()->ShowContextMenu(this, event->globalPos());
}

void CEcheancesTabView::OnActivateView(bool active, CFacturePage* other) {
  if (!active) return;
  m_active = true;
  CFactureDoc* doc = GetDocument();
  CPieceEditorApp::Get().m_ongletCourant = 5;
  if (other && other->GetDocument() == doc) {
    doc->GenererEcheancesReste(false);
    RelireEcheances();
  }
  const auto* c = static_cast<const uint8_t*>(doc->GetCopie().GetBuffer());
  m_tiers->setText(ToQString(facture::Texte(c, dict::Piece::NomTiers.offset, dict::Piece::NomTiers.width)));
  m_date->setText(ToQString(RecordGet<EDate>(c, CPiece::kDatePiece).DateToString()));
}

bool CEcheancesTabView::event(QEvent* event) {
  EWindowMessage* m = EWindowMessage::From(event);
  if (!m || !GetDocument()) return CFacturePageOf<ETabFormView>::event(event);
  switch (m->message) {
    case CFactureDoc::WM_VALIDATION_CHANGED: {
      const bool validable = GetDocument()->IsValidable();
      for (QPushButton* b : {m_nouvelles, m_solder, m_reinitialiser}) b->setEnabled(validable);
      m_grid->SetModeEdit(validable);
      m_grid->SetModeInsert(validable);
      m_grid->Redraw();
      m_solder->setEnabled(validable && m_resteNonCouvert != 0);
      return true;
    }
    case CFactureDoc::WM_REFRESH_DUE_DATES:
      RelireEcheances();
      return true;
    case CFactureDoc::WM_TOTALS_CHANGED: {
      bool devise = false, calcule = false;
      for (int i = 0; i < m_grid->GetNbCols(); ++i) {
        devise = devise || m_grid->GetColId(i) == CEcheancesPieceMsg::colMontantDevise;
        calcule = calcule || m_grid->GetColId(i) == CEcheancesPieceMsg::colCalcule;
      }
      if (!devise && GetDocument()->GetCopie().IsEnDevise()) AjouterColonne(CEcheancesPieceMsg::colMontantDevise);
      if (!calcule) AjouterColonne(CEcheancesPieceMsg::colCalcule);
      m_grid->Reset();
      return true;
    }
    case EEditCombo::WM_OPEN_LISTE:
      m->result = GetDocument()->OuvrirListeCombo(reinterpret_cast<GEditCombo*>(m->lParam));
      return true;
    default:
      return CFacturePageOf<ETabFormView>::event(event);
  }
}

CNouvellesEcheances::CNouvellesEcheances(CFactureDoc* document) : GDialog(IDD, document->GetParentWindow()), m_document(document) {
  auto* layout = new QGridLayout(this);
  m_nombre = new QSpinBox(this);
  m_nombre->setObjectName(QStringLiteral("ctl%1").arg(IDC_NOMBRE));
  m_nombre->setRange(1, kNombreMax);
  m_nombre->setValue(1);
  m_jours = new QSpinBox(this);
  m_jours->setObjectName(QStringLiteral("ctl%1").arg(IDC_JOURS));
  m_jours->setRange(0, kJoursMax);
  m_mode = new GEditCombo(IDC_MODE, this);
  m_mode->Init(dict::ModeRegl::kTableId, 0, 1, dict::ModeRegl::Code.id);
  layout->addWidget(new QLabel(ToQString(Chaine("Nombre d'\xE9" "cheances :")), this), 0, 0);
  layout->addWidget(m_nombre, 0, 1);
  layout->addWidget(new QLabel(ToQString(Chaine("Nombre de jours :")), this), 1, 0);
  layout->addWidget(m_jours, 1, 1);
  layout->addWidget(new QLabel(ToQString(Chaine("&Mode de R\xE8glement :")), this), 2, 0);
  layout->addWidget(m_mode, 2, 1);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* annuler = new QPushButton(ToQString(Chaine("Annuler")), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(ok, 3, 0);
  layout->addWidget(annuler, 3, 1);
}

bool CNouvellesEcheances::OnInitDialog() {
  Chaine titre("G\xE9n\xE9ration de lignes d'\xE9" "ch\xE9" "ances : ");
  Chaine caption = m_document->GetTitle();
  // Without the modified mark of the title.
  if (caption.GetLength() >= 2 && caption[caption.GetLength() - 1] == '*') caption = caption.Left(caption.GetLength() - 2);
  setWindowTitle(ToQString(titre + caption));
  const auto* c = static_cast<const uint8_t*>(m_document->GetCopie().GetBuffer());
  const Chaine mode = facture::Texte(c, CPiece::kCodeReglementDefaut, CPiece::kTailleCodeReglement);
  m_mode->setText(ToQString(mode));
  return GDialog::OnInitDialog();
}

int CNouvellesEcheances::GetNombre() const { return m_nombre->value(); }
int CNouvellesEcheances::GetJours() const { return m_jours->value(); }
Chaine CNouvellesEcheances::GetMode() const { return FromQString(m_mode->text()); }

bool CNouvellesEcheances::Controler() {
  const Chaine mode = GetMode();
  QWidget* parent = this;
  if (mode.IsEmpty()) {
    facture::Information(parent, kModeManquant);
    m_mode->setFocus();
    return false;
  }
  CModeRegl modes;
  char code[CModeRegl::kTailleCode] = {};
  mode.CopyToBuffer(code, sizeof code, 0);
  if (modes.GetEqual(0, code, sizeof code) < 0) {
    facture::Message(parent, kModeIncorrect, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
    m_mode->setFocus();
    return false;
  }
  return true;
}

void CNouvellesEcheances::OnOK() {
  if (Controler()) GDialog::OnOK();
}
