// The custom fields of a dictionary's table: named by the program, the
// user's text kept as a label only, placed after the record's bytes, and
// refused whole when they break a rule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/ketrine/DicoLimits.h"
#include "framework/orvasse/EVarPerso.h"

namespace {

constexpr uint32_t kLine = 300;  // 48 bytes, its fields ending at 44

class VarPerso : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(handler.Load(TEST_DICTIONARY));
    table = static_cast<DRubricTable*>(handler.GetItem(kLine));
    ASSERT_NE(table, nullptr);
  }
  DDicoHandler handler;
  DRubricTable* table = nullptr;
};

TEST_F(VarPerso, ALabelStaysALabelAndTheFieldGoesAfterTheRecord) {
  Chaine error;
  const Chaine label("x; DROP TABLE y");
  DVariable* text = EVarPerso::Add(*table, label, EVarPerso::kTexte, 20, error);
  ASSERT_NE(text, nullptr) << error.GetString();
  EXPECT_EQ(text->GetName(), EVarPerso::NameOf(text->GetAccelerator()));
  EXPECT_EQ(text->GetName().Left(3), Chaine("vp_"));
  EXPECT_EQ(text->GetHeader(), label);
  EXPECT_EQ(text->GetOffset(), 48);
  EXPECT_EQ(text->GetSize(), 21);
  DVariable* flag = EVarPerso::Add(*table, "Livre", EVarPerso::kBooleen, 0, error);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->GetOffset(), 69);
  EXPECT_EQ(table->GetRecordSize(), 70);
  ASSERT_EQ(EVarPerso::GetFields(*table).size(), 2u);
  EXPECT_EQ(EVarPerso::GetFields(*table)[0], text);
  EXPECT_EQ(DDicoHandler::CheckTable(*table), Chaine());

  // Written and read back as custom fields created by the dossier.
  std::vector<uint8_t> bytes;
  handler.SaveBuffer(bytes);
  DDicoHandler copy;
  ASSERT_TRUE(copy.LoadBuffer(bytes.data(), bytes.size(), "copy"));
  auto* again = static_cast<DVariable*>(copy.GetItem(text->GetAccelerator()));
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->IsCustomField());
  EXPECT_TRUE(again->GetInternalFlag(DDicoBase::internalCreated));
  EXPECT_EQ(again->GetHeader(), label);

  // Only custom fields are removed.
  EXPECT_FALSE(EVarPerso::Remove(*table, table->FindVariable("Qty")));
  EXPECT_NE(table->FindVariable("Qty"), nullptr);
  const Chaine name = text->GetName();
  EXPECT_TRUE(EVarPerso::Remove(*table, text));
  EXPECT_EQ(table->FindVariable(name), nullptr);
  EXPECT_EQ(EVarPerso::GetFields(*table).size(), 1u);
}

TEST_F(VarPerso, AFieldBreakingARuleIsRefusedAndTheTableIsLeftAsItWas) {
  Chaine error;
  ASSERT_NE(EVarPerso::Add(*table, "Chantier", EVarPerso::kTexte, 10, error), nullptr);
  const int children = table->GetChildCount();
  const int size = table->GetRecordSize();
  struct Case {
    const char* what;
    std::string label;
    int type;
    int length;
  };
  const Case refused[] = {
      {"empty label", "", EVarPerso::kTexte, 10},
      {"blank label", "   ", EVarPerso::kTexte, 10},
      {"41 characters", std::string(41, 'a'), EVarPerso::kTexte, 10},
      {"control character", "a\nb", EVarPerso::kTexte, 10},
      {"label taken, other case", "CHANTIER", EVarPerso::kEntier, 0},
      {"unknown type", "Autre", 3, 0},
      {"blob type", "Autre", 32, 0},
      {"text of no character", "Autre", EVarPerso::kTexte, 0},
      {"text of 256 characters", "Autre", EVarPerso::kTexte, 256},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(EVarPerso::Add(*table, c.label.c_str(), c.type, c.length, error), nullptr) << c.what;
    EXPECT_FALSE(error.IsEmpty()) << c.what;
    EXPECT_EQ(table->GetChildCount(), children) << c.what;
    EXPECT_EQ(table->GetRecordSize(), size) << c.what;
  }
  // The limits themselves are accepted.
  DVariable* longest = EVarPerso::Add(*table, std::string(40, 'b').c_str(), EVarPerso::kTexte, 255, error);
  ASSERT_NE(longest, nullptr) << error.GetString();
  EXPECT_TRUE(error.IsEmpty());
  EXPECT_EQ(longest->GetSize(), 256);
  ASSERT_NE(EVarPerso::Add(*table, " Un ", EVarPerso::kTexte, 1, error), nullptr);
  EXPECT_EQ(EVarPerso::GetFields(*table).back()->GetHeader(), Chaine("Un"));
  for (int type : {EVarPerso::kEntier, EVarPerso::kDecimal, EVarPerso::kDate, EVarPerso::kHeure})
    EXPECT_NE(EVarPerso::Add(*table, ("Champ " + std::to_string(type)).c_str(), type, 0, error), nullptr) << type;

  // A record may grow up to the engine's bound, not past it.
  table->SetRecordSize(DICO_MAX_RECORD_SIZE - 4);
  ASSERT_NE(EVarPerso::Add(*table, "Dernier", EVarPerso::kEntier, 0, error), nullptr);
  EXPECT_EQ(table->GetRecordSize(), DICO_MAX_RECORD_SIZE);
  EXPECT_EQ(EVarPerso::Add(*table, "De trop", EVarPerso::kBooleen, 0, error), nullptr);
  EXPECT_EQ(table->GetRecordSize(), DICO_MAX_RECORD_SIZE);
}

// Only an integer or decimal field takes bounds: numbers, the minimum not
// above the maximum, whole ones of 32 bits for an integer. A refusal
// leaves the table as it was.
TEST_F(VarPerso, ANumberFieldIsBoundedWithinTheRulesOfItsType) {
  Chaine error;
  const int children = table->GetChildCount();
  const int size = table->GetRecordSize();
  const struct {
    const char* what;
    int type;
    EVarPerso::Bounds bounds;
  } refused[] = {
      {"integer, minimum above maximum", EVarPerso::kEntier, {6, 5}},
      {"decimal, minimum above maximum", EVarPerso::kDecimal, {0.75, 0.5}},
      {"integer, a fraction", EVarPerso::kEntier, {1.5, 10}},
      {"integer, past 32 bits", EVarPerso::kEntier, {0, 2147483648.0}},
      {"integer, below 32 bits", EVarPerso::kEntier, {-2147483649.0, 0}},
      {"decimal, infinite", EVarPerso::kDecimal, {0, HUGE_VAL}},
      {"decimal, no number", EVarPerso::kDecimal, {std::nan(""), 1}},
      {"text", EVarPerso::kTexte, {0, 1}},
      {"date", EVarPerso::kDate, {0, 1}},
      {"yes/no", EVarPerso::kBooleen, {0, 1}},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(EVarPerso::Add(*table, r.what, r.type, 10, error, &r.bounds), nullptr) << r.what;
    EXPECT_FALSE(error.IsEmpty()) << r.what;
    EXPECT_EQ(table->GetChildCount(), children) << r.what;
    EXPECT_EQ(table->GetRecordSize(), size) << r.what;
  }
  const struct {
    const char* what;
    int type;
    EVarPerso::Bounds bounds;
  } accepted[] = {
      {"Quantite", EVarPerso::kEntier, {-5, 5}},
      {"Unique", EVarPerso::kEntier, {3, 3}},
      {"Entier large", EVarPerso::kEntier, {-2147483648.0, 2147483647.0}},
      {"Taux", EVarPerso::kDecimal, {0.5, 0.75}},
  };
  for (const auto& a : accepted) {
    DVariable* field = EVarPerso::Add(*table, a.what, a.type, 0, error, &a.bounds);
    ASSERT_NE(field, nullptr) << a.what << ": " << error.GetString();
    EXPECT_TRUE(field->HasMinMax() && field->IsCustomField()) << a.what;
    EXPECT_EQ(field->GetMin(), a.bounds.min) << a.what;
    EXPECT_EQ(field->GetMax(), a.bounds.max) << a.what;
  }
  DVariable* free = EVarPerso::Add(*table, "Libre", EVarPerso::kEntier, 0, error);
  ASSERT_NE(free, nullptr);
  EXPECT_FALSE(free->HasMinMax());

  std::vector<uint8_t> bytes;
  handler.SaveBuffer(bytes);
  DDicoHandler copy;
  ASSERT_TRUE(copy.LoadBuffer(bytes.data(), bytes.size(), "copy")) << copy.GetLoadError().GetString();
  const std::vector<DVariable*> fields = EVarPerso::GetFields(*static_cast<DRubricTable*>(copy.GetItem(kLine)));
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(fields[3]->GetMax(), 0.75);
  EXPECT_FALSE(fields[4]->HasMinMax());
}

}  // namespace
