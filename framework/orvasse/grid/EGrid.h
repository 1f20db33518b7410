#pragma once
// EGrid: the editable grid. It shows the records of a table (in the order
// of its current key, within its range and filter) or an array of records
// of memory as rows, one column per dictionary variable, and lets the user
// edit them in place: a cell goes into edition with its column's control,
// the focused row's record is the row in edition (in GetBuffer), and
// leaving a changed row writes it. Every step goes through the callback
// object (EGridMsg), which may refuse it: a refused cell keeps its editor,
// a refused row stays in edition with the focus on it. In insert mode a
// new-line row (-1) follows the last line; Insert opens a new row (-2)
// before the focused one. Lines are record positions (row numbers for an
// array of memory). The window is an EGridWnd. User-interface thread only.
#include <QPoint>
#include <Qt>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/grid/EStyle.h"

class EControl;
class DLink;
class EDataTable;
class EGridMsg;
class EMemoryData;
class EGridWnd;
class EWindowMessage;
class QKeyEvent;
class QWidget;

class EGrid {
 public:
  // Column kinds: the control that edits the cell and how it is shown.
  enum Kind { kindAuto = 0, kindText, kindNumber, kindAmount, kindDate, kindCombo, kindCheck };
  // The new-line rows.
  enum : long { lineNew = -1, lineInserted = -2 };
  // Style zones of GetStyle: the grid's own (number 0: background, brush,
  // picture), the column-title band, the line area.
  enum Zone { zoneGrid = 0, zoneHeader, zoneLines };
  // Style numbers of the title band and the line area.
  enum { styleCurrentLine = 1, styleTitles = 4, styleLineEven = 5, styleLineOdd = 6, kStyleCount = 8 };
  // Moves of OnMoveFocus.
  enum Move { moveUp = 0, moveDown, movePageUp, movePageDown, moveFirst, moveLast, moveNewLine, moveNextCell };
  // Title lengths of SetLengthTitle: the column titles' height, the line
  // titles' width.
  enum { titleHeader = 0, titleSelector = 1 };
  enum { kDefaultLineHeight = 18, kDefaultTitleLength = 19 };
  // The height in pixels, at most, of the drop-down list of a cell's editor.
  enum { kListHeight = 200 };
  // A cell control refuses its value (wParam its control number): the cell
  // stays in edition. The same number, posted with the control itself,
  // tells that a list window opened for the cell closed.
  enum { kCellRefused = 2130 };

  EGrid();
  ~EGrid();
  EGrid(const EGrid&) = delete;
  EGrid& operator=(const EGrid&) = delete;

  // Binds the grid to `window`, `msg` and the records of `table`: the
  // table's buffer becomes the grid's record buffer. No columns, no rows
  // until AddCol and Reset. False when the table is not open.
  bool Init(EGridWnd* window, EGridMsg* msg, EDataTable* table, unsigned options = 0);
  // The same over `count` records of `recordSize` bytes at `rows`, which
  // stay the caller's; a written row goes back into its record. Rows of
  // memory are neither inserted nor deleted.
  bool Init(EGridWnd* window, EGridMsg* msg, void* rows, int recordSize, int count, unsigned options = 0);
  // The same over the records of `data` (not owned, kept while the grid
  // shows them): a written row goes back through EMemoryData::WriteRecord.
  bool Init(EGridWnd* window, EGridMsg* msg, EMemoryData* data, unsigned options = 0);
  // Shows the grid in `window` (another one than Init's).
  void AttachWnd(EGridWnd* window);
  EGridWnd* GetWindow() const { return m_window; }
  EGridMsg* GetMsg() const { return m_msg; }
  // `msg` goes (its owner may destroy it before the grid): the grid no
  // longer speaks to it.
  void ForgetMsg(const EGridMsg* msg) {
    if (m_msg == msg) m_msg = nullptr;
  }
  // The table shown; null for records of memory.
  EDataTable* GetData() const { return m_table; }
  unsigned GetOptions() const { return m_options; }

  // Columns. A column of the table's variable `variable`, or of `field` of
  // the records (rows of memory); `kind` kindAuto takes it from the field's
  // type and links. False when the variable is unknown, the column is
  // there already or BeforeInsertCol refuses.
  bool AddCol(uint32_t variable, const Chaine& title, int width, uint32_t flags = 0, int kind = kindAuto);
  bool AddCol(uint32_t id, const Chaine& title, const EFieldDesc& field, int width, uint32_t flags = 0,
              int kind = kindText);
  // The columns added between the two (AddCol alone) reach the view in one
  // insertion, which lays out its header once.
  void BeginAddCols();
  void EndAddCols();
  // A column showing the variable `variable` of the table that the link
  // `link` (a link of the grid's table) reaches from each row: the record
  // whose key is the row's linked field; nothing when none has it. Such a
  // column is shown, never edited. False when the grid shows no data
  // table, or the link or the variable is not the dictionary's.
  bool AddLinkedCol(uint32_t variable, uint32_t link, const Chaine& title, int width, uint32_t flags = 0);
  // The link of the grid's table from its variable `variable` to the table
  // `table` (0: none).
  uint32_t FindLink(uint32_t variable, uint32_t table) const;
  // The link a column follows (0: a field of the grid's own table).
  uint32_t GetColLink(uint32_t column) const;
  bool RemoveCol(uint32_t column);
  bool RemoveAllCols();
  // The columns from `from` on (in the order they were added) that are
  // narrower than their heading widened to it: the owner's default columns,
  // once added, where no saved width is to be kept.
  void WidenToHeadings(int from = 0);
  // The line titles' column widened to the widest title of the rows
  // there are (never narrowed).
  void WidenRowTitles();
  int GetNbCols() const { return static_cast<int>(m_cols.size()); }
  // The column at display place `place` (0 first); 0 when there is none.
  uint32_t GetColId(int place) const;
  // Field id, width and display flags of the column at display place
  // `place`; false when there is none.
  bool GetColumnInfo(int place, uint32_t& field, int& width, uint32_t& flags) const;
  int GetColKind(uint32_t column) const;
  // The field of the records that column `column` shows; null when the
  // grid has no such column.
  const EFieldDesc* GetColField(uint32_t column) const;

  // Reads the records again (the row in edition is given up unwritten) and
  // puts the focus on `line` when it is shown, else on the same row place.
  void Reset(unsigned parts = 0xFFFF, long line = -1);
  // Lines written anew beside the grid, in the same order: each row of a
  // former record position (first) shows the record at its new one
  // (second); the row in edition stays as it is.
  void MoveLines(const std::vector<std::pair<long, long>>& moves);
  // Draws again, with the current styles and heights.
  void Redraw(unsigned parts = 0xFFFF, long line = -1);
  // Rows, new-line rows included.
  int GetNbRows() const { return static_cast<int>(m_lines.size()); }
  long GetLine(int row) const;
  // The record of `row` as the grid holds it: as read from its source, the
  // row in edition with its edits; see GetLine for a row being added.
  const void* GetRowRecord(int row) const { return RecordOf(row); }
  // The same, its computed fields left as the walk of the rows left them
  // (see SetFieldsWhenShown): for what reads stored fields only.
  const void* GetRowStoredRecord(int row) const { return RecordOf(row, false); }
  // A table's rows read by Reset without the computed fields the table
  // allows its walks to leave out (EDataTable::ExtensionsSkippable), each
  // row's computed when it is first shown, entered or asked for: a long
  // list reads its rows as stored and computes only those on screen.
  void SetFieldsWhenShown(bool on) { m_fieldsWhenShown = on; }
  // With SetFieldsWhenShown, for an owner that knows which of its columns
  // show stored fields (none the table computes): the cells of `columns`
  // are drawn from the rows' records as stored, and with `lines` so are
  // the rows' styles, titles, pictures and heights (the messages' line
  // callbacks then read stored fields alone). A row gets its computed
  // fields once it is entered, asked for (GetRowRecord) or a cell of
  // another column is drawn.
  void SetStoredCols(std::vector<uint32_t> columns, bool lines);
  // With SetFieldsWhenShown, where the table's walks read stored records
  // alone (EDataTable::WalkReadsStoredOnly): Reset notes the rows' places
  // only, the filter testing each record where the engine read it, and a
  // row's stored record is read when it is first shown, entered or asked
  // for. A row whose record is gone by then shows empty.
  void SetRecordsWhenShown(bool on) { m_recordsWhenShown = on; }
  // With SetRecordsWhenShown, for a grid that opens on its last rows: Reset
  // counts the rows in one visit of the stored records (the filter asked
  // of each where it lies) and learns the places of the last screen's
  // only; those of the rows before are read backwards from the first row
  // known, as they are drawn or asked for. Rows counted that are no longer
  // there when their places are read leave the grid.
  void SetRowsFromEnd(bool on) { m_rowsFromEnd = on; }
  // With SetRowsFromEnd, Reset counts nothing: it reads the places of the
  // last screen's rows alone, and the rows before join the grid above them
  // through ReadEarlierRows, in steps the caller chooses (what the user
  // sees does not move): the first step finds every place before them in
  // one visit of the stored records, the steps put them in the grid.
  // Whatever needs every row (a line looked up, a row written, inserted or
  // deleted through the grid, insert mode left, every line deleted) reads
  // them all first.
  void SetEarlierRowsLater(bool on) { m_earlierLater = on; }
  // Up to `count` more of the rows before the first one the grid has,
  // nearest first, put above it; the number of rows put there.
  int ReadEarlierRows(int count);
  // The first step alone: the places of the rows before found, in one
  // visit of the stored records that asks the filter of every record of
  // the range (the grid's rows included); false when no such visit was
  // made (done already, nothing before, or a source that reads them a step
  // at a time).
  bool FindEarlierRows();
  // Every row before the first one the grid has (the number put there).
  int ReadEveryEarlierRow();
  // Rows before the first one are still to be read.
  bool HasEarlierRows() const { return m_earlierPending; }
  int GetRow(long line) const;

  // Cells may be edited / new rows may be added.
  void SetModeEdit(bool edit, bool editOnFocus = false);
  void SetModeInsert(bool insert);
  bool IsModeEdit() const { return m_modeEdit; }
  bool IsModeInsert() const { return m_modeInsert; }

  // The focus: the focused row's line (-2 when no row has the focus) and
  // column (0: none).
  long GetFocusLine() const;
  // In BeforeWriteLine: the line the buffer is written over (its
  // position), or lineNew / lineInserted for a row being added.
  long GetWrittenLine() const { return m_writtenLine; }
  int GetFocusRow() const { return m_focusRow; }
  int GetFocusModelCol() const { return m_focusCol; }
  uint32_t GetFocusCol() const;
  // Moves the focus to `row`, column `column` (0: the same column): the
  // cell in edition and, for another row, the row in edition are left
  // first. False when a callback refused, the focus unchanged.
  bool SetFocus(int row, uint32_t column = 0);
  // The same with the model column `col` (-1: the same column).
  bool MoveTo(int row, int col);
  // The active column becomes `column` on the same row.
  bool SetFocusCol(uint32_t column) { return SetFocus(m_focusRow, column); }
  bool OnMoveFocus(int move);
  // The focused cell goes into edition; false when refused.
  bool EditCurrent();

  // The row in edition.
  void* GetBuffer() { return m_buffer.data(); }
  int GetSizeBuffer() const { return static_cast<int>(m_buffer.size()); }
  const void* GetOldBuffer() const { return m_old.data(); }
  bool IsCellInEdition() const { return m_editor != nullptr; }
  QWidget* GetEditor() const { return m_editor; }
  // The grid's own modified states (EGridMsg's defaults use them).
  bool IsModifyLineState() const { return m_lineModified; }
  void SetModifyLineState(bool state) { m_lineModified = state; }
  bool IsModifyColState() const { return m_colModified; }
  void SetModifyColState(bool state) { m_colModified = state; }
  // Takes the cell in edition and, with `writeRow`, writes the row in
  // edition, the focus kept. False when refused or the write failed.
  bool SaveCurrent(bool writeRow = true);
  // Escape: the cell in edition gets its value back; without one, the row
  // in edition gets its record back (a new row its first state).
  void CancelCurrent();
  // Opens a new row (-2) before the focused one, filled by BeforeInsertLine.
  bool OnInsert();
  // Deletes the selected rows, else the focused one, each asked of
  // BeforeDeleteLine, in one transaction; false when nothing was deleted.
  bool OnDelete();
  // Writes `record` as a new line after (else before) the focused row and
  // focuses it, asked of BeforeWriteLine; its position, -1 when refused or
  // not written.
  long NewData(const void* record, bool after);
  // Deletes every line, asked of BeforeDeleteAllLines, in one transaction.
  bool DeleteAllLines();

  // Line height: 0 asks each line's height of GetSizeLine.
  void SetHeightLines(int height);
  int GetHeightLines() const { return m_heightLines; }
  void SetLengthTitle(int which, int length);
  int GetLengthTitle(int which) const { return which == titleHeader ? m_headerLength : m_selectorLength; }
  // A style of a zone; null for a number out of range.
  EStyle* GetStyle(int zone, int number);

  // The grid's own control of `column`, a child of `parent`, bound to the
  // column's field: a text edit, a number edit (digits, a sign and the
  // field's decimals), a date edit, the lookup combo of the variable's
  // link; none for a check box, which is ticked in place.
  EControl* CreateControl(uint32_t column, QWidget* parent);

  // What the window hands on. HandleKey: true when the key was used.
  bool HandleKey(QKeyEvent* event, bool fromEditor);
  bool OnWindowMessage(EWindowMessage* message);
  void OnCellPressed(int row, int col);
  void OnCellDoubleClicked(int row);
  void OnMenu(int zone, QPoint point);
  void OnColumnResized(int col, int width);
  bool OnColumnMoved(int from, int to);
  void OnRowResized(int row, int height);
  void OnSelectorClicked(int row);
  bool BeginCellEdit();
  // Puts the view's current cell on the grid's focus.
  void SyncView();
  bool IsSyncing() const { return m_syncing; }
  QWidget* CreateEditor(QWidget* parent);
  void OnEditorGone(QWidget* editor);
  // The window is being destroyed: the grid goes on without one.
  void OnWindowGone();
  // What a cell shows.
  Chaine GetCellText(int row, int col) const;
  bool IsCellChecked(int row, int col) const;
  bool ToggleCheck(int row, int col);
  const EStyle* GetCellStyle(int row, int col);
  Qt::Alignment GetCellAlignment(int col) const;
  Chaine GetColTitle(int col);
  bool IsCheckCol(int col) const;
  Chaine GetRowTitle(int row);
  int GetRowBitmap(int row);

 private:
  class LinkedRead;
  struct Column {
    uint32_t id = 0;
    Chaine title;
    EFieldDesc field;
    int width = 0;
    uint32_t flags = 0;
    int kind = kindText;
    const DLink* link = nullptr;  // the variable's link, for its lookup combo
    // A column of a linked table: the link followed from each row and the
    // table read through it (shared by the copies of the column).
    std::shared_ptr<LinkedRead> linked;
    // The dictionary's bounds of the variable, which its editor keeps to.
    bool bounded = false;
    double min = 0, max = 0;
    bool stored = false;  // its cells drawn from the stored record (SetStoredCols)
  };
  class Source;
  class TableSource;
  class ArraySource;
  class MemorySource;
  class Model;

  bool Bind(EGridWnd* window, EGridMsg* msg, std::unique_ptr<Source> source, unsigned options);
  int ColAt(int place) const;  // model column, -1 none
  // The first column in the order shown that may be typed into.
  int FirstTypedCol() const;
  int PlaceOf(uint32_t column) const;
  // The header's width of a column just added: the callback's, else its own.
  void SizeNewCol(int col);
  // With `computed`, a row read without its computed fields gets them.
  const void* RecordOf(int row, bool computed = true) const;
  // Runs `step` with the record of `row` in the buffer, as callbacks about
  // a line expect; the row in edition is put back after.
  template <class F>
  auto WithRowInBuffer(int row, F step, bool computed = true);
  // The same for the messages' callbacks about a row drawn.
  template <class F>
  auto WithDrawnRowInBuffer(int row, F step) {
    return WithRowInBuffer(row, step, !m_linesStored);
  }
  void EnterRow(int row);
  void FillNewRow(int row);
  // The text typed in a lookup combo cell becomes its record's value: a
  // code of the table, else what the owner makes of it (OnOpenList). False
  // while the cell still holds a text that names nothing.
  bool TakeComboValue();
  // The cell stays in edition: `message` shown, the editor's text selected.
  void RefuseCell(const Chaine& message);
  bool LeaveCell();
  // Whether the focus of the grid's window is in the open cell editor.
  bool EditorHasFocus() const;
  bool LeaveRow(int& target);
  bool WriteRow();
  void CloseEditor();
  void DropEdition();
  void RemoveRow(int row);
  void InsertLine(int row, long line);
  void AppendNewLineRow();
  void ApplyHeights();
  void ApplyLook();
  void RefreshRow(int row);
  int PageRows() const;
  bool MoveCell(int step);
  bool MoveRow(int row);

  EGridWnd* m_window = nullptr;
  EGridMsg* m_msg = nullptr;
  EDataTable* m_table = nullptr;
  std::unique_ptr<Source> m_source;
  std::unique_ptr<Model> m_model;
  // Between BeginAddCols and EndAddCols, the columns the view knows of.
  int m_colsShown = -1;
  unsigned m_options = 0;
  std::vector<Column> m_cols;  // in the order they were added
  std::vector<long> m_lines;   // per row: position, or -1 / -2
  // The rows' records by line, in blocks of records: a long list's rows
  // take a few allocations, not one each, their places too. A record keeps
  // its place until its line is put again, erased or the store cleared.
  class Records {
   public:
    void Clear(size_t size);
    uint8_t* Find(long line) const;
    // The place of `line`'s record (its former one when it had one).
    uint8_t* Put(long line);
    void Put(long line, const std::vector<uint8_t>& record);
    void Erase(long line);
    size_t Size() const { return m_size; }

   private:
    // Blocks of the heap's own sizes (larger ones are mapped and unmapped
    // anew for each list).
    static constexpr size_t kBlockBytes = 1 << 15;
    // The places by line, in a table of slots open to the next free one
    // (no allocation per line); its size a power of two.
    struct Slot {
      enum State : uint8_t { empty, used, erased } state = empty;
      long line = 0;
      uint8_t* record = nullptr;
    };
    static constexpr size_t kFirstSlots = 16;
    size_t Home(long line) const;
    Slot* SlotOf(long line, bool free) const;
    void Grow();
    size_t m_size = 0, m_perBlock = 1;
    std::vector<Slot> m_slots;
    size_t m_taken = 0;  // slots used or erased
    std::vector<std::unique_ptr<uint8_t[]>> m_blocks;
    size_t m_used = 0;  // records taken in the last block
    std::vector<uint8_t*> m_free;
  };
  // Mutable as a row read without its computed fields gets them when
  // first asked for.
  mutable Records m_records;
  bool m_fieldsWhenShown = false;
  std::vector<uint32_t> m_storedCols;  // SetStoredCols
  bool m_linesStored = false;
  bool m_walkedStored = false;  // Reset's walk left computed fields out
  bool m_recordsWhenShown = false;
  bool m_walkedPlaces = false;                  // Reset's walk kept the rows' places alone
  bool m_rowsFromEnd = false;
  static constexpr long lineUnread = -3;
  // The rows of a grid as high as a screen 768 pixels high, the least
  // read first from the end.
  static constexpr int kFirstPlaces = 40;
  // The rows read first from the end: those the window's screen can show.
  int FirstPlaces() const;
  int m_unread = 0;                        // the first rows, whose places are not read yet
  // Reads the places of the rows from `row` to the first one read.
  void ReadPlacesFrom(int row);
  bool m_earlierLater = false;
  bool m_earlierPending = false;
  bool m_earlierRead = false;        // the places before were asked for
  bool m_earlierByVisit = false;     // all at once, in m_earlierLines
  std::vector<long> m_earlierLines;  // farthest first
  // Where a row is needed for every line: the places of the rows counted
  // and those of the rows before the first one (the number put above).
  int ReadEveryRow();
  mutable std::unordered_set<long> m_computed;  // lines of records complete since
  std::vector<uint8_t> m_buffer, m_old, m_cellStart;
  long m_writtenLine = lineNew;
  bool m_modeEdit = false, m_editOnFocus = false, m_modeInsert = false;
  int m_focusRow = -1, m_focusCol = -1;  // the column as added (model column)
  bool m_newFilled = false;
  bool m_lineModified = false, m_colModified = false, m_cellRefused = false;
  QWidget* m_editor = nullptr;
  int m_editorCol = -1;
  int m_heightLines = kDefaultLineHeight;
  int m_headerLength = kDefaultTitleLength, m_selectorLength = kDefaultTitleLength;
  EStyle m_gridStyle;
  EStyle m_headerStyles[kStyleCount], m_lineStyles[kStyleCount];
  bool m_syncing = false;
};
