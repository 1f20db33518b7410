// The on-account customer dialog, offscreen: the default customer and a
// blocked account are refused, OK follows whether the field names a
// customer.
#include <QTest>

#include "register/payment/CEnCompteDlg.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/register/payment/model/PaymentFixture.h"
#include "ui/controls/GEditCombo.h"

namespace EnCompteDlgTest {

class EnCompteTest : public PaymentTest {
 protected:
  void SetUp() override {
    PaymentTest::SetUp();
    AjouterClient("C2", "Martin", 0, 0, 0);
    AjouterClient("BLQ", "Bloqué", 0, 0, 0);
    CClient clients;
    char cle[CClient::kCodeSize] = "BLQ";
    ASSERT_GE(clients.GetEqual(0, cle, sizeof cle), 0);
    R::Record(clients)[CClient::kCompteBloque] = 1;
    ASSERT_GE(clients.Update(), 0);
  }
  static void Taper(CEnCompteDlg& dialogue, const char* code) {
    dialogue.GetCombo()->clear();
    QTest::keyClicks(dialogue.GetCombo(), QString::fromUtf8(code));
  }
  static long Position(const char* code) {
    CClient clients;
    char cle[CClient::kCodeSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    return clients.GetEqual(0, cle, sizeof cle);
  }
};

TEST_F(EnCompteTest, OkFollowsTheCustomerFieldAndTheDefaultCustomerStartsEmpty) {
  CEnCompteDlg dialogue(nullptr, Chaine("DIV001"), &settings);
  dialogue.show();
  EXPECT_TRUE(dialogue.GetCombo()->text().isEmpty());
  EXPECT_FALSE(dialogue.GetOkButton()->isEnabled());
  Taper(dialogue, "C2");
  EXPECT_TRUE(dialogue.GetOkButton()->isEnabled());
  Taper(dialogue, "ZZZ");
  EXPECT_FALSE(dialogue.GetOkButton()->isEnabled());
  // Clicked while disabled, or with an unknown code: nothing closes.
  dialogue.GetOkButton()->click();
  EXPECT_TRUE(dialogue.isVisible());
  Taper(dialogue, "C2");
  dialogue.GetOkButton()->click();
  EXPECT_EQ(dialogue.result(), QDialog::Accepted);
  EXPECT_EQ(dialogue.GetCodeClient(), Chaine("C2"));

  // Opened on another customer: his code, OK enabled.
  CEnCompteDlg autre(nullptr, Chaine("C2"), &settings);
  autre.show();
  EXPECT_EQ(autre.GetCombo()->text(), QStringLiteral("C2"));
  EXPECT_TRUE(autre.GetOkButton()->isEnabled());
}

TEST_F(EnCompteTest, DefaultCustomerAndBlockedAccountAreRefused) {
  struct Cas {
    const char* code;
    unsigned message;
  } cas[] = {{"DIV001", 6625}, {"BLQ", 5844}};
  for (const Cas& c : cas) {
    dossier.Messages().Clear();
    CEnCompteDlg dialogue(nullptr, Chaine("C2"), &settings);
    dialogue.show();
    // Chosen through the list.
    dialogue.GetCombo()->SetData(Position(c.code));
    EXPECT_TRUE(dialogue.GetOkButton()->isEnabled()) << c.code;
    dialogue.GetOkButton()->click();
    EXPECT_TRUE(dialogue.isVisible()) << c.code;
    EXPECT_NE(dialogue.result(), QDialog::Accepted) << c.code;
    EXPECT_EQ(Messages(), std::vector<unsigned>{c.message}) << c.code;
    EXPECT_EQ(dialogue.GetCodeClient(), Chaine("C2")) << c.code;
  }
  ASSERT_FALSE(dossier.Messages().Messages().empty());
  EXPECT_NE(DernierTexte().find("BLQ"), std::string::npos);
  // A default customer written shorter in the settings still matches
  // only itself, byte for byte.
  EXPECT_TRUE(CEnCompteDlg::IsClientParDefaut(&settings, Chaine("DIV001")));
  EXPECT_FALSE(CEnCompteDlg::IsClientParDefaut(&settings, Chaine("div001")));
  EXPECT_FALSE(CEnCompteDlg::IsClientParDefaut(&settings, Chaine("DIV0011")));
  EXPECT_FALSE(CEnCompteDlg::IsClientParDefaut(nullptr, Chaine("DIV001")));
}

}  // namespace EnCompteDlgTest
