#include "management/variants/CArtMasterPageDepots.h"

#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTabBar>

#include "base/StringText.h"
#include "business/catalogue/CDepot.h"
#include "dict/Article.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "management/variants/CArtMasterGammeDataTreeCtrl.h"
#include "management/variants/CArtMasterStat.h"
#include "management/variants/EDataTreeArtGeneCursorEData.h"
#include "management/variants/GGridGammeMsg.h"
#include "management/variants/VariantChamps.h"
#include "ui/layout/GGridWnd.h"

namespace {

constexpr int kLargeurColonnePage = 90;
constexpr int kLgTitrePage = 140;
using variantes::kTypeDate;
using variantes::kTypeFloat;

}  // namespace

// --- the level combo ----------------------------------------------------------------

CComboAxeArbre::CComboAxeArbre(QWidget* parent) : QComboBox(parent) {
  // Wide enough for the items of the node shown.
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  connect(this, &QComboBox::activated, this, [this] { Enregistrer(); });
}

bool CComboAxeArbre::Remplir(const GSelectPieceDataTreeCtrl& arbre) {
  const int avant = currentIndex();
  const QSignalBlocker bloque(this);
  clear();
  m_valeur = Chaine();
  const int niveaux = arbre.NbNiveauxActifs();
  const bool racine = arbre.Selected().KnownValuesCount() == 0;
  const std::vector<Chaine> noms = arbre.GetShownAxisHeaders();
  const auto nom = [&](int niveau) {
    return niveau < static_cast<int>(noms.size()) ? noms[static_cast<size_t>(niveau)] : Chaine();
  };
  // 6691 with its two levels, or cut after its first "%s" with one.
  const Chaine communes = Texte(kValeursCommunes);
  const auto pourUn = [&](int niveau) {
    const int fin = communes.Find("%s");
    Chaine texte = fin < 0 ? communes : communes.Left(fin + 2);
    Chaine formate;
    formate.Format(texte.GetString(), nom(niveau).GetString());
    return formate;
  };
  std::vector<Chaine> items;
  if (!arbre.ModeListe()) {
    items.push_back(Texte(kValeurCommune));
    if (niveaux == 3 && racine) {
      Chaine deux;
      deux.Format(communes.GetString(), nom(1).GetString(), nom(2).GetString());
      items.push_back(deux);
      items.push_back(pourUn(2));
      m_valeur = "Axe0";
    } else {
      items.push_back(pourUn(niveaux == 3 ? 2 : 1));
      items.push_back(Texte(kArticlesFinaux));
      m_valeur = niveaux == 3 ? "Axe3" : "Axe2";
    }
  }
  for (size_t i = 0; i < items.size(); ++i) addItem(ToQString(items[i]), static_cast<int>(i));
  setVisible(!items.empty());
  if (!items.empty()) {
    const int stocke = static_cast<int>(ERegKey(CArtMasterStat::kCleReglages)[m_valeur].Get(2u));
    setCurrentIndex(stocke >= 0 && stocke < count() ? stocke : 0);
  }
  return avant < 0 || currentIndex() != avant;
}

int CComboAxeArbre::GetNiveau() const { return currentIndex() < 0 ? 2 : currentIndex(); }

void CComboAxeArbre::Enregistrer() {
  if (m_valeur.IsEmpty() || currentIndex() < 0) return;
  ERegKey(CArtMasterStat::kCleReglages)[m_valeur].Set(static_cast<uint32_t>(currentIndex()));
}

// --- the page -------------------------------------------------------------------------

CArtMasterPageDepots::CArtMasterPageDepots(unsigned templateId, const Chaine& titre, CArtMasterGammeDataTreeCtrl* arbre,
                                           std::vector<Valeur> valeurs, QWidget* parent)
    : GResizablePage(templateId, parent),
      m_arbre(arbre),
      m_valeurs(std::move(valeurs)),
      m_msg(std::make_unique<GGridGammeMsg>(arbre)),
      m_grille(std::make_unique<EGrid>()),
      m_fenetre(new GGridWnd(this)),
      m_onglets(new QTabBar(this)),
      m_selection(new QComboBox(this)),
      m_niveau(new CComboAxeArbre(this)) {
  setWindowTitle(ToQString(titre));
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  m_onglets->setObjectName(QStringLiteral("ctl%1").arg(IDC_ONGLETS));
  m_selection->setObjectName(QStringLiteral("ctl%1").arg(IDC_SELECTION));
  m_niveau->setObjectName(QStringLiteral("ctl%1").arg(IDC_NIVEAU));
  auto* grid = new QGridLayout(this);
  m_libelleSelection = new QLabel(QStringLiteral("Sélection :"), this);
  m_libelleSelection->setBuddy(m_selection);
  grid->addWidget(m_onglets, 0, 0, 1, 3);
  grid->addWidget(m_libelleSelection, 1, 0);
  grid->addWidget(m_selection, 1, 1);
  // The level's long items take a row of their own.
  grid->addWidget(m_niveau, 2, 0, 1, 3, Qt::AlignLeft);
  grid->addWidget(m_fenetre, 3, 0, 1, 3);
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(1, 1);
  // A tab per depot with two depots or more.
  for (int i = 1; i < CDepot::GetNbCache(); ++i) m_onglets->addTab(ToQString(CDepot::GetCacheNom(i)));
  m_onglets->setVisible(CDepot::IsMultiDepots());
  for (const Valeur& v : m_valeurs) m_selection->addItem(ToQString(v.entete));
  m_selection->setCurrentIndex(0);
  m_grille->Init(m_fenetre, m_msg.get(), nullptr, 1, 0);
  m_layout.Load("Grilles/Article Collectif/" + titre, m_grille.get());
  m_grille->SetLengthTitle(EGrid::titleSelector, kLgTitrePage);
  connect(m_onglets, &QTabBar::currentChanged, this, [this] { Construire(); });
  connect(m_selection, &QComboBox::currentIndexChanged, this, [this] { Construire(); });
  // After the combo kept the choice (its own slot comes first).
  connect(m_niveau, &QComboBox::activated, this, [this] { Construire(); });
  if (m_arbre && m_arbre->selectionModel())
    connect(m_arbre->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
      // A new node may change the level combo's items.
      if (isVisible()) Construire();
    });
}

CArtMasterPageDepots::~CArtMasterPageDepots() {
  if (m_charge) m_layout.SaveGrid(ShapeOfGrid(*m_grille), 0);
  // The grid shows the tree's data: it lets go of them first, and the tree
  // of the grid.
  m_grille->Init(m_fenetre, m_msg.get(), nullptr, 1, 0);
  if (m_arbre) m_arbre->OublierGrille(m_grille.get());
}

int CArtMasterPageDepots::GetDepot() const {
  return CDepot::IsMultiDepots() && m_onglets->currentIndex() >= 0 ? m_onglets->currentIndex() : 0;
}

void CArtMasterPageDepots::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  Construire();
}

void CArtMasterPageDepots::Construire() {
  if (!m_arbre || !m_arbre->GetCursorCache()) return;
  if (!m_arbre->GetFiller()) m_arbre->AttacherFiller();
  m_niveau->Remplir(*m_arbre);
  const DRubricTable* rangee = m_arbre->GetCursorCache()->GetRowRubric();
  const int depot = GetDepot();
  EDataExplorerCalculations calculs;
  for (const Valeur& v : m_valeurs) {
    const Chaine nom = EDataTreeArtGeneCursorEData::NomVariable(v.prefixe, depot);
    if (!rangee || !rangee->FindVariable(nom)) continue;
    calculs.Add({kAggregationCommonValue, nom, v.type, v.taille, v.entete, v.decimales});
  }
  calculs.SetPriority(m_selection->currentIndex());
  m_arbre->SetCalculs(calculs, m_niveau->GetNiveau());
  Rafraichir();
}

void CArtMasterPageDepots::Rafraichir() {
  EDataExplorerCursorCache* cache = m_arbre ? m_arbre->GetCursorCache() : nullptr;
  if (!cache) return;
  if (m_charge) m_grille->SaveCurrent();
  m_matrice = !m_arbre->ModeGrille();
  // The value shown matters to the matrix alone: the list shows them all.
  m_selection->setVisible(m_matrice);
  m_libelleSelection->setVisible(m_matrice);
  m_msg->SetModeListe(!m_matrice);
  m_liste = nullptr;
  if (m_matrice) {
    EDataExplorerGridUIBuildEData* matrice = m_arbre->DonneesMatrice(m_grille.get(), m_msg.get());
    if (!matrice) return;
    m_grille->Init(m_fenetre, m_msg.get(), matrice);
    m_grille->RemoveAllCols();
    // One value for every combination: its column is titled with the value.
    const bool uneValeur = m_niveau->count() > 0 && m_niveau->GetNiveau() == 0;
    for (int c = 0; c < matrice->GetColumnCount(); ++c)
      m_grille->AddCol(static_cast<uint32_t>(c + 1), uneValeur ? FromQString(m_selection->currentText()) : matrice->ColumnLabel(c),
                       matrice->ColumnField(c), kLargeurColonnePage);
  } else {
    m_liste = m_arbre->DonneesListe(m_grille.get());
    m_grille->Init(m_fenetre, m_msg.get(), m_liste);
    m_grille->RemoveAllCols();
    const DRubricTable* rangee = cache->GetRowRubric();
    const int depot = GetDepot();
    uint32_t colonne = 1;
    for (const Valeur& v : m_valeurs)
      if (const DVariable* var = rangee->FindVariable(EDataTreeArtGeneCursorEData::NomVariable(v.prefixe, depot)))
        m_grille->AddCol(colonne++, v.entete, EFieldDesc{var->GetType(), var->GetOffset(), var->GetSize(), v.decimales},
                         kLargeurColonnePage);
  }
  m_grille->WidenToHeadings();
  m_grille->SetModeEdit(true, true);
  m_grille->Reset();
  m_charge = true;
}

// --- the two pages ----------------------------------------------------------------------

CArtMasterReappro::CArtMasterReappro(CArtMasterGammeDataTreeCtrl* arbre, QWidget* parent)
    : CArtMasterPageDepots(IDD, Chaine("Réapprovisionnement"), arbre,
                           {{"#NivSecurite", kTypeFloat, 4, variantes::EnteteDico(dict::Article::StockMini.id), 2},
                            {"#SeuilReap", kTypeFloat, 4, variantes::EnteteDico(dict::Article::SeuilReappro.id), 2},
                            {"#MultipleReap", kTypeFloat, 4, variantes::EnteteDico(dict::Article::MultipleReappro.id), 2}},
                           parent) {}

CArtMasterQteInitiale::CArtMasterQteInitiale(CArtMasterGammeDataTreeCtrl* arbre, QWidget* parent)
    : CArtMasterPageDepots(IDD, Chaine("Quantité initiale"), arbre,
                           {{"#QteInit", kTypeFloat, 4, variantes::EnteteDico(dict::Article::QteInitiale.id), 2},
                            {"#DtInit", kTypeDate, 4, Texte(EDataTreeArtGeneCursorEData::kDateInitiale), 0}},
                           parent) {}
