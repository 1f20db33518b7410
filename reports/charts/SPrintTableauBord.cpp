#include "reports/charts/SPrintTableauBord.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLocale>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "data/GDataTable.h"
#include "dict/Infos.h"
#include "dict/TableauBord.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"

using tableau_bord::Record;

namespace {

namespace t = dict::TableauBord;

constexpr const char* kTitle = "Impression du Tableau de bord";
constexpr const char* kModelFamily = "TableauB";
constexpr const char* kRegistryKey = "Tableau Bord";
constexpr const char* kHeader = "Chiffre d'affaires";
constexpr const char* kNumberFormat = "%10.0f";

QString Year(int year) { return QString::number(year); }
QString MonthLabel(int month, int year) {
  return QLocale(QLocale::French).standaloneMonthName(month + 1) + u' ' + Year(year);
}

// The record the sections read, as the dashboard table lays it out.
void Fill(std::vector<uint8_t>& bytes, const Record& r, const Chaine& company) {
  std::fill(bytes.begin(), bytes.end(), 0);
  RecordPut<int16_t>(bytes.data(), t::Type.offset, tableau_bord::kKindShown);
  RecordPut<int16_t>(bytes.data(), t::Annee.offset, r.year);
  for (int m = 0; m < 12; ++m) {
    RecordPut<double>(bytes.data(), t::MoisSerie.At(m), r.ca[m]);
    RecordPut<double>(bytes.data(), t::MoisSerie2.At(m), r.marge[m]);
    RecordPut<double>(bytes.data(), t::MoisSerie3.At(m), r.caTtc[m]);
  }
  RecordPutText(bytes.data(), t::NomSocieteDossier.offset, t::NomSocieteDossier.width, company.GetString());
}

double Variation(double current, double previous) {
  return current != 0 && previous != 0 ? (current / previous - 1) * 100 : 0;
}


Chaine CompanyName() {
  GDataTable infos(dict::Infos::kTableId);
  if (infos.IsError() != 0 || infos.GetNextPhysical(-1) < 0) return Chaine();
  return Chaine(static_cast<const char*>(infos.GetBuffer()) + dict::Infos::NomSociete.offset,
                dict::Infos::NomSociete.width, true);
}

}  // namespace

SPrintTableauBord::SPrintTableauBord() {
  m_tableId = t::kTableId;
  SetModelFamily(kModelFamily);
  EDate today;
  today.Today();
  m_start = m_end = today;
}

int SPrintTableauBord::Callback(SReport* handle) { return static_cast<SPrintTableauBord*>(handle->pProvider)->Play(handle); }

int SPrintTableauBord::Play(SReport* handle) {
  TReportTralon report(handle);
  AddOptionsRubric(nullptr, 0);
  AddInfosRubrics();
  std::vector<uint8_t> shown(t::kSize, 0);
  AddRubricToReport(t::kFile, shown.data(), GetEngineParams());
  if (!report.EnsureStarted()) return 0;
  TReport& engine = *handle->pReport;
  const bool charts = !engine.GetChartType(kChartYear).isEmpty() || !engine.GetChartType(kChartTotal).isEmpty() ||
                      !engine.GetChartType(kChartEvolution).isEmpty() || !engine.GetChartType(kChartShare).isEmpty();
  const int first = m_start.GetYear(), last = m_end.GetYear();
  m_blocks.clear();
  Record total;
  int printed = 0;
  bool ok = true;
  auto monthly = [&](const char* list, const QString& title, const Record& r, int year) {
    plandor::ChartData& chart = engine.Charts().Chart(list);
    chart = plandor::ChartData{};
    chart.title = title;
    std::vector<double> values;
    for (int m = 0; m < 12; ++m) {
      const double ca = std::round(m_thousands ? r.ca[m] / 1000 : r.ca[m]);
      chart.categories.push_back(MonthLabel(m, year));
      values.push_back(std::max(ca, 0.0));
    }
    chart.series.emplace_back(ToQString(Chaine(kHeader)), values);
  };
  for (const Record& r : m_records) {
    if (!ok) break;
    if (r.year < first || r.year > last) continue;
    for (int m = 0; m < 12; ++m) {
      total.ca[m] += r.ca[m];
      total.marge[m] += r.marge[m];
      total.caTtc[m] += r.caTtc[m];
    }
    if (static_cast<int>(m_blocks.size()) < kMaxBlocks) {
      Block block;
      block.year = r.year;
      for (int m = 0; m < 12; ++m) {
        block.ca[m] = std::round(m_thousands ? r.ca[m] / 1000 : r.ca[m]);
        block.marge[m] = r.marge[m];
        block.totalCa += block.ca[m];
        block.totalMarge += block.marge[m];
      }
      m_blocks.push_back(block);
    }
    if (charts) monthly(kChartYear, Year(r.year), r, r.year);
    Fill(shown, r, m_company);
    ok = engine.Play(kSectionYear) != 0;
    ++printed;
  }
  if (!ok) return 0;
  if (printed < 2) return engine.End();
  const int years = static_cast<int>(m_blocks.size());
  Fill(shown, total, m_company);
  if (charts) monthly(kChartTotal, QString(u"Total sur %1 ans"_qs).arg(printed), total, 0);
  if (!engine.Play(kSectionTotal)) return 0;
  if (charts) {
    plandor::ChartData& chart = engine.Charts().Chart(kChartEvolution);
    chart = plandor::ChartData{};
    chart.title = QString(u"C.A. Mensuel sur %1 ans"_qs).arg(years);
    for (int m = 0; m < 12; ++m) chart.categories.push_back(MonthLabel(m, 0));
    for (int i = 0; i < years; ++i) {
      Block& block = m_blocks[i];
      if (i > 0) {
        Block& previous = m_blocks[i - 1];
        for (int m = 0; m < 12; ++m)
          if (previous.ca[m] != 0 && block.ca[m] != 0) previous.variation[m] = Variation(block.ca[m], previous.ca[m]);
        previous.totalVariation = Variation(block.totalCa, previous.totalCa);
      }
      std::vector<double> values;
      for (double ca : block.ca) values.push_back(std::max(ca, 0.0));
      chart.series.emplace_back(Year(block.year), values);
    }
    if (!engine.Play(kSectionEvolution) || !engine.Play(kSectionEvolution2)) return 0;
    plandor::ChartData& share = engine.Charts().Chart(kChartShare);
    share = plandor::ChartData{};
    share.title = QString(u"Répartition sur %1 ans"_qs).arg(years);
    for (const Block& block : m_blocks) {
      share.categories.push_back(Year(block.year));
      share.series.emplace_back(Year(block.year), std::vector<double>{std::max(block.totalCa, 0.0)});
    }
    if (!engine.Play(kSectionShare)) return 0;
  }
  return engine.End();
}

COptionPeriodeTableauBord::COptionPeriodeTableauBord(QWidget* parent)
    : CPrintDefaultPage(IDD, ToQString(Chaine("Général")), hasModel, parent) {
  auto* group = new QGroupBox(ToQString(Chaine("Année :")), this);
  auto* form = new QFormLayout(group);
  m_from = new QSpinBox(group);
  m_from->setObjectName(QStringLiteral("ctl%1").arg(IDC_FROM));
  m_to = new QSpinBox(group);
  m_to->setObjectName(QStringLiteral("ctl%1").arg(IDC_TO));
  for (QSpinBox* box : {m_from, m_to}) box->setRange(1900, 9999);
  form->addRow(ToQString(Chaine("&De :")), m_from);
  form->addRow(ToQString(Chaine("&A :")), m_to);
  GetLayout()->insertWidget(0, group);
  m_box = new QCheckBox(ToQString(Chaine("&C.A. en K")), this);
  m_box->setObjectName(QStringLiteral("ctl%1").arg(IDC_CA_EN_K));
  GetLayout()->insertWidget(1, m_box);
  connect(m_box, &QCheckBox::clicked, this, [this] { m_thousands = !m_thousands; });
}

void COptionPeriodeTableauBord::OnInitDialog() {
  if (IsInitialised()) return;
  CPrintDefaultPage::OnInitDialog();
  m_thousands = ERegValue(ERegKey(kRegistryKey), "KF").Get(0u) != 0;
  m_box->setChecked(m_thousands);
}

void COptionPeriodeTableauBord::InitPeriode(EDate* start, EDate* end, const Chaine& reportName) {
  m_start = start;
  m_end = end;
  m_reportName = reportName;
  EDate today;
  today.Today();
  for (EDate* date : {start, end})
    if (!date->IsValid()) *date = today;
  if (!reportName.IsEmpty()) {
    ReadReportDate(reportName, "Date Début", *start);
    ReadReportDate(reportName, "Date Fin", *end);
  }
  m_from->setValue(start->GetYear());
  m_to->setValue(end->GetYear());
}

int COptionPeriodeTableauBord::OnApplyPrintOptions() {
  const int result = CPrintDefaultPage::OnApplyPrintOptions();
  if (m_start && m_end) {
    *m_start = EDate(m_from->value(), 1, 1);
    *m_end = EDate(m_to->value(), 12, 31);
    if (!m_reportName.IsEmpty()) {
      WriteReportDate(m_reportName, "Date Début", *m_start);
      WriteReportDate(m_reportName, "Date Fin", *m_end);
    }
  }
  return result;
}

CPrintTableauBord::CPrintTableauBord(SPrintTableauBord* provider, QWidget* parent)
    : CPrintDlg(t::kTableId, provider, 0, parent), m_provider(provider), m_page(new COptionPeriodeTableauBord) {
  AddOptionPage(m_page);
}

bool CPrintTableauBord::OnInitDialog() {
  SetReportName(Chaine(kTitle));
  setWindowTitle(ToQString(GetReportName()));
  CPrintDlg::OnInitDialog();
  m_page->InitPeriode(&m_provider->m_start, &m_provider->m_end, GetReportName());
  return true;
}

bool CPrintTableauBord::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  m_provider->m_thousands = m_page->IsThousands();
  return true;
}

void RunTableauBordReport(QWidget* parent, std::vector<Record> records, const Chaine& company) {
  auto* provider = new SPrintTableauBord;
  const bool own = records.empty();
  provider->m_records = own ? tableau_bord::OwnRecords() : std::move(records);
  provider->m_company = own && company.IsEmpty() ? CompanyName() : company;
  const Chaine title(kTitle);
  provider->SetDocumentTitle(title);
  int command = 0;
  {
    CPrintTableauBord dialog(provider, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
  }
  SPrintOption* run = provider;
  if (!PrepareOutput(run, command, false, parent)) return;
  provider->RunReport(nullptr, &SPrintTableauBord::Callback, title);
}
