#include "business/catalogue/SupprimerPlage.h"

#include "data/GDataTable.h"

bool SupprimerPlage(int tableId, int key, const void* value, int length) {
  GDataTable table(tableId);
  if (!table.GetBuffer()) return false;
  table.SetKeyRange(key, value, length, nullptr, 0);
  return table.DeleteLoop() >= 0;
}
