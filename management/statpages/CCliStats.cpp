#include "management/statpages/CCliStats.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/statpages/CGridStatData.h"
#include "management/statpages/IStatistiquesFiche.h"
#include "ui/grid/CGridCtrl.h"

namespace {
constexpr unsigned kStatsEnKCliStats = 5718;  // "Stats en K"
constexpr unsigned kCA = 5960, kMarge = 5961, kPassages = 4614;
constexpr int kTypeDoubleCliStats = 2, kTypeLong = 1;
}  // namespace

CStatCAPage::CStatCAPage(unsigned templateId, const Chaine& layoutKey, bool montantSeul,
                         IStatistiquesFiche* statistiques, const Chaine& settingsKey, QWidget* parent)
    : GResizablePage(templateId, parent),
      m_stats(statistiques),
      m_settingsKey(settingsKey),
      m_montantSeul(montantSeul),
      m_rows(statistiques),
      m_source(std::make_unique<CGridStatMonths>(false, 44)) {
  setWindowTitle(QStringLiteral("Statistiques"));
  auto* layout = new QVBoxLayout(this);
  m_enK = new QCheckBox(QStringLiteral("&K"), this);
  m_enK->setObjectName(QStringLiteral("ctl%1").arg(IDC_EN_K));
  Chaine value;
  value.LoadString(kStatsEnKCliStats);
  m_enK->setChecked(ERegKey(m_settingsKey)[value].Get(0u) != 0);
  m_rows.SetEnK([this] { return m_enK->isChecked(); });
  m_grid = new CGridCtrl(this);
  m_grid->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  m_source->Prepare(m_grid, &m_rows, m_layout, layoutKey);
  const int amount = m_enK->isChecked() ? 0 : EAppServices::CurrentDecimals().amounts;
  m_source->AddStatColumn(m_layout, 1, kCA, &m_rows.m_row.ca, kTypeDoubleCliStats, 8, amount);
  if (!m_montantSeul) {
    m_source->AddStatColumn(m_layout, 2, kMarge, &m_rows.m_row.marge, kTypeDoubleCliStats, 8, amount);
    m_source->AddStatColumn(m_layout, 3, kPassages, &m_rows.m_row.passages, kTypeLong, 4, 0);
  }
  m_grid->SetUp();
  m_grid->GoToRow(0);
  // The titles white on their blue, drawn flat: the style's shading would
  // lighten the blue under the white. The turnover alone fills the grid's
  // width, under a title as wide.
  const QColor bleu = CGridStatData::Bleu();
  m_grid->horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background-color: %1; color: white; border: none;"
                     " border-right: 1px solid %2; border-bottom: 1px solid %2; padding: 0px 4px; }")
          .arg(bleu.name(), bleu.darker(130).name()));
  if (m_montantSeul) m_grid->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(m_enK);
  layout->addWidget(m_grid, 1);
  connect(m_enK, &QCheckBox::clicked, this, [this] { OnStatsEnK(); });
}

CStatCAPage::~CStatCAPage() {
  if (m_shown) m_layout.SaveColumns(m_grid);
}

void CStatCAPage::SetToday(const EDate& today) {
  m_today = today;
  m_source->SetToday(today);
}

bool CStatCAPage::OnSetActive() {
  EDate start, end;
  CGridStatMonths::Periode(m_today, start, end);
  if (m_stats) {
    m_stats->InitBuffer();
    if (!m_stats->CalcStats(m_record, Chaine(), start, end)) m_stats->InitBuffer();
  }
  m_source->Redraw();
  // The side headings whole: the months' names as they read today.
  m_source->FitRowHeadings(m_grid);
  m_shown = true;
  return true;
}

void CStatCAPage::OnStatsEnK() {
  Chaine value;
  value.LoadString(kStatsEnKCliStats);
  ERegKey(m_settingsKey)[value].Set(m_enK->isChecked() ? 1u : 0u);
  const int n = m_enK->isChecked() ? 0 : EAppServices::CurrentDecimals().amounts;
  m_source->SetColumnPrecision(kCA, n);
  if (!m_montantSeul) m_source->SetColumnPrecision(kMarge, n);
  m_source->Redraw();
}
