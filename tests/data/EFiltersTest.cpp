#include "data/EFilters.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "data/EFiltersAchat.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"

namespace {

// A dossier of the programs' dictionary, current while it lives.
class EFiltersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/filters-XXXXXX";
    m_folder = mkdtemp(name);
    ASSERT_TRUE(m_dico.Load(TRALON_DIC));
    ASSERT_TRUE(m_schema.Open(&m_dico, m_folder.c_str(), true));
    ESchema::SetCurrent(&m_schema);
  }
  void TearDown() override {
    ESchema::SetCurrent(nullptr);
    m_schema.Close();
    std::filesystem::remove_all(m_folder);
  }
  // Saves a new filter; its id.
  int32_t Save(EFilters& filters, const char* table, const char* name, int32_t owner = 0) {
    filters.InitBuffer();
    filters.SetTableName(table);
    filters.SetFilterName(name);
    filters.SetOwner(owner);
    EXPECT_TRUE(filters.SaveFilter());
    return filters.GetFilterID();
  }
  // The filters of a table, by id.
  std::map<int32_t, std::string> List(EFilters& filters, const char* table) {
    std::map<int32_t, std::string> out;
    for (bool more = filters.StartEnum(table); more; more = filters.NextEnum())
      out[filters.GetFilterID()] = filters.GetFilterName().GetString();
    filters.EndEnum();
    return out;
  }

  std::string m_folder;
  DDicoHandler m_dico;
  ESchema m_schema;
};

}  // namespace

TEST_F(EFiltersTest, FiltersAreSavedListedAndFoundAgain) {
  EFilters filters;
  ASSERT_EQ(filters.IsError(), 0);
  ASSERT_EQ(filters.GetSizeBuffer(), EFilters::kRecordSize);

  // New filters are numbered; saving again updates.
  EXPECT_EQ(Save(filters, "Article", "Actifs"), 1);
  EXPECT_EQ(Save(filters, "Client", "Clients de Paris"), 2);
  EXPECT_EQ(Save(filters, "Article", "En promotion"), 3);
  EXPECT_EQ(Save(filters, "Article", "Mes articles", 5), 4);
  ASSERT_TRUE(filters.FindFilter(1, false));
  filters.SetFilterName("Articles actifs");
  ASSERT_TRUE(filters.SaveFilter());
  EXPECT_EQ(filters.GetNbDatas(true), 4);

  // The walk lists the table's shared filters only.
  const std::map<int32_t, std::string> expected{{1, "Articles actifs"}, {3, "En promotion"}};
  EXPECT_EQ(List(filters, "Article"), expected);
  EXPECT_EQ(List(filters, "Client").size(), 1u);
  EXPECT_TRUE(List(filters, "Fournisseur").empty());
  // Once ended, every filter is seen again.
  EXPECT_EQ(filters.GetNbDatas(true), 4);

  ASSERT_TRUE(filters.FindFilterByName("Article", 5, 0));
  EXPECT_EQ(filters.GetFilterID(), 4);
  EXPECT_FALSE(filters.FindFilterByName("Article", 6, 0));

  ASSERT_TRUE(filters.FindFilter(2, false));
  ASSERT_TRUE(filters.DeleteFilter());
  EXPECT_FALSE(filters.FindFilter(2, false));
  EXPECT_TRUE(List(filters, "Client").empty());
}

TEST_F(EFiltersTest, EveryValueComesBackAndTextsKeepToTheirFields) {
  EFilters filters;
  filters.InitBuffer();
  uint8_t data[CFilterTable::kDataSize];
  for (int i = 0; i < CFilterTable::kDataSize; ++i) data[i] = static_cast<uint8_t>(i * 7 + 1);
  const std::string longName(200, 'N');
  filters.SetOwner(2);
  filters.SetCategory(3);
  filters.SetFilterName(longName.c_str());
  filters.SetTableName("Pièce");
  filters.SetVersion(4);
  filters.SetFlags(0x55);
  filters.SetTextColor(0xFF0000);
  filters.SetDescription("Pièces de l'année");
  filters.SetStyle(6);
  filters.SetBackColor(0x00FF00);
  filters.SetData(data);
  ASSERT_TRUE(filters.SaveFilter());
  const int32_t id = filters.GetFilterID();

  EFilters other;
  ASSERT_TRUE(other.FindFilter(id, false));
  EXPECT_EQ(other.GetOwner(), 2);
  EXPECT_EQ(other.GetCategory(), 3);
  EXPECT_EQ(other.GetFilterName(), Chaine(longName.substr(0, EFilters::kTextWidth - 1).c_str()));
  EXPECT_EQ(other.GetTableName(), "Pièce");
  EXPECT_EQ(other.GetVersion(), 4);
  EXPECT_EQ(other.GetFlags(), 0x55);
  EXPECT_EQ(other.GetTextColor(), 0xFF0000);
  EXPECT_EQ(other.GetDescription(), "Pièces de l'année");
  EXPECT_EQ(other.GetStyle(), 6);
  EXPECT_EQ(other.GetBackColor(), 0x00FF00);
  uint8_t back[CFilterTable::kDataSize] = {};
  other.GetData(back);
  EXPECT_EQ(std::memcmp(back, data, sizeof data), 0);
  // The long name did not spill into the table's name after it.
  const uint8_t* record = static_cast<const uint8_t*>(other.GetBuffer());
  EXPECT_EQ(record[EFilters::kOffsetFilterName + EFilters::kTextWidth - 1], 0);
}

TEST_F(EFiltersTest, FoundWithTheLockFlagTheFilterStaysLockedUntilUnlocked) {
  EFilters filters;
  const int32_t id = Save(filters, "Article", "Actifs");
  ASSERT_TRUE(filters.FindFilter(id, true));
  // Another workstation: the dossier opened a second time.
  ESchema station;
  ASSERT_TRUE(station.Open(&m_dico, m_folder.c_str(), false));
  ESchema::SetCurrent(&station);
  EFilters other;
  ESchema::SetCurrent(&m_schema);
  ASSERT_TRUE(other.FindFilter(id, false));
  EXPECT_EQ(other.Lock(other.GetCurrent(), false), -1);
  filters.UnlockFilter();
  EXPECT_NE(other.Lock(other.GetCurrent(), false), -1);
  other.UnlockFilter();
}

TEST_F(EFiltersTest, PurchaseFiltersKeepToTheirOwnFile) {
  EFilters sales;
  Save(sales, "Piece", "Factures");
  {
    EFiltersAchat purchases;
    ASSERT_EQ(purchases.IsError(), 0);
    EXPECT_EQ(Save(purchases, "Piece", "Commandes"), 1);
    const std::map<int32_t, std::string> expected{{1, "Commandes"}};
    EXPECT_EQ(List(purchases, "Piece"), expected);
  }
  const std::map<int32_t, std::string> expected{{1, "Factures"}};
  EXPECT_EQ(List(sales, "Piece"), expected);
  EXPECT_TRUE(std::filesystem::exists(m_folder + "/" + EFiltersAchat::kFileName));
  EFiltersAchat again;
  EXPECT_EQ(List(again, "Piece").size(), 1u);
}

TEST_F(EFiltersTest, FilterSavedDuringAWalkIsNumberedAfterTheOthers) {
  EFilters filters;
  Save(filters, "Article", "A");
  Save(filters, "Article", "B");
  Save(filters, "Client", "C");
  ASSERT_TRUE(filters.StartEnum("Article"));
  EFilters writer;
  EXPECT_EQ(Save(writer, "Article", "D"), 4);
  filters.SaveBuffer();
  filters.InitBuffer();
  filters.SetTableName("Stock");
  ASSERT_TRUE(filters.SaveFilter());
  EXPECT_EQ(filters.GetFilterID(), 5);
  filters.RestoreBuffer();
  filters.EndEnum();
}
