#pragma once
// ETimeZone: turns UTC timestamps into wall-clock time and back. A zone is
// the system's local zone, one of the named zones of the built-in table, a
// fixed offset, or the zero zone. Daylight saving follows yearly rules (the
// n-th weekday of a month at a time of day); the two transitions of each
// year are computed once and kept, up to 50 years per zone.
//
// Zones have no lock: a zone shared between threads (GetLocal, GetUtcZone)
// must be converted with from one thread, or under a lock of the caller's.
#include <cstdint>

#include "base/Chaine.h"
#include "base/DateTimeField.h"
#include "base/ESortedMap.h"
#include "base/ETimeSpan.h"
#include "base/ETimeStamp.h"

// A yearly rule: month 1-12 (0: none), weekday 0 = Sunday, week 1-4 or 5 for
// the last; the year is not used.
struct SYSTEMTIME {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};

// The rules of a zone, offsets in minutes with UTC = wall clock + Bias.
// StandardDate ends daylight saving (in daylight wall-clock time),
// DaylightDate starts it (in standard wall-clock time).
struct TIME_ZONE_INFORMATION {
  int32_t Bias = 0;
  SYSTEMTIME StandardDate;
  int32_t StandardBias = 0;
  SYSTEMTIME DaylightDate;
  int32_t DaylightBias = 0;
};

// The system's zone and its rules of the current year; false when the
// system's zone cannot be read (the information is then UTC).
bool GetTimeZoneInformation(TIME_ZONE_INFORMATION* information);

class ETimeZone {
 public:
  // The transitions of one year, as wall-clock values.
  struct CacheYear {
    ETimeStamp yearStart;      // January 1, 00:00
    ETimeStamp firstStandard;  // first transition, standard-time view
    ETimeStamp firstDaylight;  // first transition, daylight-time view
    ETimeStamp secondStandard;
    ETimeStamp secondDaylight;
    ETimeStamp yearEnd;        // December 31, 00:00
    bool daylightInsideYear = false;  // the first transition starts daylight saving
  };

  // The local zone.
  ETimeZone();
  // From the information; with none, the zero zone.
  explicit ETimeZone(const TIME_ZONE_INFORMATION* information);
  // A table zone; the zero zone when no row has the number.
  explicit ETimeZone(int number);

  void SetFromInformation(const TIME_ZONE_INFORMATION& information);
  // Number 1, name "Local". True.
  bool SetLocal();
  // False, nothing changed, when no table row has the number.
  bool SetFromNumber(int number);
  // Number 0, the name, UTC = wall clock + offset, no rules. True.
  bool SetFixedOffset(ETimeSpan offset, const Chaine& name);
  // "Z" (any case) or "[+-]h:m"; false (offset 0) for anything else. The
  // number and the name are kept.
  bool SetFromOffsetText(const Chaine& text);
  // A fixed offset from ZoneOffset (minutes east of UTC), else the zone of
  // ZoneName, else the local zone; false when the named zone is unknown.
  bool SetFromFields(DateTimeFieldMap& fields);
  // Fills the zone fields the map holds already: the number, and the offset
  // at `instant` in whole minutes.
  void ToFields(DateTimeFieldMap& fields, ETimeStamp instant);

  int GetNumber() const { return m_number; }
  const Chaine& GetName() const { return m_name; }
  ETimeSpan GetBaseOffset() const { return m_baseOffset; }
  ETimeSpan GetDaylightOffset() const { return m_daylightOffset; }
  bool HasDaylightRules() const { return m_standardDate.wMonth != 0; }

  const CacheYear& GetCacheYear(ETimeStamp wallClock);
  int GetCacheSize() const { return m_cache.GetSize(); }
  // To add to a UTC instant to get the wall clock.
  ETimeSpan GetLocalOffset(ETimeStamp utc);
  // To add to a wall-clock value to get UTC. A skipped wall-clock time counts
  // as standard time, a repeated one as daylight time.
  ETimeSpan GetUtcBias(ETimeStamp wallClock);
  // Whether daylight saving applies at a standard wall-clock value.
  bool IsDaylightTime(ETimeStamp standardWallClock);
  // "Z", or "+01:00", "-05:30": the offset from UTC at a standard wall-clock
  // value.
  Chaine FormatOffset(ETimeStamp standardWallClock);

  // The zero zone and the local zone of the process, made on first use.
  static ETimeZone& GetUtcZone();
  static ETimeZone& GetLocal();

 private:
  bool InDaylight(const CacheYear& year, ETimeStamp standardWallClock) const;
  ETimeStamp Transition(int year, const SYSTEMTIME& rule) const;

  int m_number = 0;
  Chaine m_name;
  ETimeSpan m_baseOffset;
  ETimeSpan m_standardOffset;
  ETimeSpan m_daylightOffset;
  SYSTEMTIME m_standardDate;
  SYSTEMTIME m_daylightDate;
  FSortedMap<ETimeStamp, CacheYear> m_cache;
  CacheYear m_uncached;  // the record of a year beyond the cache's 50
};

// The number of the first table zone whose name begins `text` (case
// included), that name removed; 0 and the text unchanged when none.
int FindTimeZoneAtStart(Chaine& text);
// The number of the table zone named exactly `text`, else 0.
int GetTimeZoneNumber(const Chaine& text);
