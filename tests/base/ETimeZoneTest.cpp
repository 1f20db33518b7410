#include "base/ETimeZone.h"

#include <gtest/gtest.h>

#include <ctime>

#include "base/Chaine.h"

namespace {

constexpr int64_t kMinute = 600000000LL;

ETimeStamp At(int y, int mo, int d, int h, int mi, int s) { return ETimeStamp(y, mo, d, h, mi, s, 0); }

// Paris, as the system describes it.
TIME_ZONE_INFORMATION Paris() {
  TIME_ZONE_INFORMATION info;
  info.Bias = -60;
  info.DaylightBias = -60;
  info.StandardDate.wMonth = 10;
  info.StandardDate.wDay = 5;
  info.StandardDate.wHour = 3;
  info.DaylightDate.wMonth = 3;
  info.DaylightDate.wDay = 5;
  info.DaylightDate.wHour = 2;
  return info;
}

struct Transition {
  ETimeStamp utc;
  ETimeStamp local;
};

void ExpectLocal(ETimeZone& zone, const Transition* begin, const Transition* end) {
  for (const Transition* t = begin; t != end; ++t) {
    const ETimeStamp local = t->utc + zone.GetLocalOffset(t->utc);
    EXPECT_EQ(local, t->local) << zone.GetName().GetString() << " " << t->utc.GetValue();
  }
}

TEST(ETimeZone, EuropeanTransitionsOf2020) {
  const TIME_ZONE_INFORMATION info = Paris();
  ETimeZone paris(&info);
  ETimeZone ect(9);
  const Transition cases[] = {
      {At(2020, 3, 29, 0, 59, 59), At(2020, 3, 29, 1, 59, 59)},
      {At(2020, 3, 29, 1, 0, 0), At(2020, 3, 29, 3, 0, 0)},
      {At(2020, 10, 25, 0, 59, 59), At(2020, 10, 25, 2, 59, 59)},
      {At(2020, 10, 25, 1, 0, 0), At(2020, 10, 25, 2, 0, 0)},
      {At(2020, 7, 14, 12, 0, 0), At(2020, 7, 14, 14, 0, 0)},
      {At(2020, 12, 31, 23, 30, 0), At(2021, 1, 1, 0, 30, 0)},
  };
  ExpectLocal(paris, std::begin(cases), std::end(cases));
  ExpectLocal(ect, std::begin(cases), std::end(cases));

  // A skipped wall-clock time counts as standard time, a repeated one as
  // daylight time.
  EXPECT_EQ(paris.GetUtcBias(At(2020, 3, 29, 2, 30, 0)).GetTicks(), -60 * kMinute);
  EXPECT_EQ(paris.GetUtcBias(At(2020, 10, 25, 2, 30, 0)).GetTicks(), -120 * kMinute);
  EXPECT_EQ(paris.GetUtcBias(At(2020, 10, 25, 3, 0, 1)).GetTicks(), -60 * kMinute);
  EXPECT_EQ(paris.FormatOffset(At(2020, 1, 10, 12, 0, 0)), Chaine("+01:00"));
  EXPECT_EQ(paris.FormatOffset(At(2020, 7, 10, 12, 0, 0)), Chaine("+02:00"));
  EXPECT_FALSE(paris.IsDaylightTime(ETimeStamp()));

  // Eastern Europe changes at the same instant, an hour later on its clock.
  ETimeZone eet(10);
  const Transition eastern[] = {
      {At(2020, 3, 29, 0, 59, 59), At(2020, 3, 29, 2, 59, 59)},
      {At(2020, 3, 29, 1, 0, 0), At(2020, 3, 29, 4, 0, 0)},
      {At(2020, 10, 25, 0, 59, 59), At(2020, 10, 25, 3, 59, 59)},
      {At(2020, 10, 25, 1, 0, 0), At(2020, 10, 25, 3, 0, 0)},
  };
  ExpectLocal(eet, std::begin(eastern), std::end(eastern));
}

TEST(ETimeZone, TableZonesHaveTodaysOffsetsAndRules) {
  // Base offsets west of UTC are positive.
  struct Row {
    const char* name;
    int number;
    int baseMinutes;
  } const rows[] = {
      {"PST", 7, 480}, {"MST", 6, 420}, {"CST", 4, 360}, {"EST", 5, 300}, {"HST", 25, 600},
      {"IST", 16, -330}, {"EAT", 12, -180}, {"CAT", 33, -120}, {"PNT", 27, 420}, {"MET", 13, -60},
  };
  for (const Row& r : rows) {
    ETimeZone zone(r.number);
    EXPECT_EQ(zone.GetName(), Chaine(r.name));
    EXPECT_EQ(zone.GetBaseOffset().GetTicks(), r.baseMinutes * kMinute) << r.name;
    EXPECT_EQ(GetTimeZoneNumber(Chaine(r.name)), r.number);
  }

  // United States: second Sunday of March to first Sunday of November.
  ETimeZone pst(7);
  const Transition pacific[] = {
      {At(2021, 3, 14, 9, 59, 59), At(2021, 3, 14, 1, 59, 59)},
      {At(2021, 3, 14, 10, 0, 0), At(2021, 3, 14, 3, 0, 0)},
      {At(2021, 11, 7, 8, 59, 59), At(2021, 11, 7, 1, 59, 59)},
      {At(2021, 11, 7, 9, 0, 0), At(2021, 11, 7, 1, 0, 0)},
  };
  ExpectLocal(pst, std::begin(pacific), std::end(pacific));

  // Daylight saving across the new year (Sydney: first Sunday of October to
  // first Sunday of April).
  ETimeZone aet(21);
  const Transition sydney[] = {
      {At(2020, 10, 3, 15, 59, 59), At(2020, 10, 4, 1, 59, 59)},
      {At(2020, 10, 3, 16, 0, 0), At(2020, 10, 4, 3, 0, 0)},
      {At(2020, 4, 4, 15, 59, 59), At(2020, 4, 5, 2, 59, 59)},
      {At(2020, 4, 4, 16, 0, 0), At(2020, 4, 5, 2, 0, 0)},
      {At(2020, 1, 15, 0, 0, 0), At(2020, 1, 15, 11, 0, 0)},
  };
  ExpectLocal(aet, std::begin(sydney), std::end(sydney));

  ETimeZone zone(9);
  EXPECT_FALSE(zone.SetFromNumber(1000));
  EXPECT_EQ(zone.GetNumber(), 9);
  EXPECT_EQ(GetTimeZoneNumber(Chaine("PSTX")), 0);
  Chaine text("CET");
  EXPECT_EQ(FindTimeZoneAtStart(text), 0);
  EXPECT_EQ(text, Chaine("CET"));
  text = "ISTtext";
  EXPECT_EQ(FindTimeZoneAtStart(text), 16);
  EXPECT_EQ(text, Chaine("text"));
}

TEST(ETimeZone, ZonesWithoutRulesAndTheCache) {
  for (int number : {2, 3, 19}) {
    ETimeZone zone(number);
    for (int year = 1990; year < 2030; year += 7) zone.GetLocalOffset(At(year, 7, 1, 0, 0, 0));
    EXPECT_EQ(zone.GetCacheSize(), 0);
  }
  ETimeZone& utc = ETimeZone::GetUtcZone();
  EXPECT_EQ(utc.GetLocalOffset(At(2020, 7, 1, 0, 0, 0)).GetTicks(), 0);
  EXPECT_EQ(utc.FormatOffset(At(2020, 7, 1, 0, 0, 0)), Chaine("Z"));

  ETimeZone paris(9);
  for (int year = 1950; year < 2000; ++year) paris.GetLocalOffset(At(year, 7, 1, 0, 0, 0));
  EXPECT_EQ(paris.GetCacheSize(), 50);
  EXPECT_EQ(paris.GetLocalOffset(At(2000, 7, 1, 0, 0, 0)).GetTicks(), 120 * kMinute);
  EXPECT_EQ(paris.GetCacheSize(), 50);
  EXPECT_EQ(paris.GetLocalOffset(At(2000, 1, 1, 0, 0, 0)).GetTicks(), 60 * kMinute);
}

TEST(ETimeZone, OffsetsFromTextAndFields) {
  ETimeZone zone(9);
  EXPECT_TRUE(zone.SetFromOffsetText(Chaine("-05:30")));
  EXPECT_EQ(zone.GetBaseOffset().GetTicks(), 330 * kMinute);
  EXPECT_EQ(zone.FormatOffset(At(2020, 7, 1, 0, 0, 0)), Chaine("-05:30"));
  EXPECT_TRUE(zone.SetFromOffsetText(Chaine("-00:30")));
  EXPECT_EQ(zone.GetBaseOffset().GetTicks(), 30 * kMinute);
  EXPECT_TRUE(zone.SetFromOffsetText(Chaine("z")));
  EXPECT_EQ(zone.GetBaseOffset().GetTicks(), 0);
  EXPECT_FALSE(zone.SetFromOffsetText(Chaine("+0130")));
  EXPECT_EQ(zone.GetNumber(), 9);  // the number is kept

  DateTimeFieldMap fields;
  fields.SetAt(DateTimeField::ZoneOffset, 90);
  EXPECT_TRUE(zone.SetFromFields(fields));
  EXPECT_EQ(zone.GetBaseOffset().GetTicks(), -90 * kMinute);
  DateTimeFieldMap named;
  named.SetAt(DateTimeField::ZoneName, 5);
  EXPECT_TRUE(zone.SetFromFields(named));
  EXPECT_EQ(zone.GetName(), Chaine("EST"));
  named.SetAt(DateTimeField::ZoneOffset, 0);
  zone.ToFields(named, At(2020, 7, 1, 12, 0, 0));
  EXPECT_EQ(*named.Lookup(DateTimeField::ZoneName), 5);
  EXPECT_EQ(*named.Lookup(DateTimeField::ZoneOffset), -240);
}

TEST(ETimeZone, LocalZoneAgreesWithTheSystemClock) {
  ETimeZone& local = ETimeZone::GetLocal();
  EXPECT_EQ(local.GetNumber(), 1);
  EXPECT_EQ(local.GetName(), Chaine("Local"));
  const std::time_t now = std::time(nullptr);
  for (std::time_t t : {now, now + 90 * 86400, now + 180 * 86400}) {
    std::tm tm{};
    localtime_r(&t, &tm);
    ETimeStamp instant;
    instant.SetFromUnixTime(t);
    EXPECT_EQ(local.GetLocalOffset(instant).GetTicks() / 10000000, tm.tm_gmtoff) << t;
  }
}

}  // namespace
