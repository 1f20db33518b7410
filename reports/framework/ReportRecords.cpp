#include "reports/framework/ReportRecords.h"

#include <algorithm>

#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"

Chaine RecordText(const uint8_t* r, const DFieldLayout& field) {
  const char* text = reinterpret_cast<const char*>(r + field.offset);
  return Chaine(std::string(text, strnlen(text, field.width)).c_str());
}

bool ReadByCode(EDataTable& table, const Chaine& code, int width, std::vector<uint8_t>& buffer) {
  std::fill(buffer.begin(), buffer.end(), 0);
  if (code.IsEmpty()) return false;
  std::vector<char> key(width, 0);
  std::strncpy(key.data(), code.GetString(), width - 1);
  if (table.GetEqual(0, key.data(), width) < 0) return false;
  std::memcpy(buffer.data(), table.GetBuffer(), std::min<size_t>(buffer.size(), table.GetSizeBuffer()));
  return true;
}

