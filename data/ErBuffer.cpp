#include "data/ErBuffer.h"

#include <cmath>
#include <cstdint>

#include "base/BlobData.h"
#include "base/HexText.h"
#include "data/ErBufferFactory.h"
#include "data/ErLocalTime.h"

namespace {

// A double cut toward zero, saturated to the 64-bit range (NaN gives 0).
int64_t TruncateToInt64(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775807.0) return INT64_MAX;
  if (value <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(value);
}

}  // namespace

void ErBuffer::Allocate() { m_pData = m_nWidth > 0 ? new uint8_t[m_nWidth]() : nullptr; }

void ErBuffer::Free() {
  delete[] Bytes();
  m_pData = nullptr;
}

void ErBuffer::CopyFrom(const ErBuffer& other) {
  const int n = GetDataSize() < other.GetDataSize() ? GetDataSize() : other.GetDataSize();
  if (m_pData && other.m_pData && n > 0) std::memmove(m_pData, other.m_pData, n);
}

void ErBuffer::GetBytes(void* destination) const {
  if (m_pData && GetDataSize() > 0) std::memcpy(destination, m_pData, GetDataSize());
}

void ErBuffer::SetBytes(const void* source) {
  if (m_pData && GetDataSize() > 0) std::memcpy(m_pData, source, GetDataSize());
}

void ErBuffer::ZeroBytes() {
  if (m_pData && GetDataSize() > 0) std::memset(m_pData, 0, GetDataSize());
}

void ErBuffer::SetGuid(const Guid&) { Clear(); }
void ErBuffer::SetVideo(const BlobData&) { Clear(); }
void ErBuffer::SetSound(const BlobData&) { Clear(); }
void ErBuffer::SetImage(const BlobData&) { Clear(); }
void ErBuffer::SetBlob(const BlobData&) { Clear(); }

void ErBuffer::SetRichText(const BlobData& blob) {
  if (blob.GetLength() == 0) return;
  Chaine text(reinterpret_cast<const char*>(blob.GetData()), static_cast<int>(blob.GetLength()), true);
  SetText(text.RtfToPlainText());
}

void ErBuffer::SetTextBlob(const BlobData& blob) {
  if (blob.GetLength() == 0) return;
  SetText(Chaine(reinterpret_cast<const char*>(blob.GetData()), static_cast<int>(blob.GetLength()), true));
}

void ErBuffer::SetTime(const sTime& time) { SetUInt64(static_cast<uint64_t>(time.GetUnixTimeToday())); }
void ErBuffer::SetTimeStamp(const ETimeStamp& stamp) { SetDate(GetLocalDate(stamp)); }
void ErBuffer::SetDate(const sDate& date) { SetInt64(date.GetJulianDay()); }
void ErBuffer::SetText(const Chaine&) {}
void ErBuffer::SetCurrency(const ECurrency& amount) { SetDouble(amount.ToDouble()); }
void ErBuffer::SetDecimal64(const EDecimal64& value) { SetDouble(value.GetDouble()); }
void ErBuffer::SetDouble(double value) { SetInt64(TruncateToInt64(value)); }
void ErBuffer::SetChar(char c) { SetInt64(static_cast<signed char>(c)); }
void ErBuffer::SetUInt64(uint64_t value) { SetInt64(static_cast<int64_t>(value)); }
void ErBuffer::SetInt64(int64_t) {}
void ErBuffer::SetBool(bool value) { SetInt64(value ? 1 : 0); }
void ErBuffer::Clear() { SetMin(); }

void ErBuffer::GetSampleText(Chaine& out, int, int, int) const { out = "XX"; }
void ErBuffer::Format(Chaine& out, int, int, int) const { out.Empty(); }

double ErBuffer::GetDouble() const { return 0.0; }

sDate ErBuffer::GetDate() const {
  sDate date;
  date.SetJulianDay(static_cast<int32_t>(GetInt64()));
  return date;
}

ETimeStamp ErBuffer::GetTimeStamp() const { return MakeLocalTimeStamp(GetDate(), sTime()); }

sTime ErBuffer::GetTime() const {
  const uint32_t s = static_cast<uint32_t>(GetInt64());
  return sTime(static_cast<int>(s / 3600 % 24), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60), 0);
}

EDecimal32 ErBuffer::GetDecimal32() const {
  EDecimal32 value;
  value.SetDouble(GetDouble());
  return value;
}

int8_t ErBuffer::GetInt8() const { return static_cast<int8_t>(GetInt64()); }
uint8_t ErBuffer::GetUInt8() const { return static_cast<uint8_t>(GetInt64()); }
int16_t ErBuffer::GetInt16() const { return static_cast<int16_t>(GetInt64()); }
uint16_t ErBuffer::GetUInt16() const { return static_cast<uint16_t>(GetInt64()); }
bool ErBuffer::GetBool() const { return GetInt64() != 0; }

EDecimal64 ErBuffer::GetDecimal64() const {
  EDecimal64 value;
  value.SetDouble(GetDouble());
  return value;
}

float ErBuffer::GetFloat() const { return static_cast<float>(GetDouble()); }
Chaine ErBuffer::GetText() const { return Chaine(); }
ECurrency ErBuffer::GetCurrency() const { return ECurrency(GetDouble()); }

void ErBuffer::GetBlob(BlobData& out) const {
  if (m_pData)
    out.SetData(m_pData, static_cast<uint32_t>(GetDataSize()));
  else
    out.SetLength(0);
}

void ErBuffer::GetTextBlob(BlobData& out) const {
  const Chaine text = GetText();
  out.SetData(text.GetString(), static_cast<uint32_t>(text.GetLength()) + 1);
}

void ErBuffer::GetRichText(BlobData& out) const {
  Chaine text = GetText();
  text.PlainTextToRtf();
  out.SetData(text.GetString(), static_cast<uint32_t>(text.GetLength()) + 1);
}

void ErBuffer::GetImage(BlobData& out) const { out.SetLength(0); }
void ErBuffer::GetSound(BlobData& out) const { out.SetLength(0); }
void ErBuffer::GetVideo(BlobData& out) const { out.SetLength(0); }

int64_t ErBuffer::GetInt64() const { return 0; }
uint64_t ErBuffer::GetUInt64() const { return static_cast<uint64_t>(GetInt64()); }

bool ErBuffer::IsNotEqual(const ErBuffer& other) const { return !IsEqual(other); }
bool ErBuffer::IsLess(const ErBuffer& other) const { return !IsGreaterOrEqual(other); }
bool ErBuffer::IsGreater(const ErBuffer& other) const { return !IsLessOrEqual(other); }

void ErBuffer::Add(const ErBuffer&) {}
void ErBuffer::Subtract(const ErBuffer&) {}
void ErBuffer::Multiply(const ErBuffer&) {}
void ErBuffer::Divide(const ErBuffer&) {}

bool ErBuffer::IsEmpty() const { return GetInt64() == 0; }
int16_t ErBuffer::GetArithmeticType() const { return 1; }
int16_t ErBuffer::GetFamily() const { return -1; }

ErBuffer* ErBuffer::Combine(int16_t op, const ErBuffer& other) const {
  int width = -1;
  const int16_t type = GetResultType(op, other, width);
  if (type == -2) return nullptr;
  ErBuffer* result = CreateErBuffer(type, width, m_bFlag);
  result->Allocate();
  result->Assign(*this);
  switch (op) {
    case '+': result->Add(other); break;
    case '-': result->Subtract(other); break;
    case '*': result->Multiply(other); break;
    case '/': result->Divide(other); break;
    default: break;
  }
  return result;
}

void ErBuffer::NormalizeText(Chaine& out, const Chaine& text) const {
  out = text;
  if (m_bFlag) out.MakeUpper();
}

int ErBuffer::CopyTextTo(char* destination, int16_t size, bool keepTerminator) const {
  const Chaine text = GetText();
  const int length = text.GetLength();
  if (size < 0) {
    std::memcpy(destination, text.GetString(), length + 1);
    return length + 1;
  }
  int copied;
  if (size >= length + 1) {
    copied = length + 1;
  } else {
    copied = keepTerminator ? size - 1 : size;
    if (copied < 0) copied = 0;
  }
  const int characters = copied > length ? length : copied;
  std::memcpy(destination, text.GetString(), characters);
  std::memset(destination + characters, 0, size - characters);
  return copied;
}

int ErBuffer::CopyBytesTo(void* destination, int size) const {
  const int n = size < 0 || size > GetDataSize() ? GetDataSize() : size;
  if (!m_pData || n <= 0) return 0;
  std::memcpy(destination, m_pData, n);
  return n;
}

char ErBuffer::GetCharacter() const {
  const Chaine text = GetText();
  if (text.GetLength() >= 2 && text[0] == '0' && text[1] == 'x')
    return static_cast<char>(ParseHex32(Chaine(text.GetString() + 2)));
  return text[0];
}
