#include "framework/wistral/ERightsUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Stored(const ERightsUser& rights) {
  std::vector<uint8_t> bytes(rights.GetBufferStorageSize());
  EXPECT_TRUE(rights.StoreToBuffer(bytes.data(), bytes.size()));
  return bytes;
}

}  // namespace

TEST(ERightsUser, StoredSetReadsBackWhole) {
  ERightsUser rights;
  for (int right : {204, -3, 0, 212, 257, 2147483647}) rights.AddRight(right);
  const std::vector<uint8_t> bytes = Stored(rights);
  ERightsUser read;
  read.AddRight(5);
  ASSERT_TRUE(read.ReadFromBuffer(bytes.data(), bytes.size()));
  EXPECT_EQ(read, rights);
  EXPECT_FALSE(read.HasRight(5));

  // An empty set too.
  const std::vector<uint8_t> empty = Stored(ERightsUser());
  EXPECT_TRUE(read.ReadFromBuffer(empty.data(), empty.size()));
  EXPECT_TRUE(read.GetRights().empty());

  // A buffer one byte short is refused.
  std::vector<uint8_t> small(rights.GetBufferStorageSize() - 1);
  EXPECT_FALSE(rights.StoreToBuffer(small.data(), small.size()));
}

TEST(ERightsUser, DamagedBytesGiveNoRights) {
  ERightsUser rights;
  rights.AddRight(1);
  rights.AddRight(2);
  const std::vector<uint8_t> good = Stored(rights);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> b = good;
    b[at] = value;
    return b;
  };
  cases.push_back({"wrong mark", with(0, 'X')});
  cases.push_back({"count beyond the bytes", with(4, 3)});
  cases.push_back({"count short of the bytes", with(4, 1)});
  cases.push_back({"huge count", with(7, 0xFF)});
  cases.push_back({"rights out of order", with(8, 9)});
  cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1)});
  cases.push_back({"header only, short", std::vector<uint8_t>(good.begin(), good.begin() + 7)});
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  cases.push_back({"trailing byte", trailing});
  for (const Case& c : cases) {
    ERightsUser read;
    read.AddRight(99);
    EXPECT_FALSE(read.ReadFromBuffer(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_TRUE(read.GetRights().empty()) << c.what;
  }
  ERightsUser read;
  EXPECT_FALSE(read.ReadFromBuffer(nullptr, 0));
}
