#include "data/CDynKeyRange.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RecordDictionary.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/yelbrin/EIxIndex.h"

namespace {

// Key 1 of the articles: Famille (4 bytes), then Qte (2 bytes).
class CDynKeyRangeTest : public RecordDictionary {
 protected:
  void SetUp() override {
    RecordDictionary::SetUp();
    ASSERT_TRUE(m_fields.Attach(m_article, m_record, sizeof m_record));
  }
  EIxIndex Index() const { return EIxIndex(1, {505, 503}); }
  int32_t IntAt(const std::vector<uint8_t>& saved, int offset) const {
    int32_t value;
    std::memcpy(&value, saved.data() + offset, 4);
    return value;
  }
  EFieldSet m_fields;
};

}  // namespace

TEST_F(CDynKeyRangeTest, SavedRangeComesBackByteForByte) {
  CDynKeyRange range(Index(), m_article, m_fields);
  ASSERT_EQ(range.Key().KeyID(), 1);
  const int32_t lowFamily = 7, highFamily = 9;
  const int16_t highQty = 12;
  range.Min().At(0).SetValue(&lowFamily, 4);
  range.Max().At(0).SetValue(&highFamily, 4);
  range.Max().At(1).SetValue(&highQty, 2);

  std::vector<uint8_t> saved(CDynKeyRange::kSavedSize, 0xCC);
  range.Export(saved.data());
  EXPECT_EQ(IntAt(saved, 0), 1);
  EXPECT_EQ(IntAt(saved, 259), 4);
  EXPECT_EQ(IntAt(saved, 518), 6);
  EXPECT_EQ(std::memcmp(saved.data() + 4, &lowFamily, 4), 0);
  EXPECT_EQ(std::memcmp(saved.data() + 267, &highQty, 2), 0);

  CDynKeyRange again(Index(), m_article, m_fields);
  ASSERT_TRUE(again.Import(saved.data()));
  EXPECT_EQ(again.Min().FieldsTotalSize(), 4);
  EXPECT_EQ(again.Max().FieldsTotalSize(), 6);
  std::vector<uint8_t> resaved(CDynKeyRange::kSavedSize, 0x33);
  again.Export(resaved.data());
  EXPECT_EQ(resaved, saved);
}

TEST_F(CDynKeyRangeTest, StoredSizesAreCheckedBeforeAnyCopy) {
  CDynKeyRange range(Index(), m_article, m_fields);
  std::vector<uint8_t> saved(CDynKeyRange::kSavedSize, 0);
  // Sizes 0: empty bounds.
  const int32_t family = 3;
  range.Min().At(0).SetValue(&family, 4);
  ASSERT_TRUE(range.Import(saved.data()));
  EXPECT_EQ(range.Min().FieldsTotalSize(), 0);
  EXPECT_EQ(range.Max().FieldsTotalSize(), 0);

  // Sizes beyond the 255-byte areas, negative, or longer than the key.
  for (int32_t size : {1000, 256, -1, 7}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> bad(CDynKeyRange::kSavedSize, 0);
    std::memcpy(bad.data() + 259, &size, 4);
    EXPECT_FALSE(range.Import(bad.data()));
    EXPECT_EQ(range.Min().FieldsTotalSize(), 0);
    bad.assign(CDynKeyRange::kSavedSize, 0);
    std::memcpy(bad.data() + 518, &size, 4);
    EXPECT_FALSE(range.Import(bad.data()));
    EXPECT_EQ(range.Max().FieldsTotalSize(), 0);
  }
}

TEST_F(CDynKeyRangeTest, SegmentsGiveTheirVariables) {
  CDynKeyRange range(Index(), m_article, m_fields);
  EXPECT_EQ(range.GetSegmentAccelerator(0), 505u);
  EXPECT_EQ(range.GetSegmentAccelerator(1), 503u);
  EXPECT_EQ(range.GetSegmentAccelerator(2), 0u);
  EXPECT_EQ(range.GetSegmentAccelerator(-1), 0u);
}
