#include "data/ErBufferText.h"

#include <cstring>

#include "base/BlobData.h"
#include "base/ELoc.h"

Chaine TextOfDate(const sDate& date) { return date.ToText(3); }
Chaine TextOfTime(const sTime& time) { return time.ToText(3); }

Chaine TextOfInt32(int64_t value) {
  Chaine text;
  text.SetInt(static_cast<int32_t>(value));
  return text;
}

Chaine TextOfDouble(double value) {
  Chaine text;
  text.Format("%.2f", value);
  return text;
}

Chaine TextOfDecimal64(const EDecimal64& value) { return value.ToChaine(2); }

int64_t IntOfText(const Chaine& text) { return text.ToInt(); }

double DoubleOfText(const Chaine& text) {
  Chaine digits(text);
  digits.RemoveChar(' ');
  return digits.ToDouble();
}

sDate DateOfText(const Chaine& text) {
  sDate date;
  date.FromText(text, -1);
  return date;
}

sTime TimeOfText(const Chaine& text) {
  sTime time;
  time.FromText(text, -1);
  return time;
}

EDecimal32 Decimal32OfText(const Chaine& text) {
  EDecimal32 value;
  value.Parse(text);
  return value;
}

EDecimal64 Decimal64OfText(const Chaine& text) {
  EDecimal64 value;
  value.Parse(text);
  return value;
}

bool BoolOfText(const Chaine& text) {
  bool value = false;
  return ELoc::ParseBool(text, &value) && value;
}

// The texts of two operands side by side in a ZString.
int16_t TextConcatenationType(int16_t op, const ErBuffer& left, const ErBuffer& right, int& width) {
  if (op != '+') return -2;
  width = left.GetText().GetLength() + right.GetText().GetLength() + 1;
  return 0;
}

namespace {

// n characters: a blank at every tenth position from the first, the letters
// A to Z in turn elsewhere.
Chaine SampleLetters(int n) {
  Chaine text;
  if (n <= 0) return text;
  char* out = text.GetBufferSetLength(n);
  char letter = 'A';
  for (int i = 0; i < n; ++i) {
    if (i % 10 == 0) {
      out[i] = ' ';
    } else {
      out[i] = letter;
      letter = letter == 'Z' ? 'A' : static_cast<char>(letter + 1);
    }
  }
  return text;
}

int CompareZeroTerminated(const Chaine& a, const Chaine& b) { return std::strcmp(a.GetString(), b.GetString()); }

}  // namespace

// ErBufferZString

void ErBufferZString::CopyFrom(const ErBuffer& other) {
  if (!m_pData || !other.GetDataPtr() || GetDataSize() == 0) return;
  const int width = GetDataSize();
  const int otherWidth = other.GetDataSize();
  if (otherWidth < width) {
    std::memcpy(m_pData, other.GetDataPtr(), otherWidth);
    std::memset(Bytes() + otherWidth, 0, width - otherWidth);
  } else {
    std::memcpy(m_pData, other.GetDataPtr(), width);
    Bytes()[width - 1] = 0;
  }
}

void ErBufferZString::SetDate(const sDate& date) { SetText(TextOfDate(date)); }
void ErBufferZString::SetTime(const sTime& time) { SetText(TextOfTime(time)); }

void ErBufferZString::SetText(const Chaine& text) {
  if (!m_pData || GetDataSize() == 0) return;
  Chaine normal;
  NormalizeText(normal, text);
  normal.CopyToBuffer(static_cast<char*>(m_pData), GetDataSize());
}

void ErBufferZString::SetDecimal64(const EDecimal64& value) { SetText(TextOfDecimal64(value)); }
void ErBufferZString::SetDouble(double value) { SetText(TextOfDouble(value)); }
void ErBufferZString::SetInt64(int64_t value) { SetText(TextOfInt32(value)); }
void ErBufferZString::SetBool(bool value) { SetText(ELoc::GetYesNoWord(value)); }

void ErBufferZString::SetMax() {
  if (!m_pData || GetDataSize() == 0) return;
  std::memset(m_pData, 0xFF, GetDataSize() - 1);
  Bytes()[GetDataSize() - 1] = 0;
}

void ErBufferZString::GetSampleText(Chaine& out, int length, int, int) const {
  out = SampleLetters(length == 0 || length >= GetDataSize() ? GetDataSize() : length);
}

void ErBufferZString::Format(Chaine& out, int length, int, int) const {
  out = GetText();
  CutText(out, length == 0 || length >= GetDataSize() ? GetDataSize() : length);
}

double ErBufferZString::GetDouble() const { return DoubleOfText(GetText()); }
sDate ErBufferZString::GetDate() const { return DateOfText(GetText()); }

sTime ErBufferZString::GetTime() const {
  const Chaine text = GetText();
  const int length = text.GetLength();
  uint8_t fields[4] = {0, 0, 0, 0};
  int pos = 0;
  for (int field = 0; field < 4 && pos < length; ++field) {
    const int digits = pos + 1 < length && text[pos + 1] != ':' ? 2 : 1;
    fields[field] = static_cast<uint8_t>(Chaine(text.GetString() + pos, digits).ToInt());
    pos += digits + 1;
  }
  sTime time;
  time.hours = fields[0];
  time.minutes = fields[1];
  time.seconds = fields[2];
  time.hundredths = fields[3];
  return time;
}

EDecimal32 ErBufferZString::GetDecimal32() const { return Decimal32OfText(GetText()); }
bool ErBufferZString::GetBool() const { return BoolOfText(GetText()); }
EDecimal64 ErBufferZString::GetDecimal64() const { return Decimal64OfText(GetText()); }

Chaine ErBufferZString::GetText() const {
  if (!m_pData || GetDataSize() == 0) return Chaine();
  return Chaine(static_cast<const char*>(m_pData), GetDataSize(), true);
}

int64_t ErBufferZString::GetInt64() const { return IntOfText(GetText()); }

bool ErBufferZString::IsEqual(const ErBuffer& other) const {
  return CompareZeroTerminated(GetText(), other.GetText()) == 0;
}
bool ErBufferZString::IsLessOrEqual(const ErBuffer& other) const {
  return CompareZeroTerminated(GetText(), other.GetText()) <= 0;
}
bool ErBufferZString::IsGreaterOrEqual(const ErBuffer& other) const {
  return CompareZeroTerminated(GetText(), other.GetText()) >= 0;
}

void ErBufferZString::Add(const ErBuffer& other) { SetText(GetText() + other.GetText()); }

bool ErBufferZString::IsEmpty() const { return !m_pData || GetDataSize() == 0 || Bytes()[0] == 0; }

int16_t ErBufferZString::GetResultType(int16_t op, const ErBuffer& other, int& width) const {
  return TextConcatenationType(op, *this, other, width);
}

// ErBufferStr

void ErBufferStr::Assign(const ErBuffer& other) {
  if (!m_pData || GetDataSize() == 0) return;
  if (m_bFlag) {
    Chaine normal;
    NormalizeText(normal, other.GetText());
    normal.CopyToBuffer(static_cast<char*>(m_pData), GetDataSize());
  } else {
    other.GetText().CopyToField(static_cast<char*>(m_pData), GetDataSize());
  }
}

void ErBufferStr::SetDate(const sDate& date) { SetText(TextOfDate(date)); }
void ErBufferStr::SetTime(const sTime& time) { SetText(TextOfTime(time)); }

void ErBufferStr::SetText(const Chaine& text) {
  if (!m_pData || GetDataSize() == 0) return;
  Chaine normal;
  NormalizeText(normal, text);
  normal.CopyToField(static_cast<char*>(m_pData), GetDataSize());
}

void ErBufferStr::SetDouble(double value) {
  int32_t whole = 0;
  if (value > -2147483649.0 && value < 2147483648.0) whole = static_cast<int32_t>(value);
  SetText(TextOfInt32(whole));
}

void ErBufferStr::SetInt64(int64_t value) { SetText(TextOfInt32(value)); }

void ErBufferStr::SetMax() {
  if (m_pData) std::memset(m_pData, 0xFF, GetDataSize());
}

void ErBufferStr::GetSampleText(Chaine& out, int length, int, int) const {
  const int widest = GetDataSize() - 1;
  out = SampleLetters(length == 0 || length >= widest ? widest : length);
}

void ErBufferStr::Format(Chaine& out, int length, int, int) const {
  out = GetText();
  CutText(out, length);
}

double ErBufferStr::GetDouble() const { return DoubleOfText(GetText()); }
sDate ErBufferStr::GetDate() const { return DateOfText(GetText()); }
sTime ErBufferStr::GetTime() const { return TimeOfText(GetText()); }
EDecimal32 ErBufferStr::GetDecimal32() const { return Decimal32OfText(GetText()); }
bool ErBufferStr::GetBool() const { return BoolOfText(GetText()); }
EDecimal64 ErBufferStr::GetDecimal64() const { return Decimal64OfText(GetText()); }

Chaine ErBufferStr::GetText() const {
  if (!m_pData || GetDataSize() == 0) return Chaine();
  return Chaine(static_cast<const char*>(m_pData), GetDataSize(), true);
}

int64_t ErBufferStr::GetInt64() const { return IntOfText(GetText()); }

bool ErBufferStr::IsEqual(const ErBuffer& other) const { return GetText() == other.GetText(); }
bool ErBufferStr::IsLess(const ErBuffer& other) const { return GetText().Compare(other.GetText()) < 0; }
bool ErBufferStr::IsGreater(const ErBuffer& other) const { return GetText().Compare(other.GetText()) > 0; }
bool ErBufferStr::IsLessOrEqual(const ErBuffer& other) const { return GetText().Compare(other.GetText()) <= 0; }
bool ErBufferStr::IsGreaterOrEqual(const ErBuffer& other) const { return GetText().Compare(other.GetText()) >= 0; }

bool ErBufferStr::IsEmpty() const { return !m_pData || GetDataSize() == 0 || Bytes()[0] == 0; }

int16_t ErBufferStr::GetResultType(int16_t op, const ErBuffer& other, int& width) const {
  return TextConcatenationType(op, *this, other, width);
}

// ErBufferChaine

void ErBufferChaine::Allocate() { m_pData = new Chaine(); }

void ErBufferChaine::Free() {
  delete Value();
  m_pData = nullptr;
}

void ErBufferChaine::GetBytes(void* destination) const {
  *static_cast<Chaine*>(destination) = m_pData ? *Value() : Chaine();
}

void ErBufferChaine::SetBytes(const void* source) {
  if (m_pData) *Value() = *static_cast<const Chaine*>(source);
}

void ErBufferChaine::SetDate(const sDate& date) { SetText(TextOfDate(date)); }
void ErBufferChaine::SetTime(const sTime& time) { SetText(TextOfTime(time)); }

void ErBufferChaine::SetText(const Chaine& text) {
  if (m_pData) NormalizeText(*Value(), text);
}

void ErBufferChaine::SetDecimal64(const EDecimal64& value) { SetText(TextOfDecimal64(value)); }
void ErBufferChaine::SetDouble(double value) { SetText(TextOfDouble(value)); }
void ErBufferChaine::SetInt64(int64_t value) { SetText(TextOfInt32(value)); }
void ErBufferChaine::SetBool(bool value) { SetText(ELoc::GetYesNoWord(value)); }

void ErBufferChaine::SetMax() {
  if (m_pData) *Value() = Chaine(static_cast<char>(0xFF), 256);
}

void ErBufferChaine::SetMin() {
  if (m_pData) Value()->Empty();
}

void ErBufferChaine::GetSampleText(Chaine& out, int, int, int) const { out.LoadString(64129); }

void ErBufferChaine::Format(Chaine& out, int length, int, int) const {
  out = GetText();
  CutText(out, length);
}

double ErBufferChaine::GetDouble() const { return GetText().ToDouble(); }
sDate ErBufferChaine::GetDate() const { return DateOfText(GetText()); }
sTime ErBufferChaine::GetTime() const { return TimeOfText(GetText()); }
EDecimal32 ErBufferChaine::GetDecimal32() const { return Decimal32OfText(GetText()); }
bool ErBufferChaine::GetBool() const { return BoolOfText(GetText()); }
EDecimal64 ErBufferChaine::GetDecimal64() const { return Decimal64OfText(GetText()); }
Chaine ErBufferChaine::GetText() const { return m_pData ? *Value() : Chaine(); }

void ErBufferChaine::GetTextBlob(BlobData& out) const {
  const Chaine text = GetText();
  out.SetData(text.GetString(), static_cast<uint32_t>(text.GetLength()) + 1);
  out.m_flagsLength &= ~BlobData::kFlags;
}

int64_t ErBufferChaine::GetInt64() const { return GetText().ToInt(); }

bool ErBufferChaine::IsEqual(const ErBuffer& other) const { return GetText() == other.GetText(); }
bool ErBufferChaine::IsLessOrEqual(const ErBuffer& other) const {
  return CompareZeroTerminated(GetText(), other.GetText()) <= 0;
}
bool ErBufferChaine::IsGreaterOrEqual(const ErBuffer& other) const {
  return CompareZeroTerminated(GetText(), other.GetText()) >= 0;
}

void ErBufferChaine::Add(const ErBuffer& other) { SetText(GetText() + other.GetText()); }

bool ErBufferChaine::IsEmpty() const { return GetText().IsEmpty(); }

int16_t ErBufferChaine::GetResultType(int16_t op, const ErBuffer& other, int& width) const {
  return TextConcatenationType(op, *this, other, width);
}

// ErBufferCharacter

void ErBufferCharacter::CopyFrom(const ErBuffer& other) {
  if (other.GetType() == 21) StoreValue(static_cast<const ErBufferCharacter&>(other).Value());
}

void ErBufferCharacter::Assign(const ErBuffer& other) {
  const char c = other.GetCharacter();
  StoreValue(m_bFlag ? ToUpperChar(c) : c);
}

void ErBufferCharacter::SetDate(const sDate& date) { SetText(TextOfDate(date)); }
void ErBufferCharacter::SetTime(const sTime& time) { SetText(TextOfTime(time)); }

void ErBufferCharacter::SetText(const Chaine& text) {
  Chaine normal;
  NormalizeText(normal, text);
  StoreValue(normal[0]);
}

void ErBufferCharacter::SetDecimal64(const EDecimal64& value) { SetText(TextOfDecimal64(value)); }

void ErBufferCharacter::SetDouble(double value) {
  Chaine text;
  text.SetDouble(value, -1);
  SetText(text);
}

void ErBufferCharacter::SetChar(char c) { StoreValue(ToUpperChar(c)); }
void ErBufferCharacter::SetInt64(int64_t value) { SetText(TextOfInt32(value)); }

void ErBufferCharacter::GetSampleText(Chaine& out, int, int, int) const { out = "X"; }
void ErBufferCharacter::Format(Chaine& out, int, int, int) const { out = GetText(); }

Chaine ErBufferCharacter::GetText() const {
  if (!m_pData || GetDataSize() == 0) return Chaine();
  const unsigned char c = static_cast<unsigned char>(Value());
  if (c >= 32) return Chaine(static_cast<const char*>(m_pData), GetDataSize());
  Chaine text;
  text.SetHex32(c);
  return "0x" + text;
}

int64_t ErBufferCharacter::GetInt64() const {
  const char c = Value();
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

bool ErBufferCharacter::IsLess(const ErBuffer& other) const {
  return static_cast<signed char>(Value()) < static_cast<signed char>(other.GetCharacter());
}
bool ErBufferCharacter::IsGreater(const ErBuffer& other) const {
  return static_cast<signed char>(Value()) > static_cast<signed char>(other.GetCharacter());
}
bool ErBufferCharacter::IsLessOrEqual(const ErBuffer& other) const {
  return static_cast<signed char>(Value()) <= static_cast<signed char>(other.GetCharacter());
}
bool ErBufferCharacter::IsGreaterOrEqual(const ErBuffer& other) const {
  return static_cast<signed char>(Value()) >= static_cast<signed char>(other.GetCharacter());
}

int16_t ErBufferCharacter::GetResultType(int16_t op, const ErBuffer& other, int& width) const {
  return TextConcatenationType(op, *this, other, width);
}
