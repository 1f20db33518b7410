#include <gtest/gtest.h>

#include <string>

#include "business/parties/CFactPeriode.h"
#include "tests/business/parties/PartiesDossier.h"

namespace {

struct Setting {
  uint8_t periodicite;
  EDate debut, fin, derniere;
  uint8_t rang = 1, jourSemaine = 0, jourFixe = 0, moisPeriode = 0;
};

void Fill(CFactPeriode& table, const Setting& s) {
  table.InitBuffer();
  auto* r = static_cast<uint8_t*>(table.GetBuffer());
  r[CFactPeriode::kPeriodicite] = s.periodicite;
  RecordPut(r, CFactPeriode::kDateDebut, s.debut);
  RecordPut(r, CFactPeriode::kDateFin, s.fin);
  RecordPut(r, CFactPeriode::kDateDerniere, s.derniere);
  r[CFactPeriode::kRang] = s.rang;
  r[CFactPeriode::kJourSemaine] = s.jourSemaine;
  r[CFactPeriode::kJourFixe] = s.jourFixe;
  r[CFactPeriode::kMoisPeriode] = s.moisPeriode;
}

EDate Get(CFactPeriode& table, int offset) { return RecordGet<EDate>(static_cast<uint8_t*>(table.GetBuffer()), offset); }

}  // namespace

TEST(CFactPeriode, NextDates) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CFactPeriode table;
  const EDate none;
  const EDate end(2025, 12, 31);
  const struct {
    const char* what;
    Setting s;
    EDate expected;
  } cases[] = {
      {"fixed day 31 from 15 January", {1, EDate(2024, 1, 15), end, none, 127, 0, 31}, EDate(2024, 1, 31)},
      {"fixed day 31 after 31 January", {1, EDate(2024, 1, 15), end, EDate(2024, 1, 31), 127, 0, 31},
       EDate(2024, 2, 29)},
      {"last day of the month", {1, EDate(2024, 3, 10), end, none, 5}, EDate(2024, 3, 31)},
      {"rank 0 as the first day", {1, EDate(2024, 3, 10), end, EDate(2024, 3, 1), 0}, EDate(2024, 4, 1)},
      {"second Tuesday", {1, EDate(2024, 3, 1), end, none, 2, 2}, EDate(2024, 3, 12)},
      {"last Friday", {1, EDate(2024, 3, 1), end, none, 5, 5}, EDate(2024, 3, 29)},
      // After a last invoice the next one comes a whole period later,
      // whatever the month of the period.
      {"half-yearly, third month", {3, EDate(2024, 1, 1), end, EDate(2024, 1, 10), 127, 0, 10, 2},
       EDate(2024, 7, 10)},
      {"annual, fourth month", {4, EDate(2024, 1, 1), end, EDate(2024, 4, 15), 127, 0, 15, 3}, EDate(2025, 4, 15)},
      {"bimonthly, day 31 after February", {5, EDate(2023, 1, 1), end, EDate(2023, 2, 28), 127, 0, 31, 1},
       EDate(2023, 4, 30)},
      {"half-yearly, first date in its month", {3, EDate(2024, 1, 1), end, none, 127, 0, 10, 2}, EDate(2024, 3, 10)},
      // Month ends, leap years, year ends.
      {"day 30 after 30 March", {1, EDate(2024, 1, 1), end, EDate(2024, 3, 30), 127, 0, 30}, EDate(2024, 4, 30)},
      {"day 30 after 30 January of a leap year", {1, EDate(2028, 1, 1), EDate(2028, 12, 31), EDate(2028, 1, 30), 127, 0, 30},
       EDate(2028, 2, 29)},
      {"day 30 after 29 February", {1, EDate(2028, 1, 1), EDate(2028, 12, 31), EDate(2028, 2, 29), 127, 0, 30},
       EDate(2028, 3, 30)},
      {"day 31 after 31 December", {1, EDate(2024, 1, 1), end, EDate(2024, 12, 31), 127, 0, 31}, EDate(2025, 1, 31)},
      {"quarterly day 31 after 30 November", {2, EDate(2024, 1, 1), end, EDate(2024, 11, 30), 127, 0, 31},
       EDate(2025, 2, 28)},
      {"quarterly, last Sunday", {2, EDate(2024, 1, 1), end, none, 5, 7}, EDate(2024, 1, 28)},
      {"last day after 30 April", {1, EDate(2024, 1, 1), end, EDate(2024, 4, 30), 5}, EDate(2024, 5, 31)},
      // A new entry: "Premier" "Jour" invoices on its start, day 1 one
      // month after it.
      {"new, first day", {1, EDate(2024, 4, 1), end, none, 1, 0}, EDate(2024, 4, 1)},
      {"new, day of the month 1", {1, EDate(2024, 4, 1), end, none, 127, 0, 1}, EDate(2024, 5, 1)},
      {"quarterly, rank 6 as 4", {2, EDate(2024, 1, 1), end, EDate(2024, 1, 5), 6, 1}, EDate(2024, 4, 22)},
      {"after the end", {1, EDate(2024, 1, 1), EDate(2024, 1, 20), EDate(2024, 1, 15), 127, 0, 15}, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(table, c.s);
    EXPECT_EQ(table.CalculerProchaineDate(false), c.expected.IsValid());
    EXPECT_EQ(Get(table, CFactPeriode::kDateProchaine), c.expected);
  }
  Fill(table, cases[19].s);  // quarterly, rank 6 as 4
  table.CalculerProchaineDate(false);
  EXPECT_EQ(static_cast<uint8_t*>(table.GetBuffer())[CFactPeriode::kRang], 4);

  // Weekly without a day: false, the next date kept.
  Fill(table, {0, EDate(2024, 1, 1), end, none});
  std::memset(static_cast<uint8_t*>(table.GetBuffer()) + CFactPeriode::kJoursSemaine, 0, 7);
  RecordPut(static_cast<uint8_t*>(table.GetBuffer()), CFactPeriode::kDateProchaine, EDate(2024, 6, 1));
  EXPECT_FALSE(table.CalculerProchaineDate(false));
  EXPECT_EQ(Get(table, CFactPeriode::kDateProchaine), EDate(2024, 6, 1));
  // Weekly on Monday from Wednesday 3 January; the first date is the last.
  Fill(table, {0, EDate(2024, 1, 3), end, none});
  static_cast<uint8_t*>(table.GetBuffer())[CFactPeriode::kJoursSemaine + 1] = 1;
  EXPECT_TRUE(table.CalculerProchaineDate(true));
  EXPECT_EQ(Get(table, CFactPeriode::kDateProchaine), EDate(2024, 1, 8));
  EXPECT_EQ(Get(table, CFactPeriode::kDateDerniere), EDate(2024, 1, 8));
}

TEST(CFactPeriode, AlertDatesStayWithinTheSetting) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CFactPeriode table;
  const struct {
    const char* what;
    EDate prochaine;
    uint16_t jours;
    EDate expected;
  } cases[] = {
      {"30 days before", EDate(2024, 6, 30), 30, EDate(2024, 5, 31)},
      {"before the start: the start", EDate(2024, 1, 20), 30, EDate(2024, 1, 10)},
      {"on the start", EDate(2024, 1, 20), 10, EDate(2024, 1, 10)},
      {"after the end: none", EDate(2025, 3, 1), 0, EDate()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(table, {1, EDate(2024, 1, 10), EDate(2024, 12, 31), EDate()});
    auto* r = static_cast<uint8_t*>(table.GetBuffer());
    RecordPut(r, CFactPeriode::kDateProchaine, c.prochaine);
    RecordPut<uint16_t>(r, CFactPeriode::kJoursAlerte, c.jours);
    RecordPut(r, CFactPeriode::kDateAlerte, EDate(2000, 1, 1));
    r[CFactPeriode::kAlerteOuverte] = 1;
    EXPECT_TRUE(table.CalculerDateAlerte());
    EXPECT_EQ(Get(table, CFactPeriode::kDateAlerte), c.expected);
    EXPECT_EQ(r[CFactPeriode::kAlerteOuverte], 0);
    EXPECT_FALSE(table.CalculerDateAlerte());
  }
}

TEST(CFactPeriode, FrequencyInWords) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CFactPeriode table;
  Fill(table, {1, EDate(2024, 1, 1), EDate(2024, 12, 31), EDate(), 127, 0, 15});
  table.CalcExtensions();
  EXPECT_STREQ(static_cast<char*>(table.GetBuffer()) + CFactPeriode::kFrequence, "Mensuelle : le 15 du mois");
  Fill(table, {5, EDate(2024, 1, 1), EDate(2024, 12, 31), EDate(), 5, 0, 0, 1});
  table.CalcExtensions();
  EXPECT_STREQ(static_cast<char*>(table.GetBuffer()) + CFactPeriode::kFrequence, " le Dernier Jour du Deuxième mois");
}
