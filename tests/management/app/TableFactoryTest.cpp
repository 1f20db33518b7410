// The table factory and the link to an accounting dossier.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "data/GDataTable.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/mosgarn/EFolder.h"
#include "management/app/CUnite.h"
#include "tests/management/app/DossierFixture.h"

using dossier_fixture::Dossier;

namespace {

// The tables the factory knows, with the classes of their subsystems.
const uint32_t kFactoryIds[] = {
    827,   1097,  1116,  1161,  1190,  1324,  1338,  1349,  1362,  1379,  1412,  1427,  1522,  1540,  1765,
    1818,  1878,  1890,  1902,  1938,  1991,  2005,  2104,  2118,  2132,  2145,  2419,  2738,  4017,  4761,
    7392,  7441,  7933,  7966,  7980,  8551,  8859,  8874,  9006,  9034,  9865,  10013, 10033, 10059, 10246,
    10596, 10628, 11246, 11252, 11258, 12854, 13050, 13184, 13357, 13763, 13908, 14086, 14497, 14565, 14631,
    14712, 14949, 14979, 15023, 15037, 15217, 15321, 15431, 15824, 15832, 16020, 16045, 16094, 16128, 16290,
    16473, 16559, 16573, 16600, 16654, 16666, 16854, 16925, 16967, 17982, 19410, 19435, 19744, 20002, 20009,
    20016, 20023, 20046, 21599, 21606, 21641, 22613, 22765, 22766, 23213, 23737, 24224, 24396, 24410, 24520,
    25933, 26712, 27017, 27023, 27029, 27035, 27214, 27505, 27635, 27651, 27941, 28045, 29011};

class Factory : public Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
  }
};

// An accounting dossier "Compta" whose fiscal year `year` of `software`
// holds every table; `changed` gets records one byte longer than the
// dictionary's.
std::string MakeAccountingDossier(const std::string& root, const char* software, uint32_t changed = 0) {
  const std::string folder = root + "/Compta";
  const std::string data = folder + "/" + software + ".3";
  std::filesystem::create_directories(data);
  DDicoHandler dico;
  if (!dico.Load(TRALON_DIC)) return std::string();
  if (changed) {
    auto* rubric = static_cast<DRubricTable*>(dico.GetItem(changed));
    rubric->SetRecordSize(rubric->GetRecordSize() + 1);
  }
  ESchema schema;
  if (!schema.Open(&dico, data.c_str(), true)) return std::string();
  if (changed) {
    GDataTable table(dico.GetDico()->FindRubric(static_cast<DRubricTable*>(dico.GetItem(changed))->GetName()),
                     (data + "/tralon.db").c_str(), 0, false);
    table.InitBuffer();
    if (table.Insert() < 0) return std::string();
  }
  return folder + "/Compta.fenk";
}

}  // namespace

TEST_F(Factory, EveryListedIdGivesATableOfThatId) {
  int checked = 0;
  for (uint32_t id : kFactoryIds) {
    std::unique_ptr<GDataTable> table = m_app->AllocEData(id);
    ASSERT_NE(table, nullptr) << id;
    if (!ESchema::GetCurrent()->GetRubric(static_cast<int>(id))) {
      // Not in the dictionary yet: the caller sees
      // the table in error.
      EXPECT_NE(table->IsError(), 0) << id;
      continue;
    }
    EXPECT_EQ(table->IsError(), 0) << id;
    ASSERT_NE(table->GetRubric(), nullptr) << id;
    EXPECT_EQ(table->GetRubric()->GetAccelerator(), id);
    // Only the texts and the images read their blobs with each record.
    EXPECT_EQ(table->MustReadBlobs(), id == 7933 || id == 7966) << id;
    ++checked;
  }
  EXPECT_EQ(checked, 115);  // 10033, 13763 and 23213 are not in the dictionary yet
  EXPECT_NE(dynamic_cast<CUnite*>(m_app->AllocEData(2132).get()), nullptr);
}

TEST_F(Factory, IdZeroGivesNothingAndOtherIdsAPlainTable) {
  EXPECT_EQ(m_app->AllocEData(0), nullptr);
  std::unique_ptr<GDataTable> table = m_app->AllocEData(17678);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(typeid(*table), typeid(GDataTable));
  EXPECT_EQ(table->GetRubric()->GetAccelerator(), 17678u);
  // An id the dictionary lacks gives a table in error, for its caller.
  EXPECT_NE(m_app->AllocEData(99999)->IsError(), 0);
}

TEST_F(Factory, AnAccountingDossierIsLinkedThroughItsLastFiscalYear) {
  EXPECT_EQ(m_app->GetAccountingLink(), 0);
  const std::string path = MakeAccountingDossier(m_root, "RizoreZ");
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(m_app->LinkAccountingFolder(EFolder(path.c_str())));
  EXPECT_EQ(m_app->GetAccountingLink(), 1);
  EXPECT_TRUE(m_messages.Messages().empty());
  const std::vector<Chaine>& paths = ESchema::GetCurrent()->GetDataPaths();
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], Chaine((m_root + "/Compta/RizoreZ.3").c_str()));
  // Relinking a dossier that names none takes the link off.
  m_app->LinkAccountingDossier();
  EXPECT_EQ(m_app->GetAccountingLink(), 0);
}

TEST_F(Factory, AnAccountingTableOfAnotherRecordLengthLeavesTheLinkOff) {
  const std::string path = MakeAccountingDossier(m_root, "Veduva", 10246);
  ASSERT_FALSE(path.empty());
  EXPECT_FALSE(m_app->CheckAccountingTable(10246));  // before its folder is known
  EXPECT_FALSE(m_app->LinkAccountingFolder(EFolder(path.c_str())));
  EXPECT_EQ(m_app->GetAccountingLink(), 0);
  EXPECT_TRUE(m_app->CheckAccountingTable(12854));
  EXPECT_FALSE(m_app->CheckAccountingTable(10246));
  EXPECT_TRUE(m_app->CheckAccountingTable(1001916));  // a field, no table: nothing to check
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_NE(std::string(m_messages.Messages()[0].content.GetString()).find("LigGrilles"), std::string::npos);
}

TEST_F(Factory, AFolderWithoutFiscalYearIsNotLinked) {
  std::filesystem::create_directories(m_root + "/Vide");
  EXPECT_FALSE(m_app->LinkAccountingFolder(EFolder((m_root + "/Vide/Vide.fenk").c_str())));
  EXPECT_TRUE(ESchema::GetCurrent()->GetDataPaths().empty());
  EXPECT_TRUE(m_messages.Messages().empty());
}
