#include <gtest/gtest.h>

#include <cstring>

#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/lunaro/EFieldKeyRange.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/lunaro/EKeyDesc.h"

namespace {

class Lunaro : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dico.Load(TEST_DICTIONARY));
    line = dico.GetDico()->FindRubric("Line");
  }
  DDicoHandler dico;
  DRubricTable* line = nullptr;
  char record[48] = {};
};

TEST_F(Lunaro, FieldSetBindsTheStoredVariables) {
  EFieldSet fields;
  EXPECT_FALSE(fields.Attach(line, nullptr, 48));
  ASSERT_TRUE(fields.Attach(line, record, 48, EFieldSet::attachView));
  EXPECT_EQ(fields.GetFlags(), EFieldSet::attachView);
  EXPECT_EQ(fields.GetCount(), 7);  // the calculated total has no bytes
  EXPECT_TRUE(fields.Exist("qty"));
  EXPECT_FALSE(fields.Exist("Total"));
  EField qty = fields["Qty"];  // a copy reads the same bytes
  EXPECT_EQ(qty.GetData(), record + 8);
  EXPECT_EQ(fields[303u].GetName(), "Qty");
  double value = 2.25;
  ASSERT_TRUE(qty.SetValue(&value, 8));
  EXPECT_EQ(std::memcmp(record + 8, &value, 8), 0);
  EXPECT_EQ(fields["Count"].GetSize(), 12);  // every occurrence
  EXPECT_FALSE(fields["Nothing"].IsBound());
  EXPECT_FALSE(fields["Nothing"].SetValue(&value, 8));
  EXPECT_EQ(fields[999u].GetID(), 0u);

  // A buffer shorter than the record leaves out what does not fit.
  EFieldSet part;
  ASSERT_TRUE(part.Attach(line, record, 16));
  EXPECT_EQ(part.GetCount(), 3);
}

TEST_F(Lunaro, KeyRangeExportsAndImportsItsBounds) {
  EFieldSet fields;
  ASSERT_TRUE(fields.Attach(line, record, 48));
  EFieldKey key;
  EXPECT_FALSE(key.Attach(EKeyDesc(7, line), fields, true));
  EXPECT_EQ(key.KeyID(), -1);
  ASSERT_TRUE(key.Attach(EKeyDesc(0, line), fields, true));
  EXPECT_EQ(key.KeyID(), 0);
  EXPECT_EQ(key.GetSegmentField(1).GetName(), "Number");
  EFieldKey span;
  EXPECT_FALSE(span.Attach(EKeyDesc(1, line), fields, true));  // a span of the record is no field
  EXPECT_TRUE(span.Attach(EKeyDesc(1, line), fields, false));

  EFieldKeyRange range(key);
  EXPECT_EQ(range.Min().At(0).Name(), "Family");
  EXPECT_EQ(range.Min().At(1).Name(), "Number");
  EXPECT_EQ(range.Min().FieldsTotalSize(), 0);
  range.Min().At(0).SetValue("AB", 2);
  EXPECT_EQ(range.Min().FieldsTotalSize(), 6);
  int16_t number = 12;
  range.Max().At(0).SetValue("AC", 2);
  range.Max().At(1).SetValue(&number, 2);
  EXPECT_EQ(range.Max().FieldsTotalSize(), 8);

  // The saved form: each bound exported, then imported into a range built
  // on the same key.
  unsigned char low[255], high[255];
  const int lowSize = range.Min().Export(low, -1);
  const int highSize = range.Max().Export(high, -1);
  EXPECT_EQ(lowSize, 6);
  EXPECT_EQ(range.Max().Export(high, 4), 4);
  EFieldKeyRange copy(key);
  ASSERT_TRUE(copy.Min().Import(low, lowSize));
  ASSERT_TRUE(copy.Max().Import(high, highSize));
  EXPECT_EQ(std::memcmp(copy.Max().GetData(), range.Max().GetData(), 8), 0);
  EXPECT_EQ(copy.Min().FieldsTotalSize(), 6);
  EXPECT_TRUE(copy.Min().Import(low, 0));  // an empty bound
  EXPECT_EQ(copy.Min().FieldsTotalSize(), 0);
  EXPECT_FALSE(copy.Max().Import(high, 9));  // longer than the key
  EXPECT_EQ(copy.Max().FieldsTotalSize(), 0);
}

}  // namespace
