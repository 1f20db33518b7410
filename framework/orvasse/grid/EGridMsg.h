#pragma once
// EGridMsg: the callback object of an editable grid. The grid reports each
// step of the user's work to it and asks it what may be done; a window
// derives from it and overrides the steps it has rules for. Columns are
// the dictionary variable ids of the columns; lines are record positions,
// -1 for the new-line row at the end and -2 for a new row opened between
// two lines. While a callback about a line runs, the grid's record buffer
// (EGrid::GetBuffer, also the buffer of the grid's table) holds that line.
// Answers of "int" callbacks: 0 refuses, anything else accepts.
// User-interface thread only.
#include <QPoint>
#include <cstdint>

#include "base/Chaine.h"

class EControl;
class EEditCombo;
class EGrid;
class EStyle;
class QWidget;

class EGridMsg {
 public:
  EGridMsg() = default;
  virtual ~EGridMsg();
  EGridMsg(const EGridMsg&) = delete;
  EGridMsg& operator=(const EGridMsg&) = delete;

  // The grid this object serves; set by EGrid::Init.
  EGrid* GetGrid() const { return m_grid; }
  void SetGrid(EGrid* grid) { m_grid = grid; }

  // Columns.
  // After column `column` was removed from the grid.
  virtual void AfterDeleteCol(uint32_t column);
  // After the value of a cell was accepted on leaving it.
  virtual void AfterWriteCol(uint32_t column);
  // Before every column is removed; 0 keeps them.
  virtual int BeforeDeleteAllCols();
  virtual int BeforeDeleteCol(uint32_t column);
  virtual int BeforeInsertCol(uint32_t column);
  // The user drags a column from display place `from` to `to`.
  virtual int BeforeMoveCol(uint32_t column, int from, int to);
  // Leaving a changed cell: 0 refuses its value, the cell stays in edition.
  virtual int BeforeWriteCol(uint32_t column);
  // After every column was removed.
  virtual void DeleteAllCols();
  // Before a cell of the focused line is edited: 0 refuses.
  virtual int IsEditCol(uint32_t column);
  // Whether the cell in edition was changed; SetModifyCol sets it.
  virtual bool IsModifyCol(uint32_t column);
  virtual void OnSetFocusCol(uint32_t column);

  // Lines.
  // After a delete; the buffer holds the deleted record.
  virtual void AfterDeleteLine();
  // After the record in edition was written.
  virtual void AfterWriteLine();
  virtual int BeforeDeleteAllLines();
  // Before the focused line is deleted (the buffer holds it): 0 keeps it.
  virtual int BeforeDeleteLine();
  // A new row is opened: fills the buffer (initialised already) from the
  // records around it; either is null when there is none.
  virtual void BeforeInsertLine(const void* previous, const void* next);
  // Before the record in edition is written: 0 keeps it in edition.
  virtual int BeforeWriteLine();
  // After every record was deleted.
  virtual void DeleteAllLines();
  // Whether the record in edition was changed; SetModifyLine sets it.
  virtual bool IsModifyLine();
  // The focus came onto line `line`, at column `column` (0: none).
  virtual void OnSetFocusLine(long line, uint32_t column);

  // The control that edits `column`, made a child of `parent` and bound to
  // the column's field; the grid owns it from then on. Null: the cell has
  // no editor. The grid's own control by default (EGrid::CreateControl).
  virtual EControl* GetControl(uint32_t column, QWidget* parent);
  // The record in edition as it was before the edit (zeroed for a new one).
  virtual const void* GetOldBufferLine();
  // The picture of the line's selector (0: none).
  virtual int GetIDBitmapLine(long line);
  // Column title text.
  virtual Chaine GetTitleCol(uint32_t column);
  // Line title text (empty by default).
  virtual Chaine GetTitleLine(long line);
  // The text a cell shows for the value `text` its field holds: that text
  // by default; a column whose code is chosen from a list shows the
  // list's text for it.
  virtual Chaine GetTextCell(long line, uint32_t column, const Chaine& text);
  // Column width in pixels.
  virtual int GetSizeCol(uint32_t column);
  // Height of a line, asked when the grid's lines follow each record
  // (EGrid::SetHeightLines with 0); the grid's line height by default.
  virtual int GetSizeLine(long line);
  // Styles that take the place of the grid's for a column, a line, one
  // cell; null keeps the grid's.
  virtual const EStyle* GetStyleCol(uint32_t column);
  virtual const EStyle* GetStyleLine(long line);
  virtual const EStyle* GetStyleInLineCol(long line, uint32_t column);

  // A click on the selector of `line`.
  virtual void OnClickSelector(long line);
  // A key the grid is about to handle; non-zero: handled here.
  virtual int OnKeyDown(int key, int repeat, unsigned flags);
  // A cell's list is asked for; the answer goes back to the control.
  virtual long OnOpenList(uint32_t column, EControl* edit);
  // A record was chosen in the lookup combo of `column`.
  virtual void OnSetData(uint32_t column, EEditCombo* combo);
  // A cell is about to be edited (`window` the grid's): the owner may send
  // the focus to another cell, whose editor then opens instead.
  virtual void OnSetFocuscontrol(QWidget* window);
  // A cell's value changed; the new value is in the buffer.
  virtual void OnModifyControl(uint32_t column, long value);
  // Escape: `row` 0 when a cell's edit was cancelled, 1 the record's.
  virtual void OnCancel(int row);
  virtual void OnClick(long line, uint32_t column);
  // A double click on a cell; by default the cell goes into edition.
  virtual void OnDblClick(int line, unsigned flags);
  // Delete, Insert and Return keys: non-zero when handled here.
  virtual int OnDelete();
  virtual int OnInsert();
  virtual int OnReturn();
  // Context menu: zone 0 the cells, 1 the column titles, 2 the selectors;
  // the point in the grid window's coordinates.
  virtual void OnMenu(int zone, QPoint point);
  // Marks the record in edition (un)modified.
  virtual void SetModifyCol(uint32_t column, bool state);
  virtual void SetModifyLine(bool state);
  // The user resized a column / a line.
  virtual void SetSizeCol(uint32_t column, int width);
  virtual void SetSizeLine(long line, int height);

 protected:
  EGrid* m_grid = nullptr;
};
