#pragma once
// Integer and truth-value field buffers. The value sits little-endian at the
// start of the field; arithmetic wraps at the value's width.
#include <cstdint>
#include <type_traits>

#include "data/ErBuffer.h"

// Whether `text`, read as the integer fields read it (blanks left out, a
// sign, the leading digits), gives a value the integer field type `type`
// holds; always true for a type that is no integer. The field-text writer
// refuses a text that does not fit rather than store it wrapped.
bool IntegerTextFits(int16_t type, const Chaine& text);

// An integer field holding a T, answering type id `Type`.
template <class T, int16_t Type>
class ErBufferInteger : public ErBuffer {
 public:
  using ErBuffer::ErBuffer;

  int16_t GetType() const override { return Type; }
  void CopyFrom(const ErBuffer& other) override;
  void Assign(const ErBuffer& other) override { StoreValue(ReadOther(other)); }
  void SetText(const Chaine& text) override;
  void SetInt64(int64_t value) override { StoreValue(static_cast<T>(value)); }
  void SetMax() override;
  void SetMin() override;
  void Clear() override { StoreValue(T{0}); }
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  void Format(Chaine& out, int length, int decimals, int options) const override;
  double GetDouble() const override;
  int64_t GetInt64() const override { return static_cast<int64_t>(Value()); }
  Chaine GetText() const override;
  bool IsEqual(const ErBuffer& other) const override { return Value() == ReadOther(other); }
  bool IsNotEqual(const ErBuffer& other) const override { return Value() != ReadOther(other); }
  bool IsLess(const ErBuffer& other) const override { return Value() < ReadOther(other); }
  bool IsGreater(const ErBuffer& other) const override { return Value() > ReadOther(other); }
  bool IsLessOrEqual(const ErBuffer& other) const override { return Value() <= ReadOther(other); }
  bool IsGreaterOrEqual(const ErBuffer& other) const override { return Value() >= ReadOther(other); }
  void Add(const ErBuffer& other) override;
  void Subtract(const ErBuffer& other) override;
  void Multiply(const ErBuffer& other) override;
  // Division by zero stores 0; the lowest value divided by -1 wraps to
  // itself, as the other operations wrap.
  void Divide(const ErBuffer& other) override;
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  int16_t GetArithmeticType() const override;
  int16_t GetFamily() const override { return 2; }

  T Value() const { return LoadValue<T>(); }
  // The other buffer read as this class reads it.
  static T ReadOther(const ErBuffer& other);
};

class ErBufferInt8 : public ErBufferInteger<int8_t, 13> {
public:
  using ErBufferInteger::ErBufferInteger;
};
class ErBufferUInt8 : public ErBufferInteger<uint8_t, 14> {
public:
  using ErBufferInteger::ErBufferInteger;
};
class ErBufferInt16 : public ErBufferInteger<int16_t, 15> {
public:
  using ErBufferInteger::ErBufferInteger;
};
class ErBufferUInt16 : public ErBufferInteger<uint16_t, 16> {
public:
  using ErBufferInteger::ErBufferInteger;
};
class ErBufferInt32 : public ErBufferInteger<int32_t, 1> {
public:
  using ErBufferInteger::ErBufferInteger;
};
class ErBufferUInt32 : public ErBufferInteger<uint32_t, 18> {
public:
  using ErBufferInteger::ErBufferInteger;
};
// The same field as ErBufferInt32 under its own type id.
class ErBufferInt : public ErBufferInteger<int32_t, 22> {
public:
  using ErBufferInteger::ErBufferInteger;
};
class ErBufferInt64 : public ErBufferInteger<int64_t, 26> {
public:
  using ErBufferInteger::ErBufferInteger;
};
class ErBufferUInt64 : public ErBufferInteger<uint64_t, 27> {
public:
  using ErBufferInteger::ErBufferInteger;
};

// A truth value held in a T: 0 false, 1 true; any non-zero value reads as
// true. Texts are the language's yes and no words.
template <class T, int16_t Type>
class ErBufferTruth : public ErBuffer {
 public:
  using ErBuffer::ErBuffer;

  int16_t GetType() const override { return Type; }
  void CopyFrom(const ErBuffer& other) override;
  void Assign(const ErBuffer& other) override;
  // A text that is no truth word leaves the value as it is.
  void SetText(const Chaine& text) override;
  void SetInt64(int64_t value) override { StoreValue(static_cast<T>(value != 0 ? 1 : 0)); }
  void SetMax() override { StoreValue(T{1}); }
  void SetMin() override { StoreValue(T{0}); }
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  void Format(Chaine& out, int length, int decimals, int options) const override;
  double GetDouble() const override { return static_cast<double>(Value()); }
  int64_t GetInt64() const override { return static_cast<int64_t>(Value()); }
  bool GetBool() const override { return Value() != 0; }
  Chaine GetText() const override;
  bool IsEqual(const ErBuffer& other) const override { return GetBool() == other.GetBool(); }
  bool IsNotEqual(const ErBuffer& other) const override { return GetBool() != other.GetBool(); }
  bool IsLess(const ErBuffer& other) const override { return !GetBool() && other.GetBool(); }
  bool IsGreater(const ErBuffer& other) const override { return GetBool() && !other.GetBool(); }
  bool IsLessOrEqual(const ErBuffer& other) const override { return !IsGreater(other); }
  bool IsGreaterOrEqual(const ErBuffer& other) const override { return !IsLess(other); }
  bool IsEmpty() const override { return Value() == 0; }
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  int16_t GetFamily() const override { return 2; }

  T Value() const { return LoadValue<T>(); }
};

// One byte.
class ErBufferBool : public ErBufferTruth<uint8_t, 19> {
public:
  using ErBufferTruth::ErBufferTruth;
};
// A signed 32-bit integer.
class ErBufferbdBool : public ErBufferTruth<int32_t, 6> {
public:
  using ErBufferTruth::ErBufferTruth;
};
