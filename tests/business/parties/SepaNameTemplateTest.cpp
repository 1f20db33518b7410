// The SEPA identifier templates of a bank: their macros, and the day's
// file sequence kept in the company record with its full date.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/SepaNameTemplate.h"
#include "dict/Paiement.h"
#include "dict/Societe.h"
#include "tests/business/parties/PartiesDossier.h"

namespace sepa_name_template_test {

namespace {

// The company record as stored.
std::vector<uint8_t> StoredSociete() {
  CSociete reader;
  const int16_t number = CSociete::kNumero;
  EXPECT_GE(reader.GetEqual(0, &number, sizeof number), 0);
  const auto* r = static_cast<const uint8_t*>(reader.GetBuffer());
  return std::vector<uint8_t>(r, r + CSociete::kRecordSize);
}

}  // namespace

TEST(SepaNameTemplate, Macros) {
  const EDate feb5(2024, 2, 5);
  struct {
    const char* model;
    int sequence;
    const char* expected;
  } cases[] = {
      {"VIR$A$J$X", 7, "VIR24036007"},
      {"$X", 1000, "1000"},
      {"REM$J.xml", 1, "REM036"},
      {"a.xml.xmlb", 1, "ab"},
      {"$A-$A", 1, "24-$A"},
      {"FIXE", 3, "FIXE"},
  };
  for (const auto& c : cases) EXPECT_EQ(SepaNameTemplate::ExpandWith(c.model, feb5, c.sequence), c.expected) << c.model;
  EXPECT_EQ(SepaNameTemplate::ExpandWith("$J", EDate(2024, 12, 31), 1), "366");
  EXPECT_EQ(SepaNameTemplate::ExpandWith("$J", EDate(2023, 12, 31), 1), "365");
  EXPECT_EQ(SepaNameTemplate::ExpandWith("$A", EDate(2000, 1, 1), 1), "00");
  // The end-to-end preview: "$P" as the word, then one payment's identifier.
  const Chaine e2e = SepaNameTemplate::ExpandWith("$P-$J", feb5, 1);
  EXPECT_EQ(SepaNameTemplate::ExpandPaymentId(e2e, 0u).GetLength(), 5);
  EXPECT_EQ(SepaNameTemplate::ExpandPaymentId(Chaine("$P-$P"), 4294967295u), "4294967295-$P");
}

class SepaSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier.IsReady()); }
  PartiesDossier dossier;
};

TEST_F(SepaSequenceTest, OneSequenceADayYearIncludedMovedOnByEachFile) {
  CSociete& societe = dossier.Societe();
  const EDate day40(2024, 2, 9), nextDay(2024, 2, 10), day40NextYear(2025, 2, 9);
  ASSERT_EQ(day40.GetSDate().GetDayOfYear(), 40);
  ASSERT_EQ(day40NextYear.GetSDate().GetDayOfYear(), 40);
  EXPECT_EQ(SepaNameTemplate::Expand("$X", societe, day40), "001");
  // A customer file, then a supplier file of the same day.
  ASSERT_TRUE(SepaNameTemplate::AdvanceDailySequence(societe, day40));
  EXPECT_EQ(SepaNameTemplate::Expand("$X", societe, day40), "002");
  ASSERT_TRUE(SepaNameTemplate::AdvanceDailySequence(societe, day40));
  EXPECT_EQ(SepaNameTemplate::Expand("R$J$X", societe, day40), "R040003");
  // The next day and the same day of the next year start again.
  EXPECT_EQ(SepaNameTemplate::Expand("$X", societe, nextDay), "001");
  EXPECT_EQ(SepaNameTemplate::Expand("$X", societe, day40NextYear), "001");
  ASSERT_TRUE(SepaNameTemplate::AdvanceDailySequence(societe, day40NextYear));
  EXPECT_EQ(SepaNameTemplate::Expand("$X", societe, day40NextYear), "002");
  const auto stored = StoredSociete();
  EXPECT_EQ(RecordGet<sDate>(stored.data(), dict::Societe::SepaDateSequence.offset), day40NextYear.GetSDate());
  EXPECT_EQ(RecordGet<int32_t>(stored.data(), dict::Societe::SepaSequence.offset), 2);
}

TEST_F(SepaSequenceTest, APreviewLeavesTheCompanyRecordAsItWas) {
  CSociete& societe = dossier.Societe();
  ASSERT_TRUE(SepaNameTemplate::AdvanceDailySequence(societe, EDate(2024, 3, 1)));
  const auto before = StoredSociete();
  // Another day: the preview shows the sequence restarting, and stores nothing.
  EXPECT_EQ(SepaNameTemplate::Expand("$A$J$X", societe, EDate(2024, 3, 2)), "24062001");
  EXPECT_EQ(SepaNameTemplate::Expand("SANS", societe, EDate(2024, 3, 3)), "SANS");
  EXPECT_EQ(StoredSociete(), before);
}

}  // namespace sepa_name_template_test
