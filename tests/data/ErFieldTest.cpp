#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "data/ErBuffer.h"
#include "data/ErFieldComposite.h"
#include "data/ErFieldLinked.h"
#include "data/ErFieldLocal.h"
#include "data/ErFieldTable.h"
#include "RecordDictionary.h"

namespace {

using ErFieldTableTest = RecordDictionary;

TEST(ErField, CopiesViewTheSameBytesLocalFieldsOwnTheirs) {
  ErField fresh;
  EXPECT_EQ(fresh.GetType(), -1);
  EXPECT_EQ(fresh.GetWidth(), 0);
  EXPECT_EQ(fresh.GetDataPtr(), nullptr);

  int32_t bytes = 0;
  ErField field;
  field.CreateBuffer(1, 4, 0);
  field.SetDataPtr(&bytes);
  field.SetFieldName("Qte");
  std::unique_ptr<ErField> clone(field.Clone());
  clone->GetBuffer()->SetInt64(42);
  EXPECT_EQ(bytes, 42);
  EXPECT_EQ(clone->GetFieldName(), Chaine("Qte"));

  ErFieldLocal local(field);  // an independent copy of the value
  EXPECT_EQ(local.GetBuffer()->GetInt64(), 42);
  EXPECT_NE(local.GetDataPtr(), &bytes);
  local.GetBuffer()->SetInt64(7);
  EXPECT_EQ(bytes, 42);
  local.SetDataPtr(&bytes);  // a local field is never re-pointed
  EXPECT_NE(local.GetDataPtr(), &bytes);

  std::unique_ptr<ErField> copy(local.Clone());
  copy->GetBuffer()->SetInt64(8);
  EXPECT_EQ(local.GetBuffer()->GetInt64(), 7);
  std::unique_ptr<ErField> reference(local.CloneReference());
  EXPECT_EQ(dynamic_cast<ErFieldLocal*>(reference.get()), nullptr);
  reference->GetBuffer()->SetInt64(9);
  EXPECT_EQ(local.GetBuffer()->GetInt64(), 9);
}

TEST(ErField, LocalFieldsTakeTheirShownNameAndTheShorterWidth) {
  ErFieldLocal wide(26, 8, 0);
  wide.GetBuffer()->SetInt64(0x0102030405060708LL);
  wide.SetName("Large");
  ErFieldLocal narrow(15, 2, 0);
  narrow.ShareDataWith(wide);
  EXPECT_EQ(narrow.GetBuffer()->GetInt64(), 0x0708);
  EXPECT_EQ(narrow.GetName(), Chaine());
  ErFieldLocal copy(wide);
  EXPECT_EQ(copy.GetName(), Chaine("Large"));
  ErFieldLocal never;  // nothing to release
  EXPECT_EQ(never.GetDataPtr(), nullptr);
  narrow.CreateBuffer(1, 4, 0);  // a new type loses the value
  EXPECT_EQ(narrow.GetBuffer()->GetInt64(), 0);
}

TEST_F(ErFieldTableTest, OccurrencesSitAtTheirPlaceWithTheirNames) {
  ErFieldTable field;
  ASSERT_TRUE(field.BindOccurrence(Var("Stock"), 3, m_record, true));
  EXPECT_EQ(field.GetDataPtr(), m_record + 14 + 3 * 4);
  EXPECT_EQ(field.GetFieldName(), Chaine("Stock[3]"));
  EXPECT_EQ(field.GetAccelerator(), 0u);
  EXPECT_EQ(field.GetName(), Chaine("Stock"));  // the header
  ASSERT_TRUE(field.BindOccurrence(Var("Stock"), 3, m_record, false));
  EXPECT_EQ(field.GetFieldName(), Chaine("Stock3"));
  ASSERT_TRUE(field.BindOccurrence(Var("Stock"), 0, m_record, false));
  EXPECT_EQ(field.GetAccelerator(), 504u);

  uint8_t other[64] = {};
  field.SetRecordAddress(other);
  EXPECT_EQ(field.GetDataPtr(), other + 14);
  std::unique_ptr<ErField> clone(field.Clone());
  EXPECT_EQ(clone->GetDataPtr(), other + 14);
  EXPECT_TRUE(clone->IsTableField());
  EXPECT_EQ(clone->GetSubRoot(), m_article);
}

TEST_F(ErFieldTableTest, OnlyVariablesBind) {
  ErFieldTable field;
  EXPECT_FALSE(field.BindVariable(m_article, m_record));
  EXPECT_FALSE(field.BindVariable(m_article->GetKey(0), m_record));
  EXPECT_EQ(field.GetType(), -1);
  EXPECT_EQ(field.GetItem(), nullptr);
  EXPECT_EQ(field.GetName(), Chaine());
  ASSERT_TRUE(field.BindVariable(Var("Total"), m_record));  // calculated: no bytes
  EXPECT_TRUE(field.IsMapped());
  EXPECT_EQ(field.GetDataPtr(), nullptr);
}

TEST_F(ErFieldTableTest, DefaultsCopyTheVariablesBytesSegmentsClear) {
  ErFieldTable prix, qte, span;
  ASSERT_TRUE(prix.BindVariable(Var("Prix"), m_record));
  ASSERT_TRUE(qte.BindVariable(Var("Qte"), m_record));
  Put<int32_t>(14, -1);
  prix.SetDefault();
  qte.SetDefault();
  EXPECT_EQ(Get<double>(4), 9.5);
  EXPECT_EQ(Get<int16_t>(12), 3);
  EXPECT_EQ(Get<int32_t>(14), -1);  // nothing beyond the two bytes

  ASSERT_TRUE(span.BindSegment(m_article->GetKey(2), 0, m_record));
  Put<int16_t>(42, 77);
  span.SetDefault();
  EXPECT_EQ(Get<int16_t>(42), 0);
}

TEST_F(ErFieldTableTest, FormattedTextTakesTheControlSizeWhenNoneIsGiven) {
  ErFieldTable prix;
  ASSERT_TRUE(prix.BindVariable(Var("Prix"), m_record));
  Put<double>(4, 1234.5);
  Chaine own, expected;
  prix.GetFormattedText(own, 0, -1, 0);
  prix.GetBuffer()->Format(expected, Var("Prix")->GetControlSize(m_record), Var("Prix")->GetPrecision(m_record, 0), 0);
  EXPECT_EQ(own, expected);
  prix.GetFormattedText(own, 7, 1, 0);
  prix.GetBuffer()->Format(expected, 7, 1, 0);
  EXPECT_EQ(own, expected);
}

TEST_F(ErFieldTableTest, UnboundCloneIsAFreeFieldUnderTheHeader) {
  ErFieldTable prix;
  ASSERT_TRUE(prix.BindVariable(Var("Prix"), m_record));
  std::unique_ptr<ErField> free(prix.CloneUnbound());
  EXPECT_FALSE(free->IsTableField());
  EXPECT_EQ(free->GetType(), 2);
  EXPECT_EQ(free->GetFieldName(), Chaine("Prix"));
  EXPECT_EQ(free->GetName(), Chaine("Prix de vente"));
  EXPECT_EQ(free->GetDataPtr(), nullptr);
}

TEST_F(ErFieldTableTest, ALinkedFieldViewsItsFieldsBytesUnderItsShownName) {
  ErFieldTable prix;
  ASSERT_TRUE(prix.BindVariable(Var("Prix"), m_record));
  ErFieldLinked linked(prix);
  EXPECT_EQ(linked.GetName(), Chaine());  // no shown name yet
  linked.SetFieldName("ToFamille.Prix");
  linked.SetName("Famille\xBBPrix de vente");
  EXPECT_EQ(linked.GetDataPtr(), prix.GetDataPtr());
  linked.GetBuffer()->SetDouble(12.5);
  EXPECT_EQ(Get<double>(4), 12.5);

  // A composite keeps a linked field with its shown name; a reference
  // copy is a plain field under the field name.
  ErFieldComposite fields;
  ASSERT_TRUE(fields.AddField(linked));
  EXPECT_NE(dynamic_cast<ErFieldLinked*>(&fields.GetAt(0)), nullptr);
  EXPECT_EQ(fields.GetAt(0).GetName(), Chaine("Famille\xBBPrix de vente"));
  EXPECT_EQ(fields["ToFamille.Prix"].GetDataPtr(), m_record + 4);
  std::unique_ptr<ErField> reference(linked.CloneReference());
  EXPECT_EQ(dynamic_cast<ErFieldLinked*>(reference.get()), nullptr);
  EXPECT_EQ(reference->GetName(), Chaine("ToFamille.Prix"));
  EXPECT_EQ(reference->GetDataPtr(), m_record + 4);
  std::unique_ptr<ErField> local(prix.CloneLocal());  // the unbound copy
  EXPECT_FALSE(local->IsTableField());
  EXPECT_EQ(local->GetDataPtr(), nullptr);
}

// Fields of several kinds over their own values.
struct Value {
  Value(int16_t type, int width) : field(type, width, 0) {}
  ErFieldLocal field;
};

TEST(CompareFields, ComparesAcrossTypesAndMirrorsRawFields) {
  Value i32(1, 4), dbl(2, 8), i16(15, 2);
  i32.field.GetBuffer()->SetInt64(5);
  dbl.field.GetBuffer()->SetDouble(5.0);
  i16.field.GetBuffer()->SetInt64(7);
  int32_t rawBytes = 5, rawOther = -3;
  ErField raw, rawB;
  raw.CreateBuffer(-1, 4, 0);
  raw.SetDataPtr(&rawBytes);
  rawB.CreateBuffer(-1, 4, 0);
  rawB.SetDataPtr(&rawOther);

  struct Case {
    const ErField& a;
    int16_t op;
    const ErField& b;
    bool expected;
  } cases[] = {
      {i32.field, kCompareEqual, dbl.field, true},
      {dbl.field, kCompareLess, i16.field, true},
      {i16.field, kCompareGreaterOrEqual, i32.field, true},
      {i16.field, kCompareLessOrEqual, i32.field, false},
      {i32.field, kCompareNotEqual, dbl.field, false},
      {raw, kCompareLessOrEqual, i32.field, true},   // the Int32 answers 5 >= raw
      {raw, kCompareLess, i16.field, true},
      {raw, kCompareGreater, i16.field, false},
      {raw, kCompareGreater, rawB, true},            // first four bytes, signed
      {rawB, kCompareLess, raw, true},
      {raw, kCompareEqual, raw, true},
      {i32.field, '=', dbl.field, false},            // not an operator
      {raw, '=', raw, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareFields(c.a, c.op, c.b), c.expected) << "op " << c.op;
  }
}

}  // namespace
