#pragma once
// ErBufferRaw: a field seen as its width's bytes. Every record field starts
// with one of width 0, and every type id without a class of its own gets
// one. Typed values are stored and read in their machine form at the start
// of the field, cut to the width.
#include "data/ErBuffer.h"

class ErBufferRaw : public ErBuffer {
 public:
  using ErBuffer::ErBuffer;

  int16_t GetType() const override { return -1; }
  // The other buffer's first bytes, whatever its type.
  void Assign(const ErBuffer& other) override;
  // The text's first characters over the field's first bytes; the bytes
  // after them are kept and no terminator is written.
  void SetText(const Chaine& text) override;
  void SetInt64(int64_t value) override { StoreValue(value); }
  void SetDouble(double value) override { StoreValue(value); }
  void SetDecimal64(const EDecimal64& value) override { StoreValue(value.GetCount()); }
  void SetDate(const sDate& date) override { StoreValue(date); }
  void SetTime(const sTime& time) override { StoreValue(time); }
  void SetMax() override;
  void SetMin() override { ZeroBytes(); }
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  void Format(Chaine& out, int length, int decimals, int options) const override;
  double GetDouble() const override { return LoadValue<double>(); }
  float GetFloat() const override { return LoadValue<float>(); }
  int64_t GetInt64() const override { return LoadValue<int32_t>(); }
  int8_t GetInt8() const override { return LoadValue<int8_t>(); }
  uint8_t GetUInt8() const override { return LoadValue<uint8_t>(); }
  int16_t GetInt16() const override { return LoadValue<int16_t>(); }
  uint16_t GetUInt16() const override { return LoadValue<uint16_t>(); }
  bool GetBool() const override { return LoadValue<uint8_t>() != 0; }
  EDecimal32 GetDecimal32() const override { return EDecimal32::FromCount(LoadValue<int32_t>()); }
  EDecimal64 GetDecimal64() const override { return EDecimal64::FromCount(LoadValue<int64_t>()); }
  sDate GetDate() const override { return LoadValue<sDate>(); }
  sTime GetTime() const override { return LoadValue<sTime>(); }
  // Exactly the width's characters, zero bytes included.
  Chaine GetText() const override;
  bool IsEmpty() const override;
  // Fields of different widths are never equal; they order by their common
  // bytes, then the narrower first.
  bool IsEqual(const ErBuffer& other) const override;
  bool IsLess(const ErBuffer& other) const override { return Compare(other) < 0; }
  bool IsGreater(const ErBuffer& other) const override { return Compare(other) > 0; }
  bool IsLessOrEqual(const ErBuffer& other) const override { return Compare(other) <= 0; }
  bool IsGreaterOrEqual(const ErBuffer& other) const override { return Compare(other) >= 0; }
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  // '+' only: a new raw buffer holding this field's bytes, then the other's.
  ErBuffer* Combine(int16_t op, const ErBuffer& other) const override;

 private:
  // Unsigned byte order of the two fields.
  int Compare(const ErBuffer& other) const;
};
