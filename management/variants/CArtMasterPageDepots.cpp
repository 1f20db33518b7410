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
#include "framework/qt/QtText.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "management/variants/CArtMasterGammeDataTreeCtrl.h"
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

CComboAxeArbre::CComboAxeArbre(QWidget* parent) : QComboBox(parent) {}

void CComboAxeArbre::Remplir(const std::vector<Chaine>& axes) {
  const int niveau = GetNiveau();
  const QSignalBlocker bloque(this);
  clear();
  for (size_t i = 0; i < axes.size() && i < 3; ++i) addItem(ToQString(axes[i]), static_cast<int>(i));
  setCurrentIndex(std::min(niveau, count() - 1));
}

int CComboAxeArbre::GetNiveau() const { return currentIndex() < 0 ? 2 : currentData().toInt(); }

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
  auto* libelle = new QLabel(QStringLiteral("Sélection :"), this);
  libelle->setBuddy(m_selection);
  grid->addWidget(m_onglets, 0, 0, 1, 3);
  grid->addWidget(libelle, 1, 0);
  grid->addWidget(m_selection, 1, 1);
  grid->addWidget(m_niveau, 1, 2);
  grid->addWidget(m_fenetre, 2, 0, 1, 3);
  grid->setRowStretch(2, 1);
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
  connect(m_niveau, &QComboBox::currentIndexChanged, this, [this] { Construire(); });
  if (m_arbre && m_arbre->selectionModel())
    connect(m_arbre->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
      if (isVisible()) Rafraichir();
    });
}

CArtMasterPageDepots::~CArtMasterPageDepots() {
  if (m_charge) m_layout.SaveGrid(ShapeOfGrid(*m_grille), 0);
  // The grid shows the tree's data: it lets go of them first.
  m_grille->Init(m_fenetre, m_msg.get(), nullptr, 1, 0);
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
  m_niveau->Remplir(m_arbre->GetShownAxisHeaders());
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
  m_msg->SetModeListe(!m_matrice);
  m_liste = nullptr;
  if (m_matrice) {
    EDataExplorerGridUIBuildEData* matrice = m_arbre->DonneesMatrice(m_grille.get(), m_msg.get());
    if (!matrice) return;
    m_grille->Init(m_fenetre, m_msg.get(), matrice);
    m_grille->RemoveAllCols();
    for (int c = 0; c < matrice->GetColumnCount(); ++c)
      m_grille->AddCol(static_cast<uint32_t>(c + 1), matrice->ColumnLabel(c), matrice->ColumnField(c), kLargeurColonnePage);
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
