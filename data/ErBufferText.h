#pragma once
// Text field buffers: zero-terminated texts in a fixed field (ErBufferZString,
// ErBufferAutre), texts that may fill their field (ErBufferStr), a Chaine
// object of a record kept in memory (ErBufferChaine) and one character
// (ErBufferCharacter). Entering texts are upper-cased when the buffer carries
// the upper-case flag; texts longer than the field are cut.
#include "data/ErBuffer.h"

// At most width - 1 characters, a zero byte, zero bytes to the end.
class ErBufferZString : public ErBuffer {
 public:
  using ErBuffer::ErBuffer;

  int16_t GetType() const override { return 0; }
  void CopyFrom(const ErBuffer& other) override;
  void Assign(const ErBuffer& other) override { SetText(other.GetText()); }
  void SetDate(const sDate& date) override;
  void SetTime(const sTime& time) override;
  void SetText(const Chaine& text) override;
  void SetDecimal64(const EDecimal64& value) override;
  void SetDouble(double value) override;
  void SetInt64(int64_t value) override;
  void SetBool(bool value) override;
  void SetMax() override;
  void SetMin() override { ZeroBytes(); }
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  void Format(Chaine& out, int length, int decimals, int options) const override;
  double GetDouble() const override;
  sDate GetDate() const override;
  // Hours, minutes, seconds and hundredths as fields of one or two digits,
  // each followed by one separator of any kind ("9:05", "12h30").
  sTime GetTime() const override;
  EDecimal32 GetDecimal32() const override;
  bool GetBool() const override;
  EDecimal64 GetDecimal64() const override;
  Chaine GetText() const override;
  int64_t GetInt64() const override;
  // Unsigned byte order of the texts up to their first zero, case included.
  bool IsEqual(const ErBuffer& other) const override;
  bool IsLessOrEqual(const ErBuffer& other) const override;
  bool IsGreaterOrEqual(const ErBuffer& other) const override;
  // The other's text appended, cut to the field.
  void Add(const ErBuffer& other) override;
  bool IsEmpty() const override;
  // '+' only: a ZString wide enough for both texts.
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  int16_t GetArithmeticType() const override { return 2; }
  int16_t GetFamily() const override { return 25; }
};

// Stored and read as ErBufferZString.
class ErBufferAutre : public ErBufferZString {
 public:
  using ErBufferZString::ErBufferZString;
  int16_t GetType() const override { return 9; }
};

// At most width characters, zero bytes to the end when shorter.
class ErBufferStr : public ErBuffer {
 public:
  using ErBuffer::ErBuffer;

  int16_t GetType() const override { return 7; }
  void Assign(const ErBuffer& other) override;
  void SetDate(const sDate& date) override;
  void SetTime(const sTime& time) override;
  void SetText(const Chaine& text) override;
  // The value cut to a 32-bit integer, written in digits.
  void SetDouble(double value) override;
  void SetInt64(int64_t value) override;
  void SetMax() override;
  void SetMin() override { ZeroBytes(); }
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  void Format(Chaine& out, int length, int decimals, int options) const override;
  double GetDouble() const override;
  sDate GetDate() const override;
  sTime GetTime() const override;
  EDecimal32 GetDecimal32() const override;
  bool GetBool() const override;
  EDecimal64 GetDecimal64() const override;
  Chaine GetText() const override;
  int64_t GetInt64() const override;
  bool IsEqual(const ErBuffer& other) const override;
  bool IsNotEqual(const ErBuffer& other) const override { return !IsEqual(other); }
  bool IsLess(const ErBuffer& other) const override;
  bool IsGreater(const ErBuffer& other) const override;
  bool IsLessOrEqual(const ErBuffer& other) const override;
  bool IsGreaterOrEqual(const ErBuffer& other) const override;
  bool IsEmpty() const override;
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  int16_t GetArithmeticType() const override { return 2; }
  int16_t GetFamily() const override { return 25; }
};

// The data pointer holds a Chaine; Allocate makes an empty one.
class ErBufferChaine : public ErBuffer {
 public:
  ErBufferChaine(int width, uint8_t flag) : ErBuffer(width < 4 ? 4 : width, flag) {}

  int16_t GetType() const override { return 25; }
  void Allocate() override;
  void Free() override;
  void CopyFrom(const ErBuffer& other) override { SetText(other.GetText()); }
  void Assign(const ErBuffer& other) override { SetText(other.GetText()); }
  // The destination and source are Chaine objects.
  void GetBytes(void* destination) const override;
  void SetBytes(const void* source) override;
  void ZeroBytes() override { SetMin(); }
  void SetDate(const sDate& date) override;
  void SetTime(const sTime& time) override;
  void SetText(const Chaine& text) override;
  void SetDecimal64(const EDecimal64& value) override;
  void SetDouble(double value) override;
  void SetInt64(int64_t value) override;
  void SetBool(bool value) override;
  void SetMax() override;
  void SetMin() override;
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  void Format(Chaine& out, int length, int decimals, int options) const override;
  double GetDouble() const override;
  sDate GetDate() const override;
  sTime GetTime() const override;
  EDecimal32 GetDecimal32() const override;
  bool GetBool() const override;
  EDecimal64 GetDecimal64() const override;
  Chaine GetText() const override;
  void GetTextBlob(BlobData& out) const override;
  int64_t GetInt64() const override;
  bool IsEqual(const ErBuffer& other) const override;
  bool IsLessOrEqual(const ErBuffer& other) const override;
  bool IsGreaterOrEqual(const ErBuffer& other) const override;
  void Add(const ErBuffer& other) override;
  bool IsEmpty() const override;
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  int16_t GetArithmeticType() const override { return 2; }
  int16_t GetFamily() const override { return 25; }
  int GetDataSize() const override { return sizeof(Chaine); }

 private:
  Chaine* Value() const { return static_cast<Chaine*>(m_pData); }
};

// One character; a control character reads as "0x" and its code.
class ErBufferCharacter : public ErBuffer {
 public:
  using ErBuffer::ErBuffer;

  int16_t GetType() const override { return 21; }
  void CopyFrom(const ErBuffer& other) override;
  // The other's character (GetCharacter), upper-cased with the flag.
  void Assign(const ErBuffer& other) override;
  void SetDate(const sDate& date) override;
  void SetTime(const sTime& time) override;
  void SetText(const Chaine& text) override;
  void SetDecimal64(const EDecimal64& value) override;
  void SetDouble(double value) override;
  // Upper-cased, flag or not.
  void SetChar(char c) override;
  void SetInt64(int64_t value) override;
  void SetMax() override { StoreValue(static_cast<char>(127)); }
  void Clear() override { StoreValue(static_cast<char>(0)); }
  void SetMin() override { StoreValue(static_cast<char>(-128)); }
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  void Format(Chaine& out, int length, int decimals, int options) const override;
  double GetDouble() const override { return static_cast<double>(GetInt64()); }
  Chaine GetText() const override;
  // The value of a digit, 0 for any other character.
  int64_t GetInt64() const override;
  bool IsEqual(const ErBuffer& other) const override { return Value() == other.GetCharacter(); }
  bool IsNotEqual(const ErBuffer& other) const override { return Value() != other.GetCharacter(); }
  bool IsLess(const ErBuffer& other) const override;
  bool IsGreater(const ErBuffer& other) const override;
  bool IsLessOrEqual(const ErBuffer& other) const override;
  bool IsGreaterOrEqual(const ErBuffer& other) const override;
  // The byte 0; a letter is not empty although it reads as the number 0.
  bool IsEmpty() const override { return Value() == 0; }
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  int16_t GetFamily() const override { return 25; }

 private:
  char Value() const { return LoadValue<char>(); }
};

// The texts that values become in a text field, and the readings of a text
// field's text; shared by the text and text blob buffers.
Chaine TextOfDate(const sDate& date);      // four-digit year, the locale's order
Chaine TextOfTime(const sTime& time);      // hours, minutes and seconds
Chaine TextOfInt32(int64_t value);         // the low 32 bits, signed
Chaine TextOfDouble(double value);         // two decimals, '.'
Chaine TextOfDecimal64(const EDecimal64& value);
int64_t IntOfText(const Chaine& text);
double DoubleOfText(const Chaine& text);   // blanks removed
sDate DateOfText(const Chaine& text);
sTime TimeOfText(const Chaine& text);
EDecimal32 Decimal32OfText(const Chaine& text);
EDecimal64 Decimal64OfText(const Chaine& text);
bool BoolOfText(const Chaine& text);       // false for a text that is no truth word
// '+' joins two texts into a ZString wide enough for both; other operators
// are refused (-2).
int16_t TextConcatenationType(int16_t op, const ErBuffer& left, const ErBuffer& right, int& width);
