#include "register/till/IOptionImpression.h"

#include <gtest/gtest.h>

#include "tests/register/till/TillDevices.h"

namespace {

TEST(IOptionImpression, AbsentKeysTakeTheirDefaults) {
  TillSettingsFile file("[Impressions]\r\n");
  const IOptionImpression options(file.settings);
  EXPECT_EQ(options.m_exemplaires, 1);
  EXPECT_EQ(options.m_exemplairesAttente, 1);
  EXPECT_EQ(options.m_impressionCheque, 0);
  EXPECT_EQ(options.m_ticketSpecifique, 0);
  EXPECT_FALSE(options.m_imprimanteTicket.IsUsable());
  EXPECT_TRUE(options.m_modeleBonAchat.IsEmpty());
}

TEST(IOptionImpression, PendingTicketFollowsTheTicketUnlessItsKeysArePresent) {
  const std::string printer = KeyText(kEssaiPrinter, "Caisse");
  TillSettingsFile file("[Impressions]\r\nImprimante Ticket Spécifique=Oui\r\nImprimante Ticket=" + printer + "\r\n");
  const IOptionImpression follows(file.settings);
  EXPECT_EQ(follows.m_attenteSpecifique, 1);
  EXPECT_EQ(follows.m_imprimanteAttente, DeviceKey(kEssaiPrinter, "Caisse"));

  file.Rewrite("[Impressions]\r\nImprimante Ticket Spécifique=Oui\r\nImprimante Ticket=" + printer +
               "\r\nImprimante Attente Spécifique=Non\r\nImprimante Attente=\r\n");
  const IOptionImpression own(file.settings);
  EXPECT_EQ(own.m_attenteSpecifique, 0);
  EXPECT_FALSE(own.m_imprimanteAttente.IsUsable());
}

TEST(IOptionImpression, ChequeModeAndCopies) {
  struct Case {
    const char* lines;
    int cheque;
    int copies;
  };
  const Case cases[] = {
      {"Impression cheque=2\r\n", 2, 1},
      {"Impression cheque=Oui\r\n", 1, 1},
      {"Impression cheque=peut-être\r\n", 0, 1},
      {"Nombre d'exemplaires=0\r\n", 0, 0},
      {"Nombre d'exemplaires=\r\n", 0, 0},
      {"Nombre d'exemplaires=-3\r\n", 0, -3},
      {"Nombre d'exemplaires=99999\r\n", 0, 32767},
  };
  for (const Case& c : cases) {
    TillSettingsFile file(std::string("[Impressions]\r\n") + c.lines);
    const IOptionImpression options(file.settings);
    EXPECT_EQ(options.m_impressionCheque, c.cheque) << c.lines;
    EXPECT_EQ(options.m_exemplaires, c.copies) << c.lines;
  }
}

TEST(IOptionImpression, WrittenBackReadsTheSame) {
  TillSettingsFile file("[Impressions]\r\nTriFamTick=1\r\n");
  IOptionImpression options(file.settings);
  options.m_ticketSpecifique = 1;
  options.m_imprimanteTicket = DeviceKey(kEssaiPrinter, "Caisse");
  options.m_imprimanteAttente = DeviceKey();
  options.m_modeleCouponSpec = "Coupon 2";
  options.m_exemplaires = 0;
  options.m_impressionCheque = 2;
  {
    CRegisterSettings::Writer writer(file.settings);
    ASSERT_TRUE(options.Ecrire(writer));
    ASSERT_TRUE(writer.Commit());
  }
  const IOptionImpression again(file.settings);
  EXPECT_EQ(again.m_ticketSpecifique, 1);
  EXPECT_EQ(again.m_attenteSpecifique, 0);  // written, so no longer following the ticket
  EXPECT_EQ(again.m_imprimanteTicket, options.m_imprimanteTicket);
  EXPECT_FALSE(again.m_imprimanteAttente.IsUsable());
  EXPECT_STREQ(again.m_modeleCouponSpec, "Coupon 2");
  EXPECT_EQ(again.m_exemplaires, 0);
  EXPECT_EQ(again.m_impressionCheque, 2);
  EXPECT_EQ(file.settings.GetText("Impressions", "TriFamTick"), Chaine("1"));  // other keys kept
}

TEST(IOptionImpression, CopiesShareThePrinterListAndNotTheMembers) {
  TillSettingsFile file("[Impressions]\r\n");
  IOptionImpression ticket(file.settings);
  IOptionImpression copy = ticket;
  copy.m_ticketSpecifique = 1;
  copy.m_imprimantes->Add(DeviceKey(kEssaiPrinter, "Caisse"));
  EXPECT_EQ(ticket.m_ticketSpecifique, 0);
  EXPECT_EQ(ticket.m_imprimantes->GetSize(), 1);
}

TEST(IOptionImpression, FacturePossible) {
  IOptionImpression options;
  options.m_modeleFactureWin = "Facturette";
  EXPECT_TRUE(options.FacturePossible());
  options.m_factureSpecifique = 1;
  EXPECT_FALSE(options.FacturePossible());  // POS printer chosen, none named
  options.m_imprimanteFacture = DeviceKey(kEssaiPrinter, "Caisse");
  EXPECT_TRUE(options.FacturePossible());
}

TEST(IOptionImpression, CopyButtons) {
  EXPECT_EQ(IOptionImpression::MoinsExemplaire("1"), 1);
  EXPECT_EQ(IOptionImpression::MoinsExemplaire("5"), 4);
  EXPECT_EQ(IOptionImpression::MoinsExemplaire("abc"), 1);
  EXPECT_EQ(IOptionImpression::PlusExemplaire("100"), 101);
  EXPECT_EQ(IOptionImpression::PlusExemplaire(""), 1);
  EXPECT_EQ(IOptionImpression::PlusExemplaire("2147483647"), 2147483647);
}

}  // namespace
