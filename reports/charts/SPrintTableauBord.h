#pragma once
// The print of the dashboard ("Impression du Tableau de bord"): one section
// per year of a range with its monthly chart, then, with several years, the
// total over the years, the month-by-month comparison of the years and the
// distribution of the turnover between them. It prints the figures the
// dashboard window shows (those of the open dossier, or of the dossiers
// added together), or the open dossier's own.
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "reports/charts/TableauBordFigures.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"

class QCheckBox;
class QSpinBox;

class SPrintTableauBord : public SPrintOption {
 public:
  static constexpr int kMaxBlocks = 10;
  // Chart lists of the sections.
  static constexpr const char* kChartYear = "Graphique Tableau de Bord";
  static constexpr const char* kChartTotal = "Graphique Total";
  static constexpr const char* kChartEvolution = "Graphique Evolution";
  static constexpr const char* kChartShare = "Graphique Répartition";
  enum { kSectionYear = 0, kSectionTotal = 1, kSectionEvolution = 2, kSectionEvolution2 = 3, kSectionShare = 4 };

  // One year printed: its turnover and margin by month, the variation of
  // each month's turnover over the same month of the year before, and the
  // totals.
  struct Block {
    double ca[12] = {}, marge[12] = {}, variation[12] = {};
    int year = 0;
    double totalCa = 0, totalMarge = 0, totalVariation = 0;
  };

  SPrintTableauBord();

  EDate m_start, m_end;
  bool m_thousands = false;
  // The figures printed, in year order, and whose they are.
  std::vector<tableau_bord::Record> m_records;
  Chaine m_company;
  // The first years printed, as the sections left them.
  std::vector<Block> m_blocks;

  static int Callback(SReport* handle);

 private:
  int Play(SReport* handle);
};

// The general page: the years "De" and "A", the figures in thousands, the
// model.
class COptionPeriodeTableauBord : public CPrintDefaultPage {
 public:
  enum { IDD = 4464, IDC_FROM = 25265, IDC_TO = 25267, IDC_CA_EN_K = 26105 };
  explicit COptionPeriodeTableauBord(QWidget* parent = nullptr);
  void OnInitDialog() override;
  // Binds the pickers to the two dates, restored from the report key
  // `reportName` when it is not empty; an invalid date is today.
  void InitPeriode(EDate* start, EDate* end, const Chaine& reportName);
  // From 1 January of the first year to 31 December of the last, kept
  // under the report key.
  int OnApplyPrintOptions() override;
  bool IsThousands() const { return m_thousands; }
  QSpinBox* GetFrom() const { return m_from; }
  QSpinBox* GetTo() const { return m_to; }
  QCheckBox* GetThousands() const { return m_box; }

 private:
  EDate* m_start = nullptr;
  EDate* m_end = nullptr;
  Chaine m_reportName;
  bool m_thousands = false;
  QSpinBox* m_from = nullptr;
  QSpinBox* m_to = nullptr;
  QCheckBox* m_box = nullptr;
};

class CPrintTableauBord : public CPrintDlg {
 public:
  explicit CPrintTableauBord(SPrintTableauBord* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  bool ApplyOptions() override;
  COptionPeriodeTableauBord* GetPage() const { return m_page; }

 private:
  SPrintTableauBord* m_provider;
  COptionPeriodeTableauBord* m_page;
};

// Command 20138: the dialog, then the report of `records` (in year order)
// of `company`; without records, those of the open dossier's own
// dashboard with its company's name.
void RunTableauBordReport(QWidget* parent, std::vector<tableau_bord::Record> records = {},
                          const Chaine& company = Chaine());
