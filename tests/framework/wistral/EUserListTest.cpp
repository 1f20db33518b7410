// A dossier's users: kept with hashes only, read back whole or not at all,
// and a login that lets nobody in when the users cannot be read.
#include "framework/wistral/EUserList.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/wistral/ELogin2.h"
#include "framework/wistral/EWistral.h"

namespace {

namespace fs = std::filesystem;

class UserList : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/users-XXXXXX";
    m_folder = mkdtemp(name);
  }
  void TearDown() override {
    GetELogin().SetUserFolder(Chaine());
    EWistral::ResetCurrentUser();
    fs::remove_all(m_folder);
  }
  std::string File() const { return m_folder + "/" + EUserList::kFileName; }

  std::string m_folder;
};

TEST_F(UserList, KeepsOnlyHashesAndReadsThemBack) {
  EUserList users;
  ASSERT_TRUE(users.Add("Marie", "s3cret", {4, 12}, false));
  ASSERT_TRUE(users.Add("ADMIN", "racine", {}, true));
  EXPECT_FALSE(users.Add("MARIE", "autre", {}, false));  // taken, whatever the case
  EXPECT_FALSE(users.Add("", "x", {}, false));
  EXPECT_FALSE(users.Add("A\tB", "x", {}, false));
  EXPECT_FALSE(users.Add("A\nB", "x", {}, false));
  ASSERT_TRUE(users.Save(m_folder.c_str()));

  std::ifstream in(File());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("s3cret"), std::string::npos);
  EXPECT_EQ(text.find("racine"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(File().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(File() + ".new"));

  EUserList read;
  ASSERT_TRUE(read.Load(m_folder.c_str()));
  ASSERT_EQ(read.Users().size(), 2u);
  EXPECT_TRUE(read.CheckPassword("marie", "s3cret"));
  EXPECT_FALSE(read.CheckPassword("marie", "S3cret"));
  EXPECT_FALSE(read.CheckPassword("marie", ""));
  EXPECT_FALSE(read.CheckPassword("paul", "s3cret"));
  EXPECT_TRUE(read.Find("MARIE")->HasRight(12));
  EXPECT_FALSE(read.Find("MARIE")->HasRight(5));
  EXPECT_TRUE(read.Find("admin")->HasRight(5));
}

TEST_F(UserList, ADamagedFileLetsNobodyIn) {
  EUserList users;
  ASSERT_TRUE(users.Add("MARIE", "s3cret", {4}, false));
  ASSERT_TRUE(users.Save(m_folder.c_str()));
  const std::string hash = users.Find("MARIE")->hash;
  const std::string costs = "m=65536,t=2,p=1";
  const size_t at = hash.find(costs);
  ASSERT_NE(at, std::string::npos);
  // PAUL's line: without a hash, or with costs that would take gigabytes
  // or never end.
  for (const std::string& paul : {std::string("motdepasse"), hash.substr(0, at) + "m=2097152,t=1,p=1" +
                                                                  hash.substr(at + costs.size()),
                                  hash.substr(0, at) + "m=65536,t=4294967295,p=1" + hash.substr(at + costs.size())}) {
    SCOPED_TRACE(paul);
    ASSERT_TRUE(users.Save(m_folder.c_str()));
    std::ofstream(File(), std::ios::app) << "PAUL\t0\t4\t" << paul << "\n";
    const auto start = std::chrono::steady_clock::now();
    EUserList read;
    EXPECT_FALSE(read.Load(m_folder.c_str()));
    EXPECT_TRUE(read.IsEmpty());

    ELogin2& login = GetELogin();
    EXPECT_FALSE(login.SetUserFolder(m_folder.c_str()));
    EXPECT_TRUE(login.GetZelkLoginActive());
    EXPECT_FALSE(login.LoginAs("MARIE", "s3cret"));
    EXPECT_FALSE(login.LoginAs("PAUL", "motdepasse"));
    EXPECT_NE(EWistral::GetCurrentUserCode(), "PAUL");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  }
}

TEST_F(UserList, AZeroInACodeOrAFileOverTheLimitIsDamaged) {
  EUserList users;
  ASSERT_TRUE(users.Add("MARIE", "s3cret", {4}, false));
  const std::string line = "MARIE\t0\t4\t" + users.Find("MARIE")->hash + "\n";
  EUserList read;
  std::ofstream(File(), std::ios::trunc) << std::string("PA\0UL", 5) << line.substr(5);
  EXPECT_FALSE(read.Load(m_folder.c_str()));
  // A file of the limit's length is read; one byte more is not.
  std::string text;
  while (text.size() + line.size() <= static_cast<size_t>(EUserList::kMaxFileSize)) text += line;
  text.append(EUserList::kMaxFileSize - text.size(), '\n');
  std::ofstream(File(), std::ios::trunc) << text;
  EXPECT_TRUE(read.Load(m_folder.c_str()));
  EXPECT_FALSE(read.IsEmpty());
  std::ofstream(File(), std::ios::app) << "\n";
  EXPECT_FALSE(read.Load(m_folder.c_str()));
  EXPECT_TRUE(read.IsEmpty());
}

TEST_F(UserList, ADossierWithoutUsersIsItsSystemUsersAlone) {
  ELogin2& login = GetELogin();
  EXPECT_TRUE(login.SetUserFolder(m_folder.c_str()));
  EXPECT_FALSE(login.GetZelkLoginActive());
  EWistral::SetCurrentUser("ANNE", {});
  EXPECT_TRUE(login.LoginAs("", nullptr));
  EXPECT_TRUE(EWistral::HasRight(4));  // the system user again, with every right
  EXPECT_NE(EWistral::GetCurrentUserCode(), "ANNE");

  EUserList users;
  ASSERT_TRUE(users.Add("MARIE", "s3cret", {4}, false));
  ASSERT_TRUE(users.Save(m_folder.c_str()));
  ASSERT_TRUE(login.SetUserFolder(m_folder.c_str()));
  EXPECT_TRUE(login.GetZelkLoginActive());
  login.SetZelkLoginSupport(false, false);  // the register program
  EXPECT_FALSE(login.GetZelkLoginActive());
  login.SetZelkLoginSupport(true, false);
  EXPECT_TRUE(login.LoginAs("marie", "s3cret"));
  EXPECT_EQ(login.GetCurrentUser(), "MARIE");
  EXPECT_FALSE(EWistral::HasRight(5));
}

}  // namespace
