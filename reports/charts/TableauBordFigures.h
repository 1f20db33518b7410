#pragma once
// The figures of the multi-dossier dashboard: the monthly turnover and
// margin of up to four fiscal years, read from the dashboard records of
// kind 20 (of the open dossier, or of several dossiers added together),
// laid out one row per month over the last twelve months with a total row,
// and the evolution in percent from one year to the next.
#include <QColor>
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "base/Chaine.h"

namespace tableau_bord {

constexpr int16_t kKindShown = 20;
constexpr int kMaxYears = 4;
constexpr int kRows = 13;  // twelve months, then the total
constexpr int kTotalRow = 12;

// One dashboard record of kind 20: its year and its three monthly series
// (month 1 first).
struct Record {
  int16_t year = 0;
  std::array<double, 12> ca{}, marge{}, caTtc{};
};
// The records of kind 20 among the dashboard table's `bytes` records.
Record ReadRecord(const uint8_t* bytes);
bool IsShown(const uint8_t* bytes);
// The records of kind 20 of the open dossier's own table, in year order.
std::vector<Record> OwnRecords();

struct Flags {
  bool kf = false;     // figures in thousands
  bool marge = false;  // the margin instead of the turnover
  bool caTtc = false;  // the turnover including tax
};

// One year of the grid: its month cells in row order (row 11 the current
// month, row 0 the month after it in the calendar) and its totals.
struct Year {
  int year = 0;
  std::array<double, kRows> ca{}, marge{}, caTtc{};
};

// The most recent years (at most four) of `records` taken in key order
// (oldest first), the most recent first; `month` is today's (1 to 12).
// With `kf` the months are divided by 1000, the turnover excluding tax and
// the margin then rounded to whole numbers.
std::vector<Year> LoadYears(const std::vector<Record>& records, int month, bool kf);

// The value a column shows in row `row`: of year `year`, or the evolution
// of year `year` over the year before it (0 unless both are non-zero; on
// the margins with "Marge", else on the turnover excluding tax).
double Value(const std::vector<Year>& years, int year, int row, const Flags& flags);
double Evolution(const std::vector<Year>& years, int year, int row, const Flags& flags);

struct Column {
  bool evolution;
  int year;  // index in the years, 0 the most recent
  QString title;
};
// From the oldest year to the most recent: its value column, then, when an
// older year stands before it, the evolution column.
std::vector<Column> Columns(const std::vector<Year>& years, const Flags& flags);

// The month (1 to 12) of row `row` when the current month is `month`:
// row 11 the current month, row 0 the one after it in the calendar.
int MonthOfRow(int row, int month);
// The title of row `row` for `today`: its month's name, or "Total".
QString RowTitle(int row, const QDate& today);

struct Colours {
  QColor background, text;
};
Colours RowTitleColours(int row);
Colours ColumnTitleColours(const Column& column);
Colours CellColours(const Column& column, int row, double value);

// The dashboards of several dossiers added year by year; only the years
// that every dossier holding records has are kept.
std::vector<Record> Merge(const std::vector<std::vector<Record>>& dossiers);

}  // namespace tableau_bord
