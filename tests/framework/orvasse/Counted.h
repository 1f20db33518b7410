#pragma once
// Records of the numbered test table (counter), its number given by the
// engine when 0.
#include <cstdint>

#include "Dossier.h"
#include "framework/orvasse/EDataTable.h"

// The record of code `code` and number `number` inserted: its position,
// -1 when refused.
inline long InsertCounted(EDataTable& table, const char* code, int32_t number = 0) {
  table.InitBuffer();
  Put<int32_t>(table.GetBuffer(), counter::number, number);
  PutText(table.GetBuffer(), counter::code, 6, code);
  return table.Insert();
}

// The number of the record in the buffer.
inline int32_t Number(const EDataTable& table) { return Get<int32_t>(table.GetBuffer(), counter::number); }
