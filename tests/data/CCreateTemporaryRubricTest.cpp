#include "data/CCreateTemporaryRubric.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "RecordDossier.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/EDataTable.h"

namespace fs = std::filesystem;

namespace {

enum : uint32_t { kArticleCode = 501, kPrix = 502, kQte = 503, kFamilleCode = 601 };

// A report's work table: the family first in its key, added by the hook.
class FamilyReport : public CCreateTemporaryRubric {
 public:
  bool AcceptItem(DDicoBase* rubric) override {
    DDicoHandler* handler = rubric->GetDicoHandler();
    return AddItemCopy(rubric, handler->GetItem(kFamilleCode), true);
  }
  bool AddField(uint32_t id, bool key) override {
    if (id == kFamilleCode) return true;  // copied by AcceptItem
    return CCreateTemporaryRubric::AddField(id, key);
  }
};

// Files of the temporary folder whose name holds `text`.
int FilesNamed(const std::string& folder, const std::string& text) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(text) != std::string::npos) ++count;
  return count;
}

class CCreateTemporaryRubricTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dossier.IsOpen()); }
  DDico* Dico() { return m_dossier.Schema()->GetDico()->GetDico(); }
  RecordDossier m_dossier;
};

}  // namespace

TEST_F(CCreateTemporaryRubricTest, WorkTableIsCreatedIndexedFilledAndDropped) {
  Chaine name;
  std::string title;
  const std::string temp = m_dossier.Schema()->GetTempFolder().GetString();
  {
    FamilyReport report;
    report.SetKeyField(kArticleCode);
    report.FieldsToAdd().SetAt(kFamilleCode, true);
    report.FieldsToAdd().SetAt(kQte, true);
    report.FieldsToAdd().SetAt(kPrix, false);
    ASSERT_TRUE(report.Create());
    EXPECT_EQ(report.GetSegmentFlags(), (std::vector<uint32_t>{16, 16, 0}));
    name = report.GetRubric()->GetName();
    EXPECT_EQ(name.Left(3), "tmp");
    title = name.GetString() + 3;
    EXPECT_EQ(Dico()->FindRubric(name), report.GetRubric());
    EXPECT_FALSE(report.GetRubric()->GetInternalFlag(DDicoBase::internalModified));
    EXPECT_FALSE(Dico()->GetInternalFlag(DDicoBase::internalModified));

    // Filled out of order, read back in the order of the key.
    EDataTable* table = report.GetTable();
    ASSERT_NE(table, nullptr);
    EFieldSet& fields = table->Fields();
    struct Row {
      int32_t family, article;
      int16_t qty;
      double price;
    } rows[] = {{2, 1, 5, 1.5}, {1, 9, 1, 2.5}, {1, 3, 7, 3.5}, {2, 1, 4, 4.5}};
    for (const Row& row : rows) {
      table->InitBuffer();
      ASSERT_TRUE(report.GetSourceField(fields, kFamilleCode).SetValue(&row.family, 4));
      ASSERT_TRUE(report.GetSourceField(fields, kArticleCode).SetValue(&row.article, 4));
      ASSERT_TRUE(report.GetSourceField(fields, kQte).SetValue(&row.qty, 2));
      ASSERT_TRUE(report.GetSourceField(fields, kPrix).SetValue(&row.price, 8));
      ASSERT_NE(table->Insert(), -1);
    }
    EXPECT_FALSE(report.GetSourceField(fields, 505).IsBound());  // not copied
    std::vector<double> prices;
    for (long pos = table->GetFirst(0); pos != -1; pos = table->GetNext()) {
      double price;
      std::memcpy(&price, report.GetSourceField(fields, kPrix).GetData(), 8);
      prices.push_back(price);
    }
    EXPECT_EQ(prices, (std::vector<double>{3.5, 2.5, 4.5, 1.5}));
    EXPECT_GE(FilesNamed(temp, title), 1);
  }
  // Gone from the dictionary and from the disk.
  EXPECT_EQ(Dico()->FindRubric(name), nullptr);
  EXPECT_EQ(FilesNamed(temp, title), 0);
}

TEST_F(CCreateTemporaryRubricTest, KeysAndNamesOfWorkTables) {
  CCreateTemporaryRubric first, second;
  first.SetKeyField(kArticleCode);
  first.FieldsToAdd().SetAt(kPrix, false);
  second.FieldsToAdd().SetAt(kQte, true);
  ASSERT_TRUE(first.Create());
  ASSERT_TRUE(second.Create());
  EXPECT_EQ(first.GetSegmentFlags(), std::vector<uint32_t>{0});
  EXPECT_EQ(second.GetSegmentFlags(), std::vector<uint32_t>{0});
  EXPECT_NE(first.GetRubric()->GetName(), second.GetRubric()->GetName());
  const int rubrics = Dico()->GetNbRubrics();
  EXPECT_FALSE(first.Create());  // once per object
  EXPECT_EQ(Dico()->GetNbRubrics(), rubrics);

  CCreateTemporaryRubric empty;
  EXPECT_FALSE(empty.Create());
  CCreateTemporaryRubric unknown;
  unknown.FieldsToAdd().SetAt(999999, true);
  EXPECT_FALSE(unknown.Create());
}
