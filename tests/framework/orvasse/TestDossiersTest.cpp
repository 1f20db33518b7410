// The dossiers of tests, copies of a template made once for their tables:
// a copy holds what making the dossier from nothing makes, each set of
// tables has a template of its own, a folder that holds a dossier is
// completed rather than replaced, and on a server each copy is a database
// of its own, which the test program drops.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Dossier.h"
#include "ReOrgDictionary.h"
#include "ReOrgDossier.h"
#include "framework/ketrine/DDico.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ETestDossiers.h"
#include "tests/fixtures/Engine.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

// Each stored table of the dossier with its keys, and its records.
std::string Stored(ESchema& schema) {
  std::string out;
  for (const EDbStoredTable& table : schema.GetDatabase()->StoredTables()) {
    out += std::string(table.name.GetString()) + "(";
    for (const EDbKeyDef& key : table.keys)
      out += std::to_string(key.number) + (key.unique ? "u" : "d") + (key.nullable ? "n " : " ");
    int records = 0;
    DDico* dico = schema.GetDico()->GetDico();
    for (int i = 0; i < dico->GetNbRubrics(); ++i) {
      if (dico->GetRubric(i)->GetFileName() != table.name) continue;
      EDataTable data(static_cast<int>(dico->GetRubric(i)->GetAccelerator()), &schema);
      for (long pos = data.GetFirst(0); pos >= 0; pos = data.GetNext()) ++records;
    }
    out += ") " + std::to_string(records) + "; ";
  }
  return out;
}

// The dossier `fill` describes, made in `folder`: what it holds.
std::string Make(const std::string& folder, const std::function<void(DDicoHandler&)>& fill) {
  DDicoHandler dico;
  fill(dico);
  ESchema schema;
  if (!schema.Open(&dico, folder.c_str(), true)) return "not made: " + std::string(schema.GetError().GetString());
  return Stored(schema);
}

int Templates(const std::string& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    count += entry.path().extension() == ".db";
  return count;
}

void TestTables(DDicoHandler& dico) { ASSERT_TRUE(dico.Load(TEST_DICTIONARY)); }

// The old layout with a second key on the customers' name, unique or not.
void WithNameKey(DDicoHandler& dico, bool unique) {
  reorg::OldLayout(dico);
  reorg::AddKey(dico.GetDico()->FindRubric("Client"), 1011, 1, unique, {"Nom"});
}

TEST(TestDossiers, ACopyOfTheTemplateHoldsWhatMakingTheDossierFromNothingMakes) {
  const std::vector<std::string> before = ETestDossiers::OnServer();
  TestFolder templates, made, first, second;
  std::string fromNothing;
  {
    ScopedEnv off(ETestDossiers::kTemplatesVariable, nullptr);
    fromNothing = Make(made.Path(), TestTables);
  }
  ASSERT_NE(fromNothing.find("(0u"), std::string::npos) << fromNothing;
  ScopedEnv on(ETestDossiers::kTemplatesVariable, templates.Path().c_str());
  EXPECT_EQ(Make(first.Path(), TestTables), fromNothing);  // the template made
  EXPECT_EQ(Make(second.Path(), TestTables), fromNothing);  // the template used
  for (const TestFolder* copy : {&first, &second})
    EXPECT_EQ(reorg::FileBytes(copy->Path() + "/tralon.dic"), reorg::FileBytes(made.Path() + "/tralon.dic"));
  if (!DossiersOnServer()) {
    EXPECT_EQ(Templates(templates.Path()), 1);
    // Byte for byte.
    for (const TestFolder* copy : {&first, &second})
      EXPECT_EQ(reorg::FileBytes(copy->Path() + "/tralon.db"), reorg::FileBytes(made.Path() + "/tralon.db"));
  }
  // The copies are dossiers of their own.
  {
    Dossier one(first.Path(), false), other(second.Path(), false);
    ASSERT_TRUE(one.IsOpen());
    ASSERT_TRUE(other.IsOpen());
    EDataTable mine(family::id, one.Schema());
    mine.InitBuffer();
    PutText(mine.GetBuffer(), family::code, 6, "F1");
    ASSERT_GE(mine.Insert(), 0);
    EXPECT_EQ(Stored(*other.Schema()), fromNothing);
    EXPECT_NE(Stored(*one.Schema()), fromNothing);
  }
  if (!DossiersOnServer()) return;
  EXPECT_NE(reorg::FileBytes(first.Path() + "/tralon.pg"), reorg::FileBytes(second.Path() + "/tralon.pg"));
  // What the test's dossiers hold on the server is dropped with them: the
  // copies' databases and the schema of the one made from nothing.
  EXPECT_EQ(ETestDossiers::OnServer().size(), before.size() + 3);
  ETestDossiers::DropOnServer(before);
  EXPECT_EQ(ETestDossiers::OnServer(), before);
  EXPECT_FALSE(Dossier(first.Path(), false).IsOpen());
}

TEST(TestDossiers, EachSetOfTablesAndKeysHasATemplateOfItsOwn) {
  const struct {
    const char* name;
    std::function<void(DDicoHandler&)> fill;
  } cases[] = {
      {"test tables", TestTables},
      {"old layout", [](DDicoHandler& dico) { reorg::OldLayout(dico); }},
      {"new layout", reorg::NewLayout},
      {"unique name key", [](DDicoHandler& dico) { WithNameKey(dico, true); }},
      {"name key with duplicates", [](DDicoHandler& dico) { WithNameKey(dico, false); }},
  };
  TestFolder templates;
  std::vector<std::string> seen;
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
      TestFolder made, copy;
      std::string fromNothing;
      {
        ScopedEnv off(ETestDossiers::kTemplatesVariable, nullptr);
        fromNothing = Make(made.Path(), c.fill);
      }
      ScopedEnv on(ETestDossiers::kTemplatesVariable, templates.Path().c_str());
      EXPECT_EQ(Make(copy.Path(), c.fill), fromNothing);
      if (round == 0) seen.push_back(fromNothing);
    }
  }
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]);
  if (!DossiersOnServer()) {
    EXPECT_EQ(Templates(templates.Path()), 5);
  }
}

TEST(TestDossiers, AFolderHoldingADossierIsCompletedNotReplaced) {
  TestFolder templates, folder;
  ScopedEnv on(ETestDossiers::kTemplatesVariable, templates.Path().c_str());
  {
    // The countries alone.
    DDicoHandler dico;
    reorg::AddKey(reorg::AddTable(dico, reorg::kPays, "Pays", 24, {{2001, "Code", 0, 0, 4}, {2002, "Nom", 0, 4, 20}}),
                  2010, 0, true, {"Code"});
    ESchema schema;
    ASSERT_TRUE(schema.Open(&dico, folder.Path().c_str(), true));
    EDataTable pays(reorg::kPays, &schema);
    pays.InitBuffer();
    reorg::PutString(pays.GetBuffer(), 0, 4, "FR");
    ASSERT_GE(pays.Insert(), 0);
  }
  const std::string connection = reorg::FileBytes(folder.Path() + "/tralon.pg");
  const std::string completed = Make(folder.Path(), [](DDicoHandler& dico) { reorg::OldLayout(dico); });
  EXPECT_NE(completed.find("Pays(0u ) 1;"), std::string::npos) << completed;
  EXPECT_NE(completed.find("Client(0u ) 0;"), std::string::npos) << completed;
  EXPECT_EQ(reorg::FileBytes(folder.Path() + "/tralon.pg"), connection);
}

}  // namespace
