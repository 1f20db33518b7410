#pragma once
// The rows of the statistics grids of the record views: a few rows kept
// in memory (not records of a table), each filled on demand by a data set
// into the row buffer that the columns read, with side headings and
// colours by kind of row.
//
// CGridStatData is the row source: its rows are those of its data set; it
// draws every cell from the data set's row buffer once the data set has
// loaded the row, so rows can be drawn in any order. Subclasses give the
// side headings and the colours.
#include <QColor>
#include <functional>

#include "framework/orvasse/EDate.h"
#include "ui/grid/CGridData.h"

class CGridLayout;

// The rows of one statistics grid: InitBuffer before the figures change,
// LoadBuffer(row) to fill the row buffer from them.
class EDataStatsArray {
 public:
  virtual ~EDataStatsArray() = default;
  virtual int GetRowCount() const = 0;
  virtual void InitBuffer() {}
  // Fills the row buffer with row `row`; nothing outside the rows.
  virtual void LoadBuffer(int row) = 0;
};

class CGridStatData : public CGridData {
 public:
  // The blue of the headings and of the "Total" rows.
  static QColor Bleu() { return QColor(99, 154, 216); }

  void SetRows(EDataStatsArray* rows);
  EDataStatsArray* GetRows() const { return m_rows; }
  // The rows may have changed: every cell is read again.
  void Redraw();

  // Texts and colours by row (the colours: line, and side heading).
  virtual Chaine GetRowHeading(int row) const = 0;
  bool HasRowHeadings() const override { return true; }
  virtual QColor GetLineBackColor(int row) const = 0;
  virtual QColor GetLineTextColor(int row) const = 0;
  virtual QColor GetSelectorBackColor(int row) const = 0;
  virtual QColor GetSelectorTextColor(int row) const = 0;
  virtual QColor GetHeaderBackColor() const { return Bleu(); }
  virtual QColor GetHeaderTextColor() const { return Qt::white; }
  // The heading of column `column`; its own title unless a subclass says.
  virtual Chaine GetCellString(int column) const;

  // Sets a statistics grid up over this row source and `rows`: the layout
  // read from `key`, its heading style in "Verdana" -10 for the headings
  // and the lines, no highlight of the current line, the menu colour
  // around the rows, row 0 current.
  void Prepare(CGridCtrl* grid, EDataStatsArray* rows, CGridLayout& layout, const Chaine& key);
  // Column `n` (from 1) titled by string `title` over `buffer` (data type
  // 2 double, 1 32-bit integer, else text of `size` bytes), as wide as
  // entry n of the layout says.
  void AddStatColumn(const CGridLayout& layout, int n, unsigned title, const void* buffer, int type, int size,
                     int decimals);

  // The side headings of `grid` (set up over this source) as wide as the
  // widest of them, unless its layout gives them a width.
  void FitRowHeadings(CGridCtrl* grid) const;
  // The column headings of `grid` drawn flat in their colours (the style's
  // shading of the blue leaves white text too pale to read).
  void FlatColumnHeadings(CGridCtrl* grid) const;

  // Numbers with their column's decimals.
  Chaine GetColumnText(const CGridCol& column) const override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool canFetchMore(const QModelIndex& /*parent*/) const override { return false; }
  void fetchMore(const QModelIndex& /*parent*/) override {}

 private:
  EDataStatsArray* m_rows = nullptr;
};

// The month grids: "Report", twelve months, "Total" (turnover) or
// "Inventaire", "Report", twelve months, "Total" (stock), the months ending
// with the current one.
class CGridStatMonths : public CGridStatData {
 public:
  // `stock`: the stock layout with its "Inventaire" row; `format`: the
  // date format of the month headings.
  CGridStatMonths(bool stock, int format) : m_stock(stock), m_format(format) {}
  // The day the months are counted from (tests; else today).
  void SetToday(const EDate& today) { m_today = today; }
  // The period of the statistics pages: from the first day of the month
  // eleven months before `today` (empty: today) to the last day of its
  // month.
  static void Periode(EDate today, EDate& start, EDate& end);
  // The heading "Quantité" becomes "Heures" while this says so.
  void SetHeures(std::function<bool()> heures) { m_heures = std::move(heures); }

  Chaine GetRowHeading(int row) const override;
  QColor GetLineBackColor(int row) const override;
  QColor GetLineTextColor(int row) const override;
  QColor GetSelectorBackColor(int row) const override;
  QColor GetSelectorTextColor(int row) const override;
  Chaine GetCellString(int column) const override;

 private:
  enum Kind { kindMonth, kindReport, kindTotal, kindInventaire };
  Kind KindOf(int row) const;

  bool m_stock;
  int m_format;
  EDate m_today;
  std::function<bool()> m_heures;
};

// The stock-state grid: one row per depot of the depot cache, then "Total".
class CGridStatEtatStock : public CGridStatData {
 public:
  Chaine GetRowHeading(int row) const override;
  QColor GetLineBackColor(int row) const override;
  QColor GetLineTextColor(int row) const override;
  QColor GetSelectorBackColor(int row) const override;
  QColor GetSelectorTextColor(int row) const override;

 private:
  bool IsTotal(int row) const;
};
