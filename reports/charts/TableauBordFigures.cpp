#include "reports/charts/TableauBordFigures.h"

#include <algorithm>
#include <QLocale>
#include <map>

#include "business/catalogue/RecordBytes.h"
#include "data/Rounding.h"
#include "business/parties/CTableauBord.h"
#include "dict/TableauBord.h"
#include "framework/qt/QtText.h"

namespace tableau_bord {
namespace {

namespace t = dict::TableauBord;

enum : unsigned { kTextMarge = 5961, kTextCa = 5960, kTextCaTtc = 7025, kTextEvolution = 6125, kTextTotal = 4668 };

const QColor kBlue(99, 154, 216), kOrange(233, 184, 82), kWhite(255, 255, 255), kBlack(0, 0, 0);

}  // namespace

bool IsShown(const uint8_t* bytes) { return RecordGet<int16_t>(bytes, t::Type.offset) == kKindShown; }

Record ReadRecord(const uint8_t* bytes) {
  Record r;
  r.year = RecordGet<int16_t>(bytes, t::Annee.offset);
  for (int m = 0; m < 12; ++m) {
    r.ca[m] = RecordGet<double>(bytes, t::MoisSerie.At(m));
    r.marge[m] = RecordGet<double>(bytes, t::MoisSerie2.At(m));
    r.caTtc[m] = RecordGet<double>(bytes, t::MoisSerie3.At(m));
  }
  return r;
}

std::vector<Year> LoadYears(const std::vector<Record>& records, int month, bool kf) {
  const size_t count = std::min<size_t>(records.size(), kMaxYears);
  std::vector<Year> years(count);
  for (size_t k = 0; k < count; ++k) {
    // The oldest kept goes last, the most recent first.
    const Record& r = records[records.size() - count + k];
    Year& y = years[count - 1 - k];
    y.year = r.year;
    for (int row = 0; row < 12; ++row) {
      const int g = MonthOfRow(row, month) - 1;
      double ca = r.ca[g], marge = r.marge[g], caTtc = r.caTtc[g];
      if (kf) {
        ca /= 1000;
        marge /= 1000;
        caTtc /= 1000;
        RoundToDecimals(ca, 0);
        RoundToDecimals(marge, 0);
      }
      y.ca[row] = ca;
      y.marge[row] = marge;
      y.caTtc[row] = caTtc;
      y.ca[kTotalRow] += ca;
      y.marge[kTotalRow] += marge;
      y.caTtc[kTotalRow] += caTtc;
    }
  }
  return years;
}

double Value(const std::vector<Year>& years, int year, int row, const Flags& flags) {
  const Year& y = years[year];
  return flags.marge ? y.marge[row] : flags.caTtc ? y.caTtc[row] : y.ca[row];
}

double Evolution(const std::vector<Year>& years, int year, int row, const Flags& flags) {
  if (year + 1 >= static_cast<int>(years.size())) return 0;
  const auto compared = [&](int k) { return flags.marge ? years[k].marge[row] : years[k].ca[row]; };
  const double now = compared(year), before = compared(year + 1);
  if (now == 0 || before == 0) return 0;
  return 100 * now / before - 100;
}

std::vector<Column> Columns(const std::vector<Year>& years, const Flags& flags) {
  std::vector<Column> columns;
  const QString value = QTexte(flags.marge ? kTextMarge : flags.caTtc ? kTextCaTtc : kTextCa);
  const auto titled = [](const QString& text, int year) {
    return text + u' ' + QString(u"%1"_qs).arg(year, 4, 10, QChar(u'0'));
  };
  for (int k = static_cast<int>(years.size()) - 1; k >= 0; --k) {
    columns.push_back({false, k, titled(value, years[k].year)});
    if (k + 1 < static_cast<int>(years.size())) columns.push_back({true, k, titled(QTexte(kTextEvolution), years[k].year)});
  }
  return columns;
}

QString RowTitle(int row, const QDate& today) {
  if (row == kTotalRow) return QTexte(kTextTotal);
  // A row holds the same month of each year's column, whose title carries
  // the year: the row names its month alone.
  const QString name = QLocale(QLocale::French).standaloneMonthName(MonthOfRow(row, today.month()));
  return name.left(1).toUpper() + name.mid(1);
}

int MonthOfRow(int row, int month) { return (row + month) % 12 + 1; }

Colours RowTitleColours(int row) { return row == kTotalRow ? Colours{kBlue, kWhite} : Colours{kWhite, kBlue}; }

Colours ColumnTitleColours(const Column& column) { return {column.evolution ? kOrange : kBlue, kWhite}; }

Colours CellColours(const Column& column, int row, double value) {
  const bool total = row == kTotalRow;
  if (column.evolution)
    return total ? Colours{kOrange, value >= 0 ? kWhite : kBlack} : Colours{kWhite, value >= 0 ? kOrange : kBlack};
  return total ? Colours{kBlue, kWhite} : Colours{kWhite, kBlack};
}

std::vector<Record> Merge(const std::vector<std::vector<Record>>& dossiers) {
  std::map<int16_t, std::pair<Record, int>> years;
  int contributing = 0;
  for (const std::vector<Record>& records : dossiers) {
    if (records.empty()) continue;
    ++contributing;
    for (const Record& r : records) {
      auto [it, made] = years.try_emplace(r.year, r, 1);
      if (made) continue;
      Record& sum = it->second.first;
      for (int m = 0; m < 12; ++m) {
        sum.ca[m] += r.ca[m];
        sum.marge[m] += r.marge[m];
        sum.caTtc[m] += r.caTtc[m];
      }
      ++it->second.second;
    }
  }
  std::vector<Record> merged;
  for (const auto& [year, entry] : years)
    if (entry.second == contributing) merged.push_back(entry.first);
  return merged;
}

std::vector<Record> OwnRecords() {
  std::vector<Record> records;
  CTableauBord table;
  if (table.IsError() != 0) return records;
  table.SetRangeKind(kKindShown);
  for (long p = table.GetFirst(CTableauBord::kCle); p >= 0; p = table.GetNext())
    records.push_back(ReadRecord(static_cast<const uint8_t*>(table.GetBuffer())));
  return records;
}

}  // namespace tableau_bord
