#include "framework/wistral/EWistral.h"

#include <gtest/gtest.h>

TEST(EWistral, SystemUserHoldsEveryRightUntilALoginSaysOtherwise) {
  const Chaine systemUser = EWistral::GetCurrentUserCode();
  EXPECT_FALSE(systemUser.IsEmpty());
  EXPECT_TRUE(EWistral::HasRight(4));
  EWistral::SetCurrentUser("CAISSE1", {12, 30});
  EXPECT_EQ(EWistral::GetCurrentUserCode(), "CAISSE1");
  EXPECT_TRUE(EWistral::HasRight(12));
  EXPECT_FALSE(EWistral::HasRight(4));
  EWistral::SetCurrentUser("INVITE", {});
  EXPECT_FALSE(EWistral::HasRight(12));
  EWistral::ResetCurrentUser();
  EXPECT_EQ(EWistral::GetCurrentUserCode(), systemUser);
  EXPECT_TRUE(EWistral::HasRight(4));
}
