#pragma once
// Date, time and timestamp field buffers: the record's sDate, sTime and
// ETimeStamp values with their edit masks, display texts in the user's
// locale, ordering and day or second arithmetic. Conversions between an
// instant and a wall-clock date or time use the local time zone.
#include "data/ErBuffer.h"

// A calendar date; an integer reads as its Julian day number.
class ErBufferDate : public ErBuffer {
 public:
  using ErBuffer::ErBuffer;

  int16_t GetType() const override { return 4; }
  void CopyFrom(const ErBuffer& other) override;
  void Assign(const ErBuffer& other) override { StoreValue(other.GetDate()); }
  void SetDate(const sDate& date) override { StoreValue(date); }
  // A recognised date text; anything else empties the date.
  void SetText(const Chaine& text) override;
  void SetInt64(int64_t value) override;
  void SetMax() override;
  void SetMin() override;
  // The empty date: the lowest date of the dictionary is a real date.
  void Clear() override { StoreValue(sDate()); }
  // The mask "99/99/9999"; with option 4 the longest date in words.
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  // With option 4 the locale's long date, else the text.
  void Format(Chaine& out, int length, int decimals, int options) const override;
  sDate GetDate() const override { return Value(); }
  // Four-digit year, month and day in the locale's order; empty for the
  // empty date.
  Chaine GetText() const override;
  int64_t GetInt64() const override { return Value().GetJulianDay(); }
  bool IsEqual(const ErBuffer& other) const override { return Value() == other.GetDate(); }
  bool IsNotEqual(const ErBuffer& other) const override { return Value() != other.GetDate(); }
  bool IsLess(const ErBuffer& other) const override { return Value() < other.GetDate(); }
  bool IsGreater(const ErBuffer& other) const override { return Value() > other.GetDate(); }
  bool IsLessOrEqual(const ErBuffer& other) const override { return Value() <= other.GetDate(); }
  bool IsGreaterOrEqual(const ErBuffer& other) const override { return Value() >= other.GetDate(); }
  // The other's integer reading as a number of days.
  void Add(const ErBuffer& other) override;
  void Subtract(const ErBuffer& other) override;
  bool IsEmpty() const override { return Value().IsEmpty(); }
  // date + days and date - days give a date, date - date an integer count
  // of days.
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  int16_t GetFamily() const override { return 26; }

  sDate Value() const { return LoadValue<sDate>(); }
};

// A time of day; an integer reads as its seconds since midnight.
class ErBufferTime : public ErBuffer {
 public:
  using ErBuffer::ErBuffer;

  int16_t GetType() const override { return 5; }
  void CopyFrom(const ErBuffer& other) override;
  void Assign(const ErBuffer& other) override { StoreValue(other.GetTime()); }
  void SetTime(const sTime& time) override { StoreValue(time); }
  // Digits alone up to 23 are an hour; else a recognised time, or midnight.
  void SetText(const Chaine& text) override;
  // Seconds, wrapped to the day.
  void SetInt64(int64_t value) override;
  void SetMax() override;
  void SetMin() override;
  void Clear() override { StoreValue(sTime()); }
  // The mask "99:99".
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  void Format(Chaine& out, int length, int decimals, int options) const override;
  sTime GetTime() const override { return Value(); }
  // Hours, minutes and seconds with the locale's separator.
  Chaine GetText() const override;
  int64_t GetInt64() const override;
  // Equal to the second; ordered to the hundredth.
  bool IsEqual(const ErBuffer& other) const override;
  bool IsNotEqual(const ErBuffer& other) const override { return !IsEqual(other); }
  bool IsLess(const ErBuffer& other) const override { return Value() < other.GetTime(); }
  bool IsGreater(const ErBuffer& other) const override { return Value() > other.GetTime(); }
  bool IsLessOrEqual(const ErBuffer& other) const override { return Value() <= other.GetTime(); }
  bool IsGreaterOrEqual(const ErBuffer& other) const override { return Value() >= other.GetTime(); }
  // The other's integer reading as a number of seconds, wrapping at
  // midnight.
  void Add(const ErBuffer& other) override;
  void Subtract(const ErBuffer& other) override;
  bool IsEmpty() const override { return Value().Packed() == 0; }
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  int16_t GetFamily() const override { return 26; }

  sTime Value() const { return LoadValue<sTime>(); }
};

// An instant; an integer reads as its Unix time in seconds.
class ErBufferTimeStamp : public ErBuffer {
 public:
  using ErBuffer::ErBuffer;

  int16_t GetType() const override { return 28; }
  void CopyFrom(const ErBuffer& other) override;
  // A date at midnight, a time on the empty date, any other buffer through
  // its timestamp reading.
  void Assign(const ErBuffer& other) override;
  void SetTimeStamp(const ETimeStamp& stamp) override { StoreValue(stamp.GetValue()); }
  void SetDate(const sDate& date) override;
  // The locale's short date and time, else a recognised text, else null.
  void SetText(const Chaine& text) override;
  // Unix seconds on 64 bits, so that instants after January 2038 survive.
  void SetInt64(int64_t value) override;
  void SetMax() override;
  void SetMin() override { StoreValue(int64_t{0}); }
  // The mask "99/99/9999 99:99".
  void GetSampleText(Chaine& out, int length, int decimals, int options) const override;
  void Format(Chaine& out, int length, int decimals, int options) const override;
  sDate GetDate() const override;
  sTime GetTime() const override;
  ETimeStamp GetTimeStamp() const override { return Value(); }
  Chaine GetText() const override;
  // Unix seconds on 64 bits; 0 for the null timestamp.
  int64_t GetInt64() const override;
  bool IsEqual(const ErBuffer& other) const override { return Value() == other.GetTimeStamp(); }
  bool IsNotEqual(const ErBuffer& other) const override { return Value() != other.GetTimeStamp(); }
  bool IsLess(const ErBuffer& other) const override { return Value() < other.GetTimeStamp(); }
  bool IsGreater(const ErBuffer& other) const override { return Value() > other.GetTimeStamp(); }
  bool IsLessOrEqual(const ErBuffer& other) const override { return Value() <= other.GetTimeStamp(); }
  bool IsGreaterOrEqual(const ErBuffer& other) const override { return Value() >= other.GetTimeStamp(); }
  bool IsEmpty() const override { return Value().IsNull(); }
  int16_t GetResultType(int16_t op, const ErBuffer& other, int& width) const override;
  int16_t GetFamily() const override { return 26; }

  ETimeStamp Value() const { return ETimeStamp(LoadValue<int64_t>()); }
};
