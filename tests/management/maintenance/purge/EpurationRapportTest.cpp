// The report lines of a purge: the period, then every identity below ten,
// the first and the last from ten on; payments with their dates, up to
// nine payments on fewer than ten dates.
#include "management/maintenance/purge/EpurationRapport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ELoc.h"

namespace {

SGNumeros RapportTestId(const char* prefix, int32_t number) {
  SGNumeros id;
  std::strncpy(id.prefix, prefix, 3);
  id.number = number;
  return id;
}

std::vector<SGNumeros> RapportTestList(int count) {
  std::vector<SGNumeros> list;
  for (int i = 1; i <= count; ++i) list.push_back(RapportTestId("FA", i));
  return list;
}

const EDate kRapportFrom(2018, 1, 1), kRapportTo(2018, 12, 31);

// Dates in the French formats, as a French user sees them.
class PurgeReport : public ::testing::Test {
 protected:
  void SetUp() override { ELoc::SetFormatLCID(0x040C); }
  void TearDown() override { ELoc::SetFormatLCID(m_old); }
  uint32_t m_old = ELoc::GetFormatLCID();
};

TEST_F(PurgeReport, DocumentsEveryOneBelowTenTheFirstAndLastFromTen) {
  const struct {
    std::vector<SGNumeros> list;
    std::string text;
  } cases[] = {
      {{}, "Du 01/01/2018 Au 31/12/2018\n\n"},
      {{RapportTestId("FA", 1), RapportTestId("", 0), RapportTestId("", 7)}, "Du 01/01/2018 Au 31/12/2018\nFA 1  7\n\n"},
      {RapportTestList(9), "Du 01/01/2018 Au 31/12/2018\nFA 1 FA 2 FA 3 FA 4 FA 5 FA 6 FA 7 FA 8 FA 9\n\n"},
      {RapportTestList(10), "Du 01/01/2018 Au 31/12/2018\nDu FA 1 Au FA 10\n\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(FormatPurgedRange(kRapportFrom, kRapportTo, c.list).GetString()), c.text);
  // Ten or more with no identity at either end: the period alone.
  auto list = RapportTestList(12);
  list.back() = SGNumeros();
  EXPECT_EQ(std::string(FormatPurgedRange(kRapportFrom, kRapportTo, list).GetString()),
            "Du 01/01/2018 Au 31/12/2018\n\n");
}

TEST_F(PurgeReport, PaymentsByDateUpToNine) {
  EpurationPaiements map;
  map[EDate(2018, 12, 31)] = {RapportTestId("RG", 3)};
  map[EDate(2018, 2, 28)] = {RapportTestId("RG", 2), RapportTestId("", 0), RapportTestId("RG", 1)};
  EXPECT_EQ(std::string(FormatPurgedPayments(kRapportFrom, kRapportTo, map).GetString()),
            "Du 01/01/2018 Au 31/12/2018\nRG 2 (28/02/2018) RG 1 (28/02/2018) RG 3 (31/12/2018)\n\n");
  // Ten payments: the period alone, with its one line feed.
  map[EDate(2018, 3, 1)] = RapportTestList(6);
  EXPECT_EQ(std::string(FormatPurgedPayments(kRapportFrom, kRapportTo, map).GetString()),
            "Du 01/01/2018 Au 31/12/2018\n");
  // Ten dates of one payment each: the same.
  EpurationPaiements dates;
  for (int day = 1; day <= 10; ++day) dates[EDate(2018, 1, day)] = {RapportTestId("RG", day)};
  EXPECT_EQ(std::string(FormatPurgedPayments(kRapportFrom, kRapportTo, dates).GetString()),
            "Du 01/01/2018 Au 31/12/2018\n");
}

}  // namespace
