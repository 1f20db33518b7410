#include "management/editor/CSelectionAchatPieceGeneriqueDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "dict/Societe.h"
#include "framework/ketrine/DLayout.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/editor/CFactureMsg.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/controls/EComboDepart.h"
#include "ui/controls/gammes/GammeLevels.h"
#include "ui/layout/GGridWnd.h"

namespace {

constexpr uint8_t kPremierTypeVente = TypePiece::kDevis;
constexpr int kLgTitre = 140;
// The width of a matrix cell's text in the dialog's own cell buffer (no record).
constexpr int kLgCellule = 48;

double Get(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
void Put(uint8_t* r, int offset, double valeur) { RecordPut<double>(r, offset, valeur); }

// The label of the value `code` of axis `axe` (the code itself without one).
Chaine LibelleValeur(int axe, const Chaine& code) {
  std::unique_ptr<CGamme1> table;
  if (axe == 1) table = std::make_unique<CGamme1>();
  else if (axe == 2) table = std::make_unique<CGamme2>();
  else table = std::make_unique<CGamme3>();
  char cle[CGamme1::kCodeSize] = {};
  code.CopyToBuffer(cle, sizeof cle, 0);
  if (table->GetEqual(0, cle, sizeof cle) < 0) return code;
  const Chaine libelle = facture::Texte(static_cast<const uint8_t*>(table->GetBuffer()), CGamme1::kLibelle, CGamme1::kLibelleSize);
  return libelle.IsEmpty() ? code : libelle;
}

}  // namespace

// Rows are the variants shown, or the matrix's rows; the values typed are
// recomputed at once.
class CSelectionAchatPieceGeneriqueDlg::Msg : public EGridMsg {
 public:
  explicit Msg(CSelectionAchatPieceGeneriqueDlg& dialogue) : m_dialogue(dialogue) {}
  int IsEditCol(uint32_t column) override { return m_dialogue.IsEditable(column); }
  EControl* GetControl(uint32_t column, QWidget* parent) override { return m_dialogue.ControleCellule(column, parent); }
  Chaine GetTitleLine(long line) override { return m_dialogue.TitreLigne(line); }
  const EStyle* GetStyleInLineCol(long line, uint32_t column) override {
    const std::vector<int>* variantes = m_dialogue.Croisement(line, column);
    return variantes && variantes->empty() ? &m_dialogue.m_grise : nullptr;
  }
  void OnModifyControl(uint32_t column, long) override {
    SetModifyLine(true);
    m_dialogue.OnValeurModifiee(column);
  }

 private:
  CSelectionAchatPieceGeneriqueDlg& m_dialogue;
};

CSelectionAchatPieceGeneriqueDlg::CSelectionAchatPieceGeneriqueDlg(const Chaine& generique, const uint8_t* entete,
                                                                   const Chaine& titre, QWidget* parent)
    : GDialog(IDD, parent),
      m_generique(generique),
      m_entete(entete, entete + CPiece::kTailleRecord),
      m_titre(titre),
      m_stockReel(ERegValue(ERegKey("Inventaire"), "Stock Réel").Get(1u) != 0),
      m_msg(std::make_unique<Msg>(*this)),
      m_grille(std::make_unique<EGrid>()),
      m_fenetre(new GGridWnd(this)),
      m_onglets(new QTabBar(this)),
      m_arbre(new QTreeWidget(this)),
      m_groupeArbre(new QGroupBox(this)),
      m_libelle(new QLabel(this)),
      m_libelleChoix(new QLabel(this)),
      m_choix(new QComboBox(this)) {
  setSizeGripEnabled(true);
  const QColor gris = QApplication::palette().color(QPalette::Inactive, QPalette::Mid);
  m_grise.SetBackColor(static_cast<uint32_t>(gris.red()) | static_cast<uint32_t>(gris.green()) << 8 |
                       static_cast<uint32_t>(gris.blue()) << 16);
  m_articles.SetReadLinks(false);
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
  m_arbre->setHeaderHidden(true);
  groupe->addWidget(m_arbre);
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

void CSelectionAchatPieceGeneriqueDlg::CalculerStocks() {
  if (!m_afficherStocks || !IsPieceStock()) return;
  Variantes variantes;
  const long focus = m_grille->GetFocusLine();
  for (size_t r = 0; r < m_visibles.size(); ++r) {
    const Variante& v = m_variantes[static_cast<size_t>(m_visibles[r])];
    const uint8_t* ligne = m_matrice ? v.lignes[static_cast<size_t>(m_depotCourant)].data()
                           : static_cast<long>(r) == focus ? static_cast<const uint8_t*>(m_grille->GetBuffer())
                                                           : m_lignesGrille.data() + r * CLigne::kTailleRecord;
    variantes.emplace_back(v.article.data(), ligne);
  }
  m_afficherStocks(variantes);
}

Chaine CSelectionAchatPieceGeneriqueDlg::GetCodeDepot(int index) const {
  return index >= 0 && index < GetNbDepots() ? m_depots[static_cast<size_t>(index)].code : Chaine();
}

bool CSelectionAchatPieceGeneriqueDlg::IsPieceStock() const {
  const uint8_t type = Type();
  return type == TypePiece::kInventaire || type == TypePiece::kEntreeStock || type == TypePiece::kSortieStock;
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

  CArtMaster generiques;
  char cle[CArtMaster::kCodeSize] = {};
  m_generique.CopyToBuffer(cle, sizeof cle, 0);
  unsigned masque = 0;
  Chaine ordre;
  if (generiques.GetEqual(0, cle, sizeof cle) >= 0) {
    const auto* g = static_cast<const uint8_t*>(generiques.GetBuffer());
    m_designation = facture::Texte(g, CArtMaster::kDesignation, CArtMaster::kDesignationSize);
    masque = RecordGet<uint32_t>(g, CArtMaster::kMasqueGammes);
    ordre = facture::Texte(g, CArtMaster::kOrdreGammes, CArtMaster::kOrdreGammesSize);
  }
  LireVariantes();
  // The tree's levels: the axes the generic article uses, in its order.
  for (const int axe : GammeAxisOrder(ordre, GammeAxisCount()))
    if (masque & (1u << axe)) m_axes.push_back(axe);
  Chaine legende = Texte(kVariantes);
  for (const int axe : m_axes) legende += " / " + CGamme1::GetLibelleGamme(axe);
  m_groupeArbre->setTitle(ToQString(legende));

  m_grille->Init(m_fenetre, m_msg.get(), m_lignesGrille.data(), CLigne::kTailleRecord, 0);
  m_layout.Load("Arbres/" + m_titre, m_grille.get());
  ConstruireCalculs();
  connect(m_choix, &QComboBox::currentIndexChanged, this, [this](int index) { OnChoixValeur(index); });
  m_grille->SetLengthTitle(EGrid::titleSelector, kLgTitre);
  m_grille->SetModeEdit(true, true);
  if (type == TypePiece::kInventaire) PreRemplirInventaire();
  ConstruireArbre();
  connect(m_arbre, &QTreeWidget::currentItemChanged, this, [this] { OnArbreSelChange(); });
  // Three levels open on the first value of the first one.
  QTreeWidgetItem* racine = m_arbre->topLevelItem(0);
  m_arbre->setCurrentItem(m_nbNiveaux == 3 && racine->childCount() > 0 ? racine->child(0) : racine);
  OnArbreSelChange();
}

// --- rows -----------------------------------------------------------------------

bool CSelectionAchatPieceGeneriqueDlg::IsAccepte(const uint8_t* a) const {
  const int16_t statut = RecordGet<int16_t>(a, CArticle::kStatut);
  if (IsPieceStock()) {
    const uint8_t* societe = EAppServices::CurrentSocieteRecord();
    // Dormant and non-invoiceable variants when the company includes them.
    if (statut == CArticle::statutSommeil) return societe && societe[dict::Societe::StockPiecesDansSommeil.offset];
    if (statut == CArticle::statutNonFacturable)
      return societe && societe[dict::Societe::ArticlesBillableAutorise.offset];
    return statut == CArticle::statutActif;
  }
  if (Type() >= kPremierTypeVente) return statut == CArticle::statutActif;
  return a[dict::Article::Option1.offset] != 0;  // may be bought
}

void CSelectionAchatPieceGeneriqueDlg::LireVariantes() {
  char cle[CArtMaster::kCodeSize] = {};
  m_generique.CopyToBuffer(cle, sizeof cle, 0);
  m_articles.SetKeyRange(CArtMaster::kCleVariantes, cle, sizeof cle, nullptr, 0);
  bool premiere = true;
  for (long p = m_articles.GetFirst(CArtMaster::kCleVariantes); p >= 0; p = m_articles.GetNext()) {
    const auto* a = static_cast<const uint8_t*>(m_articles.GetBuffer());
    // The levels of the generic article: the axes its first variant has.
    if (premiere) {
      for (int axe = 0; axe < 3; ++axe)
        if (a[CArticle::kCodeGamme1 + CArticle::kCodeGammeSize * axe]) ++m_nbNiveaux;
      premiere = false;
    }
    if (!IsAccepte(a)) continue;
    Variante v;
    v.article.assign(a, a + m_articles.GetSizeBuffer());
    v.code = facture::Texte(a, CArticle::kCodeArt, CArticle::kCodeArtSize);
    for (int axe = 0; axe < 3; ++axe)
      v.valeurs[axe] = facture::Texte(a, CArticle::kCodeGamme1 + CArticle::kCodeGammeSize * axe, CArticle::kCodeGammeSize);
    PreparerLignes(v);
    m_variantes.push_back(std::move(v));
  }
  m_articles.SetKeyRange(CArtMaster::kCleVariantes, nullptr, 0, nullptr, 0);
}

void CSelectionAchatPieceGeneriqueDlg::PreparerLignes(Variante& v) {
  const uint8_t type = Type();
  CLigneTemp lignes;
  lignes.SetEntete(m_entete.data());
  lignes.InitBuffer();
  auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
  if (!IsPieceStock()) {
    // Priced for the document, with no quantity yet.
    lignes.InitLigneArticle(m_articles, m_entete.data());
    Put(l, CLigne::kQuantite, 0);
    if (Get(l, dict::Ligne::PxAchat.offset) == 0) Put(l, dict::Ligne::PxAchat.offset, Get(l, CLigne::kPxUnitHT));
  } else if (type == TypePiece::kEntreeStock) {
    Put(l, CLigne::kPxRevient, Get(v.article.data(), CArticle::kPxRevient));
  }
  v.lignes.assign(m_depots.size(), std::vector<uint8_t>(l, l + CLigne::kTailleRecord));
}

void CSelectionAchatPieceGeneriqueDlg::PreRemplirInventaire() {
  // Every variant starts counted at its theoretical stock in each depot.
  const bool multi = CDepot::IsMultiDepots();
  for (Variante& v : m_variantes) {
    std::memcpy(m_articles.GetBuffer(), v.article.data(), v.article.size());
    for (size_t i = 0; i < m_depots.size(); ++i) {
      uint8_t* l = v.lignes[i].data();
      const double stock =
          multi ? m_articles.GetStockDepot(m_depots[i].code) : Get(v.article.data(), CArticle::kStockReel);
      Put(l, CLigne::kStockTheorique, stock);
      if (m_stockReel) Put(l, CLigne::kQuantite, stock);
      Put(l, CLigne::kEcartInventaire, Get(l, CLigne::kQuantite) - stock);
    }
    v.modifiee = true;
  }
}

// --- tree -----------------------------------------------------------------------

void CSelectionAchatPieceGeneriqueDlg::ConstruireArbre() {
  auto* racine = new QTreeWidgetItem(m_arbre, QStringList(ToQString(Texte(kTous))));
  for (const Variante& v : m_variantes) {
    QTreeWidgetItem* parent = racine;
    for (const int axe : m_axes) {
      const Chaine& valeur = v.valeurs[axe - 1];
      if (valeur.IsEmpty()) break;
      QTreeWidgetItem* fils = nullptr;
      for (int i = 0; i < parent->childCount() && !fils; ++i)
        if (parent->child(i)->data(0, Qt::UserRole).toString() == ToQString(valeur)) fils = parent->child(i);
      if (!fils) {
        fils = new QTreeWidgetItem(parent, QStringList(ToQString(LibelleValeur(axe, valeur))));
        fils->setData(0, Qt::UserRole, ToQString(valeur));
      }
      parent = fils;
    }
  }
  m_arbre->sortItems(0, Qt::AscendingOrder);
  m_arbre->expandAll();
}

void CSelectionAchatPieceGeneriqueDlg::OnArbreSelChange() {
  RangerGrille();
  m_chemin.clear();
  for (QTreeWidgetItem* n = m_arbre->currentItem(); n && n->parent(); n = n->parent())
    m_chemin.insert(m_chemin.begin(), FromQString(n->data(0, Qt::UserRole).toString()));
  AfficherGrille();
  // The description line: the designation and the values chosen.
  Chaine texte = m_designation;
  if (!m_chemin.empty()) {
    texte += " (";
    for (size_t i = 0; i < m_chemin.size(); ++i) {
      if (i) texte += " - ";
      texte += LibelleValeur(m_axes[i], m_chemin[i]);
    }
    texte += ")";
  }
  m_libelle->setText(ToQString(texte));
}

QString CSelectionAchatPieceGeneriqueDlg::GetLibelleCombinaison() const { return m_libelle->text(); }

// --- grid -----------------------------------------------------------------------

void CSelectionAchatPieceGeneriqueDlg::ConstruireCalculs() {
  namespace L = dict::Ligne;
  const bool ttc = m_entete[CPiece::kSaisieTTC] != 0;
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  std::vector<const DFieldLayout*> champs;
  switch (Type()) {
    case TypePiece::kInventaire:
      champs = {&L::StockTheorique, &L::EcartInventaire, &L::Quantite, &L::Libelle};
      m_fixes = {L::StockTheorique.id, L::EcartInventaire.id};
      break;
    case TypePiece::kEntreeStock: champs = {&L::Quantite, &L::PxRevient, &L::Libelle}; break;
    case TypePiece::kSortieStock: champs = {&L::Quantite, &L::Libelle}; break;
    default:
      champs = {&L::Quantite, ttc ? &L::PxUnitTTC : &L::PxUnitHT, &L::TauxRemise, ttc ? &L::PxNetTTC : &L::PxNetHT,
                &L::CodeTVA};
      // The landed costs, when the company manages them.
      if (!ttc && societe && societe[dict::Societe::PxCout.offset]) {
        champs.push_back(&L::FraisApproche);
        champs.push_back(&L::PxAchat);
      }
      break;
  }
  m_champs = champs;
  if (std::find(champs.begin(), champs.end(), &L::CodeTVA) != champs.end()) {
    QComboBox taux;
    if (CSociete* societe = facture::Societe()) societe->RemplirComboTVA(&taux);
    for (int i = 0; i < taux.count(); ++i)
      m_tauxTVA.emplace_back(taux.itemData(i).toLongLong(), FromQString(taux.itemText(i)));
  }
  m_colonnes.clear();
  for (const DFieldLayout* champ : champs) m_colonnes.push_back(champ->id);
  // The matrix shows the quantity first (in an inventory: the quantity
  // counted).
  m_calcul = Type() == TypePiece::kInventaire ? 2 : 0;
  const QSignalBlocker bloque(m_choix);
  m_choix->clear();
  CLigneTemp lignes;
  const DRubricTable* rubrique = lignes.GetRubric();
  for (const DFieldLayout* champ : champs) {
    const DVariable* variable = rubrique ? rubrique->FindVariable(champ->id) : nullptr;
    m_choix->addItem(ToQString(variable ? variable->GetCaption() : Chaine()), champ->id);
  }
  m_choix->setCurrentIndex(m_calcul);
}

void CSelectionAchatPieceGeneriqueDlg::ColonnesListe() {
  CLigneTemp lignes;
  const DRubricTable* rubrique = lignes.GetRubric();
  m_grille->RemoveAllCols();
  for (const DFieldLayout* champ : m_champs) {
    const DVariable* variable = rubrique ? rubrique->FindVariable(champ->id) : nullptr;
    m_grille->AddCol(champ->id, variable ? variable->GetCaption() : Chaine(), FieldDesc(*champ), 80);
  }
}

bool CSelectionAchatPieceGeneriqueDlg::IsColonneFixe(uint32_t colonne) const {
  return std::find(m_fixes.begin(), m_fixes.end(), colonne) != m_fixes.end();
}

bool CSelectionAchatPieceGeneriqueDlg::IsEditable(uint32_t colonne) const {
  if (!m_matrice) return !IsColonneFixe(colonne);
  const std::vector<int>* variantes = Croisement(m_grille->GetFocusLine(), colonne);
  return variantes && !variantes->empty() && !IsColonneFixe(ChampChoisi().id);
}

const std::vector<int>* CSelectionAchatPieceGeneriqueDlg::Croisement(long ligne, uint32_t colonne) const {
  const size_t nbColonnes = m_valeursColonnes.size();
  if (!m_matrice || ligne < 0 || ligne >= static_cast<long>(m_valeursLignes.size()) || colonne < 1 ||
      colonne > nbColonnes)
    return nullptr;
  return &m_croisements[static_cast<size_t>(ligne) * nbColonnes + colonne - 1];
}

Chaine CSelectionAchatPieceGeneriqueDlg::TexteCellule(const std::vector<int>& variantes) const {
  const DFieldLayout& champ = ChampChoisi();
  const size_t depot = static_cast<size_t>(m_depotCourant);
  if (IsColonneFixe(champ.id)) {
    // A stock figure: the sum of the variants'.
    std::vector<uint8_t> somme(CLigne::kTailleRecord, 0);
    double total = 0;
    for (const int i : variantes) total += Get(m_variantes[static_cast<size_t>(i)].lignes[depot].data(), champ.offset);
    Put(somme.data(), champ.offset, total);
    return variantes.empty() ? Chaine() : ReadFieldText(FieldDesc(champ), somme.data());
  }
  // The value the variants share; nothing when they differ.
  Chaine texte;
  for (size_t n = 0; n < variantes.size(); ++n) {
    const uint8_t* l = m_variantes[static_cast<size_t>(variantes[n])].lignes[depot].data();
    const Chaine valeur = champ.id == dict::Ligne::CodeTVA.id ? LibelleTVA(l[champ.offset]) : ReadFieldText(FieldDesc(champ), l);
    if (n && valeur != texte) return Chaine();
    texte = valeur;
  }
  return texte;
}

Chaine CSelectionAchatPieceGeneriqueDlg::LibelleTVA(int64_t code) const {
  for (const auto& [c, texte] : m_tauxTVA)
    if (c == code) return texte;
  return Chaine(QByteArray::number(static_cast<qlonglong>(code)).constData());
}

EControl* CSelectionAchatPieceGeneriqueDlg::ControleCellule(uint32_t colonne, QWidget* parent) {
  EControl* controle = m_msg->EGridMsg::GetControl(colonne, parent);
  const bool tva = m_matrice ? ChampChoisi().id == dict::Ligne::CodeTVA.id : colonne == dict::Ligne::CodeTVA.id;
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

void CSelectionAchatPieceGeneriqueDlg::AfficherGrille() {
  m_visibles.clear();
  for (size_t i = 0; i < m_variantes.size(); ++i) {
    bool dedans = true;
    for (size_t n = 0; n < m_chemin.size() && dedans; ++n)
      dedans = m_variantes[i].valeurs[m_axes[n] - 1] == m_chemin[n];
    if (dedans) m_visibles.push_back(static_cast<int>(i));
  }
  // A matrix while two levels or more remain below the node.
  const size_t connus = m_chemin.size();
  m_matrice = !m_visibles.empty() && connus + 1 < static_cast<size_t>(m_nbNiveaux) && connus + 2 <= m_axes.size();
  m_choix->setVisible(m_matrice);
  m_libelleChoix->setVisible(m_matrice);
  if (m_matrice) {
    AfficherMatrice();
    return;
  }
  m_lignesGrille.assign(m_visibles.size() * CLigne::kTailleRecord, 0);
  for (size_t r = 0; r < m_visibles.size(); ++r) {
    const std::vector<uint8_t>& l = m_variantes[static_cast<size_t>(m_visibles[r])].lignes[static_cast<size_t>(m_depotCourant)];
    std::memcpy(m_lignesGrille.data() + r * CLigne::kTailleRecord, l.data(), CLigne::kTailleRecord);
  }
  m_grille->Init(m_fenetre, m_msg.get(), m_lignesGrille.data(), CLigne::kTailleRecord,
                 static_cast<int>(m_visibles.size()));
  ColonnesListe();
  m_fenetre->setVisible(!m_visibles.empty());
  m_grille->Reset();
  if (!m_visibles.empty() && !m_colonnes.empty()) m_grille->SetFocus(0, m_colonnes[IsColonneFixe(m_colonnes[0]) ? 2 : 0]);
  CalculerStocks();
}

void CSelectionAchatPieceGeneriqueDlg::AfficherMatrice() {
  // Rows: the values of the next level; columns: those of the level after
  // it; each in the tree's order.
  const int axeLignes = m_axes[m_chemin.size()], axeColonnes = m_axes[m_chemin.size() + 1];
  const auto valeurs = [this](int axe) {
    std::vector<std::pair<Chaine, Chaine>> liste;  // label, code
    for (const int i : m_visibles) {
      const Chaine& code = m_variantes[static_cast<size_t>(i)].valeurs[axe - 1];
      if (std::none_of(liste.begin(), liste.end(), [&code](const auto& v) { return v.second == code; }))
        liste.emplace_back(LibelleValeur(axe, code), code);
    }
    std::sort(liste.begin(), liste.end(),
              [](const auto& a, const auto& b) { return ToQString(a.first) < ToQString(b.first); });
    std::vector<Chaine> codes;
    for (const auto& v : liste) codes.push_back(v.second);
    return codes;
  };
  m_valeursLignes = valeurs(axeLignes);
  m_valeursColonnes = valeurs(axeColonnes);
  const size_t nbColonnes = m_valeursColonnes.size();
  m_croisements.assign(m_valeursLignes.size() * nbColonnes, {});
  for (const int i : m_visibles) {
    const Variante& v = m_variantes[static_cast<size_t>(i)];
    const auto ligne = std::find(m_valeursLignes.begin(), m_valeursLignes.end(), v.valeurs[axeLignes - 1]);
    const auto colonne = std::find(m_valeursColonnes.begin(), m_valeursColonnes.end(), v.valeurs[axeColonnes - 1]);
    m_croisements[static_cast<size_t>(ligne - m_valeursLignes.begin()) * nbColonnes +
                  static_cast<size_t>(colonne - m_valeursColonnes.begin())]
        .push_back(i);
  }
  m_cellules.assign(m_croisements.size() * kLgCellule, 0);
  for (size_t c = 0; c < m_croisements.size(); ++c)
    TexteCellule(m_croisements[c]).CopyToBuffer(reinterpret_cast<char*>(m_cellules.data() + c * kLgCellule), kLgCellule, 0);
  m_grille->Init(m_fenetre, m_msg.get(), m_cellules.data(), static_cast<int>(nbColonnes) * kLgCellule,
                 static_cast<int>(m_valeursLignes.size()));
  m_grille->RemoveAllCols();
  for (size_t c = 0; c < nbColonnes; ++c)
    m_grille->AddCol(static_cast<uint32_t>(c + 1), LibelleValeur(axeColonnes, m_valeursColonnes[c]),
                     EFieldDesc{dict::Ligne::Libelle.type, static_cast<int>(c) * kLgCellule, kLgCellule, 0}, 80);
  m_fenetre->setVisible(true);
  m_grille->Reset();
  m_grille->SetFocus(0, 1);
  CalculerStocks();
}

void CSelectionAchatPieceGeneriqueDlg::OnChoixValeur(int index) {
  if (index < 0 || index >= static_cast<int>(m_champs.size()) || index == m_calcul) return;
  RangerGrille();
  m_calcul = index;
  AfficherGrille();
}

void CSelectionAchatPieceGeneriqueDlg::RangerGrille() {
  if (m_visibles.empty()) return;
  m_grille->SaveCurrent();
  // The matrix's values went into the variants as they were typed.
  if (m_matrice) return;
  for (size_t r = 0; r < m_visibles.size(); ++r) {
    std::vector<uint8_t>& l = m_variantes[static_cast<size_t>(m_visibles[r])].lignes[static_cast<size_t>(m_depotCourant)];
    std::memcpy(l.data(), m_lignesGrille.data() + r * CLigne::kTailleRecord, CLigne::kTailleRecord);
  }
}

void CSelectionAchatPieceGeneriqueDlg::ChoisirDepot(int index) {
  if (index < 0 || index >= GetNbDepots() || index == m_depotCourant) return;
  RangerGrille();
  m_depotCourant = index;
  if (m_onglets->isVisible() || m_onglets->count() > index) {
    const QSignalBlocker bloque(m_onglets);
    m_onglets->setCurrentIndex(index);
  }
  AfficherGrille();
}

Chaine CSelectionAchatPieceGeneriqueDlg::GetCodeVariante(int row) const {
  const long ligne = m_grille->GetLine(row);
  if (m_matrice || ligne < 0 || ligne >= static_cast<long>(m_visibles.size())) return Chaine();
  return m_variantes[static_cast<size_t>(m_visibles[static_cast<size_t>(ligne)])].code;
}

Chaine CSelectionAchatPieceGeneriqueDlg::TitreLigne(long ligne) const {
  if (m_matrice)
    return ligne >= 0 && ligne < static_cast<long>(m_valeursLignes.size())
               ? LibelleValeur(m_axes[m_chemin.size()], m_valeursLignes[static_cast<size_t>(ligne)])
               : Chaine();
  if (ligne < 0 || ligne >= static_cast<long>(m_visibles.size())) return Chaine();
  const Variante& v = m_variantes[static_cast<size_t>(m_visibles[static_cast<size_t>(ligne)])];
  // The most detailed value the selected node does not name yet.
  for (size_t n = m_axes.size(); n-- > m_chemin.size();) {
    const int axe = m_axes[n];
    if (!v.valeurs[axe - 1].IsEmpty()) return LibelleValeur(axe, v.valeurs[axe - 1]);
  }
  return m_chemin.empty() ? v.code : LibelleValeur(m_axes[m_chemin.size() - 1], m_chemin.back());
}

void CSelectionAchatPieceGeneriqueDlg::OnValeurModifiee(uint32_t colonne) {
  const long ligne = m_grille->GetFocusLine();
  if (m_matrice) {
    // The value typed goes to every variant at the crossing.
    const std::vector<int>* variantes = Croisement(ligne, colonne);
    if (!variantes || variantes->empty()) return;
    const DFieldLayout& champ = ChampChoisi();
    auto* cellule = static_cast<uint8_t*>(m_grille->GetBuffer()) + (colonne - 1) * kLgCellule;
    const Chaine texte = ReadFieldText(EFieldDesc{dict::Ligne::Libelle.type, 0, kLgCellule, 0}, cellule);
    Chaine valeur = texte;
    if (champ.id == dict::Ligne::CodeTVA.id)
      for (const auto& [code, taux] : m_tauxTVA)
        if (taux == texte) valeur = Chaine(QByteArray::number(static_cast<qlonglong>(code)).constData());
    for (const int i : *variantes) {
      Variante& v = m_variantes[static_cast<size_t>(i)];
      uint8_t* l = v.lignes[static_cast<size_t>(m_depotCourant)].data();
      WriteFieldText(FieldDesc(champ), l, valeur);
      RecalculerValeurs(v, l, champ.id);
    }
    std::memset(cellule, 0, kLgCellule);
    TexteCellule(*variantes).CopyToBuffer(reinterpret_cast<char*>(cellule), kLgCellule, 0);
    m_grille->Redraw(0xFFFF, ligne);
    if (champ.id == dict::Ligne::Quantite.id) CalculerStocks();
    return;
  }
  if (ligne < 0 || ligne >= static_cast<long>(m_visibles.size())) return;
  RecalculerValeurs(m_variantes[static_cast<size_t>(m_visibles[static_cast<size_t>(ligne)])],
                    static_cast<uint8_t*>(m_grille->GetBuffer()), colonne);
  m_grille->Redraw(0xFFFF, ligne);
  if (colonne == dict::Ligne::Quantite.id) CalculerStocks();
}

void CSelectionAchatPieceGeneriqueDlg::RecalculerValeurs(Variante& v, uint8_t* l, uint32_t colonne) {
  namespace L = dict::Ligne;
  v.modifiee = true;
  const uint8_t* e = m_entete.data();
  CLigneTemp lignes;
  lignes.SetEntete(e);
  std::memcpy(lignes.GetBuffer(), l, CLigne::kTailleRecord);
  auto* b = static_cast<uint8_t*>(lignes.GetBuffer());
  const bool ttc = e[CPiece::kSaisieTTC] != 0;
  bool calculer = false;
  if (colonne == L::Quantite.id) {
    Put(b, CLigne::kEcartInventaire, Get(b, CLigne::kQuantite) - Get(b, CLigne::kStockTheorique));
    if (!IsPieceStock()) {
      // The article's tariff for the quantity; a variant that cannot be
      // read keeps its prices.
      char cle[CArticle::kCodeArtSize] = {};
      v.code.CopyToBuffer(cle, sizeof cle, 0);
      if (m_articles.GetEqual(0, cle, sizeof cle) >= 0)
        lignes.AppliquerTarif(static_cast<const uint8_t*>(m_articles.GetBuffer()), e);
      calculer = true;
    }
  } else if (colonne == L::FraisApproche.id || colonne == L::PxAchat.id) {
    Put(b, CLigne::kPxUnitHT, Get(b, L::PxAchat.offset) + Get(b, L::FraisApproche.offset));
    calculer = true;
  } else if (colonne == L::TauxRemise.id || colonne == L::PxUnitHT.id || colonne == L::PxUnitTTC.id) {
    calculer = true;
  } else if (colonne == L::PxNetHT.id || colonne == L::PxNetTTC.id) {
    // The discount rate that gives the net price typed.
    Put(b, CLigne::kTauxRemise, 0);
    double prix = Get(b, ttc ? CLigne::kPxUnitTTC : CLigne::kPxUnitHT);
    RoundToDecimals(prix, EAppServices::CurrentDecimals().unitPrices);
    const double net = Get(b, ttc ? CLigne::kPxNetTTC : CLigne::kPxNetHT);
    if (prix != 0 && prix != net) Put(b, CLigne::kTauxRemise, (1 - net / prix) * 100);
  }
  if (calculer) CFactureMsg::ConvertirLigne(lignes, e);
  std::memcpy(l, b, CLigne::kTailleRecord);
}

// --- result ---------------------------------------------------------------------

std::vector<uint8_t> CSelectionAchatPieceGeneriqueDlg::LigneResultat(const Variante& v, int depot) {
  const uint8_t type = Type();
  const uint8_t* e = m_entete.data();
  const uint8_t* a = v.article.data();
  CLigneTemp lignes;
  lignes.SetEntete(e);
  std::memcpy(lignes.GetBuffer(), v.lignes[static_cast<size_t>(depot)].data(), CLigne::kTailleRecord);
  auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
  std::memcpy(l, e, CPiece::kTailleIdentite);
  RecordPut<EDate>(l, CLigne::kDatePiece, RecordGet<EDate>(e, CPiece::kDatePiece));
  l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
  std::memset(l + CLigne::kCodeArticle, 0, CLigne::kTailleCodeArticle);
  std::memcpy(l + CLigne::kCodeArticle, a + CArticle::kCodeArt,
              std::min<int>(CLigne::kTailleCodeArticle, CArticle::kCodeArtSize) - 1);
  for (int axe = 0; axe < 3; ++axe) {
    uint8_t* cible = l + CLigne::kCodeClasse1 + CLigne::kTailleCodeClasse * axe;
    std::memset(cible, 0, CLigne::kTailleCodeClasse);
    std::memcpy(cible, a + CArticle::kCodeGamme1 + CArticle::kCodeGammeSize * axe,
                std::min<int>(CLigne::kTailleCodeClasse, CArticle::kCodeGammeSize) - 1);
  }
  std::memset(l + CLigne::kCodeClasse4, 0, dict::Ligne::CodeClasse4.width);
  std::memcpy(l + CLigne::kCodeClasse4, a + CArticle::kCodeArtMaster,
              std::min<int>(dict::Ligne::CodeClasse4.width, CArticle::kCodeArtMasterSize) - 1);
  std::memset(l + CLigne::kCodeDepot, 0, CLigne::kTailleCodeDepot);
  m_depots[static_cast<size_t>(depot)].code.CopyToBuffer(reinterpret_cast<char*>(l + CLigne::kCodeDepot),
                                                         CLigne::kTailleCodeDepot, 0);
  std::memcpy(l + CLigne::kCodeDepotDest, e + CPiece::kCodeDepotDest,
              std::min<int>(CLigne::kTailleCodeDepot, CPiece::kTailleCodeDepot));
  std::memcpy(l + CLigne::kCodeTiers, e + CPiece::kCodeTiers, std::min(CLigne::kTailleCodeTiers, CPiece::kTailleCodeTiers));
  std::memcpy(l + CLigne::kCodeDevise, e + CPiece::kCodeDevise,
              std::min<int>(CLigne::kTailleCodeDevise, CPiece::kTailleCodeDevise));
  l[CLigne::kSaisieTTC] = e[CPiece::kSaisieTTC];
  if (IsPieceStock()) {
    // Completed from the article; a stock entry keeps the cost typed.
    const double revient = Get(l, CLigne::kPxRevient);
    std::memcpy(m_articles.GetBuffer(), a, v.article.size());
    lignes.RechargerArticle(m_articles, type);
    if (type == TypePiece::kEntreeStock) Put(l, CLigne::kPxRevient, revient);
    lignes.CalcExtensionsLigne();
  }
  return std::vector<uint8_t>(l, l + CLigne::kTailleRecord);
}

void CSelectionAchatPieceGeneriqueDlg::OnOK() {
  RangerGrille();
  m_resultat.clear();
  const bool inventaire = Type() == TypePiece::kInventaire;
  const bool inventaireDepot = inventaire && m_entete[CPiece::kCodeDepot];
  for (const Variante& v : m_variantes) {
    if (!v.modifiee) continue;
    for (int i = 0; i < GetNbDepots(); ++i) {
      if (inventaireDepot && i != m_depotCourant) continue;
      if (!inventaire && Get(v.lignes[static_cast<size_t>(i)].data(), CLigne::kQuantite) == 0) continue;
      m_resultat.push_back(LigneResultat(v, i));
    }
  }
  GDialog::OnOK();
}
