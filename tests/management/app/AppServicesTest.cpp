// Addresses of records opened by the desktop, and the emptiness of a new
// dossier.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/GDataTable.h"
#include "tests/management/app/DossierFixture.h"

namespace {

// Keeps what would go to the desktop.
class DesktopApp : public dossier_fixture::App {
 public:
  std::vector<std::string> opened;
  int OpenWithDesktop(const Chaine& target) override {
    opened.push_back(target.GetString());
    return 42;
  }
};

class AppServices : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    m_app = std::make_unique<DesktopApp>();
  }
  DesktopApp& App() { return static_cast<DesktopApp&>(*m_app); }
  static void Insert(int id, const char* code) {
    GDataTable table(id);
    table.InitBuffer();
    std::strcpy(static_cast<char*>(table.GetBuffer()), code);
    ASSERT_GE(table.Insert(), 0);
  }
};

}  // namespace

TEST_F(AppServices, AddressesOpenOnlyAsMailAndWebUrls) {
  struct Case {
    bool mail;
    const char* address;
    const char* url;  // null: refused
  };
  const Case cases[] = {
      {true, "contact@boutique.fr", "mailto:contact@boutique.fr"},
      {true, "a@b.fr?attach=/etc/passwd&body=x", "mailto:a@b.fr%3Fattach=/etc/passwd&body=x"},
      {true, "", nullptr},
      {false, "www.boutique.fr", "http://www.boutique.fr"},
      {false, "HTTPS://www.boutique.fr/page?a=1", "https://www.boutique.fr/page?a=1"},
      {false, "file:///etc/passwd", nullptr},
      {false, "javascript:alert(1)", nullptr},
      {false, "", nullptr},
  };
  for (const Case& c : cases) {
    App().opened.clear();
    const int result = c.mail ? m_app->SendMailTo(nullptr, c.address) : m_app->OpenWebAddress(nullptr, c.address);
    if (!c.url) {
      EXPECT_EQ(result, 2) << c.address;
      EXPECT_TRUE(App().opened.empty()) << c.address;
      continue;
    }
    EXPECT_EQ(result, 42) << c.address;
    EXPECT_EQ(App().opened, std::vector<std::string>{c.url}) << c.address;
  }
}

TEST_F(AppServices, ANewDossierHoldsOnlyTheDefaultCustomer) {
  // The opening gives an empty dossier its default customer.
  ASSERT_TRUE(Open());
  EXPECT_TRUE(m_app->IsDossierVide());
  Insert(1427, "F1");
  EXPECT_FALSE(m_app->IsDossierVide());
}

TEST_F(AppServices, TheDefaultCustomerMustBeTheOnlyOne) {
  ASSERT_TRUE(Open());
  Insert(1190, "C2");
  EXPECT_FALSE(m_app->IsDossierVide());
}

TEST_F(AppServices, ADossierWithoutItsDefaultCustomerIsNotEmpty) {
  ASSERT_TRUE(Open());
  GDataTable customers(1190);
  ASSERT_GE(customers.GetFirst(0), 0);
  ASSERT_TRUE(customers.DeleteOne());
  EXPECT_FALSE(m_app->IsDossierVide());
}
