// A new dossier made from the dictionary of the programs: every stored table
// is created empty, takes a record through all its keys, and the dossier
// opens again as it was left.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"

namespace {

class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/tralon-dossier-XXXXXX";
    m_path = mkdtemp(name);
  }
  ~TempFolder() { std::filesystem::remove_all(m_path); }
  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

TEST(Dossier, NewDossierHoldsEveryTable) {
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load(TRALON_DIC));
  DDico* root = dico.GetDico();
  TempFolder folder;
  int tables = 0;
  {
    ESchema schema;
    ASSERT_TRUE(schema.Open(&dico, folder.Path().c_str(), true));
    for (int i = 0; i < root->GetNbRubrics(); ++i) {
      DRubricTable* rubric = root->GetRubric(i);
      if (rubric->IsTemporary()) continue;
      SCOPED_TRACE(rubric->GetName().GetString());
      EDataTable table(static_cast<int>(rubric->GetAccelerator()), &schema);
      ASSERT_EQ(table.IsError(), 0);
      EXPECT_EQ(table.GetNbDatas(true), 0);
      // A record of the fields' defaults goes in and is found again by
      // every key that orders all-zero values.
      table.InitBuffer();
      ASSERT_GE(table.Insert(), 0);
      for (int k = 0; k < rubric->GetChildCount(); ++k) {
        if (rubric->GetChild(k)->GetKind() != DDicoBase::kindKey) continue;
        auto* key = static_cast<DKey*>(rubric->GetChild(k));
        if (key->IsNullable()) continue;
        EXPECT_GE(table.GetFirst(key->GetNumber()), 0) << "key " << key->GetNumber();
      }
      ++tables;
    }
  }
  EXPECT_GT(tables, 100);
  ESchema again;
  ASSERT_TRUE(again.Open(&dico, folder.Path().c_str(), false));
  EDataTable articles(1116, &again);
  EXPECT_EQ(articles.GetNbDatas(true), 1);
}

// The till reads a register's open cash movements as the start of key 4
// (register, closing timestamp still null), in the order they were made;
// closed ones and other registers' stay out of that start.
TEST(Dossier, OpenCashMovementsOfARegisterComeFirstInTimeOrder) {
  DDicoHandler dico;
  ASSERT_TRUE(dico.Load(TRALON_DIC));
  DRubricTable* rubric = dico.GetDico()->FindRubric("MvtCaisse");
  ASSERT_NE(rubric, nullptr);
  auto offset = [&](const char* name) {
    DVariable* v = rubric->FindVariable(name);
    EXPECT_NE(v, nullptr) << name;
    return v ? v->GetOffset() : 0;
  };
  const int registerAt = offset("CodeCaisse"), numberAt = offset("NumMouvement"), madeAt = offset("Horodatage"),
            closedAt = offset("HorodatageCloture");
  TempFolder folder;
  ESchema schema;
  ASSERT_TRUE(schema.Open(&dico, folder.Path().c_str(), true));
  EDataTable movements(static_cast<int>(rubric->GetAccelerator()), &schema);
  ASSERT_EQ(movements.IsError(), 0);
  // register, made at, closed at (0 while open)
  const struct {
    const char* till;
    int64_t made, closed;
  } rows[] = {{"001", 500, 0}, {"001", 100, 900}, {"002", 50, 0}, {"001", 300, 0}, {"001", 700, 800}, {"000", 10, 0}};
  int32_t number = 0;
  for (const auto& r : rows) {
    movements.InitBuffer();
    auto* rec = static_cast<char*>(movements.GetBuffer());
    std::memcpy(rec + registerAt, r.till, 4);
    ++number;  // numbered per register, never twice
    std::memcpy(rec + numberAt, &number, 4);
    std::memcpy(rec + madeAt, &r.made, 8);
    std::memcpy(rec + closedAt, &r.closed, 8);
    ASSERT_GE(movements.Insert(), 0);
  }
  char start[12] = "001";  // register, then a null closing timestamp
  std::vector<std::pair<int64_t, int64_t>> seen;
  for (long pos = movements.GetGreaterEqual(4, start, sizeof start); pos >= 0; pos = movements.GetNext()) {
    auto* rec = static_cast<const char*>(movements.GetBuffer());
    if (std::memcmp(rec + registerAt, "001", 4) != 0) break;
    int64_t made, closed;
    std::memcpy(&made, rec + madeAt, 8);
    std::memcpy(&closed, rec + closedAt, 8);
    seen.emplace_back(closed, made);
  }
  const std::vector<std::pair<int64_t, int64_t>> expected = {{0, 300}, {0, 500}, {800, 700}, {900, 100}};
  EXPECT_EQ(seen, expected);
}

}  // namespace
