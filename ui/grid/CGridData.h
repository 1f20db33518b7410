#pragma once
// CGridData: the rows of a list grid, read from one data table in steps.
// It never holds records: a row is the position of its record, read again
// from the table when a cell is drawn and formatted through the column's
// field. Rows arrive a step at a time as the grid scrolls down; a list
// opened on a record in the middle of the table starts 16 records above it
// with placeholder rows (position -1) in front, which are filled a step at
// a time as the grid scrolls up. It also draws the rows that a saved
// filter selects in that filter's highlight style.
#include <QAbstractTableModel>
#include <QColor>
#include <QPixmap>
#include <QFont>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EFieldText.h"

class CCondition;
class CFilterTableStorage;
class CGridCtrl;
class DDicoBase;
class DVariable;
class EDataTable;

// One column: a field of the table or of a table reached through links, or
// a value kept in memory by the owner.
struct CGridCol {
  const DVariable* variable = nullptr;  // null for a buffer column
  const DDicoBase* link = nullptr;      // first link of the chain
  uint32_t fieldId = 0;                 // heading string id of a buffer column
  uint32_t ownerTableId = 0;            // memo fields
  int width = 0;
  int dataType = 0;
  int alignment = 0;  // 0 none, else right
  bool checkBox = false;
  bool picture = false;
  EFieldDesc field;
  EDataTable* source = nullptr;       // the table whose buffer holds the field
  const void* buffer = nullptr;       // buffer columns
  Chaine heading;                     // buffer columns
};

class CGridData : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The records of one step.
  static constexpr int kStep = 50;
  // Placeholder rows put above a list opened in the middle.
  static constexpr int kPlaceholders = 10;

  CGridData();
  ~CGridData() override;

  // The table (null: none); positions, columns and sort field stay.
  void SetData(EDataTable* table);
  EDataTable* GetData() const { return m_table; }
  void SetGrid(CGridCtrl* grid) { m_grid = grid; }
  CGridCtrl* GetGrid() const { return m_grid; }

  // A column on dictionary field `field`, reached through `links` (link
  // fields from the bound table outwards) when it is another table's.
  // False, nothing added, without a table, for an unknown item, one that
  // may not be listed or is not meant for the dossier's country, or a field
  // of another table without a link chain that reaches it. A country
  // number the dictionary links to the countries shows the country's name.
  bool AddColumn(uint32_t field, const std::vector<uint32_t>* links, int width, int alignment);
  // A column over memory that the caller keeps up to date: data type 2
  // double, 23 float, 4 date, else text of `size` bytes.
  void AddBufferColumn(const Chaine& heading, const void* buffer, int dataType, int size, int decimals, int width,
                       int alignment);
  // The dictionary lets the field be listed (a field without any flag is).
  static bool IsListable(const DVariable& variable);
  // Columns added while a batch is open reach the views in one insertion
  // when the last batch closes: a view measures its headings again at
  // each insertion.
  class ColumnBatch {
   public:
    explicit ColumnBatch(CGridData* data) : m_data(data) {
      if (m_data) ++m_data->m_columnBatches;
    }
    ~ColumnBatch() {
      if (m_data && --m_data->m_columnBatches == 0) m_data->AnnounceColumns();
    }
    ColumnBatch(const ColumnBatch&) = delete;
    ColumnBatch& operator=(const ColumnBatch&) = delete;

   private:
    CGridData* m_data;
  };
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  CGridCol* GetColumn(int index) const;
  void RemoveAllColumns();
  void SetColumnPrecision(uint32_t field, int decimals);

  void SetSortField(uint32_t field);
  uint32_t GetSortField() const { return m_sortField; }

  // Loads or reloads the rows so that the record at `position` (-1: none)
  // is shown and current; the row, or -1.
  int Refresh(long position, bool force);
  // Loads the rows so that the table's last record is shown and current,
  // read in one step backward from the end; its row, or -1 for an empty
  // table.
  int RefreshLast();
  // The row of `position` among the loaded rows, or -1; unless `findOnly`,
  // the selection is cleared and, with `move`, the row made current.
  int FindRow(long position, bool move, bool findOnly);
  // Drops the rows (row numbers, by value) from the list.
  void RemoveRows(std::vector<int> rows);
  // Fills the placeholder rows above the first loaded record with one step
  // read backwards; false when there is nothing to read.
  bool ReadPrevious();
  // Reads the next step past the last loaded row; the records read.
  int ReadNext();

  long GetRowPosition(int row) const;
  const std::vector<long>& GetRowPositions() const { return m_positions; }
  bool IsEndReached() const { return m_endReached; }
  int GetPlaceholderCount() const;

  // Highlights: the saved filters of the table, and their conditions
  // compiled again (null storage: the one given before). With a layout on
  // the grid, the grid's enabled highlights are renumbered 0, 1, 2... in
  // their order and written again.
  void ReloadConditions(CFilterTableStorage* storage);
  CFilterTableStorage* GetFilterStorage() const { return m_storage; }
  std::map<int32_t, Chaine> GetFilterList() const;
  // The filter id whose highlight applies to `row`, or -1.
  int32_t GetRowHighlight(int row);
  // Some highlight's condition is tested on the rows' records.
  bool HasHighlights() const { return !m_conditions.empty(); }

  // The text of a cell of the current record.
  virtual Chaine GetColumnText(const CGridCol& column) const;
  // A colour of its own for a cell (its text, or its background), read
  // while the table stands on the row's record; invalid: the line style's.
  // Asked only when HasCellColors.
  virtual QColor GetCellColor(const CGridCol& /*column*/, int /*row*/, bool /*background*/) const { return {}; }
  virtual bool HasCellColors() const { return false; }
  // A small picture drawn in a cell, read while the table stands on the
  // row's record; null: none. Asked only for the columns HasCellPicture
  // names.
  virtual QPixmap GetCellPicture(const CGridCol& /*column*/, int /*row*/) const { return {}; }
  virtual bool HasCellPicture(const CGridCol& /*column*/) const { return false; }
  virtual Chaine GetColumnHeading(const CGridCol& column) const;
  // The rows have headings of their own (the side headings of a subclass):
  // reading the rows again may change them. The base gives rows none.
  virtual bool HasRowHeadings() const { return false; }
  // A reset of the model under way that changes the rows only: the
  // columns and their headings stay as they were.
  bool IsResettingRows() const { return m_resettingRows; }

  // The model.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 signals:
  // A row was made current by Refresh or FindRow.
  void RowMadeCurrent(int row);

 private:
  // Repositions the table on the record of `row`; false when it is gone or
  // a placeholder.
  bool Position(int row) const;
  // The positions of up to `count` records: the one `first` reads (a
  // walk's first read, GetFirst or GetNext, or a position given), then
  // those after it going forward or backward. The table reads them as one
  // walk of positions (EDataTable::PositionsWalk) told how many it reads.
  std::vector<long> ReadSteps(const std::function<long()>& first, bool forward, int count);
  void ResetRows(std::vector<long> positions);
  // Between the two, the model is reset for its rows only.
  void BeginRowsReset();
  void EndRowsReset();
  void ClearConditions();
  // Adds `column`, made known to the views now or when the batch closes.
  void PushColumn(std::unique_ptr<CGridCol> column);
  void AnnounceColumns();

  EDataTable* m_table = nullptr;
  CGridCtrl* m_grid = nullptr;
  CFilterTableStorage* m_storage = nullptr;
  std::map<int32_t, std::unique_ptr<CCondition>> m_conditions;
  std::vector<std::unique_ptr<CGridCol>> m_columns;
  int m_announcedColumns = 0;  // the columns the views know of
  int m_columnBatches = 0;
  std::vector<long> m_positions;
  mutable int m_lastRow = -1;
  mutable std::map<int, int32_t> m_highlightOfRow;
  mutable bool m_previousPending = false;
  uint32_t m_sortField = 0;
  bool m_endReached = false;
  bool m_resettingRows = false;
};
