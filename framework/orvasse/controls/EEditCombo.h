#pragma once
// EEditCombo: the data-bound code field linked to a table. The user types a
// code; the field looks it up in its table on its two keys, and the record
// found becomes its value (the shown variable's text, written into the
// bound field). The button, or a code that is not found, asks the owner
// window for the table's list (message 2128: wParam the control number,
// lParam the combo); the list gives the chosen record back with SetData.
// Typed text reaches the table only as key bytes. User-interface thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QLineEdit>

#include "framework/orvasse/controls/EControl.h"

class DVariable;
class EDataTable;
class QAction;

class EEditCombo : public QLineEdit, public EControl {
 public:
  enum { WM_OPEN_LISTE = 2128, WM_VALUE_FROM_TABLE = 2132 };

  // The control numbered `id` (object name "ctl<id>").
  EEditCombo(int id, QWidget* parent);
  ~EEditCombo() override;

  // Links the field to table `table` read on `key1` and `key2` (-1: none)
  // and shows variable `variable` of it. With `buffer` the value lives in
  // that record (laid out as the table's), else in a record of the combo's
  // own, unless the field was bound to a form's field before. The three
  // link ids are kept for the owners. False when the table or the variable
  // does not exist.
  bool Init(uint32_t table, int key1, int key2, uint32_t variable, void* buffer = nullptr, uint32_t link1 = 0,
            uint32_t link2 = 0, uint32_t link3 = 0);
  // Bytes put in front of the typed text when it is looked up on key 1 /
  // key 2 (a fixed leading segment of that key).
  void SetSegment(const void* bytes, int length, bool onKey1 = true, bool onKey2 = false);

  // Opens table `id` and makes it the attached one, read on the two keys.
  virtual bool AttachTable(uint32_t id, int key1, int key2);
  EDataTable* GetData() const { return m_table.get(); }
  int GetKey1() const { return m_key1; }
  int GetKey2() const { return m_key2; }
  const DVariable* GetVariable() const { return m_variable; }

  // The record whose key 1 is the typed text; -1.
  virtual long SeekValue();
  // True when the current record's key (the key of the last read) begins
  // with the key text of the last lookup, case aside.
  virtual bool IsSameValue();
  // Makes the record at `position` the value (-1: none, the value emptied);
  // the parent hears of it (2132), and the owner of a change the user made
  // (2125).
  virtual void SetData(long position);
  // Asks the owner for the table's list, positioned on `position`; the
  // owner's answer.
  virtual long OpenListe(long position);
  // The button: opens the list.
  virtual void CallFunction();
  // The record the last list request asked to be positioned on.
  long GetListPosition() const { return m_listPosition; }

  // The bound value's bytes.
  uint8_t* GetInternalValue() const;
  int GetSizeValue() const { return GetField().width; }

  bool IsListRequested() const { return m_listRequested; }
  void SetListRequested(bool on) { m_listRequested = on; }
  // In a grid cell: a text that names no record, on leaving the cell,
  // opens the list (the owner may read the text otherwise) and keeps the
  // cell in edition until a record is chosen; off, the owner's checks of
  // the column decide, as for any other text.
  bool IsListOnUnknownText() const { return m_listOnUnknownText; }
  void SetListOnUnknownText(bool on) { m_listOnUnknownText = on; }
  // True when the user changed the text since the value was last set.
  bool IsModify() const { return m_modified; }
  void ShowButton(bool show);

  void UpdateFromRecord() override;

 protected:
  // The bytes of key `key` of the table's current record.
  std::string GetKeyValue(int key) const;
  // The key text of a lookup: the segment (when `withSegment`), then the
  // typed text, cut to the longest of the two keys.
  std::string BuildKeyText(bool withSegment) const;
  // Reads by key, padded to the whole key for an exact read; -1 for a key
  // the table does not have.
  long ReadEqual(int key, const std::string& text);
  long ReadGreaterEqual(int key, const std::string& text);
  // Case-insensitive: the current record's key `key` begins with `text`.
  bool KeyBeginsWith(int key, const std::string& text) const;
  void ClearModify() { m_modified = false; }

  std::unique_ptr<EDataTable> m_table;
  int m_key1 = 0;
  int m_key2 = -1;
  std::string m_segment;
  bool m_segmentOnKey1 = false;
  bool m_segmentOnKey2 = false;
  std::string m_lastKeyText;  // of the last lookup, for IsSameValue
  int m_lastKey = -1;

 private:
  int KeyLength(int key) const;

  const DVariable* m_variable = nullptr;
  std::vector<uint8_t> m_ownRecord;
  bool m_ownBinding = false;
  bool m_listRequested = false;
  long m_listPosition = -1;
  bool m_modified = false;
  bool m_listOnUnknownText = false;
  QAction* m_button = nullptr;
};
