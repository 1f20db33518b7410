#include "business/company/CSocieteCompta.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/business/company/CompanyDossier.h"

namespace {

TEST(CSocieteCompta, EmptyTableGetsOneRecordWithTenAccounts) {
  CompanyDossier dossier;
  CSocieteCompta compta;
  const long pos = compta.InitSocieteCompta(1);
  ASSERT_GE(pos, 0);

  CSocieteCompta stored;
  ASSERT_EQ(stored.GetFirst(), pos);
  int16_t number = 0;
  std::memcpy(&number, stored.GetBuffer(), 2);
  EXPECT_EQ(number, 1);
  for (int code = 0; code < CSocieteCompta::kNbComptes; ++code)
    EXPECT_STREQ(stored.GetCompteTVAIntracom(code).GetString(), "4452") << code;
  EXPECT_STREQ(stored.GetCompteTVAIntracom(10).GetString(), "");
  EXPECT_STREQ(stored.GetCompteTVAIntracom(-1).GetString(), "");

  // An account the user emptied stays empty.
  std::memset(static_cast<char*>(stored.GetBuffer()) + CSocieteCompta::kCompteTVAIntracom + 16 * 3, 0, 16);
  ASSERT_GE(stored.Update(pos), 0);
  CSocieteCompta opened;
  EXPECT_EQ(opened.InitSocieteCompta(1), pos);
  EXPECT_STREQ(opened.GetCompteTVAIntracom(3).GetString(), "");
  EXPECT_STREQ(opened.GetCompteTVAIntracom(4).GetString(), "4452");
  EXPECT_EQ(opened.GetNbDatas(true), 1);
}

}  // namespace
