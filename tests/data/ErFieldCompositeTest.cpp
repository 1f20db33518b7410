#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "data/EAuxImport.h"
#include "data/EKey.h"
#include "data/ELink.h"
#include "data/ERecord.h"
#include "data/ErBuffer.h"
#include "data/ErFieldCompositeLocal.h"
#include "data/ErFieldLocal.h"
#include "data/ErFieldSubRecord.h"
#include "data/ErFieldTable.h"
#include "RecordDictionary.h"

namespace {

using CompositeTest = RecordDictionary;

TEST_F(CompositeTest, BuiltFromTheTableWithRepetitionsAndNamesWithoutCase) {
  ErFieldComposite fields;
  ASSERT_TRUE(fields.BuildFromDico(m_article, m_record, ErFieldComposite::buildBrackets));
  // Code, Prix, Qte, five Stock, Famille, Note, Total.
  EXPECT_EQ(fields.GetSize(), 11);
  EXPECT_EQ(fields.GetRecordLength(), 4 + 8 + 2 + 5 * 4 + 4 + 4 + 8);
  EXPECT_EQ(fields.IndexOf("prix"), 1);
  EXPECT_EQ(fields.IndexOf("STOCK[4]"), 7);
  EXPECT_EQ(fields.FindField(505), 8);

  Put<double>(4, 12.25);
  EXPECT_EQ(fields["PRIX"].GetBuffer()->GetDouble(), 12.25);
  fields["stock[2]"].GetBuffer()->SetInt64(17);
  EXPECT_EQ(Get<int32_t>(14 + 8), 17);

  ErField& none = fields["absent"];
  EXPECT_EQ(none.GetFieldName(), Chaine());
  EXPECT_EQ(none.GetAccelerator(), 0u);
  EXPECT_EQ(&fields[9999u], &none);
  EXPECT_FALSE(fields.Exist("absent"));

  ErFieldComposite plain;
  ASSERT_TRUE(plain.BuildFromDico(m_article, m_record, 0));
  EXPECT_TRUE(plain.Exist("Stock4"));
  EXPECT_FALSE(plain.BuildFromDico(Var("Prix"), m_record, 0));  // a variable is no record
  EXPECT_EQ(plain.GetSize(), 11);
}

TEST_F(CompositeTest, ExportFlagLeavesOutTheMarkedFields) {
  ErFieldComposite fields;
  ASSERT_TRUE(fields.BuildFromDico(m_article, m_record, ErFieldComposite::buildForExport));
  // Nothing of the fixture is for the global macros: every field is left out.
  EXPECT_EQ(fields.GetSize(), 0);
  m_handler.Lock(1);
  for (DDicoBase* v = m_article->GetFirstChild(DDicoBase::browseVariables); v; v = v->GetNextItem())
    v->SetFlags(v->GetFlags() | 2);
  m_handler.UnLock(1);
  ASSERT_TRUE(fields.BuildFromDico(m_article, m_record, ErFieldComposite::buildForExport));
  EXPECT_FALSE(fields.Exist("Note"));   // item flag 0x100
  EXPECT_FALSE(fields.Exist("Total"));  // calculated
  EXPECT_TRUE(fields.Exist("Prix"));
}

TEST_F(CompositeTest, RemoveCopyAndCompare) {
  ErFieldComposite fields;
  ASSERT_TRUE(fields.BuildFromDico(m_article, m_record, 1));
  const int length = fields.GetRecordLength();
  EXPECT_TRUE(fields.RemoveField("qte"));
  EXPECT_FALSE(fields.RemoveField("qte"));
  EXPECT_EQ(fields.GetRecordLength(), length - 2);

  ErFieldComposite copy(fields);
  EXPECT_EQ(copy.GetSize(), fields.GetSize());
  copy["Code"].GetBuffer()->SetInt64(31);  // copies view the same record
  EXPECT_EQ(Get<int32_t>(0), 31);
  copy = copy;
  EXPECT_EQ(copy.GetSize(), fields.GetSize());

  // Three fields against two: two pairs compared.
  ErFieldComposite three, two;
  ErFieldLocal a(1, 4, 0), b(1, 4, 0), c(1, 4, 0);
  a.SetFieldName("a");
  b.SetFieldName("b");
  c.SetFieldName("c");
  a.GetBuffer()->SetInt64(1);
  b.GetBuffer()->SetInt64(2);
  c.GetBuffer()->SetInt64(99);
  three.AddField(a);
  three.AddField(b);
  three.AddField(c);
  two.AddField(a);
  two.AddField(b);
  EXPECT_TRUE(three.CompareAll(kCompareEqual, two));
  two["b"].GetBuffer()->SetInt64(3);
  EXPECT_FALSE(three.CompareAll(kCompareEqual, two));
  EXPECT_TRUE(three.CompareAll(kCompareLessOrEqual, two));

  ErFieldComposite target;
  target.AddField(ErFieldLocal(2, 8, 0));
  target.AssignByPosition(three);
  EXPECT_EQ(target.GetAt(0).GetBuffer()->GetDouble(), 1.0);
}

TEST_F(CompositeTest, LocalCompositeKeepsValuesAcrossResizeAndRemoval) {
  ErFieldCompositeLocal local;
  ErFieldTable code, prix, qte;
  code.BindVariable(Var("Code"), m_record);
  prix.BindVariable(Var("Prix"), m_record);
  qte.BindVariable(Var("Qte"), m_record);
  local.Resize(0);
  local.AddField(code);
  local.AddField(prix);
  local["Code"].GetBuffer()->SetInt64(5);
  local["Prix"].GetBuffer()->SetDouble(2.5);
  EXPECT_EQ(Get<int32_t>(0), 0);  // local copies leave the record alone
  local.AddField(qte);
  EXPECT_EQ(local.GetRecordLength(), 14);
  EXPECT_EQ(local["Code"].GetBuffer()->GetInt64(), 5);
  EXPECT_EQ(local["Qte"].GetBuffer()->GetInt64(), 0);
  EXPECT_EQ(local["Qte"].GetName(), Chaine("Quantité"));

  local.Resize(20);
  EXPECT_EQ(local["Prix"].GetBuffer()->GetDouble(), 2.5);
  for (int i = 14; i < 20; ++i) EXPECT_EQ(local.GetLocalBuffer()[i], 0);

  local["Qte"].GetBuffer()->SetInt64(4);
  ASSERT_TRUE(local.RemoveField("Prix"));  // Qte moves down with its value
  EXPECT_EQ(local["Qte"].GetDataPtr(), local.GetLocalBuffer() + 4);
  EXPECT_EQ(local["Qte"].GetBuffer()->GetInt64(), 4);
  EXPECT_EQ(local["Code"].GetBuffer()->GetInt64(), 5);

  ErFieldCompositeLocal copy(local);  // a new buffer with the values
  EXPECT_NE(copy.GetLocalBuffer(), local.GetLocalBuffer());
  EXPECT_EQ(copy["Qte"].GetBuffer()->GetInt64(), 4);
  copy["Qte"].GetBuffer()->SetInt64(6);
  EXPECT_EQ(local["Qte"].GetBuffer()->GetInt64(), 4);
}

TEST_F(CompositeTest, SubRecordKeepsToOneTable) {
  ErFieldSubRecord fields;
  ASSERT_TRUE(fields.BuildFromDico(m_article, m_record, 0));
  const int count = fields.GetSize();
  EXPECT_FALSE(fields.BuildFromDico(m_famille, m_record, 0));
  EXPECT_EQ(fields.GetSize(), count);
  ErFieldTable taux;
  taux.BindVariable(m_famille->FindVariable(Chaine("Taux")), m_record);
  EXPECT_FALSE(fields.AddField(taux));
  EXPECT_FALSE(fields.AddField(ErFieldLocal(1, 4, 0)));  // no table at all
  EXPECT_EQ(fields.GetRecordAddress(m_article), m_record);
  EXPECT_EQ(fields.GetRecordAddress(m_famille), nullptr);
}

TEST_F(CompositeTest, KeysPackTheirSegmentsFromAnyRecord) {
  ERecord record(m_article, m_record, 0);
  EXPECT_EQ(record.GetNbKeys(), 3);
  EXPECT_EQ(record.FirstUniqueKey(), 0);
  EKey* key = record.GetKey(1);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->GetRecordLength(), 6);
  EXPECT_EQ(key->GetSource().GetSize(), 2);
  EXPECT_EQ(record.GetKey(3), nullptr);

  Put<int32_t>(34, 0x11223344);
  Put<int16_t>(12, 0x5566);
  key->LoadFromRecord(nullptr);
  int32_t famille;
  int16_t qte;
  std::memcpy(&famille, key->GetLocalBuffer(), 4);
  std::memcpy(&qte, key->GetLocalBuffer() + 4, 2);
  EXPECT_EQ(famille, 0x11223344);
  EXPECT_EQ(qte, 0x5566);

  uint8_t other[64] = {};
  int32_t otherFamille = 9;
  std::memcpy(other + 34, &otherFamille, 4);
  key->LoadFromRecord(other);
  std::memcpy(&famille, key->GetLocalBuffer(), 4);
  EXPECT_EQ(famille, 9);
  EXPECT_EQ(key->GetSource().GetRecordAddress(m_article), m_record);  // bound back

  EKey span(m_article->GetKey(2), m_record);
  EXPECT_EQ(span.GetSize(), 1);
  EXPECT_FALSE(span.BuildFromDico(m_article, m_record, 0));
  key->RemoveAll();  // the local copies go, the segment fields stay
  EXPECT_EQ(key->GetSize(), 0);
  EXPECT_EQ(key->GetSource().GetSize(), 2);

  EAuxImport import;
  import.m_record.Init(m_article, m_record, 0);
  import.SetSeekKey(import.m_record.FirstUniqueKey(), -1);
  Put<int32_t>(0, 1234);
  int32_t packed = 0;
  import.LoadSeekKey(&packed);
  EXPECT_EQ(packed, 1234);
  EXPECT_EQ(import.GetSeekKeyLength(), 4);
}

TEST_F(CompositeTest, FirstUniqueKeyIsNoneWhenEveryKeyAllowsDuplicates) {
  ERecord record(m_article, m_record, ERecord::initAllKeys);
  m_article->GetKey(0)->SetKeyFlags(DKey::keyDuplicates);
  EXPECT_EQ(record.FirstUniqueKey(), -1);
  EXPECT_EQ(record.FindMatchKey(), -1);
}

TEST_F(CompositeTest, BuildAndBuildLinksAreInitAndLoadLinks) {
  ERecord record;
  EXPECT_FALSE(record.BuildLinks());  // no table yet
  EXPECT_EQ(record.Build(m_article, m_record, 0), 0);
  EXPECT_EQ(record.GetNbKeys(), 3);
  EXPECT_EQ(record.FindMatchKey(), 0);
  EXPECT_EQ(record.GetLinks().GetSize(), 0);
  ASSERT_TRUE(record.BuildLinks());
  EXPECT_NE(record.GetLinks().Lookup("ToFamille"), nullptr);
}

TEST_F(CompositeTest, LinksByName) {
  ERecord record(m_article, m_record, ERecord::initAllLinks);
  ELink** link = record.GetLinks().Lookup("tofamille");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ((*link)->GetName(), Chaine("ToFamille"));
  EXPECT_EQ((*link)->GetLinkedSubRoot(), m_famille);
  ASSERT_EQ((*link)->GetSize(), 1);
  EXPECT_EQ((*link)->GetAt(0).GetDataPtr(), m_record + 34);
  ELink copy(**link);
  EXPECT_EQ(copy.GetLinkedKey(), nullptr);
  EXPECT_EQ(copy.GetSize(), 1);
  ELink wrong(m_article, m_record);
  EXPECT_EQ(wrong.GetSize(), 0);
}

}  // namespace
