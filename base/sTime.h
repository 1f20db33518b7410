#pragma once
// sTime: the 4-byte time of day of records (hundredths, seconds, minutes,
// hours; the Btrieve TIME layout). All bytes 0 is midnight.
#include <cstdint>

class Chaine;
class DateFmt;
enum class DateTimeField : int32_t;
template <class K, class V>
class FSortedMap;

struct sTime {
  uint8_t hundredths = 0;  // 0-99
  uint8_t seconds = 0;     // 0-59
  uint8_t minutes = 0;     // 0-59
  uint8_t hours = 0;       // 0-24 (24 only as 24:00:00.00)

  sTime() = default;
  sTime(int h, int m, int s, int hs = 0) { Set(h, m, s, hs); }

  // The four bytes as one little-endian number: orders times chronologically.
  uint32_t Packed() const {
    return hundredths | (seconds << 8) | (minutes << 16) | (static_cast<uint32_t>(hours) << 24);
  }
  bool operator==(const sTime& o) const { return Packed() == o.Packed(); }
  bool operator!=(const sTime& o) const { return Packed() != o.Packed(); }
  bool operator<(const sTime& o) const { return Packed() < o.Packed(); }
  bool operator<=(const sTime& o) const { return Packed() <= o.Packed(); }
  bool operator>(const sTime& o) const { return Packed() > o.Packed(); }
  bool operator>=(const sTime& o) const { return Packed() >= o.Packed(); }

  void Set(int h, int m, int s, int hs);
  // Kinds as sDate::SetCurrent: 1 the local time now; 0, 2, 4, 6, 8 midnight;
  // 3, 5, 7, 9 23:59:59.99; above 9 unchanged.
  void SetCurrent(int kind);
  // Below 24:00, or exactly 24:00:00.00.
  bool IsValid() const;
  // Returns IsValid.
  bool SetFromMilliseconds(uint32_t milliseconds);
  // The fraction of an OLE date number as the time of day.
  bool SetFromOleTime(double oleDate);
  // Hours, minutes, seconds, hundredths: each one digit followed by ':' or
  // the end, or two digits and one separator of any kind; fields after the
  // end stay 0. False (time midnight) when a field is neither.
  bool SetFromText(const char* text);
  // Seconds from 1970-01-01 00:00 to today's local date at this time of day
  // (every fourth year counted as leap, hundredths ignored).
  int64_t GetUnixTimeToday() const;
  // Text through time patterns (base/DateText.cpp); as sDate's.
  Chaine Format(const DateFmt& pattern) const;
  Chaine ToText(int kind) const;
  bool Parse(const Chaine& input, const DateFmt& pattern);
  bool ParseSimple(const Chaine& input, const DateFmt& pattern);
  // A text of digits up to 23 is that hour; else free-form recognition.
  bool FromText(const Chaine& text);
  // The formatting locale's time format, else FromText (base/ELoc.cpp).
  bool FromTextLocale(const Chaine& text);
  bool FromText(const Chaine& text, int kind);
  void ToFields(FSortedMap<DateTimeField, int32_t>& fields) const;
  bool FromFields(FSortedMap<DateTimeField, int32_t>& fields);
  bool FromFieldsSimple(FSortedMap<DateTimeField, int32_t>& fields);

  // Milliseconds since midnight.
  uint32_t GetMilliseconds() const {
    return ((hours * 60u + minutes) * 60u + seconds) * 1000u + hundredths * 10u;
  }
};
static_assert(sizeof(sTime) == 4, "a time is four bytes of a record");
