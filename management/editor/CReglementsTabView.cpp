#include "management/editor/CReglementsTabView.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CPaiement.h"
#include "business/documents/TotauxRecord.h"
#include "business/documents/TypePiece.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CFactureTabbedView.h"
#include "management/editor/FactureDocOutils.h"
#include "management/editor/MontantsPiece.h"
#include "ui/controls/GControls.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"

using namespace totaux;

namespace {

const bool kEnregistreReglementsTabView = (CFactureTabbedView::SetPageFactory(CFactureTabbedView::pgReglements, &CReglementsTabView::Creer), true);

// The default columns, in order, with their flags.
struct ColonneReglementsTabView {
  uint32_t variable;
  uint32_t flags;
  bool venteSeulement;
};
constexpr ColonneReglementsTabView kColonnesDefaut[] = {
    {CReglementsPieceMsg::colMode, facture::kFlagsColonneModeRegl, false},  {CReglementsPieceMsg::colDate, 0, false},
    {CReglementsPieceMsg::colMontant, 0, false},        {CReglementsPieceMsg::colDevise, 0, false},
    {CReglementsPieceMsg::colMontantDevise, 0, false},  {CReglementsPieceMsg::colRum, 0, true},
    {CReglementsPieceMsg::colDateSignature, 0, true},   {CReglementsPieceMsg::colAcompte, 0, false},
    {CReglementsPieceMsg::colTauxTVA, 0, false},        {CReglementsPieceMsg::colPrefixeAcompte, 0, false},
    {CReglementsPieceMsg::colNumeroAcompte, 0, false},
};
constexpr int kLargeur = 80;

}  // namespace

CFacturePage* CReglementsTabView::Creer(CFactureDoc* document, QWidget* parent) {
  auto* vue = new CReglementsTabView(document, parent);
  vue->OnInitialUpdate();
  return vue;
}

CReglementsTabView::CReglementsTabView(CFactureDoc* document, QWidget* parent)
    : CFacturePageOf<ETabFormView>(document, IDD, parent), m_grid(std::make_unique<EGrid>()) {
  auto* layout = new QVBoxLayout(this);
  auto* haut = new QGridLayout;
  m_date = montants::Libelle(this, IDC_DATE, haut, 0, "Date ");
  m_groupeTiers = new QGroupBox(ToQString(Chaine("Client ")), this);
  m_groupeTiers->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE_TIERS));
  auto* tiers = new QVBoxLayout(m_groupeTiers);
  m_tiers = new GURLButton(IDC_TIERS, m_groupeTiers);
  m_tiers->setText(ToQString(Chaine("Raison Sociale")));
  tiers->addWidget(m_tiers);
  haut->addWidget(m_groupeTiers, 0, 2);
  m_totalTTC = montants::Libelle(this, IDC_TOTAL_TTC, haut, 1, "Total TTC :");
  m_totalReglements = montants::Libelle(this, IDC_TOTAL_REGLEMENTS, haut, 2, "Montant total des règlements :");
  m_netAPayer = montants::Libelle(this, IDC_NET_A_PAYER, haut, 3, "Net à payer :");
  const struct {
    int libelle, montant;
    const char* texte;
  } acomptes[] = {{IDC_LIBELLE_HT, IDC_MONTANT_HT, "Montant HT :"},
                  {IDC_LIBELLE_ACOMPTES, IDC_ACOMPTES, "Déduction Acomptes HT :"},
                  {IDC_LIBELLE_NET_HT, IDC_NET_HT, "Net HT :"},
                  {IDC_LIBELLE_TVA, IDC_TVA, "Total TVA :"}};
  int ligne = 4;
  for (const auto& a : acomptes) {
    const int k = ligne - 4;
    m_acomptes[2 * k + 1] = montants::Libelle(this, a.montant, haut, ligne++, a.texte);
    m_acomptes[2 * k] = findChild<QLabel*>(QStringLiteral("lib%1").arg(a.montant));
    if (m_acomptes[2 * k]) m_acomptes[2 * k]->setObjectName(QStringLiteral("ctl%1").arg(a.libelle));
  }
  layout->addLayout(haut);
  m_fenetre = new GGridWnd(this);
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  layout->addWidget(m_fenetre, 1);
  connect(m_tiers, &QPushButton::clicked, this, [this] {
    if (CFactureDoc* doc = GetDocument()) doc->OnCommande(CFactureDoc::ID_FICHE_CLIENT, this);
  });
}

CReglementsTabView::~CReglementsTabView() {
  if (m_grid) SauverColonnes();
}

void CReglementsTabView::DetachDocument() {
  if (m_grid) SauverColonnes();
  m_grid.reset();
  CFacturePageOf<ETabFormView>::DetachDocument();
}

void CReglementsTabView::OnInitialUpdate() {
  CFactureDoc* doc = GetDocument();
  if (!doc) return;
  CPiece& copie = doc->GetCopie();
  const bool achat = TypePiece::IsAchat(static_cast<const uint8_t*>(copie.GetBuffer())[CPiece::kTypePiece]);
  if (achat) {
    m_groupeTiers->setTitle(ToQString(Chaine("Fournisseur ")));
    m_tiers->setToolTip(ToQString(Chaine("Accès à la fiche fournisseur")));
  } else {
    m_tiers->setToolTip(ToQString(Chaine("Consulter la fiche client")));
  }
  copie.SetKeyRangePaiements();
  m_grid->Init(m_fenetre, &m_msg, copie.GetPaiements());
  m_msg.Init(*m_grid, *doc);
  m_msg.SetMenu([this](QPoint point) {
    QMenu* menu = CreerMenuGrille();
    menu->exec(m_fenetre->viewport()->mapToGlobal(point));
    delete menu;
  });
  m_msg.SetRafraichir([this] {
    RafraichirMontants();
    RafraichirAcomptes();
  });
  m_layout.Load(achat ? Chaine("Règlements Pièce/Fourn") : Chaine("Règlements Pièce/Client2"), m_grid.get());
  bool charge = false;
  // The stored columns are numbered from 1.
  for (int n = 1; n <= m_layout.GetColumnCount(); ++n) {
    uint32_t field = 0, flags = 0;
    int width = 0, liens = 0;
    if (m_layout.ReadColumn(n, field, flags, width, liens, false) && m_grid->AddCol(field, Chaine(), width, flags))
      charge = true;
  }
  if (!charge) AjouterColonnesDefaut();
  m_grid->Reset();
  m_grid->SetModeInsert(doc->IsValidable());
  m_grid->SetModeEdit(doc->IsValidable());
  RafraichirMontants();
  RafraichirAcomptes();
}

void CReglementsTabView::AjouterColonnesDefaut() {
  const bool vente = !TypePiece::IsAchat(static_cast<const uint8_t*>(GetDocument()->GetCopie().GetBuffer())[CPiece::kTypePiece]);
  for (const ColonneReglementsTabView& c : kColonnesDefaut)
    if (vente || !c.venteSeulement) m_grid->AddCol(c.variable, Chaine(), kLargeur, c.flags);
  m_grid->WidenToHeadings();
}

void CReglementsTabView::SauverColonnes() {
  if (m_layout.HasKey() && m_grid->GetNbCols() > 0) m_layout.SaveGrid(ShapeOfGrid(*m_grid), 0);
}

void CReglementsTabView::RafraichirMontants() {
  CFactureDoc* doc = GetDocument();
  if (!doc) return;
  const CFactureDoc::TotauxReglements totaux = doc->RefreshTotauxReglements();
  const uint8_t* c = static_cast<const uint8_t*>(doc->GetCopie().GetBuffer());
  m_date->setText(ToQString(RecordGet<EDate>(c, CPiece::kDatePiece).DateToString()));
  m_tiers->setText(ToQString(facture::Texte(c, dict::Piece::NomTiers.offset, dict::Piece::NomTiers.width)));
  const Chaine symbole = montants::Symbole(doc->GetDevise());
  m_totalTTC->setText(ToQString(montants::Texte(totaux.net, DecimalesMontant(), symbole)));
  m_totalReglements->setText(ToQString(montants::Texte(totaux.regle, DecimalesMontant(), symbole)));
  m_netAPayer->setText(ToQString(montants::Texte(totaux.reste, DecimalesMontant(), symbole)));
  m_netAPayer->setStyleSheet(montants::Couleur(totaux.reste));
}

void CReglementsTabView::RafraichirAcomptes() {
  CFactureDoc* doc = GetDocument();
  if (!doc) return;
  uint8_t* c = static_cast<uint8_t*>(doc->GetCopie().GetBuffer());
  for (const int champ : {CPiece::kTotalHTAcomptes, CPiece::kTotalTVAAcomptes, CPiece::kTotalHTNetPortHorsAcomptes,
                          CPiece::kTotalTVAHorsAcomptes})
    Ecrire(c, champ, ArrondiMontant(Lire(c, champ)));
  const bool acomptes = Lire(c, CPiece::kTotalHTAcomptes) != 0;
  const Chaine symbole = montants::Symbole(doc->GetDevise());
  const double valeurs[] = {Lire(c, CPiece::kTotalHTNetPort), Lire(c, CPiece::kTotalHTAcomptes),
                            Lire(c, CPiece::kTotalHTNetPortHorsAcomptes), Lire(c, CPiece::kTotalTVAHorsAcomptes)};
  for (int k = 0; k < 4; ++k) {
    if (m_acomptes[2 * k + 1]) m_acomptes[2 * k + 1]->setText(ToQString(montants::Texte(valeurs[k], 2, symbole)));
    for (QLabel* label : {m_acomptes[2 * k], m_acomptes[2 * k + 1]})
      if (label) label->setVisible(acomptes);
  }
}

void CReglementsTabView::OnActivateView(bool active, CFacturePage* other) {
  CFactureDoc* doc = GetDocument();
  if (!doc || !active) return;
  m_active = true;
  const bool depuisAutreOnglet = other && other != this;
  if (depuisAutreOnglet) {
    CPiece& copie = doc->GetCopie();
    uint8_t* c = static_cast<uint8_t*>(copie.GetBuffer());
    Ecrire(c, CPiece::kTotalHTNetPortHorsAcomptes, Lire(c, CPiece::kTotalHTNetPort));
    Ecrire(c, CPiece::kTotalTVAHorsAcomptes, copie.CalcTVAPort(true) + Lire(c, CPiece::kTotalTVA));
    if (Lire(c, CPiece::kTotalHTAcomptes) != 0) {
      Ecrire(c, CPiece::kTotalRegle, 0);
      Ecrire(c, CPiece::kTotalHTAcomptes, 0);
      Ecrire(c, CPiece::kTotalTVAAcomptes, 0);
      const std::vector<uint8_t> entete(c, c + CPiece::kTailleRecord);
      copie.SetKeyRangePaiements();
      CPaiement& paiements = *copie.GetPaiements();
      std::vector<std::vector<uint8_t>> lignes;
      for (long pos = paiements.GetFirst(CPaiement::kCleDocument); pos >= 0; pos = paiements.GetNext()) {
        const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
        lignes.emplace_back(p, p + CPaiement::kTailleRecord);
      }
      std::memcpy(c, entete.data(), entete.size());
      for (const auto& p : lignes) doc->MajTotauxReglement(p.data(), true);
    }
    doc->SyncReglementPied(false);
    doc->GetCopie().SetKeyRangePaiements();
    m_grid->Reset();
    m_fenetre->setFocus();
  }
  RafraichirMontants();
  RafraichirAcomptes();
}

void CReglementsTabView::OnUpdate(CFacturePage*, long hint) {
  if (hint == 2 || hint == 4) {
    RafraichirMontants();
    RafraichirAcomptes();
  }
}

bool CReglementsTabView::SaveGridEdit() { return !m_active || m_grid->SaveCurrent(true); }

Chaine CReglementsTabView::GridEditRefusal() const {
  Chaine raison;
  if (m_msg.IsMontantNulRefuse()) raison.LoadString(CReglementsPieceMsg::kMontantNul);
  return raison;
}

void CReglementsTabView::AbandonGridEdit() {
  if (m_grid->IsCellInEdition()) m_grid->CancelCurrent();
  m_grid->CancelCurrent();
}

QMenu* CReglementsTabView::CreerMenuGrille() {
  auto* menu = new QMenu(this);
  const bool ligne = m_grid->GetFocusRow() >= 0 && m_grid->GetFocusLine() >= 0;
  for (const auto& [id, texte] : std::initializer_list<std::pair<int, const char*>>{
           {ID_INSERER, "&Insérer"}, {ID_SUPPRIMER, "&Supprimer"}, {ID_PROPRIETES, "&Propriétés..."}}) {
    QAction* action = menu->addAction(ToQString(Chaine(texte)));
    action->setData(id);
    action->setEnabled(id == ID_PROPRIETES || ligne);
    const int commande = id;
    connect(action, &QAction::triggered, this, [this, commande] { OnCommande(commande); });
  }
  return menu;
}

bool CReglementsTabView::IsCommandeActive(int id) {
  CFactureDoc* doc = GetDocument();
  switch (id) {
    case ID_INSERER:
    case ID_SUPPRIMER:
    case ID_PROPRIETES: return true;
    case ID_ENREGISTRER:
    case CFactureDoc::ID_VALIDER:
    case CFactureDoc::ID_VALIDER_NOUVELLE: return doc && doc->IsModified() && doc->IsValidable();
    default: return doc && doc->IsCommandeActive(id);
  }
}

bool CReglementsTabView::OnCommande(int id) {
  CFactureDoc* doc = GetDocument();
  if (!doc) return false;
  switch (id) {
    case ID_INSERER: return m_grid->OnInsert();
    case ID_PROPRIETES: {
      // What the columns page does not offer: the remitted mark, and on a
      // purchase the deposit columns; nor the party's tables.
      static const std::vector<uint32_t> champsVente = {dict::Paiement::RemisEnBanque.id};
      static const std::vector<uint32_t> champsAchat = {dict::Paiement::RemisEnBanque.id,
                                                        dict::Paiement::AvecFactureAcompte.id,
                                                        dict::Paiement::PrefixeAcompte.id,
                                                        dict::Paiement::NumeroAcompte.id};
      static const std::vector<uint32_t> tables = {dict::Client::kTableId, dict::Fourn::kTableId};
      const bool achat = TypePiece::IsAchat(static_cast<const uint8_t*>(doc->GetCopie().GetBuffer())[CPiece::kTypePiece]);
      EGridPropSheet feuille(&m_layout, m_grid.get(), this);
      feuille.SetRubricList(achat ? &champsAchat : &champsVente);
      feuille.SetTableList(&tables);
      feuille.exec();
      return true;
    }
    case ID_SUPPRIMER:
      if (CReglementsPieceMsg::IsVerrouille(static_cast<const uint8_t*>(m_grid->GetBuffer()))) return false;
      if (!m_grid->OnDelete()) return false;
      doc->SetModifiedFlag(true);
      return true;
    case ID_ENREGISTRER:
    case CFactureDoc::ID_VALIDER:
      if (!IsCommandeActive(id)) return false;
      m_grid->SaveCurrent(true);
      return doc->ValiderPage();
    case CFactureDoc::ID_VALIDER_NOUVELLE: return IsCommandeActive(id) && doc->Valider(true);
    default: return doc->OnCommande(id, this);
  }
}

bool CReglementsTabView::OnCommandePage(int command) {
  switch (command) {
    case ID_INSERER:
    case ID_SUPPRIMER:
    case ID_PROPRIETES:
    case ID_ENREGISTRER:
    case CFactureDoc::ID_VALIDER:
      OnCommande(command);
      return true;
    default: return false;
  }
}

bool CReglementsTabView::event(QEvent* e) {
  if (EWindowMessage* message = EWindowMessage::From(e)) {
    CFactureDoc* doc = GetDocument();
    switch (message->message) {
      case CFactureDoc::WM_VALIDATION_CHANGED:
        if (doc) {
          m_grid->SetModeInsert(doc->IsValidable());
          m_grid->SetModeEdit(doc->IsValidable());
          m_grid->Redraw();
        }
        return true;
      case CFactureDoc::WM_TOTALS_CHANGED:
        if (doc && doc->GetCopie().IsEnDevise()) {
          const int avant = m_grid->GetNbCols();
          for (const uint32_t colonne : {CReglementsPieceMsg::colMontantDevise, CReglementsPieceMsg::colDevise})
            m_grid->AddCol(colonne, Chaine(), kLargeur);
          m_grid->WidenToHeadings(avant);
        }
        RafraichirMontants();
        return true;
      default: break;
    }
  }
  return CFacturePageOf<ETabFormView>::event(e);
}

void CReglementsTabView::contextMenuEvent(QContextMenuEvent* event) {
  if (CFactureDoc* doc = GetDocument()) doc->ShowContextMenu(this, event->globalPos());
}
