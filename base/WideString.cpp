#include "base/WideString.h"

#include <cstring>
#include <string>

#include "base/Chaine.h"
#include "base/CodePage.h"

namespace {

int64_t BytesFor(int64_t characters) { return 2 * (characters + 1); }

int WideLength(const char16_t* text) {
  int n = 0;
  while (text[n]) ++n;
  return n;
}

ChaineData* NewBlock(const char16_t* text, int length) {
  ChaineData* block = ChaineData::Allocate(BytesFor(length));
  auto* chars = reinterpret_cast<char16_t*>(block->data());
  if (text && length > 0) std::memcpy(chars, text, 2 * static_cast<size_t>(length));
  chars[length] = 0;
  return block;
}

}  // namespace

ChaineData* WideString::Data() const { return reinterpret_cast<ChaineData*>(m_pwchData) - 1; }

void WideString::SetData(ChaineData* block) { m_pwchData = reinterpret_cast<char16_t*>(block->data()); }

WideString::WideString() { SetData(NewBlock(nullptr, 0)); }

WideString::WideString(const WideString& other) noexcept : m_pwchData(other.m_pwchData) {
  Data()->nRefs.fetch_add(1, std::memory_order_relaxed);
}

WideString::WideString(const char16_t* text) {
  SetData(text ? NewBlock(text, WideLength(text)) : NewBlock(nullptr, 0));
}

WideString::WideString(char16_t c, int count) {
  if (count < 0) count = 0;
  ChaineData* block = NewBlock(nullptr, count);
  auto* chars = reinterpret_cast<char16_t*>(block->data());
  for (int i = 0; i < count; ++i) chars[i] = c;
  SetData(block);
}

WideString::WideString(const Chaine& text) {
  const std::u16string wide = Cp1252ToWide(text.GetString(), text.GetLength());
  SetData(NewBlock(wide.data(), static_cast<int>(wide.size())));
}

WideString::~WideString() { ChaineData::Release(Data()); }

WideString& WideString::operator=(const WideString& other) noexcept {
  if (m_pwchData == other.m_pwchData) return *this;
  ChaineData* old = Data();
  other.Data()->nRefs.fetch_add(1, std::memory_order_relaxed);
  m_pwchData = other.m_pwchData;
  ChaineData::Release(old);
  return *this;
}

void WideString::Empty() {
  ChaineData* fresh = NewBlock(nullptr, 0);
  ChaineData::Release(Data());
  SetData(fresh);
}

bool WideString::IsEmpty() const { return Data()->nSize == 2; }

int WideString::GetLength() const { return Data()->nSize / 2 - 1; }

const char16_t* WideString::GetData(bool nullWhenEmpty) const {
  return nullWhenEmpty && IsEmpty() ? nullptr : m_pwchData;
}

char16_t* WideString::GetBuffer(int n) {
  ChaineData* d = Data();
  if (n > GetLength()) {
    SetData(ChaineData::Resize(d, BytesFor(n)));
    m_pwchData[n] = 0;
  } else if (d->nRefs.load(std::memory_order_acquire) != 1) {
    ChaineData* copy = ChaineData::Allocate(d->nSize);
    std::memcpy(copy->data(), d->data(), d->nSize);
    ChaineData::Release(d);
    SetData(copy);
  }
  return m_pwchData;
}

void WideString::ReleaseBuffer(int n) {
  if (n < 0) n = WideLength(m_pwchData);
  SetLength(n);
}

void WideString::SetLength(int n) {
  if (n < 0) n = 0;
  SetData(ChaineData::Resize(Data(), BytesFor(n)));
  m_pwchData[n] = 0;
}

void WideString::Append(const char16_t* text, int length) {
  if (length <= 0) return;
  const int old = GetLength();
  // Keep the block alive while copying when `text` lies inside it.
  const bool inside = text >= m_pwchData && text <= m_pwchData + old;
  WideString keep(inside ? *this : WideString());
  SetData(ChaineData::Resize(Data(), BytesFor(static_cast<int64_t>(old) + length)));
  std::memmove(m_pwchData + old, text, 2 * static_cast<size_t>(length));
  m_pwchData[old + length] = 0;
}

WideString& WideString::operator+=(const WideString& other) {
  Append(other.m_pwchData, other.GetLength());
  return *this;
}

WideString& WideString::operator+=(char16_t c) {
  Append(&c, 1);
  return *this;
}

WideString WideString::operator+(const WideString& other) const {
  WideString result(*this);
  result += other;
  return result;
}

WideString WideString::operator+(char16_t c) const {
  WideString result(*this);
  result += c;
  return result;
}

void WideString::AssignFromChaine(const Chaine& text) {
  const std::u16string wide = Cp1252ToWide(text.GetString(), text.GetLength());
  const int length = static_cast<int>(wide.size());
  SetData(ChaineData::Realloc(Data(), BytesFor(length)));
  if (length > 0) std::memcpy(m_pwchData, wide.data(), 2 * static_cast<size_t>(length));
  m_pwchData[length] = 0;
}

Chaine WideString::ToChaine() const {
  const std::string narrow = WideToCp1252(m_pwchData, GetLength());
  return Chaine(narrow.data(), static_cast<int>(narrow.size()));
}
