#include "base/ETimeZone.h"

#include <unicode/basictz.h>
#include <unicode/dtrule.h>
#include <unicode/timezone.h>
#include <unicode/tzrule.h>
#include <unicode/ucal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "base/CalendarDays.h"
#include "base/EInitRegistry.h"

namespace {

constexpr int64_t kTicksPerMinute = 600000000LL;
constexpr int64_t kTicksPerMillisecond = 10000LL;
constexpr int64_t kTicksPerDay = 864000000000LL;

ETimeSpan Minutes(int64_t m) { return ETimeSpan(m * kTicksPerMinute); }

// A rule: month, weekday (0 = Sunday), week (5 = last), hour, minute.
constexpr SYSTEMTIME Rule(int month, int weekday, int week, int hour, int minute = 0) {
  SYSTEMTIME t;
  t.wMonth = static_cast<uint16_t>(month);
  t.wDayOfWeek = static_cast<uint16_t>(weekday);
  t.wDay = static_cast<uint16_t>(week);
  t.wHour = static_cast<uint16_t>(hour);
  t.wMinute = static_cast<uint16_t>(minute);
  return t;
}
constexpr SYSTEMTIME kNone{};

struct ZoneRow {
  const char* name;
  int number;
  int baseOffset;  // minutes, UTC = wall clock + base offset
  int daylightOffset;
  SYSTEMTIME end;    // of daylight saving, daylight wall clock
  SYSTEMTIME start;  // of daylight saving, standard wall clock
};

// The rules in force today. United States and Canada: second Sunday of
// March to first Sunday of November; European Union: last Sunday of March to
// last Sunday of October at 01:00 UTC.
constexpr SYSTEMTIME kUsEnd = Rule(11, 0, 1, 2), kUsStart = Rule(3, 0, 2, 2);
const ZoneRow kZones[] = {
    {"ACT", 20, -570, 0, kNone, kNone},
    {"AGT", 31, 180, 0, kNone, kNone},
    {"AET", 21, -600, -60, Rule(4, 0, 1, 3), Rule(10, 0, 1, 2)},
    {"ART", 11, -120, -60, Rule(10, 4, 5, 24), Rule(4, 5, 5, 0)},
    {"AST", 26, 540, -60, kUsEnd, kUsStart},
    {"BET", 32, 180, 0, kNone, kNone},
    {"BST", 8, 0, -60, Rule(10, 0, 5, 2), Rule(3, 0, 5, 1)},
    {"CAT", 33, -120, 0, kNone, kNone},
    {"CCT", 18, -480, 0, kNone, kNone},
    {"CNT", 30, 210, -60, kUsEnd, kUsStart},
    {"CST", 4, 360, -60, kUsEnd, kUsStart},
    {"EAT", 12, -180, 0, kNone, kNone},
    {"ECT", 9, -60, -60, Rule(10, 0, 5, 3), Rule(3, 0, 5, 2)},
    {"EET", 10, -120, -60, Rule(10, 0, 5, 4), Rule(3, 0, 5, 3)},
    {"EST", 5, 300, -60, kUsEnd, kUsStart},
    {"HST", 25, 600, 0, kNone, kNone},
    {"IET", 28, 300, -60, kUsEnd, kUsStart},
    {"IST", 16, -330, 0, kNone, kNone},
    {"JST", 19, -540, 0, kNone, kNone},
    {"GMT", 2, 0, 0, kNone, kNone},
    {"MET", 13, -60, -60, Rule(10, 0, 5, 3), Rule(3, 0, 5, 2)},
    {"MIT", 24, 660, 0, kNone, kNone},
    {"MST", 6, 420, -60, kUsEnd, kUsStart},
    {"NST", 23, -720, -60, Rule(4, 0, 1, 3), Rule(9, 0, 5, 2)},
    {"NET", 14, -240, 0, kNone, kNone},
    {"PLT", 15, -300, 0, kNone, kNone},
    {"PNT", 27, 420, 0, kNone, kNone},
    {"PST", 7, 480, -60, kUsEnd, kUsStart},
    {"PRT", 29, 240, 0, kNone, kNone},
    {"SST", 22, -660, 0, kNone, kNone},
    {"UTC", 3, 0, 0, kNone, kNone},
    {"VST", 17, -420, 0, kNone, kNone},
};

// An ICU rule of a day and a time as a yearly rule; false for a fixed day
// of the month that is no n-th weekday.
bool ToSystemTime(const icu::DateTimeRule* rule, int32_t rawOffset, int32_t dstSavings, bool endsDaylight,
                  SYSTEMTIME* out) {
  SYSTEMTIME t;
  t.wMonth = static_cast<uint16_t>(rule->getRuleMonth() + 1);
  t.wDayOfWeek = static_cast<uint16_t>(rule->getRuleDayOfWeek() - UCAL_SUNDAY);
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int dom = rule->getRuleDayOfMonth();
  switch (rule->getDateRuleType()) {
    case icu::DateTimeRule::DOW: {
      const int n = rule->getRuleWeekInMonth();
      t.wDay = static_cast<uint16_t>(n < 0 || n > 4 ? 5 : n);
      break;
    }
    case icu::DateTimeRule::DOW_GEQ_DOM:
      if ((dom - 1) % 7 != 0 || dom > 22) return false;
      t.wDay = static_cast<uint16_t>((dom + 6) / 7);
      break;
    case icu::DateTimeRule::DOW_LEQ_DOM:
      if (dom < kDays[rule->getRuleMonth()] - 1) {
        if (dom % 7 != 0) return false;
        t.wDay = static_cast<uint16_t>(dom / 7);
      } else {
        t.wDay = 5;
      }
      break;
    default:
      return false;
  }
  // Our rules are read on the wall clock in force before the transition.
  int64_t ms = rule->getRuleMillisInDay();
  if (rule->getTimeRuleType() == icu::DateTimeRule::UTC_TIME) ms += rawOffset + (endsDaylight ? dstSavings : 0);
  else if (rule->getTimeRuleType() == icu::DateTimeRule::STANDARD_TIME && endsDaylight) ms += dstSavings;
  t.wHour = static_cast<uint16_t>(ms / 3600000);
  t.wMinute = static_cast<uint16_t>(ms / 60000 % 60);
  t.wSecond = static_cast<uint16_t>(ms / 1000 % 60);
  t.wMilliseconds = static_cast<uint16_t>(ms % 1000);
  *out = t;
  return true;
}

}  // namespace

bool GetTimeZoneInformation(TIME_ZONE_INFORMATION* information) {
  *information = TIME_ZONE_INFORMATION();
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
  if (!zone) return false;
  const UDate now = static_cast<UDate>(std::time(nullptr)) * 1000.0;
  int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  zone->getOffset(now, false, raw, dst, status);
  if (U_FAILURE(status)) return false;
  information->Bias = -raw / 60000;
  auto* basic = dynamic_cast<icu::BasicTimeZone*>(zone.get());
  if (!basic) return true;
  icu::InitialTimeZoneRule* initial = nullptr;
  icu::AnnualTimeZoneRule* standardRule = nullptr;
  icu::AnnualTimeZoneRule* daylightRule = nullptr;
  basic->getSimpleRulesNear(now, initial, standardRule, daylightRule, status);
  std::unique_ptr<icu::TimeZoneRule> owned[] = {std::unique_ptr<icu::TimeZoneRule>(initial),
                                                std::unique_ptr<icu::TimeZoneRule>(standardRule),
                                                std::unique_ptr<icu::TimeZoneRule>(daylightRule)};
  if (U_FAILURE(status)) return true;
  if (initial) information->Bias = -initial->getRawOffset() / 60000;
  if (!standardRule || !daylightRule) return true;
  const int32_t rawOffset = standardRule->getRawOffset(), savings = daylightRule->getDSTSavings();
  SYSTEMTIME end, start;
  if (!ToSystemTime(standardRule->getRule(), rawOffset, savings, true, &end) ||
      !ToSystemTime(daylightRule->getRule(), rawOffset, savings, false, &start))
    return true;
  information->Bias = -rawOffset / 60000;
  information->StandardDate = end;
  information->DaylightDate = start;
  information->DaylightBias = -savings / 60000;
  return true;
}

ETimeZone::ETimeZone() { SetLocal(); }

ETimeZone::ETimeZone(const TIME_ZONE_INFORMATION* information) {
  if (information) SetFromInformation(*information);
}

ETimeZone::ETimeZone(int number) { SetFromNumber(number); }

void ETimeZone::SetFromInformation(const TIME_ZONE_INFORMATION& information) {
  m_baseOffset = Minutes(information.Bias);
  m_standardOffset = Minutes(information.StandardBias);
  m_daylightOffset = Minutes(information.DaylightBias);
  m_standardDate = information.StandardDate;
  m_daylightDate = information.DaylightDate;
  m_cache.RemoveAll();
  m_number = 0;
  m_name.Empty();
}

bool ETimeZone::SetLocal() {
  TIME_ZONE_INFORMATION information;
  GetTimeZoneInformation(&information);
  SetFromInformation(information);
  m_number = 1;
  m_name = "Local";
  return true;
}

bool ETimeZone::SetFromNumber(int number) {
  for (const ZoneRow& row : kZones) {
    if (row.number != number) continue;
    m_name = row.name;
    m_number = number;
    m_baseOffset = Minutes(row.baseOffset);
    m_standardOffset = ETimeSpan();
    m_daylightOffset = Minutes(row.daylightOffset);
    m_standardDate = row.end;
    m_daylightDate = row.start;
    m_cache.RemoveAll();
    return true;
  }
  return false;
}

bool ETimeZone::SetFixedOffset(ETimeSpan offset, const Chaine& name) {
  m_number = 0;
  m_name = name;
  m_baseOffset = offset;
  m_standardOffset = m_daylightOffset = ETimeSpan();
  m_standardDate = m_daylightDate = SYSTEMTIME();
  m_cache.RemoveAll();
  return true;
}

bool ETimeZone::SetFromOffsetText(const Chaine& text) {
  m_standardDate = m_daylightDate = SYSTEMTIME();
  m_daylightOffset = ETimeSpan();
  m_baseOffset = ETimeSpan();
  m_cache.RemoveAll();
  if (text.EqualsNoCase("Z")) return true;
  const char* s = text.GetString();
  const char* colon = std::strchr(s, ':');
  if (!colon || colon == s || !colon[1]) return false;
  const int hours = std::atoi(s);
  int minutes = std::atoi(colon + 1);
  // The sign is the text's: "-00:30" is half an hour west.
  const char* first = s;
  while (*first == ' ') ++first;
  if (*first == '-') minutes = -minutes;
  m_baseOffset = -Minutes(hours * 60 + minutes);
  return true;
}

bool ETimeZone::SetFromFields(DateTimeFieldMap& fields) {
  if (const int32_t* offset = fields.Lookup(DateTimeField::ZoneOffset))
    return SetFixedOffset(-Minutes(*offset), Chaine());
  if (const int32_t* number = fields.Lookup(DateTimeField::ZoneName)) return SetFromNumber(*number);
  return SetLocal();
}

void ETimeZone::ToFields(DateTimeFieldMap& fields, ETimeStamp instant) {
  if (int32_t* number = fields.Lookup(DateTimeField::ZoneName)) *number = m_number;
  if (int32_t* offset = fields.Lookup(DateTimeField::ZoneOffset)) {
    const int64_t ticks = GetLocalOffset(instant).GetTicks();
    const int64_t half = kTicksPerMinute / 2;
    *offset = static_cast<int32_t>((ticks >= 0 ? ticks + half : ticks - half) / kTicksPerMinute);
  }
}

ETimeStamp ETimeZone::Transition(int year, const SYSTEMTIME& rule) const {
  const int64_t day = GetNthWeekdayDayNumber(static_cast<uint16_t>(year), rule.wMonth, rule.wDayOfWeek, rule.wDay);
  const int64_t ms = ((rule.wHour * 60LL + rule.wMinute) * 60 + rule.wSecond) * 1000 + rule.wMilliseconds;
  return ETimeStamp(day * kTicksPerDay + ms * kTicksPerMillisecond);
}

const ETimeZone::CacheYear& ETimeZone::GetCacheYear(ETimeStamp v) {
  const int found = m_cache.Find(v, 1);
  if (found >= 0) {
    const CacheYear& r = m_cache[found].value;
    if (v >= r.yearStart && v <= r.yearEnd) return r;
  }
  const int year = v.GetParts().year;
  CacheYear r;
  r.yearStart = ETimeStamp(GetDayNumber(static_cast<uint16_t>(year), 1, 1) * kTicksPerDay);
  r.yearEnd = ETimeStamp(GetDayNumber(static_cast<uint16_t>(year + 1), 1, 0) * kTicksPerDay);
  const ETimeStamp start = Transition(year, m_daylightDate), end = Transition(year, m_standardDate);
  const ETimeSpan b = m_daylightOffset;
  r.daylightInsideYear = m_standardDate.wMonth > m_daylightDate.wMonth;
  if (r.daylightInsideYear) {
    r.firstStandard = start;
    r.firstDaylight = start - b;
    r.secondStandard = end + b;
    r.secondDaylight = end;
  } else {
    r.firstStandard = end + b;
    r.firstDaylight = end;
    r.secondStandard = start;
    r.secondDaylight = start - b;
  }
  if (m_cache.GetSize() >= 50) {
    m_uncached = r;
    return m_uncached;
  }
  CacheYear& stored = m_cache.GetAt(r.yearEnd);
  stored = r;
  return stored;
}

bool ETimeZone::InDaylight(const CacheYear& r, ETimeStamp s) const {
  const bool inside = s >= r.firstStandard && s < r.secondStandard;
  return r.daylightInsideYear == inside;
}

ETimeSpan ETimeZone::GetLocalOffset(ETimeStamp utc) {
  ETimeSpan o = -m_baseOffset;
  if (HasDaylightRules() && InDaylight(GetCacheYear(utc + o), utc + o)) o -= m_daylightOffset;
  return o;
}

ETimeSpan ETimeZone::GetUtcBias(ETimeStamp w) {
  ETimeSpan b;
  if (HasDaylightRules()) {
    const CacheYear& r = GetCacheYear(w);
    const bool inside = w >= r.firstDaylight && w <= r.secondDaylight;
    if (r.daylightInsideYear == inside) b = m_daylightOffset;
  }
  return b + m_baseOffset;
}

bool ETimeZone::IsDaylightTime(ETimeStamp v) {
  if (v.IsNull() || !HasDaylightRules()) return false;
  return InDaylight(GetCacheYear(v), v);
}

Chaine ETimeZone::FormatOffset(ETimeStamp v) {
  ETimeSpan o = -m_baseOffset;
  if (IsDaylightTime(v)) o -= m_daylightOffset;
  const int64_t minutes = o.GetTicks() / kTicksPerMinute;
  if (minutes == 0) return Chaine("Z");
  const int64_t m = minutes < 0 ? -minutes : minutes;
  char text[16];
  std::snprintf(text, sizeof text, "%c%02d:%02d", minutes < 0 ? '-' : '+', static_cast<int>(m / 60),
                static_cast<int>(m % 60));
  return Chaine(text);
}

ETimeZone& ETimeZone::GetUtcZone() {
  static ETimeZone* zone = [] {
    auto* z = new ETimeZone(static_cast<const TIME_ZONE_INFORMATION*>(nullptr));
    RegisterInitObject(__FILE__, z, nullptr, __LINE__);
    return z;
  }();
  return *zone;
}

ETimeZone& ETimeZone::GetLocal() {
  static ETimeZone* zone = [] {
    auto* z = new ETimeZone();
    RegisterInitObject(__FILE__, z, nullptr, __LINE__);
    return z;
  }();
  return *zone;
}

int FindTimeZoneAtStart(Chaine& text) {
  for (const ZoneRow& row : kZones) {
    const int n = static_cast<int>(std::strlen(row.name));
    if (std::strncmp(text.GetString(), row.name, n) == 0) {
      text = Chaine(text.GetString() + n);
      return row.number;
    }
  }
  return 0;
}

int GetTimeZoneNumber(const Chaine& text) {
  for (const ZoneRow& row : kZones)
    if (text == row.name) return row.number;
  return 0;
}
