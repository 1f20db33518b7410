#include "business/documents/CTQstat.h"

#include <algorithm>

CTQstat::CTQstat() : GDataTable(kTableId, nullptr, -1, 0, false) { ReadBlobs(true); }

int CTQstat::CreerIndex(const std::vector<uint32_t>& fields, uint32_t options) {
  if (fields.empty()) return -1;
  std::vector<uint32_t> flags(fields.size(), options | 0x10);
  flags.back() = options;
  const std::vector<int> avant = GetKeyNumbers();
  if (!CreateIndex(fields, flags)) return -1;
  for (const int cle : GetKeyNumbers())
    if (std::find(avant.begin(), avant.end(), cle) == avant.end()) return cle;
  return -1;
}
