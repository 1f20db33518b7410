#include "base/DateFmt.h"

#include <gtest/gtest.h>

#include "base/Chaine.h"
#include "base/ELoc.h"
#include "base/ETimeStamp.h"
#include "base/ETimeZone.h"
#include "base/sDate.h"
#include "base/sTime.h"

namespace {

constexpr int32_t kNeutral = 2047;

// Runs each test in the French formatting locale.
class DatePatterns : public ::testing::Test {
 protected:
  void SetUp() override { ELoc::SetFormatLCID(0x040C); }
  void TearDown() override { ELoc::SetFormatLCID(m_saved); }
  uint32_t m_saved = ELoc::GetFormatLCID();
};

TEST_F(DatePatterns, ParsesPatternText) {
  DateFmt quoted(Chaine("dd'/'MM'/'yyyy"), -1), plain(Chaine("dd/MM/yyyy"), -1);
  ASSERT_EQ(quoted.GetItemCount(), 3);
  ASSERT_EQ(plain.GetItemCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(quoted.GetItem(i).field, plain.GetItem(i).field);
    EXPECT_EQ(quoted.GetItem(i).style, plain.GetItem(i).style);
    EXPECT_EQ(quoted.GetItem(i).literal, plain.GetItem(i).literal);
  }
  DateFmt its(Chaine("'It''s' yyyy"), -1);
  ASSERT_EQ(its.GetItemCount(), 2);
  EXPECT_EQ(its.GetItem(0).field, DateTimeField::Literal);
  EXPECT_EQ(its.GetItem(0).literal, Chaine("It's "));
  EXPECT_EQ(its.GetItem(1).field, DateTimeField::Year);
  EXPECT_EQ(its.GetItem(1).style, 4);

  DateFmt p;
  EXPECT_FALSE(p.Parse(Chaine(), -1, true));
  EXPECT_TRUE(p.Parse(Chaine("--"), -1, true));
  EXPECT_EQ(p.GetItemCount(), 1);
  EXPECT_TRUE(p.Parse(Chaine("yyyy-MM-dd'T'hh:mm:ss.nnnzz"), kNeutral, true));
  EXPECT_EQ(p.ToPatternText(), Chaine("yyyy'-'MM'-'dd'T'hh':'mm':'ss'.'nnnzz"));
  EXPECT_TRUE(p.Parse(Chaine("dddd d MMMM yyyy"), -1, false));
  EXPECT_EQ(p.ToPatternText(), Chaine("dddd d MMMM yyyy"));
  // Without the extended letters, n and z are literal.
  EXPECT_TRUE(p.Parse(Chaine("hh:nn z"), -1, false));
  EXPECT_EQ(p.GetItemCount(), 1);
  EXPECT_EQ(p.GetItem(0).literal, Chaine(":nn z"));
}

TEST_F(DatePatterns, WritesAndReadsDates) {
  struct Case {
    const char* pattern;
    int32_t locale;
    sDate date;
    const char* text;
  } const cases[] = {
      {"ddd, dd MMM yyyy", kNeutral, sDate(3, 1, 2017), "Tue, 03 Jan 2017"},
      {"dddd d MMMM yyyy", -1, sDate(3, 1, 2017), "mardi 3 janvier 2017"},
      {"d/M/yyyy", -1, sDate(3, 1, 2017), "3/1/2017"},
      {"yyyyMMdd", kNeutral, sDate(31, 12, 1999), "19991231"},
      // Two-digit years within 1930-2029 are written short, others in full.
      {"yy", -1, sDate(1, 1, 2028), "28"},
      {"yy", -1, sDate(1, 1, 2029), "29"},
      {"yy", -1, sDate(1, 1, 1930), "30"},
      {"yy", -1, sDate(1, 1, 1929), "1929"},
      {"yy", -1, sDate(1, 1, 2030), "2030"},
      {"yyyy-DDD", kNeutral, sDate(31, 12, 2016), "2016-366"},
  };
  for (const Case& c : cases) {
    const DateFmt pattern(Chaine(c.pattern), c.locale);
    EXPECT_EQ(c.date.Format(pattern), Chaine(c.text)) << c.pattern;
  }
  EXPECT_EQ(sDate().Format(DateFmt(Chaine("yyyy"), -1)), Chaine());

  struct Read {
    const char* pattern;
    const char* text;
    bool ok;
    sDate date;
  } const reads[] = {
      {"d/M/yyyy", "3/1/2017", true, sDate(3, 1, 2017)},
      {"d/M/yyyy", "3/1/2017x", false, sDate(3, 1, 2017)},  // input remains
      {"dd/MM/yy", "01/02/29", true, sDate(1, 2, 2029)},
      {"dd/MM/yy", "01/02/30", true, sDate(1, 2, 1930)},
      {"d MMMM yyyy", "14 JUILLET 1789", true, sDate(14, 7, 1789)},  // names without case
      {"d MMMM yyyy", "14 juillet1789", false, sDate()},               // the literal is exact
      {"dd.MM.yyyy", "31.02.2017", false, sDate()},
      {"MM/yyyy", "03/2017", true, sDate(1, 3, 2017)},
      {"yyyy-DDD", "2016-366", true, sDate(31, 12, 2016)},
  };
  for (const Read& r : reads) {
    sDate d;
    EXPECT_EQ(d.Parse(Chaine(r.text), DateFmt(Chaine(r.pattern), -1)), r.ok) << r.text;
    if (r.ok) {
      EXPECT_EQ(d, r.date) << r.text;
    }
  }
}

TEST_F(DatePatterns, WritesAndReadsTimesAndFractions) {
  DateFmt pattern(Chaine("hh:mm:ss.n"), -1);
  sTime t;
  EXPECT_TRUE(t.Parse(Chaine("13:45:59.5"), pattern));
  EXPECT_EQ(t, sTime(13, 45, 59, 50));
  DateTimeFieldMap fields;
  Chaine input("13:45:59.5");
  EXPECT_TRUE(pattern.ReadFields(input, fields));
  EXPECT_EQ(*fields.Lookup(DateTimeField::Fraction), 500000000);
  EXPECT_EQ(*fields.Lookup(DateTimeField::Locale), -1);

  struct Case {
    const char* pattern;
    sTime time;
    const char* text;
  } const cases[] = {
      {"hh:mm:ss.nn", sTime(7, 5, 9, 25), "07:05:09.25"},
      {"h:m:s", sTime(7, 5, 9), "7:5:9"},
      {"hh:mm:ss.nnn", sTime(23, 59, 59, 99), "23:59:59.990"},
      {"hh:mm:ss.nnnnnnnnn", sTime(0, 0, 1, 1), "00:00:01.010000000"},
      {"hh'h'mm", sTime(14, 30, 0), "14h30"},
  };
  for (const Case& c : cases) {
    const DateFmt p(Chaine(c.pattern), -1);
    EXPECT_EQ(c.time.Format(p), Chaine(c.text)) << c.pattern;
    sTime back;
    EXPECT_TRUE(back.Parse(Chaine(c.text), p)) << c.text;
    EXPECT_EQ(back, c.time) << c.text;
  }
  EXPECT_FALSE(t.Parse(Chaine("25:00"), DateFmt(Chaine("hh:mm"), -1)));

  EXPECT_TRUE(t.FromText(Chaine("7")));
  EXPECT_EQ(t, sTime(7, 0, 0));
  EXPECT_TRUE(t.FromText(Chaine("")));
  EXPECT_EQ(t, sTime());
  EXPECT_EQ(sTime(9, 5, 0).ToText(3), Chaine("09:05:00"));
  EXPECT_EQ(sTime(9, 5, 0).ToText(2), Chaine("0905"));
  // A stored byte that is no hundredth shows as the largest one, whatever
  // the fraction's width.
  for (int stored : {100, 255}) {
    sTime odd(10, 20, 30);
    odd.hundredths = static_cast<uint8_t>(stored);
    EXPECT_EQ(odd.Format(DateFmt(Chaine("hh:mm:ss.nn"), -1)), Chaine("10:20:30.99")) << stored;
    EXPECT_EQ(odd.Format(DateFmt(Chaine("hh:mm:ss.nnnnnnnnn"), -1)), Chaine("10:20:30.990000000")) << stored;
  }
}

TEST_F(DatePatterns, ZoneOffsetsAndNames) {
  struct Case {
    const char* pattern;
    int32_t minutes;
    const char* text;
  } const cases[] = {
      {"z", -90, "-0130"}, {"zz", -90, "-01:30"}, {"z", 0, "Z"},      {"zz", 0, "Z"},
      {"zz", 330, "+05:30"}, {"z", 60, "+0100"},
  };
  for (const Case& c : cases) {
    const DateFmt pattern(Chaine(c.pattern), kNeutral);
    DateTimeFieldMap fields = pattern.GetFieldsMap();
    fields.SetAt(DateTimeField::ZoneOffset, c.minutes);
    EXPECT_EQ(pattern.WriteFields(fields), Chaine(c.text)) << c.pattern << " " << c.minutes;
    Chaine input(c.text);
    DateTimeFieldMap read;
    EXPECT_TRUE(pattern.ReadFields(input, read)) << c.text;
    EXPECT_EQ(*read.Lookup(DateTimeField::ZoneOffset), c.minutes) << c.text;
    EXPECT_TRUE(input.IsEmpty());
  }
  // ISO's hours alone.
  Chaine hours("+02");
  DateTimeFieldMap read;
  EXPECT_TRUE(DateFmt(Chaine("z"), kNeutral).ReadFields(hours, read));
  EXPECT_EQ(*read.Lookup(DateTimeField::ZoneOffset), 120);

  const DateFmt named(Chaine("hh:mm Z"), kNeutral);
  DateTimeFieldMap fields = named.GetFieldsMap();
  fields.SetAt(DateTimeField::Hour, 9);
  fields.SetAt(DateTimeField::ZoneName, 7);
  EXPECT_EQ(named.WriteFields(fields), Chaine("09:00 PST"));
  fields.SetAt(DateTimeField::ZoneName, 1000);
  EXPECT_EQ(named.WriteFields(fields), Chaine("09:00 "));
  fields.RemoveKey(DateTimeField::ZoneName);
  EXPECT_EQ(named.WriteFields(fields), Chaine());  // a field missing
}

TEST_F(DatePatterns, TimestampsThroughZones) {
  ETimeZone paris(9), utc(3);
  const ETimeStamp summer(2020, 7, 14, 10, 30, 15, 250);
  struct Case {
    int kind;
    ETimeZone* zone;
    const char* text;
  } const cases[] = {
      {4, &paris, "Tue, 14 Jul 2020 12:30:15 ECT"},
      {5, &utc, "Tuesday, 14-Jul-20 10:30:15 UTC"},
      {7, &paris, "2020-07-14T12:30:15+02:00"},
      {8, &paris, "20200714T123015+0200"},
      {9, &paris, "2020-07-14T12:30:15.250+02:00"},
      {9, &utc, "2020-07-14T10:30:15.250Z"},
  };
  for (const Case& c : cases) {
    DateFmt pattern;
    ASSERT_TRUE(pattern.SetTimeStampPattern(c.kind));
    EXPECT_EQ(summer.Format(pattern, *c.zone), Chaine(c.text)) << c.kind;
    ETimeStamp back;
    EXPECT_TRUE(back.Parse(Chaine(c.text), pattern)) << c.text;
    const int64_t tolerance = c.kind == 9 ? 0 : 2500000;  // milliseconds not written
    EXPECT_EQ(back.GetValue(), summer.GetValue() - tolerance) << c.text;
  }
  // A pattern without a zone reads and writes the local wall clock.
  DateFmt asctime;
  ASSERT_TRUE(asctime.SetTimeStampPattern(6));
  EXPECT_EQ(summer.Format(asctime, utc), Chaine("Tue Jul  14  10:30:15 2020"));
  ETimeStamp local;
  EXPECT_TRUE(local.Parse(summer.Format(asctime, ETimeZone::GetLocal()), asctime));
  EXPECT_EQ(local.GetValue(), summer.GetValue() - 2500000);

  // Winter in Paris is an hour from UTC; the zone fields follow the instant.
  const ETimeStamp winter(2020, 1, 14, 10, 30, 15, 0);
  EXPECT_EQ(winter.ToText(paris), Chaine("2020-01-14T11:30:15+01:00"));
  EXPECT_EQ(ETimeStamp().ToText(paris), Chaine());
  ETimeStamp parsed;
  EXPECT_FALSE(parsed.Parse(Chaine("2020-01-14T11:30:15+01:00 "), DateFmt(Chaine("yyyy-MM-dd'T'hh:mm:sszz"), kNeutral)));
}

TEST_F(DatePatterns, PredefinedPatterns) {
  const sDate d(3, 1, 2017);
  struct Case {
    int kind;
    const char* text;
  } const cases[] = {
      {1, "03/01/17"}, {2, "030117"}, {3, "03/01/2017"}, {4, "03012017"}, {5, "20170103"},
      {6, "012017"},   {7, "01/2017"}, {8, "2017/01/03"}, {9, "03 janvier 2017"}, {10, "03017"},
  };
  for (const Case& c : cases) EXPECT_EQ(d.ToText(c.kind), Chaine(c.text)) << c.kind;
  EXPECT_EQ(d.ToText(11), Chaine());
  EXPECT_EQ(d.ToDisplayText(3), Chaine("01/2017"));
  EXPECT_EQ(d.ToDisplayText(5), Chaine("janvier 2017"));
  EXPECT_EQ(d.ToDisplayText(4), Chaine("janvier 17"));
  EXPECT_EQ(d.ToDisplayText(9), Chaine());

  sDate back;
  EXPECT_TRUE(back.FromText(Chaine("03/01/2017"), 3));
  EXPECT_EQ(back, d);
  EXPECT_FALSE(back.FromText(Chaine("03/01/2017"), 0));
  DateFmt p;
  EXPECT_FALSE(p.SetDatePattern(0));
  EXPECT_FALSE(p.SetTimePattern(5));
  EXPECT_TRUE(p.SetTimeStampPattern(2));
  EXPECT_EQ(ETimeStamp(2017, 1, 3, 14, 5, 0, 0).Format(p, ETimeZone::GetUtcZone()), Chaine("03/01/2017 14:05:00"));
}

}  // namespace

namespace {

// Pattern 3, the lists' dates, is written without building the pattern:
// the same text as the pattern's in locales of each order, for years and
// days of every width.
TEST_F(DatePatterns, TheListsDatePatternWritesAsThePatternDoes) {
  for (const uint32_t locale : {0x040Cu, 0x0409u, 0x0411u, 0x0407u}) {
    ELoc::SetFormatLCID(locale);
    DateFmt pattern;
    ASSERT_TRUE(pattern.SetDatePattern(3));
    for (const sDate& d : {sDate(3, 1, 2017), sDate(31, 12, 9999), sDate(1, 2, 7), sDate(15, 6, -44)})
      EXPECT_EQ(d.ToText(3), d.FormatSimple(pattern)) << std::hex << locale << " " << d.ToText(3).GetString();
    EXPECT_EQ(sDate().ToText(3), Chaine());
  }
}

TEST_F(DatePatterns, TwoDigitYearsInFullOnlyWithTheWindowFlag) {
  DateFmt pattern(Chaine("yy"), -1);
  EXPECT_EQ(sDate(1, 1, 1929).Format(pattern), Chaine("1929"));
  pattern.SetFlags(0);
  EXPECT_EQ(sDate(1, 1, 1929).Format(pattern), Chaine("29"));
  pattern.Parse(Chaine("dd/yy"), -1, true);  // a new pattern keeps the flags
  EXPECT_EQ(sDate(1, 1, 2030).Format(pattern), Chaine("01/30"));
  DateFmt copy;
  copy = pattern;
  EXPECT_EQ(copy.GetFlags(), 0);
}

}  // namespace
