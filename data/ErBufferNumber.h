#pragma once
// Number field buffers: floating point (ErBufferFloat, ErBufferDouble), the
// fixed-point decimals (ErBufferDec32, ErBufferDec64) and amounts
// (ErBufferCurrency). Besides the conversions they carry the display rules of
// number fields: sample texts that size edit controls, and formatted texts
// with digit grouping, decimals, the locale's monetary decimal separator, or
// the amount in words.
//
// Display options: bit 1 no digit grouping, bit 4 the amount in words.
#include "base/ECurrency.h"
#include "base/EDecimal.h"
#include "data/ErBuffer.h"

// IEEE single or double precision.
template <class T, int16_t Type>
class ErBufferReal : public ErBuffer {
 public:
  using ErBuffer::ErBuffer;

  int16_t GetType() const override { return Type; }
  void CopyFrom(const ErBuffer& other) override;
  void Assign(const ErBuffer& other) override { StoreValue(ReadOther(other)); }
  // Blanks removed, '.' or ',' as decimal mark.
  void SetText(const Chaine& text) override;
  void SetDecimal64(const EDecimal64& value) override { StoreValue(static_cast<T>(value.GetDouble())); }
  void SetDouble(double value) override { StoreValue(static_cast<T>(value)); }
  void SetInt64(int64_t value) override { StoreValue(static_cast<T>(value)); }
  void SetMax() override;
  // The lowest finite value, so that a range from SetMin to SetMax holds
  // the negative values too.
  void SetMin() override;
  void Clear() override { StoreValue(T{0}); }
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  void Format(Chaine& out, int length, int decimals, int options) const override;
  double GetDouble() const override { return static_cast<double>(Value()); }
  float GetFloat() const override;
  // Free form, '.' as decimal mark.
  Chaine GetText() const override;
  // Cut toward zero (saturated; NaN gives 0).
  int64_t GetInt64() const override;
  bool IsEqual(const ErBuffer& other) const override { return Value() == ReadOther(other); }
  bool IsNotEqual(const ErBuffer& other) const override { return Value() != ReadOther(other); }
  bool IsLess(const ErBuffer& other) const override { return Value() < ReadOther(other); }
  bool IsGreater(const ErBuffer& other) const override { return Value() > ReadOther(other); }
  bool IsLessOrEqual(const ErBuffer& other) const override { return Value() <= ReadOther(other); }
  bool IsGreaterOrEqual(const ErBuffer& other) const override { return Value() >= ReadOther(other); }
  void Add(const ErBuffer& other) override { StoreValue(static_cast<T>(Value() + ReadOther(other))); }
  void Subtract(const ErBuffer& other) override { StoreValue(static_cast<T>(Value() - ReadOther(other))); }
  void Multiply(const ErBuffer& other) override { StoreValue(static_cast<T>(Value() * ReadOther(other))); }
  void Divide(const ErBuffer& other) override { StoreValue(static_cast<T>(Value() / ReadOther(other))); }
  bool IsEmpty() const override { return Value() == T{0}; }
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  int16_t GetArithmeticType() const override { return 2; }
  int16_t GetFamily() const override { return 2; }

  T Value() const { return LoadValue<T>(); }

 private:
  static T ReadOther(const ErBuffer& other);
};

class ErBufferFloat : public ErBufferReal<float, 23> {
 public:
  using ErBufferReal::ErBufferReal;
};
class ErBufferDouble : public ErBufferReal<double, 2> {
 public:
  using ErBufferReal::ErBufferReal;
};

// A signed 32-bit count of thousandths.
class ErBufferDec32 : public ErBuffer {
 public:
  using ErBuffer::ErBuffer;

  int16_t GetType() const override { return 12; }
  void CopyFrom(const ErBuffer& other) override;
  void Assign(const ErBuffer& other) override { StoreValue(other.GetDecimal32()); }
  void SetText(const Chaine& text) override;
  void SetDecimal64(const EDecimal64& value) override { StoreValue(EDecimal32(value)); }
  void SetDouble(double value) override;
  void SetInt64(int64_t value) override;
  void SetMax() override;
  void SetMin() override;
  void Clear() override { StoreValue(EDecimal32()); }
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  void Format(Chaine& out, int length, int decimals, int options) const override;
  double GetDouble() const override { return Value().GetDouble(); }
  EDecimal32 GetDecimal32() const override { return Value(); }
  EDecimal64 GetDecimal64() const override;
  // Two decimals, cut; '.' whatever the locale.
  Chaine GetText() const override;
  int64_t GetInt64() const override { return Value().GetInt(); }
  bool IsEqual(const ErBuffer& other) const override { return Count() == other.GetDecimal32().GetCount(); }
  bool IsNotEqual(const ErBuffer& other) const override { return Count() != other.GetDecimal32().GetCount(); }
  bool IsLess(const ErBuffer& other) const override { return Count() < other.GetDecimal32().GetCount(); }
  bool IsGreater(const ErBuffer& other) const override { return Count() > other.GetDecimal32().GetCount(); }
  bool IsLessOrEqual(const ErBuffer& other) const override { return Count() <= other.GetDecimal32().GetCount(); }
  bool IsGreaterOrEqual(const ErBuffer& other) const override {
    return Count() >= other.GetDecimal32().GetCount();
  }
  void Add(const ErBuffer& other) override { StoreValue(Value() + other.GetDecimal32()); }
  void Subtract(const ErBuffer& other) override { StoreValue(Value() - other.GetDecimal32()); }
  void Multiply(const ErBuffer& other) override { StoreValue(Value() * other.GetDecimal32()); }
  void Divide(const ErBuffer& other) override { StoreValue(Value() / other.GetDecimal32()); }
  bool IsEmpty() const override { return Count() == 0; }
  // A floating-point operand gives a double, any other a Dec64.
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  int16_t GetArithmeticType() const override { return 20; }
  int16_t GetFamily() const override { return 2; }

  EDecimal32 Value() const { return EDecimal32::FromCount(LoadValue<int32_t>()); }

 private:
  int32_t Count() const { return LoadValue<int32_t>(); }
  void StoreValue(const EDecimal32& value) { ErBuffer::StoreValue(value.GetCount()); }
};

// A signed 64-bit count of ten-millionths.
class ErBufferDec64 : public ErBuffer {
 public:
  using ErBuffer::ErBuffer;

  int16_t GetType() const override { return 20; }
  void CopyFrom(const ErBuffer& other) override;
  void Assign(const ErBuffer& other) override { StoreValue(other.GetDecimal64()); }
  void SetText(const Chaine& text) override;
  void SetDecimal64(const EDecimal64& value) override { StoreValue(value); }
  void SetDouble(double value) override;
  void SetInt64(int64_t value) override;
  void SetMax() override;
  void SetMin() override;
  void Clear() override { StoreValue(EDecimal64()); }
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  void Format(Chaine& out, int length, int decimals, int options) const override;
  double GetDouble() const override { return Value().GetDouble(); }
  EDecimal32 GetDecimal32() const override { return EDecimal32(Value()); }
  EDecimal64 GetDecimal64() const override { return Value(); }
  Chaine GetText() const override;
  int64_t GetInt64() const override { return Value().GetInt(); }
  bool IsEqual(const ErBuffer& other) const override { return Count() == other.GetDecimal64().GetCount(); }
  bool IsNotEqual(const ErBuffer& other) const override { return Count() != other.GetDecimal64().GetCount(); }
  bool IsLess(const ErBuffer& other) const override { return Count() < other.GetDecimal64().GetCount(); }
  bool IsGreater(const ErBuffer& other) const override { return Count() > other.GetDecimal64().GetCount(); }
  bool IsLessOrEqual(const ErBuffer& other) const override { return Count() <= other.GetDecimal64().GetCount(); }
  bool IsGreaterOrEqual(const ErBuffer& other) const override {
    return Count() >= other.GetDecimal64().GetCount();
  }
  void Add(const ErBuffer& other) override { StoreValue(Value() + other.GetDecimal64()); }
  void Subtract(const ErBuffer& other) override { StoreValue(Value() - other.GetDecimal64()); }
  void Multiply(const ErBuffer& other) override { StoreValue(Value() * other.GetDecimal64()); }
  void Divide(const ErBuffer& other) override { StoreValue(Value() / other.GetDecimal64()); }
  bool IsEmpty() const override { return Count() == 0; }
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  int16_t GetArithmeticType() const override { return 20; }
  int16_t GetFamily() const override { return 2; }

  EDecimal64 Value() const { return EDecimal64::FromCount(LoadValue<int64_t>()); }

 private:
  int64_t Count() const { return LoadValue<int64_t>(); }
  void StoreValue(const EDecimal64& value) { ErBuffer::StoreValue(value.GetCount()); }
};

// An amount: a signed 64-bit count of ten-thousandths.
class ErBufferCurrency : public ErBuffer {
 public:
  using ErBuffer::ErBuffer;

  int16_t GetType() const override { return 29; }
  void CopyFrom(const ErBuffer& other) override;
  void Assign(const ErBuffer& other) override { StoreValue(other.GetCurrency()); }
  void SetText(const Chaine& text) override;
  void SetCurrency(const ECurrency& amount) override { StoreValue(amount); }
  void SetDecimal64(const EDecimal64& value) override { StoreValue(ECurrency(value)); }
  void SetDouble(double value) override { StoreValue(ECurrency(value)); }
  void SetInt64(int64_t value) override;
  void SetMax() override { StoreValue(ECurrency::Max()); }
  void SetMin() override { StoreValue(ECurrency::Min()); }
  void Clear() override { StoreValue(ECurrency()); }
  // Digits and the decimal separator; the options are not used.
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  // The amount with the decimals and length as given.
  void Format(Chaine& out, int length, int decimals, int options) const override;
  double GetDouble() const override { return Value().ToDouble(); }
  EDecimal32 GetDecimal32() const override { return EDecimal32(Value()); }
  EDecimal64 GetDecimal64() const override { return EDecimal64(Value()); }
  ECurrency GetCurrency() const override { return Value(); }
  // Four decimals, '.'.
  Chaine GetText() const override { return Value().ToText(); }
  int64_t GetInt64() const override { return GetDecimal64().GetInt(); }
  bool IsEqual(const ErBuffer& other) const override { return Value() == other.GetCurrency(); }
  bool IsNotEqual(const ErBuffer& other) const override { return Value() != other.GetCurrency(); }
  bool IsLess(const ErBuffer& other) const override { return Value() < other.GetCurrency(); }
  bool IsGreater(const ErBuffer& other) const override { return Value() > other.GetCurrency(); }
  bool IsLessOrEqual(const ErBuffer& other) const override { return Value() <= other.GetCurrency(); }
  bool IsGreaterOrEqual(const ErBuffer& other) const override { return Value() >= other.GetCurrency(); }
  void Add(const ErBuffer& other) override { StoreValue(Value() + other.GetCurrency()); }
  void Subtract(const ErBuffer& other) override { StoreValue(Value() - other.GetCurrency()); }
  void Multiply(const ErBuffer& other) override { StoreValue(Value() * other.GetCurrency()); }
  void Divide(const ErBuffer& other) override { StoreValue(Value() / other.GetCurrency()); }
  bool IsEmpty() const override { return Value().GetCount() == 0; }
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  int16_t GetArithmeticType() const override { return 20; }
  int16_t GetFamily() const override { return 2; }

  ECurrency Value() const { return ECurrency::FromCount(LoadValue<int64_t>()); }

 private:
  void StoreValue(const ECurrency& value) { ErBuffer::StoreValue(value.GetCount()); }
};
