#include "data/GDataTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordDossier.h"
#include "data/EAuxImport.h"
#include "data/ErBuffer.h"
#include "data/ErFieldComposite.h"
#include "data/ErFieldLocal.h"

namespace {

constexpr int kArticle = 500;

template <class T>
void Put(void* record, int offset, T value) {
  std::memcpy(static_cast<uint8_t*>(record) + offset, &value, sizeof value);
}
template <class T>
T Get(const void* record, int offset) {
  T value;
  std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof value);
  return value;
}

// Articles of even code only, as a table class's filter would.
class EvenArticles : public GDataTable {
 public:
  EvenArticles() : GDataTable(kArticle) {}
  bool IsInFilter() override { return Get<int32_t>(GetBuffer(), 0) % 2 == 0; }
};

class GDataTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dossier.IsOpen()); }
  void Add(GDataTable& table, int32_t code, int32_t famille, double prix) {
    table.InitBuffer();
    Put(table.GetBuffer(), 0, code);
    Put(table.GetBuffer(), 4, prix);
    Put(table.GetBuffer(), 34, famille);
    ASSERT_NE(table.Insert(), -1);
  }
  RecordDossier m_dossier;
};

TEST_F(GDataTableTest, ExactCountsKeepToRangesAndFilters) {
  GDataTable table(kArticle);
  ASSERT_EQ(table.IsError(), 0);
  EXPECT_EQ(table.GetNbDatas(true), 0);
  Add(table, 1, 7, 1.0);
  Add(table, 2, 7, 2.0);
  Add(table, 3, 8, 3.0);
  Add(table, 4, 9, 4.0);
  EXPECT_EQ(table.GetNbDatas(true), 4);

  const int32_t famille = 7;
  table.SetKeyRange(1, &famille, 4, nullptr, 0);
  EXPECT_EQ(table.GetNbDatas(true), 2);
  EXPECT_EQ(table.GetNbDatas(false), table.EDataTable::GetNbDatas(false));

  EvenArticles even;
  EXPECT_EQ(even.GetNbDatas(true), 2);
  const int32_t high = 8;
  even.SetKeyRange(1, &famille, 4, &high, 4);
  EXPECT_EQ(even.GetNbDatas(true), 1);
}

TEST_F(GDataTableTest, SnapshotShowsTheStoredRecordBesideTheEditedBuffer) {
  GDataTable table(kArticle);
  Add(table, 10, 1, 1.5);
  ASSERT_NE(table.GetFirst(), -1);
  Put(table.GetBuffer(), 4, 9.0);  // edited, not written
  EFieldSet& stored = table.GetSnapshotFields();
  ASSERT_TRUE(stored.Exist("prix"));
  EXPECT_EQ(Get<double>(stored["prix"].GetData(), 0), 1.5);
  EXPECT_EQ(Get<double>(table.GetBuffer(), 4), 9.0);

  ASSERT_NE(table.Update(), -1);  // the next snapshot sees the new record
  EXPECT_EQ(Get<double>(table.GetSnapshotFields()["Prix"].GetData(), 0), 9.0);
}

TEST_F(GDataTableTest, AttachedBuffersTakeTheDefaultsUnlessSwitchedOff) {
  const int32_t before = GDataTable::ConstructCount;
  GDataTable table(kArticle);
  EXPECT_EQ(GDataTable::ConstructCount, before + 1);
  uint8_t record[64];
  std::memset(record, 0xAB, sizeof record);
  table.AttachBuffer(record, sizeof record);
  EXPECT_EQ(Get<double>(record, 4), 9.5);
  EXPECT_EQ(Get<int16_t>(record, 12), 3);

  uint8_t other[64];
  std::memset(other, 0xAB, sizeof other);
  table.SetInitBufferOnAttach(0);
  table.AttachBuffer(other, sizeof other);
  for (uint8_t byte : other) EXPECT_EQ(byte, 0xAB);

  // A buffer too short for the record is refused; the one in use keeps its bytes.
  uint8_t tiny[8];
  table.SetInitBufferOnAttach(1);
  table.AttachBuffer(tiny, sizeof tiny);
  EXPECT_EQ(table.GetBuffer(), other);
  for (uint8_t byte : other) EXPECT_EQ(byte, 0xAB);
}

TEST_F(GDataTableTest, LinkedTablesReadTheirOwnLinks) {
  GDataTable rayons(700), familles(600), articles(kArticle);
  rayons.InitBuffer();
  Put<int32_t>(rayons.GetBuffer(), 0, 3);
  Put<int32_t>(rayons.GetBuffer(), 4, 120);
  ASSERT_NE(rayons.Insert(), -1);
  familles.InitBuffer();
  Put<int32_t>(familles.GetBuffer(), 0, 7);
  Put<double>(familles.GetBuffer(), 4, 5.5);
  Put<int32_t>(familles.GetBuffer(), 12, 3);
  ASSERT_NE(familles.Insert(), -1);
  Add(articles, 1, 7, 1.0);

  ASSERT_TRUE(articles.AddLink(508));
  EDataTable* famille = articles.GetLinks()[0].LinkedTable();
  ASSERT_TRUE(famille->AddLink(604));
  EDataTable* rayon = famille->GetLinks()[0].LinkedTable();
  articles.SetReadLinks(true);
  const int32_t before = GDataTable::ReadLinksCount;
  ASSERT_NE(articles.GetFirst(0), -1);
  EXPECT_EQ(Get<double>(famille->GetBuffer(), 4), 5.5);
  EXPECT_EQ(Get<int32_t>(rayon->GetBuffer(), 4), 120);  // one level deeper
  EXPECT_EQ(GDataTable::ReadLinksCount, before + 2);
}

// Articles imported as a table class does: a row without code is refused.
class ArticleImport : public GDataTable {
 public:
  ArticleImport() : GDataTable(kArticle) {}
  bool OnVerifyImporte() override { return Get<int32_t>(GetBuffer(), 0) != 0; }
};

// A row of the import file: code, price and a column the record lacks.
struct Row {
  ErFieldComposite fields;
  Row(int32_t code, double price) {
    ErFieldLocal field(1, 4, 0);
    field.SetName("Code");
    field.GetBuffer()->SetInt64(code);
    fields.AddField(field);
    ErFieldLocal prix(2, 8, 0);
    prix.SetName("prix");  // names are matched without case
    prix.GetBuffer()->SetDouble(price);
    fields.AddField(prix);
    ErFieldLocal infos(0, 20, 0);
    infos.SetName("Infos.");
    infos.GetBuffer()->SetText("du fichier");
    fields.AddField(infos);
  }
};

TEST_F(GDataTableTest, ImportWritesNewAndExistingRecords) {
  ArticleImport table;
  Add(table, 1, 7, 1.0);
  Add(table, 2, 8, 2.0);

  EAuxImport aux;
  Row first(1, 0);
  ASSERT_TRUE(table.InitImporte(first.fields, &aux));
  EXPECT_EQ(aux.GetSeekKey(), 0);  // the first key without duplicates
  EXPECT_EQ(aux.GetSeekKeyLength(), 4);

  Row update(1, 2.5), insert(5, 12.0), same(2, 2.0), refused(0, 3.0);
  EXPECT_TRUE(table.OnImporte(update.fields, &aux));
  EXPECT_TRUE(table.OnImporte(insert.fields, &aux));
  EXPECT_TRUE(table.OnImporte(same.fields, &aux));
  EXPECT_FALSE(table.OnImporte(refused.fields, &aux));
  table.EndImporte(&aux);
  EXPECT_EQ(aux.m_nCounters[0], 1);
  EXPECT_EQ(aux.m_nCounters[1], 1);
  EXPECT_EQ(aux.m_nCounters[2], 1);
  EXPECT_EQ(aux.m_nCounters[3], 1);
  EXPECT_EQ(aux.m_record.GetFields().GetSize(), 0);

  EXPECT_EQ(table.GetNbDatas(false), 3);
  int32_t code = 1;
  ASSERT_NE(table.GetEqual(0, &code, 4), -1);
  EXPECT_EQ(Get<double>(table.GetBuffer(), 4), 2.5);
  EXPECT_EQ(Get<int32_t>(table.GetBuffer(), 34), 7);  // not in the row: kept
  code = 5;
  ASSERT_NE(table.GetEqual(0, &code, 4), -1);
  EXPECT_EQ(Get<double>(table.GetBuffer(), 4), 12.0);
  EXPECT_EQ(Get<int16_t>(table.GetBuffer(), 12), 3);  // the default of a new record
  code = 0;
  EXPECT_EQ(table.GetEqual(0, &code, 4), -1);
}

TEST_F(GDataTableTest, LinksAddedAtOnceOrAlongAChain) {
  GDataTable rayons(700), familles(600);
  rayons.InitBuffer();
  Put<int32_t>(rayons.GetBuffer(), 0, 3);
  Put<int32_t>(rayons.GetBuffer(), 4, 120);
  ASSERT_NE(rayons.Insert(), -1);
  familles.InitBuffer();
  Put<int32_t>(familles.GetBuffer(), 0, 7);
  Put<double>(familles.GetBuffer(), 4, 5.5);
  Put<int32_t>(familles.GetBuffer(), 12, 3);
  ASSERT_NE(familles.Insert(), -1);
  GDataTable articles(kArticle);
  Add(articles, 1, 7, 1.0);

  {
    GDataTable table(kArticle);
    EXPECT_TRUE(table.AddLinks(true));
    ASSERT_NE(table.GetLinkedData(508), nullptr);
    EXPECT_EQ(table.GetLinkedBuffer(508), table.GetLinkedData(508)->GetBuffer());
    EXPECT_EQ(table.GetLinkedData(604), nullptr);  // the family's link, not the article's
    ASSERT_NE(table.GetFirst(0), -1);               // link reading is on
    EXPECT_EQ(Get<double>(table.GetLinkedBuffer(508), 4), 5.5);
    EXPECT_EQ(Get<int32_t>(table.GetLinkedData(508)->GetLinkedBuffer(604), 4), 120);
  }
  GDataTable table(kArticle);
  const std::vector<uint32_t> chain{508, 604}, wrong{508, 999};
  EDataTable* rayon = table.AddLinkAndSubLink(&chain);
  ASSERT_NE(rayon, nullptr);
  EXPECT_EQ(table.AddLinkAndSubLink(&chain), rayon);  // the chain is added once
  EXPECT_EQ(table.GetLinks().size(), 1u);
  EXPECT_EQ(table.AddLinkAndSubLink(&wrong), nullptr);
  ASSERT_NE(table.GetFirst(0), -1);
  EXPECT_EQ(Get<int32_t>(rayon->GetBuffer(), 4), 120);
}

// Records the framework's calls to the table's hooks.
class HookedArticles : public GDataTable {
 public:
  HookedArticles() : GDataTable(kArticle) {}
  void LoadBuffer() override {
    GDataTable::LoadBuffer();
    calls += "L";
  }
  void CalcExtensions() override { calls += "C"; }
  void OnAfterDelete(long position) override { deleted.push_back(position); }
  std::string calls;
  std::vector<long> deleted;
};

TEST_F(GDataTableTest, HooksOfReadsAndDeletions) {
  HookedArticles table;
  for (int32_t code = 1; code <= 4; ++code) Add(table, code, code <= 2 ? 7 : 8, code);
  table.calls.clear();
  const long first = table.GetFirst(0);
  ASSERT_NE(first, -1);
  EXPECT_EQ(table.calls, "LC");  // the record is loaded before its derived fields
  EXPECT_EQ(table.RePosIsNecessary(first, true), first);
  EXPECT_EQ(table.calls, "LC");  // already there: not read again
  const long second = table.GetNext();
  EXPECT_EQ(table.RePosIsNecessary(first, true), first);
  EXPECT_EQ(table.calls, "LCLCLC");
  EXPECT_EQ(Get<int32_t>(table.GetBuffer(), 0), 1);

  // A buffer handed over from elsewhere.
  uint8_t copy[64] = {};
  table.CopyBuffer(copy);
  Put<double>(copy, 4, 42.0);
  table.ReceiveBuffer(copy);
  EXPECT_EQ(Get<double>(table.GetBuffer(), 4), 42.0);
  ASSERT_EQ(table.Update(-1), first);

  ASSERT_TRUE(table.DeleteOne(second));
  EXPECT_FALSE(table.DeleteOne(second));  // gone: no hook
  const int32_t famille = 8;
  table.SetKeyRange(1, &famille, 4, nullptr, 0);
  EXPECT_EQ(table.DeleteLoop(), 2);
  EXPECT_EQ(table.deleted.size(), 3u);
  EXPECT_EQ(table.deleted[0], second);

  // The same table made again on this object, as its constructor does.
  EDataTable other(nullptr);
  ASSERT_TRUE(other.AttachTable(kArticle, "", 0, 0, true, true));
  EXPECT_EQ(other.GetNbDatas(false), 1);
  ASSERT_NE(other.GetFirst(0), -1);
  EXPECT_EQ(Get<double>(other.GetBuffer(), 4), 42.0);
  EXPECT_FALSE(other.AttachTable(999, "", 0, 0, true, true));
  EXPECT_NE(other.IsError(), 0);
}

}  // namespace
