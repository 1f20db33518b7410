#include "management/statpages/CArtStat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QTabBar>

#include "base/StringText.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CFamille.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/statpages/IStatistiquesFiche.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridProperty.h"

namespace {
constexpr unsigned kStatsEnK = 5718;  // "Stats en K"
constexpr unsigned kTous = 5819;
constexpr int kTypeDoubleArtStat = 2, kTypeText = 0;

bool Caisse() {
  const EAppServices* app = EAppServices::Get();
  return app && app->IsFrontOffice();
}
}  // namespace

CStatStockPage::CStatStockPage(unsigned templateId, Kind kind, IStatistiquesFiche* statistiques,
                               const Chaine& settingsKey, QWidget* parent)
    : GResizablePage(templateId, parent),
      m_kind(kind),
      m_stats(statistiques),
      m_settingsKey(settingsKey),
      m_ca(statistiques),
      m_qte(statistiques, false),
      m_val(statistiques, true) {
  setWindowTitle(QStringLiteral("Statistiques"));
  auto* layout = new QGridLayout(this);
  m_affichage = new QComboBox(this);
  const bool commeArticle = kind == kindArticle || kind == kindArtMaster;
  const int comboId = commeArticle             ? static_cast<int>(CArtStat::IDC_AFFICHAGE)
                      : kind == kindCollection ? static_cast<int>(CCollectionStat::IDC_AFFICHAGE)
                                               : static_cast<int>(CFamilleStat::IDC_AFFICHAGE);
  m_affichage->setObjectName(QStringLiteral("ctl%1").arg(comboId));
  const unsigned firstText = commeArticle ? 5423 : 4684;
  for (unsigned k = 0; k < 3; ++k) m_affichage->addItem(ToQString(Texte(firstText + k)));
  m_affichage->setCurrentIndex(0);
  m_enK = new QCheckBox(QStringLiteral("&K"), this);
  m_enK->setObjectName(QStringLiteral("ctl%1").arg(IDC_EN_K));
  m_enK->setChecked(ERegKey(m_settingsKey)[Texte(kStatsEnK)].Get(0u) != 0);
  layout->addWidget(m_affichage, 0, 0);
  layout->addWidget(m_enK, 0, 1);
  m_depots = new QTabBar(this);
  m_depots->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEPOTS));
  // The register's family page shows its current depot only.
  m_onglets = CDepot::IsMultiDepots() && !(kind == kindFamille && Caisse());
  if (m_onglets) {
    m_depots->addTab(ToQString(Texte(kTous)));
    for (int i = 1; i < CDepot::GetNbCache(); ++i) {
      const uint8_t* entry = CDepot::GetCacheEntry(i);
      m_depots->addTab(
          ToQString(Chaine(reinterpret_cast<const char*>(entry + CDepot::kCacheLibelle), CDepot::kLibelleSize, true)));
    }
    m_depots->setCurrentIndex(0);
    layout->addWidget(m_depots, 1, 0, 1, 2);
  } else {
    m_depots->hide();
  }

  const Chaine group = kind == kindArticle      ? "Article"
                       : kind == kindArtMaster  ? "Article Collectif"
                       : kind == kindCollection ? "Collections"
                                                : "Famille Article";
  m_ca.SetEnK([this] { return m_enK->isChecked(); });
  m_ca.SetHeures([this] { return IsFactureAuTemps(); });
  BuildGrid(kCA, "Grilles/" + group + "/Stats", IDC_GRILLE_CA);
  BuildGrid(kStockQte, "Grilles/" + group + "/Stats.Stock/Qte", IDC_GRILLE_QTE);
  BuildGrid(kStockVal, "Grilles/" + group + "/Stats.Stock/Val", IDC_GRILLE_VAL);
  for (CGridCtrl* grid : m_grids) layout->addWidget(grid, 2, 0, 1, 2);
  layout->setRowStretch(2, 1);
  ShowGrid(kStockQte);

  connect(m_enK, &QCheckBox::clicked, this, [this] { OnStatsEnK(); });
  connect(m_affichage, &QComboBox::activated, this, [this] { OnSelchangeAffichage(); });
  connect(m_depots, &QTabBar::tabBarClicked, this, [this](int index) {
    m_depots->setCurrentIndex(index);
    OnSelchangeDepot();
  });
}

CStatStockPage::~CStatStockPage() {
  if (!m_shown) return;
  m_layouts[kCA].SaveColumns(m_grids[kCA]);
  // The stock grids only once they could be shown.
  if (!m_stockVu) return;
  m_layouts[kStockQte].SaveColumns(m_grids[kStockQte]);
  m_layouts[kStockVal].SaveColumns(m_grids[kStockVal]);
}

void CStatStockPage::BuildGrid(int which, const Chaine& key, int placeholder) {
  const EAppServices::Decimals& decimals = EAppServices::CurrentDecimals();
  auto source = std::make_unique<CGridStatMonths>(which != kCA, 12);
  if (which == kCA && m_kind != kindCollection) source->SetHeures([this] { return IsFactureAuTemps(); });
  auto* grid = new CGridCtrl(this, this);
  grid->setObjectName(QStringLiteral("ctl%1").arg(placeholder));
  if (m_kind == kindArticle || m_kind == kindArtMaster) {
    grid->SetContextMenu(0);
    grid->AddMenuEntry(CGridCtrl::cmdProperties, "Propriétés de l'affichage");
    grid->SetPopupMenuEnabled(true);
  }
  EDataStatsArray* rows = which == kCA ? static_cast<EDataStatsArray*>(&m_ca) : which == kStockQte ? &m_qte : &m_val;
  source->Prepare(grid, rows, m_layouts[which], key);
  const CGridLayout& layout = m_layouts[which];
  if (which == kCA) {
    const int amount = m_enK->isChecked() ? 0 : decimals.amounts;
    m_ca.SetDecimalesQte(decimals.quantities);
    source->AddStatColumn(layout, 1, 5959, m_ca.m_row.quantite, kTypeText, sizeof(m_ca.m_row.quantite), 0);
    source->AddStatColumn(layout, 2, 5960, &m_ca.m_row.ca, kTypeDoubleArtStat, 8, amount);
    source->AddStatColumn(layout, 3, 5961, &m_ca.m_row.marge, kTypeDoubleArtStat, 8, amount);
    source->AddStatColumn(layout, 4, 5968, &m_ca.m_row.nombre, kTypeDoubleArtStat, 8, decimals.quantities);
  } else {
    EDataStatsStock& set = which == kStockQte ? m_qte : m_val;
    const int n = which == kStockQte ? decimals.quantities : decimals.amounts;
    const struct {
      unsigned title;
      const double* field;
    } columns[] = {{5962, &set.m_row.entrees},  {5963, &set.m_row.sorties},  {5966, &set.m_row.stock},
                   {4613, &set.m_row.cmdFourn}, {4612, &set.m_row.cmdClient}, {5967, &set.m_row.virtuel}};
    int k = 1;
    for (const auto& column : columns) source->AddStatColumn(layout, k++, column.title, column.field, kTypeDoubleArtStat, 8, n);
    GridStyle index = grid->GetStyle(CGridCtrl::styleHeader);
    index.font.faceName = "Verdana";
    index.font.height = -10;
    index.font.weight = 600;
    grid->SetStyleIndexLineEven(index);
    grid->SetStyleIndexLineOdd(index);
  }
  grid->SetUp();
  // The side headings (the months, the total) whole; the generic
  // article's grids with flat column headings.
  source->FitRowHeadings(grid);
  if (m_kind == kindArtMaster) source->FlatColumnHeadings(grid);
  grid->GoToRow(0);
  m_grids[which] = grid;
  m_sources[which] = std::move(source);
}

void CStatStockPage::SetToday(const EDate& today) {
  m_today = today;
  for (auto& source : m_sources) source->SetToday(today);
}

bool CStatStockPage::IsFactureAuTemps() const {
  if (m_kind == kindArtMaster) return !m_famille.empty() && m_famille[CFamille::kOptionHorsStock] != 0;
  if (!m_record || m_kind == kindCollection) return false;
  return m_record[m_kind == kindArticle ? dict::Article::bOptionHorsStock.offset : CFamille::kOptionHorsStock] != 0;
}

bool CStatStockPage::IsHorsStock() const {
  if (m_kind == kindArtMaster) return !m_famille.empty() && m_famille[CFamille::kHorsStock] != 0;
  if (!m_record) return false;
  if (m_kind == kindArticle) {
    const uint8_t type = m_record[CArticle::kTypeArt];
    return m_record[CArticle::kHorsStock] || type == CArticle::typeForfait || type == CArticle::typeHorsStock;
  }
  return m_kind == kindFamille && m_record[CFamille::kHorsStock];
}

void CStatStockPage::ShowGrid(int which) {
  for (int k = 0; k < 3; ++k) m_grids[k]->setVisible(k == which);
}

bool CStatStockPage::OnSetActive() {
  for (CGridCtrl* grid : m_grids) grid->GoToRow(0);
  if (m_kind == kindArtMaster) m_famille = m_lireFamille ? m_lireFamille() : std::vector<uint8_t>();
  if (m_kind != kindCollection) {
    // The register shows the turnover of articles and families only.
    if (Caisse() || IsHorsStock()) {
      m_affichage->setCurrentIndex(kCA);
      ShowGrid(kCA);
      m_affichage->hide();
    } else {
      m_affichage->show();
      m_stockVu = true;
    }
  } else {
    m_stockVu = true;
  }
  EDate start, end;
  CGridStatMonths::Periode(m_today, start, end);
  if (m_stats) {
    m_stats->InitBuffer();
    bool ok = false;
    if (m_onglets && m_depots->currentIndex() == 0) {
      ok = m_stats->CalcStatsAllDepots(m_record, start, end);
    } else {
      Chaine depot;
      if (m_onglets) {
        const int tab = m_depots->currentIndex();
        if (tab > 0 && tab < CDepot::GetNbCache())
          depot = Chaine(reinterpret_cast<const char*>(CDepot::GetCacheEntry(tab) + CDepot::kCacheCode),
                         CDepot::kCodeSize, true);
      } else if (EAppServices* app = EAppServices::Get()) {
        depot = app->GetCurrentDepot();
      }
      ok = m_stats->CalcStats(m_record, depot, start, end);
    }
    if (!ok) m_stats->InitBuffer();
  }
  for (auto& source : m_sources) source->Redraw();
  m_shown = true;
  return true;
}

void CStatStockPage::OnStatsEnK() {
  ERegKey(m_settingsKey)[Texte(kStatsEnK)].Set(m_enK->isChecked() ? 1u : 0u);
  const int n = m_enK->isChecked() ? 0 : EAppServices::CurrentDecimals().amounts;
  m_sources[kCA]->SetColumnPrecision(5960, n);
  m_sources[kCA]->SetColumnPrecision(5961, n);
  m_sources[kCA]->Redraw();
}

void CStatStockPage::OnSelchangeAffichage() {
  const int item = m_affichage->currentIndex();
  ShowGrid(item == kStockVal ? kStockVal : item == kCA ? kCA : kStockQte);
  OnSetActive();
}

void CStatStockPage::OnSelchangeDepot() { OnSetActive(); }

void CStatStockPage::OnGridCommand(int command) {
  if (command == CGridCtrl::cmdProperties && (m_kind == kindArticle || m_kind == kindArtMaster)) OnProprietes();
}

void CStatStockPage::OnProprietes() {
  const int item = m_affichage->currentIndex();
  const int which = item == kStockVal ? kStockVal : item == kCA ? kCA : kStockQte;
  CGridProperty sheet(&m_layouts[which], m_grids[which], true, this);
  sheet.exec();
}
