#include "management/statpages/CArtEtatStock.h"

#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/CDepot.h"
#include "data/EAppServices.h"
#include "management/statpages/IStatistiquesFiche.h"
#include "ui/grid/CGridCtrl.h"

namespace {
constexpr unsigned kTotal = 4668;
constexpr int kTypeDouble = 2;
}  // namespace

CEtatStockPage::CEtatStockPage(unsigned templateId, const Chaine& layoutKey, bool pmpEnPrix,
                               IStatistiquesFiche* statistiques, QWidget* parent)
    : GResizablePage(templateId, parent),
      m_stats(statistiques),
      m_source(std::make_unique<CGridStatEtatStock>()) {
  setWindowTitle(QStringLiteral("Statistiques::Etat du stock"));
  m_rows.resize(static_cast<size_t>(std::max(CDepot::GetNbCache(), 1)), EDataStatEtatStock::Row{});
  m_data.SetRows(&m_rows);
  m_grid = new CGridCtrl(this);
  m_grid->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  m_source->Prepare(m_grid, &m_data, m_layout, layoutKey);
  const EAppServices::Decimals& decimals = EAppServices::CurrentDecimals();
  EDataStatEtatStock::Row& r = m_data.m_row;
  const struct {
    unsigned title;
    const double* field;
  } columns[] = {{4669, &r.inventaire}, {5962, &r.entrees},  {5963, &r.sorties}, {5966, &r.stock},
                 {5964, &r.cmdClient},  {5965, &r.cmdFourn}, {5967, &r.virtuel}, {7036, &r.pmp}};
  int n = 1;
  for (const auto& column : columns) {
    const int places = column.field == &r.pmp && pmpEnPrix ? decimals.unitPrices : decimals.quantities;
    m_source->AddStatColumn(m_layout, n++, column.title, column.field, kTypeDouble, 8, places);
  }
  m_grid->SetUp();
  m_grid->GoToRow(0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid);
}

CEtatStockPage::~CEtatStockPage() {
  if (m_shown) m_layout.SaveColumns(m_grid);
}

void CEtatStockPage::Copier(EDataStatEtatStock::Row& row, const Chaine& label) {
  row = EDataStatEtatStock::Row{};
  std::strncpy(row.libelle, label.GetString(), sizeof(row.libelle) - 1);
  if (!m_stats) return;
  m_stats->CalcPMP();
  const SStatFiche& s = m_stats->GetRecord();
  row.inventaire = s.inventaire.qte;
  row.entrees = s.total.entrees.qte;
  row.sorties = s.total.sorties.qte;
  row.stock = row.inventaire + row.entrees - row.sorties;
  row.cmdClient = s.total.cmdClient.qte;
  row.cmdFourn = s.total.cmdFourn.qte;
  row.virtuel = row.stock + row.cmdFourn - row.cmdClient;
  row.pmp = s.pmp;
}

bool CEtatStockPage::OnSetActive() {
  // One row per depot of the moment, then the total.
  const int depots = std::max(CDepot::GetNbCache() - 1, 0);
  m_source->SetRows(nullptr);
  m_rows.assign(static_cast<size_t>(depots + 1), EDataStatEtatStock::Row{});
  const EDate aujourdhui;  // empty dates: the figures up to today
  for (int i = 1; i <= depots; ++i) {
    const Chaine code(reinterpret_cast<const char*>(CDepot::GetCacheEntry(i) + CDepot::kCacheCode), CDepot::kCodeSize,
                      true);
    if (m_stats) {
      m_stats->InitBuffer();
      if (!m_stats->CalcStats(m_record, code, aujourdhui, aujourdhui)) m_stats->InitBuffer();
    }
    Copier(m_rows[static_cast<size_t>(i - 1)], code);
  }
  if (m_stats) {
    m_stats->InitBuffer();
    if (!m_stats->CalcStatsAllDepots(m_record, aujourdhui, aujourdhui)) m_stats->InitBuffer();
  }
  Chaine total;
  total.LoadString(kTotal);
  Copier(m_rows.back(), total);
  m_source->SetRows(&m_data);
  m_shown = true;
  return true;
}
