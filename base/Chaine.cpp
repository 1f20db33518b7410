#include "base/Chaine.h"

#include <cstring>
#include <string>

#include "base/BlobData.h"
#include "base/BlockStorage.h"
#include "base/CodePage.h"
#include "base/EArchive.h"

namespace {

// The shared empty block lives as long as the program and is never written:
// its count stays above 1, so no holder ever takes it for its own, and
// holders do not count themselves on it, which spares every empty string two
// atomic operations on a cache line that all threads share.
struct EmptyBlock {
  ChaineData header;
  char text[4];
};
EmptyBlock g_emptyBlock = {{{2}, 1, 1}, {0, 0, 0, 0}};

constexpr unsigned char MakeUpper(int c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if ((c >= 0xE0 && c <= 0xEC) || c == 0xEE || c == 0xEF || (c >= 0xF1 && c <= 0xF6) ||
      (c >= 0xF8 && c <= 0xFD))
    return static_cast<unsigned char>(c - 32);
  return static_cast<unsigned char>(c);
}

constexpr unsigned char MakeLower(int c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if ((c >= 0xC0 && c <= 0xCF) || (c >= 0xD1 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDD))
    return static_cast<unsigned char>(c + 32);
  return static_cast<unsigned char>(c);
}

struct CaseTables {
  unsigned char upper[256];
  unsigned char lower[256];
  constexpr CaseTables() : upper(), lower() {
    for (int c = 0; c < 256; ++c) {
      upper[c] = MakeUpper(c);
      lower[c] = MakeLower(c);
    }
  }
};
constexpr CaseTables kCase;

int Sign(int v) { return (v > 0) - (v < 0); }

int CompareMapped(const unsigned char* table, const char* a, int sizeA, const char* b, int sizeB) {
  const int n = sizeA < sizeB ? sizeA : sizeB;
  auto* pa = reinterpret_cast<const unsigned char*>(a);
  auto* pb = reinterpret_cast<const unsigned char*>(b);
  for (int i = 0; i < n; ++i) {
    unsigned char ca = table[pa[i]];
    unsigned char cb = table[pb[i]];
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return sizeA == sizeB ? 0 : (sizeA < sizeB ? -1 : 1);
}

int StrCmp(const char* a, const char* b) { return Sign(std::strcmp(a ? a : "", b ? b : "")); }

}  // namespace

// ---------------------------------------------------------------------------
// Blocks

int32_t ChaineData::GrowthRequest(int32_t oldCapacity, int32_t newSize) {
  if (newSize < 256) return newSize;
  if (newSize >= 2 * static_cast<int64_t>(oldCapacity) || oldCapacity >= 32768)
    return newSize + 32768;
  return 2 * oldCapacity;
}

ChaineData* ChaineData::Allocate(int32_t size) {
  ChaineData* block = BlockStorage::Instance()->Allocate(size);
  block->nRefs.store(1, std::memory_order_relaxed);
  block->nSize = size;
  return block;
}

void ChaineData::Release(ChaineData* block) {
  if (block == &g_emptyBlock.header) return;
  // The only holder needs no atomic update: nobody else can copy the block.
  if (block->nRefs.load(std::memory_order_acquire) == 1 ||
      block->nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
    BlockStorage::Instance()->Free(block);
}

ChaineData* ChaineData::Empty() { return &g_emptyBlock.header; }

void ChaineData::AddRef(ChaineData* block) {
  if (block != &g_emptyBlock.header) block->nRefs.fetch_add(1, std::memory_order_relaxed);
}

ChaineData* ChaineData::Realloc(ChaineData* old, int32_t newSize) {
  if (old->nRefs.load(std::memory_order_acquire) == 1 && newSize < old->nCapacity) {
    old->nSize = newSize;
    return old;
  }
  const int32_t request = GrowthRequest(old->nCapacity, newSize);
  Release(old);
  ChaineData* block = Allocate(request);
  block->nSize = newSize;
  return block;
}

ChaineData* ChaineData::Resize(ChaineData* old, int32_t newSize) {
  if (old->nRefs.load(std::memory_order_acquire) == 1 && newSize < old->nCapacity) {
    old->nSize = newSize;
    return old;
  }
  ChaineData* block = Allocate(GrowthRequest(old->nCapacity, newSize));
  block->nSize = newSize;
  std::memcpy(block->data(), old->data(), old->nSize < newSize ? old->nSize : newSize);
  Release(old);
  return block;
}

// ---------------------------------------------------------------------------
// Life of a value

Chaine::Chaine() noexcept : m_pchData(ChaineData::Empty()->data()) {}

Chaine::Chaine(const Chaine& other) noexcept : m_pchData(other.m_pchData) { ChaineData::AddRef(Data()); }

Chaine::Chaine(Chaine&& other) noexcept : m_pchData(other.m_pchData) {
  other.m_pchData = ChaineData::Empty()->data();
}

Chaine::Chaine(const char* text) : m_pchData(ChaineData::Empty()->data()) {
  const auto value = reinterpret_cast<uintptr_t>(text);
  if (value == 0) return;
  if (value <= 0xFFFF) {
    LoadString(static_cast<unsigned>(value));
    return;
  }
  AssignText(text, static_cast<int>(std::strlen(text)));
}

Chaine::Chaine(char c, int count) {
  if (count <= 0) {
    SetData(ChaineData::Empty());
    return;
  }
  ChaineData* block = ChaineData::Allocate(count + 1);
  std::memset(block->data(), c, count);
  block->data()[count] = 0;
  SetData(block);
}

Chaine::Chaine(const char* buffer, int length, bool stopAtNul) : m_pchData(ChaineData::Empty()->data()) {
  if (!buffer || length <= 0) return;
  if (stopAtNul) length = static_cast<int>(strnlen(buffer, length));
  AssignText(buffer, length);
}

Chaine::Chaine(unsigned id, HRESMODULE module) : m_pchData(ChaineData::Empty()->data()) {
  LoadUIString(id, module);
}

Chaine::Chaine(const char16_t* wide) : m_pchData(ChaineData::Empty()->data()) { AssignWide(wide); }

Chaine::Chaine(const BlobData& blob) : m_pchData(ChaineData::Empty()->data()) { *this = &blob; }

Chaine::Chaine(const BlobData* blob) : m_pchData(ChaineData::Empty()->data()) { *this = blob; }

Chaine::~Chaine() { ChaineData::Release(Data()); }

void Chaine::Empty() {
  if (Data() == &g_emptyBlock.header) return;
  ChaineData::Release(Data());
  SetData(ChaineData::Empty());
}

Chaine& Chaine::operator=(const Chaine& other) {
  if (m_pchData == other.m_pchData) return *this;
  ChaineData* old = Data();
  ChaineData::AddRef(other.Data());
  m_pchData = other.m_pchData;
  ChaineData::Release(old);
  return *this;
}

Chaine& Chaine::operator=(Chaine&& other) noexcept {
  if (this != &other) {
    ChaineData* old = Data();
    m_pchData = other.m_pchData;
    other.m_pchData = ChaineData::Empty()->data();
    ChaineData::Release(old);
  }
  return *this;
}

Chaine& Chaine::operator=(const char* text) {
  if (!text) Empty();
  else if (text != m_pchData) AssignText(text, static_cast<int>(std::strlen(text)));
  return *this;
}

Chaine& Chaine::operator=(const BlobData* blob) {
  const uint8_t* bytes = blob ? blob->GetData() : nullptr;
  AssignBytes(bytes, bytes ? static_cast<int>(blob->GetLength()) : 0);
  return *this;
}

void Chaine::AssignBytes(const void* bytes, int length) {
  if (!bytes || length <= 0) Empty();
  else AssignText(static_cast<const char*>(bytes), length);
}

void Chaine::AssignN(const char* text, int n) {
  if (!text || n <= 0) Empty();
  else AssignText(text, static_cast<int>(strnlen(text, n)));
}

void Chaine::AssignWide(const char16_t* wide) {
  if (!wide) {
    Empty();
    return;
  }
  int length = 0;
  while (wide[length]) ++length;
  const std::string narrow = WideToCp1252(wide, length);
  AssignBytes(narrow.data(), static_cast<int>(narrow.size()));
}

// A reference on this string's block while `text`, which points into it,
// is still to be read after the block may have been replaced; null otherwise.
ChaineData* Chaine::HoldIfInside(const char* text) const {
  ChaineData* d = Data();
  if (text < m_pchData || text >= m_pchData + d->nCapacity) return nullptr;
  ChaineData::AddRef(d);
  return d;
}

void Chaine::AssignText(const char* text, int length) {
  if (length == 0) {
    Empty();
    return;
  }
  ChaineData* hold = HoldIfInside(text);
  ChaineData* d = ChaineData::Realloc(Data(), length + 1);
  std::memcpy(d->data(), text, length);
  d->data()[length] = 0;
  SetData(d);
  if (hold) ChaineData::Release(hold);
}

void Chaine::Append(const char* text, int length) {
  if (length <= 0) return;
  ChaineData* hold = HoldIfInside(text);
  const int old = GetLength();
  ChaineData* d = ChaineData::Resize(Data(), old + length + 1);
  SetData(d);
  std::memmove(d->data() + old, text, length);
  d->data()[old + length] = 0;
  if (hold) ChaineData::Release(hold);
}

const Chaine& Chaine::EmptyString() {
  static const Chaine* empty = new Chaine;  // never released
  return *empty;
}

const unsigned char* Chaine::UpperTable() { return kCase.upper; }
const unsigned char* Chaine::LowerTable() { return kCase.lower; }

// ---------------------------------------------------------------------------
// Direct access

void Chaine::ForkBuffer() {
  ChaineData* old = Data();
  if (old->nRefs.load(std::memory_order_acquire) == 1) return;
  ChaineData* block = ChaineData::Allocate(old->nSize);
  std::memcpy(block->data(), old->data(), old->nSize);
  SetData(block);
  ChaineData::Release(old);
}

void Chaine::SetAt(int i, char c) {
  ForkBuffer();
  m_pchData[i] = c;
}

char* Chaine::LockBuffer() {
  ForkBuffer();
  return m_pchData;
}

char& Chaine::LockBuffer(int offset) {
  ForkBuffer();
  return m_pchData[offset];
}

char* Chaine::GetBuffer(int n) {
  if (n >= Data()->nSize) {
    SetData(ChaineData::Resize(Data(), n + 1));
    m_pchData[n] = 0;
  } else {
    ForkBuffer();
  }
  return m_pchData;
}

void Chaine::ReleaseBuffer(int length) {
  if (length < 0) length = static_cast<int>(std::strlen(m_pchData));
  if (length == 0) {
    Empty();
    return;
  }
  ChaineData* d = ChaineData::Resize(Data(), length + 1);
  d->data()[length] = 0;
  ChaineData* exact = ChaineData::Allocate(length + 1);
  std::memcpy(exact->data(), d->data(), length + 1);
  ChaineData::Release(d);
  SetData(exact);
}

char* Chaine::GetBufferSetLength(int n) {
  if (n < 0) n = 0;
  SetData(ChaineData::Resize(Data(), n + 1));
  m_pchData[n] = 0;
  return m_pchData;
}

char* Chaine::GetLastCharPtr() {
  ForkBuffer();
  const int length = GetLength();
  return m_pchData + (length > 0 ? length - 1 : 0);
}

// ---------------------------------------------------------------------------
// Comparison

int Chaine::CompareNoCase(const Chaine& other) const {
  if (m_pchData == other.m_pchData) return 0;
  return CompareMapped(kCase.upper, m_pchData, Data()->nSize, other.m_pchData, other.Data()->nSize);
}

int Chaine::CompareNoCase(const char* other) const { return CompareNoCase(Chaine(other)); }

int Chaine::CompareLower(const Chaine& other) const {
  if (m_pchData == other.m_pchData) return 0;
  return CompareMapped(kCase.lower, m_pchData, Data()->nSize, other.m_pchData, other.Data()->nSize);
}

bool Chaine::EqualsNoCase(const Chaine& other) const {
  return Data()->nSize == other.Data()->nSize && CompareNoCase(other) == 0;
}

bool Chaine::EqualsNoCase(const char* other) const { return EqualsNoCase(Chaine(other)); }

bool Chaine::IsCharNoCase(char c) const {
  return GetLength() == 1 &&
         kCase.upper[static_cast<unsigned char>(m_pchData[0])] == kCase.upper[static_cast<unsigned char>(c)];
}

bool Chaine::StartsWith(const Chaine& prefix) const {
  const int n = prefix.GetLength();
  return n <= GetLength() && std::memcmp(m_pchData, prefix.m_pchData, n) == 0;
}

bool Chaine::StartsWithNoCase(const Chaine& prefix) const {
  const int n = prefix.GetLength();
  return n <= GetLength() && CompareMapped(kCase.upper, m_pchData, n, prefix.m_pchData, n) == 0;
}

bool operator==(const Chaine& a, const char* b) { return StrCmp(a, b) == 0; }
bool operator!=(const Chaine& a, const char* b) { return StrCmp(a, b) != 0; }
bool operator<(const Chaine& a, const char* b) { return StrCmp(a, b) < 0; }
bool operator>(const Chaine& a, const char* b) { return StrCmp(a, b) > 0; }
bool operator<=(const Chaine& a, const char* b) { return StrCmp(a, b) <= 0; }
bool operator>=(const Chaine& a, const char* b) { return StrCmp(a, b) >= 0; }
bool operator==(const char* a, const Chaine& b) { return StrCmp(a, b) == 0; }
bool operator!=(const char* a, const Chaine& b) { return StrCmp(a, b) != 0; }
bool operator<(const char* a, const Chaine& b) { return StrCmp(a, b) < 0; }
bool operator>(const char* a, const Chaine& b) { return StrCmp(a, b) > 0; }
bool operator<=(const char* a, const Chaine& b) { return StrCmp(a, b) <= 0; }
bool operator>=(const char* a, const Chaine& b) { return StrCmp(a, b) >= 0; }
bool operator<(const Chaine& a, const Chaine& b) { return a.Compare(b) < 0; }
bool operator>(const Chaine& a, const Chaine& b) { return a.Compare(b) > 0; }
bool operator<=(const Chaine& a, const Chaine& b) { return a.Compare(b) <= 0; }
bool operator>=(const Chaine& a, const Chaine& b) { return a.Compare(b) >= 0; }
std::strong_ordering operator<=>(const Chaine& a, const Chaine& b) { return a.Compare(b) <=> 0; }

// ---------------------------------------------------------------------------
// Concatenation

Chaine Chaine::operator+(const Chaine& other) const {
  const int la = GetLength();
  const int sb = other.Data()->nSize;
  ChaineData* block = ChaineData::Allocate(la + sb);
  std::memcpy(block->data(), m_pchData, la);
  std::memcpy(block->data() + la, other.m_pchData, sb);
  return Chaine(block);
}

Chaine Chaine::operator+(const char* text) const {
  if (!text) return *this;
  const int la = GetLength();
  const int lb = static_cast<int>(std::strlen(text));
  ChaineData* block = ChaineData::Allocate(la + lb + 1);
  std::memcpy(block->data(), m_pchData, la);
  std::memcpy(block->data() + la, text, lb + 1);
  return Chaine(block);
}

Chaine Chaine::operator+(char c) const {
  if (c == 0) return *this;
  const char text[2] = {c, 0};
  return *this + text;
}

Chaine operator+(const char* text, const Chaine& s) {
  if (!text) return s;
  Chaine result(text);
  result += s;
  return result;
}

Chaine operator+(char c, const Chaine& s) {
  if (c == 0) return s;
  Chaine result(c, 1);
  result += s;
  return result;
}

Chaine& Chaine::operator+=(const Chaine& other) {
  Append(other.m_pchData, other.GetLength());
  return *this;
}

Chaine& Chaine::operator+=(const char* text) {
  if (text) Append(text, static_cast<int>(std::strlen(text)));
  return *this;
}

Chaine& Chaine::operator+=(char c) {
  Append(&c, 1);
  return *this;
}

// ---------------------------------------------------------------------------
// String tables

bool Chaine::LoadFromTables(unsigned id, HRESMODULE module, uint16_t language) {
  const char16_t* text;
  int length;
  if (!FindResourceString(id, module, language, &text, &length)) return false;
  const std::string narrow = WideToCp1252(text, length);
  AssignBytes(narrow.data(), static_cast<int>(narrow.size()));
  return !IsEmpty();
}

bool Chaine::LoadString(unsigned id) {
  HRESMODULE module = FindStringModule(id);
  if (!module) {
    Empty();
    return false;
  }
  return LoadUIString(id, module);
}

bool Chaine::LoadUIString(unsigned id, HRESMODULE module) {
  return LoadStringOrDefault(id, module, GetResourceUILanguage());
}

bool Chaine::LoadStringOrDefault(unsigned id, HRESMODULE module, uint16_t language) {
  if (LoadFromTables(id, module, language)) return true;
  return language != LANG_NEUTRAL_ID && LoadFromTables(id, module, LANG_DEFAULT_CHOICE);
}

bool Chaine::LoadNeutralString(unsigned id, HRESMODULE module) {
  return LoadFromTables(id, module, LANG_NEUTRAL_ID);
}

bool Chaine::LoadUIStringOr(unsigned id, HRESMODULE module, const Chaine& fallback) {
  if (LoadFromTables(id, module, GetResourceUILanguage())) return true;
  *this = fallback;
  return false;
}

// ---------------------------------------------------------------------------
// Archive

EArchive& operator<<(EArchive& ar, const Chaine& s) {
  const uint32_t length = static_cast<uint32_t>(s.GetLength());
  if (length < 255) {
    ar << static_cast<uint8_t>(length);
  } else if (length < 0xFFFE) {
    ar << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(length);
  } else {
    ar << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF) << length;
  }
  ar.Write(s.GetString(), length);
  return ar;
}

EArchive& operator>>(EArchive& ar, Chaine& s) {
  const uint32_t length = ar.ReadChaineLength();
  if (length == 0) {
    s.Empty();
    return ar;
  }
  if (length > 0x7FFFFFF0u) EArchiveException::Throw(EArchiveException::badIndex);
  // A damaged length takes no room for bytes that are not there.
  if (length > ar.GetRemaining()) EArchiveException::Throw(EArchiveException::endOfFile);
  char* buffer = s.GetBufferSetLength(static_cast<int>(length));
  ar.ReadExactly(buffer, length);
  return ar;
}
