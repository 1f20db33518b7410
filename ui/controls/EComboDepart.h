#pragma once
// EComboDepart: a combo box listing the records of a table whose key 0
// begins with one 16-bit value (the departments of a country), each shown
// by one of its fields and carrying its record position. The bound field
// receives the chosen item: a text field its text, a number field the
// item's position (or its index when items carry none).
#include <QComboBox>
#include <cstdint>

#include "framework/orvasse/controls/EControl.h"

class EDataTable;

class EComboDepart : public QComboBox, public EControl {
 public:
  EComboDepart(int id, QWidget* parent);

  // The table listed, its record buffer and the key value its key 0
  // begins with. The table is not owned.
  void SetSource(EDataTable* table, void* buffer, int16_t keyValue);
  // Lists the table's records of the key value, each shown by `display` (a
  // field of the table's record; null keeps the one given before, at first
  // the text at the start of the record), then shows the bound value.
  void Fill(const EFieldDesc* display = nullptr);

  // The items added by the caller carry the bound value as item data, as
  // the records listed by Fill do; otherwise an item's index is the value.
  void SetItemsHaveData(bool on) { m_itemsHaveData = on; }

  // Bound value to selection, without counting as the user's change.
  void UpdateFromRecord() override;

 private:
  // The user chose an item: its value into the bound field.
  void StringInValue();

  EDataTable* m_table = nullptr;
  void* m_buffer = nullptr;
  EFieldDesc m_display;
  bool m_hasDisplay = false;
  int16_t m_key = 0;
  bool m_itemsHaveData = false;
};
