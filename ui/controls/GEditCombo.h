#pragma once
// GEditCombo: the base of every table-bound code field of the program. On
// leaving the field the typed text is looked up on the table's two keys,
// exactly and then as a prefix: a single match becomes the value, an
// absent or ambiguous code opens the table's list (once per request), an
// empty text empties the value. A main and an alternative table can be
// swapped (SwitchTable); the list opened for the combo sorts on GetSortKey.
#include <QPointer>
#include <cstdint>
#include <vector>

#include "framework/orvasse/controls/EEditCombo.h"

class GEditCombo : public EEditCombo {
 public:
  GEditCombo(int id, QWidget* parent);
  ~GEditCombo() override;

  void CallFunction() override;
  // 0 without reading the table when validation is off; else the record
  // found for the typed text, or -1. The table's buffer is kept.
  long SeekValue() override;
  // The main table unless `id` is the alternative one.
  bool AttachTable(uint32_t id, int key1, int key2) override;
  void SetAlternativeTable(uint32_t id, int key1, int key2);
  // Swaps between the main and the alternative table.
  void SwitchTable();
  uint32_t GetMainTableId() const { return m_mainTable; }

  void SetDefaultSortKey(uint32_t id) { m_defaultSortKey = id; }
  uint32_t GetDefaultSortKey() const { return m_defaultSortKey; }
  // The sort of the list opened for the combo: 0 when the user keeps the
  // lists' own sort, the bound variable when it belongs to the attached
  // table, else the default sort key.
  uint32_t GetSortKey() const;
  long OpenListeAndResetGrid(long position);

  // Validation on leaving the field; `focus` the widget that takes the
  // focus (null: none).
  virtual void OnKillFocus(QWidget* focus);

  bool IsExactMatch() const { return m_exactMatch; }
  void SetValidate(bool on) { m_validate = on; }
  bool IsValidate() const { return m_validate; }
  void SetFreeText(bool on) { m_freeText = on; }
  bool IsFreeText() const { return m_freeText; }
  void SetStandAlone(bool on) { m_standAlone = on; }
  bool IsStandAlone() const { return m_standAlone; }
  // The records chosen at once in the list opened for the combo.
  std::vector<uint32_t>& GetChosenRecords() { return m_chosen; }
  // The list window opened for the combo; it clears the link when it goes.
  void SetLinkedView(QWidget* view) { m_linkedView = view; }
  QWidget* GetLinkedView() const { return m_linkedView; }

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void SetExactMatch(bool on) { m_exactMatch = on; }
  // The lookup may go on: the parent is a dialog or `focus` stays in the
  // combo's frame (or, with `mainFrame`, goes to the main window).
  bool MayValidate(QWidget* focus, bool mainFrame) const;
  // After a match by its beginning at `position`: true, the bound value
  // kept and the list opened on it (once per request), when the next
  // record begins so too.
  bool OpenListWhenAmbiguous(long position);
  // The typed text becomes the bound value, as typed.
  void TakeTypedText();
  // The shown variable of the record at `position` becomes the bound
  // value; the table's buffer is kept.
  void TakeRecordValue(long position);

 private:
  bool m_exactMatch = false;
  bool m_validate = true;
  std::vector<uint32_t> m_chosen;
  bool m_freeText = false;
  bool m_standAlone = true;
  QPointer<QWidget> m_linkedView;
  uint32_t m_defaultSortKey = 0;
  int m_mainKey1 = 0, m_mainKey2 = 0;
  int m_altKey1 = 0, m_altKey2 = 0;
  uint32_t m_mainTable = 0;
  uint32_t m_altTable = 0;
};
