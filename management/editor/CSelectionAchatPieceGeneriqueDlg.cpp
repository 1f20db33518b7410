#include "management/editor/CSelectionAchatPieceGeneriqueDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "dict/Societe.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/vashti/EDataExplorerListData.h"
#include "management/editor/CFactureMsg.h"
#include "management/editor/FactureDocOutils.h"
#include "management/variants/GSelectPieceDataTreeCtrl.h"
#include "ui/controls/ECommandMessage.h"
#include "ui/controls/EComboDepart.h"
#include "ui/layout/GGridWnd.h"

namespace {

constexpr uint8_t kPremierTypeVente = TypePiece::kDevis;
constexpr int kLgTitre = 140;
constexpr int kLargeurColonne = 80;

double ValeurLigne(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
void PoserLigne(uint8_t* r, int offset, double valeur) { RecordPut<double>(r, offset, valeur); }

}  // namespace

// --- the grid's handler and the cache's notifier ----------------------------------

GGridMsgSelectPiece::GGridMsgSelectPiece(CSelectionAchatPieceGeneriqueDlg& dialogue, GSelectPieceDataTreeCtrl* arbre)
    : GGridGammeMsg(arbre), m_dialogue(dialogue) {}

GGridMsgSelectPiece::~GGridMsgSelectPiece() = default;

void GGridMsgSelectPiece::OnModifyControl(uint32_t column, long value) {
  if (!m_grid) return;
  auto* buffer = static_cast<uint8_t*>(m_grid->GetBuffer());
  const DRubricTable* rangee = GetArbre()->GetCursorCache()->GetRowRubric();
  if (IsModeListe()) {
    // The record in edition is recomputed before it goes to the cache.
    EFieldSet champs;
    champs.Attach(rangee, buffer, m_grid->GetSizeBuffer());
    m_dialogue.RecalculerValeurs(column, champs, m_dialogue.GetDepotCourant());
    m_dialogue.m_curseur->SauverLigneCourante(champs);
  } else if (m_dialogue.IsTVAChoisie() && GetArbre()->GetMatrice()) {
    // The rate chosen stands for its code.
    const EFieldDesc cellule = GetArbre()->GetMatrice()->ColumnField(static_cast<int>(column) - 1);
    const Chaine texte = ReadFieldText(cellule, buffer);
    for (const auto& [code, taux] : m_dialogue.m_tauxTVA)
      if (taux == texte) WriteFieldText(cellule, buffer, Chaine(QByteArray::number(static_cast<qlonglong>(code)).constData()));
  }
  GGridGammeMsg::OnModifyControl(column, value);
  m_grid->Redraw(0xFFFF, m_grid->GetFocusLine());
  if (IsModeListe() ? column == dict::Ligne::Quantite.id : m_dialogue.IdChoisi() == dict::Ligne::Quantite.id)
    m_dialogue.CalculerStocks();
}

EControl* GGridMsgSelectPiece::GetControl(uint32_t column, QWidget* parent) {
  return m_dialogue.ControleCellule(column, parent);
}

Chaine GGridMsgSelectPiece::GetTextCell(long, uint32_t, const Chaine& text) {
  // A matrix of VAT codes shows their rates.
  if (IsModeListe() || !m_dialogue.IsTVAChoisie() || text.IsEmpty()) return text;
  return m_dialogue.LibelleTVA(text.ToInt());
}

void GNotifierCacheSelectPiece::OnValueChanged(const EDataExplorerVariableID& variable, EFieldSet& row) {
  m_dialogue.OnValeurModifiee(variable, row);
}

// --- the dialog -------------------------------------------------------------------

CSelectionAchatPieceGeneriqueDlg::CSelectionAchatPieceGeneriqueDlg(const Chaine& generique, const uint8_t* entete,
                                                                   const Chaine& titre, QWidget* parent)
    : GDialog(IDD, parent),
      m_generique(generique),
      m_entete(entete, entete + CPiece::kTailleRecord),
      m_titre(titre),
      m_stockReel(ERegValue(ERegKey("Inventaire"), "Stock Réel").Get(1u) != 0),
      m_arbre(new GSelectPieceDataTreeCtrl(this)),
      m_notifier(*this),
      m_msg(std::make_unique<GGridMsgSelectPiece>(*this, m_arbre)),
      m_grille(std::make_unique<EGrid>()),
      m_fenetre(new GGridWnd(this)),
      m_onglets(new QTabBar(this)),
      m_groupeArbre(new QGroupBox(this)),
      m_libelle(new QLabel(this)),
      m_libelleChoix(new QLabel(this)),
      m_choix(new QComboBox(this)) {
  setSizeGripEnabled(true);
  m_lecture.SetReadLinks(false);
  // The depots of the dossier, without the cache's empty first entry.
  for (int i = 1; i < CDepot::GetNbCache(); ++i) {
    const uint8_t* d = CDepot::GetCacheEntry(i);
    m_depots.push_back({facture::Texte(d, CDepot::kCacheCode, CLigne::kTailleCodeDepot),
                        Chaine(reinterpret_cast<const char*>(d + CDepot::kCacheLibelle))});
  }
  if (m_depots.empty())
    m_depots.push_back({facture::Texte(m_entete.data(), CPiece::kCodeDepot, CPiece::kTailleCodeDepot), Chaine()});

  auto* principal = new QVBoxLayout(this);
  auto* code = new QLabel(ToQString(m_generique), this);
  code->setObjectName(QStringLiteral("ctl%1").arg(IDC_CODE));
  m_libelle->setObjectName(QStringLiteral("ctl%1").arg(IDC_LIBELLE));
  for (QLabel* titreStatique : {code, m_libelle}) {
    QFont police = titreStatique->font();
    police.setBold(true);
    titreStatique->setFont(police);
    principal->addWidget(titreStatique);
  }
  auto* milieu = new QHBoxLayout;
  m_groupeArbre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE_ARBRE));
  auto* groupe = new QVBoxLayout(m_groupeArbre);
  m_arbre->setObjectName(QStringLiteral("ctl%1").arg(IDC_ARBRE));
  groupe->addWidget(m_arbre);
  // The tree reports to the dialog, not to its group box.
  SetOwnerWindow(m_arbre, this);
  milieu->addWidget(m_groupeArbre, 1);
  auto* droite = new QVBoxLayout;
  m_onglets->setObjectName(QStringLiteral("ctl%1").arg(IDC_ONGLETS));
  droite->addWidget(m_onglets);
  auto* choix = new QHBoxLayout;
  m_libelleChoix->setObjectName(QStringLiteral("ctl%1").arg(IDC_LIBELLE_VALEUR));
  m_libelleChoix->setText(ToQString(Texte(kValeur)));
  m_libelleChoix->setBuddy(m_choix);
  m_choix->setObjectName(QStringLiteral("ctl%1").arg(IDC_VALEUR));
  choix->addWidget(m_libelleChoix);
  choix->addWidget(m_choix, 1);
  droite->addLayout(choix);
  m_droite = droite;
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  droite->addWidget(m_fenetre, 1);
  milieu->addLayout(droite, 2);
  principal->addLayout(milieu, 1);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* aide = boutons->addButton(ToQString("Ai&de"), QDialogButtonBox::HelpRole);
  aide->setObjectName(QStringLiteral("ctl%1").arg(IDC_AIDE));
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(boutons, &QDialogButtonBox::helpRequested, this, [this] { OnHelp(); });
  principal->addWidget(boutons);
}

CSelectionAchatPieceGeneriqueDlg::~CSelectionAchatPieceGeneriqueDlg() {
  if (m_ouvert) m_layout.SaveGrid(ShapeOfGrid(*m_grille), 0);
  // The grid lets go of the tree's rows before the tree frees them.
  m_grille.reset();
}

void CSelectionAchatPieceGeneriqueDlg::SetDepotCourant(const Chaine& depot) {
  if (depot.IsEmpty()) return;
  m_depotCourant = 0;
  for (size_t i = 0; i < m_depots.size(); ++i)
    if (m_depots[i].code == depot) {
      m_depotCourant = static_cast<int>(i);
      return;
    }
}

void CSelectionAchatPieceGeneriqueDlg::RetirerDepot(const Chaine& depot) {
  if (m_depots.size() < 2) return;
  for (size_t i = m_depots.size(); i-- > 0;)
    if (m_depots[i].code == depot) {
      m_depots.erase(m_depots.begin() + static_cast<long>(i));
      if (m_depotCourant >= static_cast<int>(m_depots.size())) m_depotCourant = 0;
      return;
    }
}

void CSelectionAchatPieceGeneriqueDlg::SetTotauxStock(QWidget* zone, std::function<void(const Variantes&)> afficher) {
  if (!zone) return;
  delete m_zoneStocks;
  m_zoneStocks = zone;
  m_afficherStocks = std::move(afficher);
  m_droite->insertWidget(0, zone);
  zone->setVisible(IsPieceStock());
}

Chaine CSelectionAchatPieceGeneriqueDlg::GetCodeDepot(int index) const {
  return index >= 0 && index < GetNbDepots() ? m_depots[static_cast<size_t>(index)].code : Chaine();
}

bool CSelectionAchatPieceGeneriqueDlg::IsPieceStock() const {
  const uint8_t type = Type();
  return type == TypePiece::kInventaire || type == TypePiece::kEntreeStock || type == TypePiece::kSortieStock;
}

const CSelectionAchatPieceGeneriqueDlg::Lignes& CSelectionAchatPieceGeneriqueDlg::GetResultat() const {
  return m_curseur ? m_curseur->GetResultat() : m_aucune;
}

int CSelectionAchatPieceGeneriqueDlg::GetNbVariantes() const {
  return m_arbre->GetCursorCache() ? static_cast<int>(m_arbre->GetCursorCache()->Rows().size()) : 0;
}

bool CSelectionAchatPieceGeneriqueDlg::OnInitDialog() {
  Ouvrir();
  return true;
}

void CSelectionAchatPieceGeneriqueDlg::Ouvrir() {
  if (m_ouvert) return;
  m_ouvert = true;
  const uint8_t type = Type();
  // One tab per depot; an inventory of one depot shows that one alone.
  const bool inventaireDepot = type == TypePiece::kInventaire && m_entete[CPiece::kCodeDepot];
  if (m_depotCourant >= GetNbDepots()) m_depotCourant = 0;
  if (GetNbDepots() >= 2 && !inventaireDepot) {
    for (const Depot& d : m_depots) m_onglets->addTab(ToQString(d.nom.IsEmpty() ? d.code : d.nom));
    m_onglets->setCurrentIndex(m_depotCourant);
    connect(m_onglets, &QTabBar::currentChanged, this, [this](int index) { ChoisirDepot(index); });
  } else {
    m_onglets->hide();
  }

  if (m_titre.IsEmpty()) m_titre = Texte(type >= kPremierTypeVente ? kTitreVente : kTitreAchat);
  setWindowTitle(ToQString(m_titre));

  // The variants: the level count is the number of axes of the first one.
  char cle[CArtMaster::kCodeSize] = {};
  m_generique.CopyToBuffer(cle, sizeof cle, 0);
  m_articles.SetKeyRange(CArtMaster::kCleVariantes, cle, sizeof cle, nullptr, 0);
  if (m_articles.GetFirst(CArtMaster::kCleVariantes) >= 0) {
    const auto* a = static_cast<const uint8_t*>(m_articles.GetBuffer());
    for (int axe = 0; axe < 3; ++axe) m_nbNiveaux += a[CArticle::kCodeGamme1 + CArticle::kCodeGammeSize * axe] ? 1 : 0;
  }

  CArtMaster generiques;
  unsigned masque = 0;
  Chaine ordre;
  int32_t tri = 1, affichage = 0;
  if (generiques.GetEqual(0, cle, sizeof cle) >= 0) {
    const auto* g = static_cast<const uint8_t*>(generiques.GetBuffer());
    m_designation = facture::Texte(g, CArtMaster::kDesignation, CArtMaster::kDesignationSize);
    masque = RecordGet<uint32_t>(g, CArtMaster::kMasqueGammes);
    ordre = facture::Texte(g, CArtMaster::kOrdreGammes, CArtMaster::kOrdreGammesSize);
    tri = RecordGet<int32_t>(g, CArtMaster::kTriArbre);
    affichage = RecordGet<int32_t>(g, CArtMaster::kAffichageArbre);
  }
  auto curseur = std::make_unique<EDataTreeCursorLigne>(m_entete.data(), &m_articles, this);
  m_curseur = curseur.get();
  m_arbre->SetAxisVariableFormat("CodeGamme%d");
  m_arbre->InitGammeTree(&m_articles, std::move(curseur), 0);
  m_arbre->SetCursorPrefix("CodeArtMaster", m_generique, m_designation);
  m_arbre->SetCompareSource(tri, false);
  m_arbre->SetDisplay(affichage, false);
  m_arbre->AttacherFiller();
  m_arbre->AjouterNotifierCache(&m_notifier);
  m_arbre->SetReadOnly(true);

  // The tree of the axes the generic article uses, in its order.
  m_arbre->ReadFillMode();
  m_arbre->SetAxisMask(masque);
  m_arbre->SetAxisOrder(ordre, false);
  m_arbre->Refill();
  m_arbre->FinishBrowse();
  MajLegendeArbre();
  // The grids follow the tree's levels in that order.
  ConstruireCalculs(true);
  connect(m_choix, &QComboBox::currentIndexChanged, this, [this](int index) { OnChoixValeur(index); });

  m_grille->Init(m_fenetre, m_msg.get(), nullptr, 1, 0);
  m_layout.Load("Arbres/" + m_titre, m_grille.get());
  m_grille->SetLengthTitle(EGrid::titleSelector, kLgTitre);
  m_grille->SetModeEdit(true, true);
  if (type == TypePiece::kInventaire) PreRemplirInventaire();

  connect(m_arbre->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { OnArbreSelChange(); });
  m_pret = true;
  // Three levels open on the first value of the first one.
  const QModelIndex racine = m_arbre->GetModel()->index(0, 0);
  const QModelIndex premier = m_arbre->GetModel()->index(0, 0, racine);
  m_arbre->setCurrentIndex(m_nbNiveaux == 3 && premier.isValid() ? premier : racine);
  OnArbreSelChange();
}

bool CSelectionAchatPieceGeneriqueDlg::event(QEvent* e) {
  if (EWindowMessage* m = EWindowMessage::From(e);
      m && m->message == WM_COMMAND_MESSAGE &&
      static_cast<int>((static_cast<uint32_t>(m->wParam) >> 16) & 0xFFFF) == GGammeDataTreeCtrl::NOTIFY_SORT_CHANGED) {
    // The levels or their order changed: the grid follows the tree.
    MajLegendeArbre();
    if (m_pret) {
      ConstruireCalculs(false);
      OnArbreSelChange();
    }
    return true;
  }
  return GDialog::event(e);
}

void CSelectionAchatPieceGeneriqueDlg::MajLegendeArbre() {
  Chaine legende = Texte(kVariantes);
  for (const Chaine& entete : m_arbre->GetShownAxisHeaders()) legende += " / " + entete;
  m_groupeArbre->setTitle(ToQString(legende));
}

// --- inventories ----------------------------------------------------------------

void CSelectionAchatPieceGeneriqueDlg::PreRemplirInventaire() {
  // Every variant starts counted at its theoretical stock in each depot.
  EDataExplorerCursorCache* cache = m_arbre->GetCursorCache();
  const bool multi = CDepot::IsMultiDepots();
  namespace L = dict::Ligne;
  for (size_t i = 0; i < cache->Rows().size(); ++i) {
    std::vector<uint8_t> copie = cache->Rows()[i].record;
    EFieldSet champs;
    champs.Attach(cache->GetRowRubric(), copie.data(), static_cast<int>(copie.size()));
    std::memcpy(m_lecture.GetBuffer(), copie.data(), static_cast<size_t>(m_lecture.GetSizeBuffer()));
    std::vector<uint8_t> ligne(CLigne::kTailleRecord, 0);
    for (int depot = 0; depot < GetNbDepots(); ++depot) {
      const double stock =
          multi ? m_lecture.GetStockDepot(GetCodeDepot(depot)) : ValeurLigne(copie.data(), CArticle::kStockReel);
      m_curseur->LireValeurs(champs, depot, ligne.data());
      PoserLigne(ligne.data(), L::StockTheorique.offset, stock);
      if (m_stockReel) PoserLigne(ligne.data(), L::Quantite.offset, stock);
      PoserLigne(ligne.data(), L::EcartInventaire.offset, ValeurLigne(ligne.data(), L::Quantite.offset) - stock);
      m_curseur->EcrireValeurs(ligne.data(), depot, champs);
    }
    cache->Update(champs);
  }
}

void CSelectionAchatPieceGeneriqueDlg::CalculerStocks() {
  if (!m_afficherStocks || !IsPieceStock()) return;
  EDataExplorerCursorCache* cache = m_arbre->GetCursorCache();
  const bool pris = m_arbre->VerrouillerCurseur();
  const std::vector<size_t> rangees = cache->RowsUnder(m_arbre->Selected());
  std::vector<std::vector<uint8_t>> lignes(rangees.size(), std::vector<uint8_t>(CLigne::kTailleRecord, 0));
  Variantes variantes;
  for (size_t r = 0; r < rangees.size(); ++r) {
    const std::vector<uint8_t>& record = cache->Rows()[rangees[r]].record;
    EFieldSet champs = cache->RowFields(rangees[r]);
    m_curseur->ReinitLigne(lignes[r].data());
    m_curseur->LireValeurs(champs, m_depotCourant, lignes[r].data());
    variantes.emplace_back(record.data(), lignes[r].data());
  }
  m_arbre->DeverrouillerCurseur(pris);
  m_afficherStocks(variantes);
}

// --- tree and grid -----------------------------------------------------------------

void CSelectionAchatPieceGeneriqueDlg::ConstruireCalculs(bool premiereFois) {
  namespace L = dict::Ligne;
  if (premiereFois) {
    const bool ttc = m_entete[CPiece::kSaisieTTC] != 0;
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    std::vector<uint32_t> ids;
    switch (Type()) {
      case TypePiece::kInventaire:
        ids = {L::StockTheorique.id, L::EcartInventaire.id, L::Quantite.id, L::Libelle.id};
        m_fixes = {L::StockTheorique.id, L::EcartInventaire.id};
        m_calcul = 2;
        break;
      case TypePiece::kEntreeStock: ids = {L::Quantite.id, L::PxRevient.id, L::Libelle.id}; break;
      case TypePiece::kSortieStock: ids = {L::Quantite.id, L::Libelle.id}; break;
      default:
        ids = {L::Quantite.id, ttc ? L::PxUnitTTC.id : L::PxUnitHT.id, L::TauxRemise.id,
               ttc ? L::PxNetTTC.id : L::PxNetHT.id, L::CodeTVA.id};
        // The landed costs, when the company manages them.
        if (!ttc && societe && societe[dict::Societe::PxCout.offset]) {
          ids.push_back(L::FraisApproche.id);
          ids.push_back(L::PxAchat.id);
        }
        ids.push_back(L::NumeroSerie.id);
        break;
    }
    m_colonnes = ids;
    for (const uint32_t id : m_fixes) m_msg->AjouterColonneFixe(id);
    if (std::find(ids.begin(), ids.end(), L::CodeTVA.id) != ids.end()) {
      QComboBox taux;
      if (CSociete* societe = facture::Societe()) societe->RemplirComboTVA(&taux);
      for (int i = 0; i < taux.count(); ++i)
        m_tauxTVA.emplace_back(taux.itemData(i).toLongLong(), FromQString(taux.itemText(i)));
    }
    const QSignalBlocker bloque(m_choix);
    m_choix->clear();
    for (const uint32_t id : ids) m_choix->addItem(ToQString(m_curseur->EnteteVariable(id)), id);
    m_choix->setCurrentIndex(m_calcul);
  }
  // The calculations of the depot shown.
  const DRubricTable* rangee = m_arbre->GetCursorCache() ? m_arbre->GetCursorCache()->GetRowRubric() : nullptr;
  EDataExplorerCalculations calculs;
  for (const uint32_t id : m_colonnes) {
    const Chaine nom = m_curseur->NomVariable(id, m_depotCourant);
    const DVariable* v = rangee ? rangee->FindVariable(nom) : nullptr;
    if (!v) continue;
    const bool somme = std::find(m_fixes.begin(), m_fixes.end(), id) != m_fixes.end();
    calculs.Add({somme ? kAggregationSum : kAggregationCommonValue, nom, v->GetType(), v->GetSize(),
                 m_curseur->EnteteVariable(id), m_curseur->PrecisionVariable(id)});
  }
  calculs.SetPriority(m_calcul);
  m_arbre->SetCalculs(calculs, 2);
}

uint32_t CSelectionAchatPieceGeneriqueDlg::IdChoisi() const {
  return m_calcul >= 0 && m_calcul < static_cast<int>(m_colonnes.size()) ? m_colonnes[static_cast<size_t>(m_calcul)] : 0;
}

bool CSelectionAchatPieceGeneriqueDlg::IsTVAChoisie() const { return m_matrice && IdChoisi() == dict::Ligne::CodeTVA.id; }

void CSelectionAchatPieceGeneriqueDlg::OnArbreSelChange() {
  if (!m_pret) return;
  if (m_grilleConstruite) m_grille->SaveCurrent();
  const EDataExplorerTag noeud = m_arbre->Selected();
  const int connus = noeud.KnownValuesCount();
  // A matrix while two shown levels or more remain below the node.
  int restants = 0;
  const SortKeyArray& niveaux = m_arbre->GetSortDesc().GetKeys();
  for (size_t p = static_cast<size_t>(noeud.KnownLevelsCount()); p < niveaux.size(); ++p) restants += niveaux[p].hide ? 0 : 1;
  m_matrice = connus + 1 < m_nbNiveaux && restants >= 2 && !m_arbre->GetCursorCache()->IsEmpty(noeud);
  m_choix->setVisible(m_matrice);
  m_libelleChoix->setVisible(m_matrice);
  m_msg->SetModeListe(!m_matrice);
  m_liste = nullptr;
  if (m_matrice) {
    EDataExplorerGridUIBuildEData* matrice = m_arbre->DonneesMatrice(m_grille.get(), m_msg.get());
    m_grille->Init(m_fenetre, m_msg.get(), matrice);
    m_grille->RemoveAllCols();
    for (int c = 0; c < matrice->GetColumnCount(); ++c)
      m_grille->AddCol(static_cast<uint32_t>(c + 1), matrice->ColumnLabel(c), matrice->ColumnField(c), kLargeurColonne);
    m_grille->WidenToHeadings();
    // The stock figures that add up cannot be typed.
    const bool somme = std::find(m_fixes.begin(), m_fixes.end(), IdChoisi()) != m_fixes.end();
    m_grille->SetModeEdit(!somme, true);
    m_fenetre->setVisible(true);
    m_grille->Reset();
    m_grille->SetFocus(0, 1);
  } else {
    m_liste = m_arbre->DonneesListe(m_grille.get());
    m_grille->Init(m_fenetre, m_msg.get(), m_liste);
    m_grille->RemoveAllCols();
    const DRubricTable* rangee = m_arbre->GetCursorCache()->GetRowRubric();
    for (const uint32_t id : m_colonnes)
      if (const DVariable* v = rangee->FindVariable(m_curseur->NomVariable(id, m_depotCourant)))
        m_grille->AddCol(id, m_curseur->EnteteVariable(id),
                         EFieldDesc{v->GetType(), v->GetOffset(), v->GetSize(), m_curseur->PrecisionVariable(id)},
                         kLargeurColonne);
    // Each heading shows whole.
    m_grille->WidenToHeadings();
    m_grille->SetModeEdit(true, true);
    const bool lignes = m_liste && m_liste->GetCount() > 0;
    m_fenetre->setVisible(lignes);
    m_grille->Reset();
    if (lignes && !m_colonnes.empty())
      m_grille->SetFocus(0, m_colonnes[m_msg->ColonneModifiable(m_colonnes[0]) ? 0 : std::min<size_t>(2, m_colonnes.size() - 1)]);
  }
  m_grilleConstruite = true;
  CalculerStocks();
  MajLibelleCombinaison();
}

void CSelectionAchatPieceGeneriqueDlg::MajLibelleCombinaison() {
  // The designation and the values chosen, as the tree shows them.
  Chaine texte = m_designation;
  const EDataExplorerTag noeud = m_arbre->Selected();
  if (noeud.KnownValuesCount() > 0) {
    texte += " (";
    texte += noeud.DisplayID(m_arbre->GetDisplay());
    texte += ")";
  }
  m_libelle->setText(ToQString(texte));
}

QString CSelectionAchatPieceGeneriqueDlg::GetLibelleCombinaison() const { return m_libelle->text(); }

void CSelectionAchatPieceGeneriqueDlg::OnChoixValeur(int index) {
  if (index < 0 || index >= static_cast<int>(m_colonnes.size()) || index == m_calcul) return;
  if (m_grilleConstruite) m_grille->SaveCurrent();
  m_calcul = index;
  ConstruireCalculs(false);
  OnArbreSelChange();
}

void CSelectionAchatPieceGeneriqueDlg::ChoisirDepot(int index) {
  if (index < 0 || index >= GetNbDepots() || index == m_depotCourant) return;
  if (m_grilleConstruite) m_grille->SaveCurrent();
  m_depotCourant = index;
  if (m_onglets->isVisible() || m_onglets->count() > index) {
    const QSignalBlocker bloque(m_onglets);
    m_onglets->setCurrentIndex(index);
  }
  ConstruireCalculs(false);
  OnArbreSelChange();
}

Chaine CSelectionAchatPieceGeneriqueDlg::GetCodeVariante(int row) const {
  const long ligne = m_grille->GetLine(row);
  const uint8_t* record = !m_matrice && m_liste ? m_liste->GetRecord(ligne) : nullptr;
  return record ? Chaine(reinterpret_cast<const char*>(record + CArticle::kCodeArt), CArticle::kCodeArtSize, true) : Chaine();
}

Chaine CSelectionAchatPieceGeneriqueDlg::LibelleTVA(int64_t code) const {
  for (const auto& [c, texte] : m_tauxTVA)
    if (c == code) return texte;
  return Chaine(QByteArray::number(static_cast<qlonglong>(code)).constData());
}

EControl* CSelectionAchatPieceGeneriqueDlg::ControleCellule(uint32_t colonne, QWidget* parent) {
  EControl* controle = m_msg->EGridMsg::GetControl(colonne, parent);
  const bool tva = m_matrice ? IdChoisi() == dict::Ligne::CodeTVA.id : colonne == dict::Ligne::CodeTVA.id;
  if (!tva || !controle) return controle;
  const EFieldDesc champ = controle->GetField();
  delete controle->GetWidget();
  // A list's cell stores the code chosen, a matrix's the rate's text.
  auto* liste = new EComboDepart(static_cast<int>(colonne), parent);
  for (const auto& [code, texte] : m_tauxTVA) liste->addItem(ToQString(texte), QVariant::fromValue<qlonglong>(code));
  liste->SetItemsHaveData(true);
  liste->Bind(champ);
  return liste;
}

// --- values --------------------------------------------------------------------------

void CSelectionAchatPieceGeneriqueDlg::OnValeurModifiee(const EDataExplorerVariableID& variable, EFieldSet& row) {
  const uint32_t id = m_curseur->IdVariable(variable);
  const int depot = EDataTreeCursorLigne::DepotDeVariable(variable);
  if (id == 0 || depot < 0 || depot >= GetNbDepots()) return;
  RecalculerValeurs(id, row, depot);
  m_curseur->SauverLigneCourante(row);
}

void CSelectionAchatPieceGeneriqueDlg::RecalculerValeurs(uint32_t id, EFieldSet& row, int depot) {
  namespace L = dict::Ligne;
  const uint8_t* e = m_entete.data();
  const auto* r = static_cast<const uint8_t*>(row.GetBuffer());
  const Chaine code(reinterpret_cast<const char*>(r + CArticle::kCodeArt), CArticle::kCodeArtSize, true);
  // The variant's stored line (its derived amounts follow), else the
  // default line, with the row's values.
  uint8_t* stockee = IsPieceStock() ? nullptr : m_curseur->LigneCombinaison(code, depot);
  if (!m_calculs) m_calculs = std::make_unique<CLigneTemp>();
  CLigne& lignes = *m_calculs;
  lignes.SetEntete(e);
  auto* b = static_cast<uint8_t*>(lignes.GetBuffer());
  if (stockee)
    std::memcpy(b, stockee, CLigne::kTailleRecord);
  else
    m_curseur->ReinitLigne(b);
  m_curseur->LireValeurs(row, depot, b);
  const bool ttc = e[CPiece::kSaisieTTC] != 0;
  bool calculer = false;
  if (id == L::Quantite.id) {
    PoserLigne(b, CLigne::kEcartInventaire, ValeurLigne(b, CLigne::kQuantite) - ValeurLigne(b, CLigne::kStockTheorique));
    if (!IsPieceStock()) {
      // The article's tariff for the quantity; a variant that cannot be
      // read keeps its prices.
      char cle[CArticle::kCodeArtSize] = {};
      code.CopyToBuffer(cle, sizeof cle, 0);
      if (m_lecture.GetEqual(0, cle, sizeof cle) >= 0)
        lignes.AppliquerTarif(static_cast<const uint8_t*>(m_lecture.GetBuffer()), e);
      calculer = true;
    }
  } else if (id == L::FraisApproche.id || id == L::PxAchat.id) {
    PoserLigne(b, CLigne::kPxUnitHT, ValeurLigne(b, L::PxAchat.offset) + ValeurLigne(b, L::FraisApproche.offset));
    calculer = true;
  } else if (id == L::TauxRemise.id || id == L::PxUnitHT.id || id == L::PxUnitTTC.id) {
    calculer = true;
  } else if (id == L::PxNetHT.id || id == L::PxNetTTC.id) {
    // The discount rate that gives the net price typed.
    PoserLigne(b, CLigne::kTauxRemise, 0);
    double prix = ValeurLigne(b, ttc ? CLigne::kPxUnitTTC : CLigne::kPxUnitHT);
    RoundToDecimals(prix, EAppServices::CurrentDecimals().unitPrices);
    const double net = ValeurLigne(b, ttc ? CLigne::kPxNetTTC : CLigne::kPxNetHT);
    if (prix != 0 && prix != net) PoserLigne(b, CLigne::kTauxRemise, (1 - net / prix) * 100);
  } else {
    return;
  }
  if (calculer) CFactureMsg::ConvertirLigne(lignes, e);
  m_curseur->EcrireValeurs(b, depot, row);
  if (stockee) std::memcpy(stockee, b, CLigne::kTailleRecord);
}

void CSelectionAchatPieceGeneriqueDlg::OnOK() {
  if (m_grilleConstruite) m_grille->SaveCurrent();
  // The lines are built as the tree saves its changes.
  if (!m_arbre->SaveChanges()) {
    EAppServices::ShowTaskMessage(this, Texte(kLignesNonPreparees), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, EAppServices::kIdOk);
    return;
  }
  GDialog::OnOK();
}
