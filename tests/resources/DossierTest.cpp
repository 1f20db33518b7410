// A new dossier made from the dictionary of the programs: every stored table
// is created empty, takes a record through all its keys, and the dossier
// opens again as it was left.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DRubricTable.h"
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

}  // namespace
