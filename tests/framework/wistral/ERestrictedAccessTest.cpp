// Restricted operations: an administrator enters; another user needs an
// administrator to log in for the operation, and is refused without a
// window to ask in.
#include "framework/wistral/ERestrictedAccess.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <string>

#include "framework/wistral/ELogin2.h"
#include "framework/wistral/EUserList.h"
#include "framework/wistral/EWistral.h"
#include "tests/fixtures/QtWindows.h"

namespace {

class RestrictedAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    char name[] = "/tmp/access-XXXXXX";
    m_folder = mkdtemp(name);
    EUserList users;
    ASSERT_TRUE(users.Add("CHEF", "patron", {}, true));
    ASSERT_TRUE(users.Add("VENDEUR", "caisse", {1}, false));
    ASSERT_TRUE(users.Save(m_folder.c_str()));
    ASSERT_TRUE(GetELogin().SetUserFolder(m_folder.c_str()));
    ASSERT_TRUE(GetELogin().LoginAs("VENDEUR", "caisse"));
  }
  void TearDown() override {
    GetELogin().SetUserFolder(Chaine());
    EWistral::ResetCurrentUser();
    std::filesystem::remove_all(m_folder);
  }
  // Answers the login of the access with `user` and `password`.
  static void Answer(const char* user, const char* password) {
    OnNextModal([=](QWidget* dialog) {
      dialog->findChild<QLineEdit*>("user")->setText(user);
      dialog->findChild<QLineEdit*>("password")->setText(password);
      if (std::string(user) == "CHEF" || std::string(user) == "VENDEUR")
        QMetaObject::invokeMethod(dialog, "accept");
      else
        QMetaObject::invokeMethod(dialog, "reject");
    });
  }

  std::string m_folder;
};

TEST_F(RestrictedAccess, AnAdministratorLetsTheOperationThrough) {
  QWidget parent;
  EXPECT_FALSE(CanEnterRestrictedAccess("FO.ReassignerCaisse", 0, nullptr));  // nowhere to ask
  Answer("CHEF", "patron");
  EXPECT_TRUE(CanEnterRestrictedAccess("FO.ReassignerCaisse", 0, &parent));
  EXPECT_EQ(EWistral::GetCurrentUserCode(), "VENDEUR");  // still the same user
  Answer("VENDEUR", "caisse");
  EXPECT_FALSE(CanEnterRestrictedAccess("FO.ReassignerCaisse", 0, &parent));
  Answer("", "");
  EXPECT_FALSE(CanEnterRestrictedAccess("FO.ReassignerCaisse", 0, &parent));
  ASSERT_TRUE(GetELogin().LoginAs("CHEF", "patron"));
  EXPECT_TRUE(CanEnterRestrictedAccess("FO.ReassignerCaisse", 0, nullptr));
}

}  // namespace
