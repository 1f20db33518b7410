#include "data/EFilters.h"

#include <cstring>

EFilters::EFilters() : GDataTable(kDicoId) {}

EFilters::EFilters(unsigned id, const char* path, int option1, int option2, bool option3)
    : GDataTable(id, path, option1, option2, option3) {}

uint8_t* EFilters::Field(int offset, int width) const {
  if (!GetBuffer() || offset + width > GetSizeBuffer()) return nullptr;
  return static_cast<uint8_t*>(GetBuffer()) + offset;
}

void EFilters::PutInt(int offset, int32_t value) {
  if (uint8_t* field = Field(offset, 4)) std::memcpy(field, &value, 4);
}

int32_t EFilters::GetInt(int offset) const {
  int32_t value = 0;
  if (const uint8_t* field = Field(offset, 4)) std::memcpy(&value, field, 4);
  return value;
}

void EFilters::PutText(int offset, const char* text) {
  uint8_t* field = Field(offset, kTextWidth);
  if (!field) return;
  // Cut to the field, always with its zero.
  const size_t length = text ? strnlen(text, kTextWidth - 1) : 0;
  std::memset(field, 0, kTextWidth);
  if (length) std::memcpy(field, text, length);
}

Chaine EFilters::GetText(int offset) const {
  const uint8_t* field = Field(offset, kTextWidth);
  if (!field) return Chaine();
  const char* text = reinterpret_cast<const char*>(field);
  return Chaine(text, static_cast<int>(strnlen(text, kTextWidth)));
}

void EFilters::SetFilterID(int32_t id) { PutInt(kOffsetID, id); }
void EFilters::SetOwner(int32_t owner) { PutInt(kOffsetOwner, owner); }
void EFilters::SetCategory(int32_t category) { PutInt(kOffsetCategory, category); }
void EFilters::SetFilterName(const char* name) { PutText(kOffsetFilterName, name); }
void EFilters::SetTableName(const char* name) { PutText(kOffsetTableName, name); }
void EFilters::SetVersion(int32_t version) { PutInt(kOffsetVersion, version); }
void EFilters::SetFlags(int32_t flags) { PutInt(kOffsetFlags, flags); }
void EFilters::SetTextColor(int32_t color) { PutInt(kOffsetTextColor, color); }
void EFilters::SetDescription(const char* text) { PutText(kOffsetDescription, text); }
void EFilters::SetStyle(int32_t style) { PutInt(kOffsetStyle, style); }
void EFilters::SetBackColor(int32_t color) { PutInt(kOffsetBackColor, color); }

void EFilters::SetData(const void* data) {
  uint8_t* field = Field(kOffsetData, kDataSize);
  if (field && data) std::memcpy(field, data, kDataSize);
}

int32_t EFilters::GetFilterID() const { return GetInt(kOffsetID); }
int32_t EFilters::GetOwner() const { return GetInt(kOffsetOwner); }
int32_t EFilters::GetCategory() const { return GetInt(kOffsetCategory); }
Chaine EFilters::GetFilterName() const { return GetText(kOffsetFilterName); }
Chaine EFilters::GetTableName() const { return GetText(kOffsetTableName); }
int32_t EFilters::GetVersion() const { return GetInt(kOffsetVersion); }
int32_t EFilters::GetFlags() const { return GetInt(kOffsetFlags); }
int32_t EFilters::GetTextColor() const { return GetInt(kOffsetTextColor); }
Chaine EFilters::GetDescription() const { return GetText(kOffsetDescription); }
int32_t EFilters::GetStyle() const { return GetInt(kOffsetStyle); }
int32_t EFilters::GetBackColor() const { return GetInt(kOffsetBackColor); }

void EFilters::GetData(void* data) const {
  const uint8_t* field = Field(kOffsetData, kDataSize);
  if (!data) return;
  if (field)
    std::memcpy(data, field, kDataSize);
  else
    std::memset(data, 0, kDataSize);
}

long EFilters::Insert() {
  if (GetFilterID() != 0) return GDataTable::Insert();
  // Numbered after the highest id; again when another station took it
  // meanwhile.
  const int key = CurKey();
  const bool ascending = GetOrder();
  for (int attempt = 0; attempt < 3; ++attempt) {
    SaveBuffer();
    SetOrder(true);
    const int32_t last = GetLast(kKeyID) == -1 ? 0 : GetFilterID();
    SetOrder(ascending);
    m_key = key;
    RestoreBuffer();
    SetFilterID(last + 1);
    const long position = GDataTable::Insert();
    if (position != -1 || IsError() != 5) {
      if (position == -1) SetFilterID(0);
      return position;
    }
  }
  SetFilterID(0);
  return -1;
}

bool EFilters::SaveFilter() {
  if (GetFilterID() != 0) return Update(-1) != -1;
  return Insert() != -1;
}

bool EFilters::FindFilter(int32_t id, bool lock) {
  SetFilterID(id);
  const int32_t key = id;
  const long position = GetEqual(kKeyID, &key, 4);
  if (position == -1) return false;
  if (lock) Lock(position, true);
  return true;
}

bool EFilters::FindFilterByName(const char* tableName, int32_t owner, int32_t category) {
  SetTableName(tableName);
  SetOwner(owner);
  SetCategory(category);
  const uint8_t* name = Field(kOffsetTableName, kTextWidth);
  if (!name) return false;
  uint8_t key[kEnumKeySize];
  std::memcpy(key, &owner, 4);
  std::memcpy(key + 4, &category, 4);
  std::memcpy(key + 8, name, kTextWidth);
  return GetEqual(kKeyTable, key, kEnumKeySize) != -1;
}

void EFilters::UnlockFilter() { Unlock(); }

bool EFilters::StartEnum(const char* tableName) {
  std::memset(m_enumKey, 0, kEnumKeySize);
  const size_t length = tableName ? strnlen(tableName, kTextWidth - 1) : 0;
  if (length) std::memcpy(m_enumKey + 8, tableName, length);
  SetKeyRange(kKeyTable, m_enumKey, kEnumKeySize, nullptr, 0);
  return GetFirst() != -1;
}

bool EFilters::NextEnum() { return GetNext() != -1; }

void EFilters::EndEnum() { SetKeyRange(kKeyID, nullptr, 0, nullptr, 0); }

bool EFilters::DeleteFilter() { return DeleteOne(-1); }
