// The workstation key: stable on one machine, distinct by version and user,
// and the login session of a remote session.
#include "framework/palvik/PCKey.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "tests/fixtures/ScopedEnv.h"

namespace {

TEST(PCKey, StableHexadecimalKeysOfTheMachineAndOfItsUser) {
  const Chaine local = PCKey::Local(0);
  ASSERT_EQ(local.GetLength(), PCKey::kLength);
  EXPECT_TRUE(local.ContainsOnly("0123456789ABCDEF")) << local.GetString();
  EXPECT_EQ(PCKey::Local(0), local);
  EXPECT_NE(PCKey::Local(2), local);
  EXPECT_EQ(PCKey::LocalUser(2), PCKey::LocalUser(2));
  EXPECT_NE(PCKey::LocalUser(0), local);
  EXPECT_EQ(PCKey::LocalUser(0).GetLength(), PCKey::kLength);
}

TEST(PCKey, RemoteSessionsAndTheirNumber) {
  ScopedEnv ssh("SSH_CONNECTION", nullptr), client("SSH_CLIENT", nullptr), rdp("XRDP_SESSION", nullptr);
  EXPECT_FALSE(PCKey::IsRemoteSession());
  {
    ScopedEnv remote("SSH_CONNECTION", "10.0.0.2 5022 10.0.0.1 22");
    EXPECT_TRUE(PCKey::IsRemoteSession());
  }
  const struct {
    const char* value;
    bool found;
    uint32_t id;
  } cases[] = {{"7", true, 7}, {"c12", true, 12}, {"4000000000", true, 4000000000u},
               {"99999999999", false, 0}, {"c", false, 0}, {"12x", false, 0}, {nullptr, false, 0}};
  for (const auto& c : cases) {
    ScopedEnv session("XDG_SESSION_ID", c.value);
    uint32_t id = 0;
    EXPECT_EQ(PCKey::GetSessionId(id), c.found) << (c.value ? c.value : "(none)");
    if (c.found) {
      EXPECT_EQ(id, c.id);
    }
  }
}

}  // namespace
