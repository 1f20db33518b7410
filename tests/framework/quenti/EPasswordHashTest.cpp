// Password hashes: made and checked, and a stored hash of other costs or of
// another form refused at once, without running the hash.
#include "framework/quenti/EPasswordHash.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// `hash` with its costs "m=...,t=...,p=..." replaced by `costs`.
std::string WithCosts(const std::string& hash, const std::string& costs) {
  const size_t from = hash.find("$m=") + 1;
  const size_t to = hash.find('$', from);
  return hash.substr(0, from) + costs + hash.substr(to);
}

}  // namespace

TEST(PasswordHash, AHashMadeHereChecksItsPasswordOnly) {
  std::string hash;
  ASSERT_TRUE(HashPassword("s3cret", hash));
  EXPECT_EQ(hash.compare(0, 31, "$argon2id$v=19$m=65536,t=2,p=1$"), 0) << hash;
  EXPECT_TRUE(IsPasswordHash(hash));
  EXPECT_TRUE(VerifyPassword(hash, "s3cret"));
  EXPECT_FALSE(VerifyPassword(hash, "S3cret"));
  EXPECT_FALSE(VerifyPassword(hash, ""));
  EXPECT_FALSE(VerifyPassword(hash, nullptr));
}

TEST(PasswordHash, CostsOutOfRangeAndOtherFormsAreRefusedAtOnce) {
  std::string hash;
  ASSERT_TRUE(HashPassword("s3cret", hash));
  const size_t salt = hash.find("p=1$") + 4;
  const struct {
    std::string hash;
    bool accepted;
  } cases[] = {
      // The range: memory from an eighth to twice the program's, 1 to 4
      // passes, one lane.
      {WithCosts(hash, "m=8192,t=1,p=1"), true},
      {WithCosts(hash, "m=131072,t=4,p=1"), true},
      {WithCosts(hash, "m=8191,t=2,p=1"), false},
      {WithCosts(hash, "m=131073,t=2,p=1"), false},
      {WithCosts(hash, "m=65536,t=5,p=1"), false},
      {WithCosts(hash, "m=65536,t=0,p=1"), false},
      {WithCosts(hash, "m=65536,t=2,p=2"), false},
      // A forged users list or parameter file: 2 GiB, or passes without end.
      {WithCosts(hash, "m=2097152,t=1,p=1"), false},
      {WithCosts(hash, "m=65536,t=4294967295,p=1"), false},
      {WithCosts(hash, "m=4294967296,t=2,p=1"), false},
      {WithCosts(hash, "m=99999999999999999999,t=2,p=1"), false},
      {WithCosts(hash, "m=065536,t=2,p=1"), false},
      {WithCosts(hash, "m=+65536,t=2,p=1"), false},
      {WithCosts(hash, "t=2,m=65536,p=1"), false},
      // Garbled or of another kind.
      {"$argon2i" + hash.substr(9), false},
      {"$argon2id$v=16" + hash.substr(14), false},
      {hash.substr(0, salt) + "$" + hash.substr(salt), false},
      {hash.substr(0, salt) + "*" + hash.substr(salt + 1), false},
      {hash.substr(0, hash.size() - 1), false},
      {hash + "A", false},
      {hash + "$", false},
      {"$argon2id$", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPasswordHash(c.hash), c.accepted) << c.hash;
    if (c.accepted) continue;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(VerifyPassword(c.hash, "s3cret")) << c.hash;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50)) << c.hash;
  }
}
