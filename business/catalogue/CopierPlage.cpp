#include "business/catalogue/CopierPlage.h"

#include <cstring>
#include <memory>
#include <vector>

#include "data/GDataTable.h"
#include "data/GTableClasses.h"
#include "dict/DescArt.h"
#include "dict/Images.h"
#include "dict/Memos.h"

void EcrireCodePlage(uint8_t* record, int offset, int size, const Chaine& text) {
  std::memset(record + offset, 0, static_cast<size_t>(size));
  std::strncpy(reinterpret_cast<char*>(record + offset), text.GetString(), static_cast<size_t>(size - 1));
}

bool CopierPlage(GDataTable& table, int key, const std::function<void()>& plage,
                 const std::function<void(uint8_t*)>& changer) {
  if (!table.GetBuffer()) return false;
  table.ReadBlobs(true);
  plage();
  std::vector<long> positions;
  for (long p = table.GetFirst(key); p >= 0; p = table.GetNext()) positions.push_back(p);
  table.SetKeyRange(key, nullptr, 0, nullptr, 0);
  for (long p : positions) {
    if (table.RePos(p) < 0) return false;
    changer(static_cast<uint8_t*>(table.GetBuffer()));
    if (table.Insert() < 0) return false;
  }
  return true;
}

bool CopierPlage(GDataTable& table, int key, const void* value, int length, int codeOffset, int codeSize,
                 const Chaine& code) {
  return CopierPlage(
      table, key, [&] { table.SetKeyRange(key, value, length, nullptr, 0); },
      [&](uint8_t* record) { EcrireCodePlage(record, codeOffset, codeSize, code); });
}

std::unique_ptr<GDataTable> TablePlage(int tableId) {
  const GTableClasses::Maker make = GTableClasses::Find(static_cast<uint32_t>(tableId));
  return make ? make() : std::make_unique<GDataTable>(tableId);
}

bool CopierPlage(int tableId, int key, const void* value, int length, int codeOffset, int codeSize,
                 const Chaine& code) {
  return CopierPlage(*TablePlage(tableId), key, value, length, codeOffset, codeSize, code);
}

bool CopierPlageCode(int tableId, int codeSize, const Chaine& source, const Chaine& code) {
  std::vector<uint8_t> key(static_cast<size_t>(codeSize), 0);
  EcrireCodePlage(key.data(), 0, codeSize, source);
  return CopierPlage(tableId, 0, key.data(), codeSize, 0, codeSize, code);
}

namespace {

// The key of an owner record: its code then its kind, or its kind then
// its code.
std::vector<uint8_t> CleProprietaire(const Chaine& code, int codeSize, const void* kind, int kindSize,
                                     bool kindFirst) {
  std::vector<uint8_t> key(static_cast<size_t>(codeSize + kindSize), 0);
  const int codeAt = kindFirst ? kindSize : 0;
  EcrireCodePlage(key.data(), codeAt, codeSize, code);
  std::memcpy(key.data() + (kindFirst ? 0 : codeSize), kind, static_cast<size_t>(kindSize));
  return key;
}

}  // namespace

bool CopierMemo(int32_t kind, const Chaine& source, const Chaine& code) {
  const int size = dict::Memos::CodeProprietaire.width;
  const std::vector<uint8_t> key = CleProprietaire(source, size, &kind, sizeof kind, false);
  return CopierPlage(dict::Memos::kTableId, 0, key.data(), static_cast<int>(key.size()),
                     dict::Memos::CodeProprietaire.offset, size, code);
}

bool CopierImage(uint8_t kind, const Chaine& source, const Chaine& code) {
  const int size = dict::Images::Code.width;
  const std::vector<uint8_t> key = CleProprietaire(source, size, &kind, 1, false);
  return CopierPlage(dict::Images::kTableId, 0, key.data(), static_cast<int>(key.size()), dict::Images::Code.offset,
                     size, code);
}

bool CopierTexte(uint8_t kind, const Chaine& source, const Chaine& code) {
  const int size = dict::DescArt::Code.width;
  const std::vector<uint8_t> key = CleProprietaire(source, size, &kind, 1, true);
  return CopierPlage(dict::DescArt::kTableId, 0, key.data(), static_cast<int>(key.size()), dict::DescArt::Code.offset,
                     size, code);
}

long DupliquerFiche(GDataTable& table, int codeOffset, int codeSize, const Chaine& source, const Chaine& code,
                    const std::function<bool(uint8_t*)>& reinit, const std::function<bool()>& dependants) {
  if (!table.GetBuffer() || code.IsEmpty()) return -1;
  std::vector<uint8_t> key(static_cast<size_t>(codeSize), 0);
  EcrireCodePlage(key.data(), 0, codeSize, source);
  if (table.GetEqual(0, key.data(), codeSize) < 0) return -1;
  if (!table.StartTransaction()) return -1;
  auto* record = static_cast<uint8_t*>(table.GetBuffer());
  EcrireCodePlage(record, codeOffset, codeSize, code);
  long position = reinit && !reinit(record) ? -1 : table.Insert();
  if (position >= 0) {
    // The dependants use tables of their own; the copy's record is kept
    // for the caller.
    std::vector<uint8_t> copie(record, record + table.GetSizeBuffer());
    if (dependants && !dependants()) position = -1;
    std::memcpy(table.GetBuffer(), copie.data(), copie.size());
  }
  if (position < 0 || !table.CloseTransaction()) {
    table.AbortTransaction();
    return -1;
  }
  return position;
}
