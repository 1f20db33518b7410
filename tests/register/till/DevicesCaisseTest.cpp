#include "register/till/DevicesCaisse.h"

#include <gtest/gtest.h>

#include "register/till/IOptionImpression.h"
#include "tests/register/till/TillDevices.h"

namespace {

class DevicesCaisseTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTillDevices(); }
  void TearDown() override { CDeviceFactory::GetFactory().Get()->Clean(); }
  CDeviceFactory* Factory() { return CDeviceFactory::GetFactory().Get(); }
};

TEST(LireCleConfiguree, StrictTextForm) {
  struct Case {
    const char* text;
    int64_t type;
    const char* name;
  };
  const Case cases[] = {
      {"4611686018435776512#Imprimante", 4611686018435776512LL, "Imprimante"},
      {"-9223372036846387200#OPOS", -9223372036846387200LL, "OPOS"},
      {"-9223372036854775808#min", INT64_MIN, "min"},
      {"9223372036854775807#max", INT64_MAX, "max"},
      {"32#nom#avec dièse", 32, "nom#avec dièse"},
      {"9223372036854775808#trop", 0, ""},   // beyond 64 bits
      {"-9223372036854775809#trop", 0, ""},
      {"32", 0, ""},                          // no "#"
      {"0#Tiroir", 0, ""},                    // type 0
      {"32#", 0, ""},                         // no name
      {"#Tiroir", 0, ""},                     // no number
      {" 32#Tiroir", 0, ""},                  // blanks are no digits
      {"3 2#Tiroir", 0, ""},
      {"32x#Tiroir", 0, ""},
      {"-#Tiroir", 0, ""},
      {"32#a\tb", 0, ""},                     // control character in the name
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    const DeviceKey key = LireCleConfiguree(c.text);
    EXPECT_EQ(key.deviceType, c.type) << c.text;
    EXPECT_STREQ(key.deviceName, c.name) << c.text;
  }
  const std::string longest = "32#" + std::string(kMaxConfiguredDeviceName, 'n');
  EXPECT_TRUE(LireCleConfiguree(longest.c_str()).IsUsable());
  EXPECT_FALSE(LireCleConfiguree((longest + "n").c_str()).IsUsable());
}

TEST_F(DevicesCaisseTest, PrinterFromSettingsIsTheFactorysCachedObject) {
  TillSettingsFile file("[Impressions]\r\nImprimante Ticket=" + KeyText(kEssaiPrinter, "Caisse") + "\r\n");
  CPOSPrinter* printer = GetTicketPrinter(file.settings, nullptr, true);
  ASSERT_NE(printer, nullptr);
  EXPECT_STREQ(printer->GetDeviceName(), "Caisse");
  EXPECT_EQ(GetTicketPrinter(file.settings, nullptr, true), printer);
  EXPECT_EQ(g_till.built, 1);
  EXPECT_TRUE(Factory()->IsDeviceInCache(printer));
}

TEST_F(DevicesCaisseTest, OptionsKeyWinsOverTheSettingsEvenWhenEmpty) {
  TillSettingsFile file("[Impressions]\r\nImprimante Ticket=" + KeyText(kEssaiPrinter, "Caisse") +
                        "\r\nImprimante Facture=" + KeyText(kEssaiPrinter, "Caisse") + "\r\n");
  IOptionImpression options(file.settings);
  options.m_imprimanteTicket = DeviceKey();
  EXPECT_EQ(GetTicketPrinter(file.settings, &options, true), nullptr);
  EXPECT_EQ(g_till.built, 0);
  options.m_imprimanteFacture = DeviceKey(kEssaiPrinter, "Autre");
  CPOSPrinter* other = GetInvoicePrinter(file.settings, &options, true);
  ASSERT_NE(other, nullptr);
  EXPECT_STREQ(other->GetDeviceName(), "Autre");
}

TEST_F(DevicesCaisseTest, UnreadableValuesNeverReachTheFactory) {
  for (const char* value : {"32", "0#Tiroir", "32#", "x#Tiroir"}) {
    TillSettingsFile file(std::string("[Peripheriques]\r\nTiroir=") + value + "\r\n");
    EXPECT_EQ(GetCashDrawer(file.settings, true), nullptr) << value;
  }
  EXPECT_EQ(g_till.built, 0);
  EXPECT_EQ(Factory()->GetFailedCount(), 0);
}

TEST_F(DevicesCaisseTest, DeviceOfAnotherClassGivesNullAndStaysCached) {
  TillSettingsFile file("[Peripheriques]\r\nTiroir=" + KeyText(kEssaiPrinter, "Caisse") + "\r\n");
  EXPECT_EQ(GetCashDrawer(file.settings, true), nullptr);
  EXPECT_EQ(Factory()->GetCachedCount(), 1);
  EXPECT_EQ(GetCashDrawer(file.settings, true), nullptr);
  EXPECT_EQ(g_till.built, 1);  // the cached printer, not a new one
  file.Rewrite("[Impressions]\r\nImprimante Ticket=" + KeyText(kEssaiPrinter, "Caisse") + "\r\n");
  EXPECT_NE(GetTicketPrinter(file.settings, nullptr, true), nullptr);
  EXPECT_EQ(g_till.built, 1);
}

TEST_F(DevicesCaisseTest, FailedOpeningStaysFailedUntilTheFactoryIsEmptied) {
  TillSettingsFile file("[Impressions]\r\nImprimante Ticket=" + KeyText(kEssaiPrinter, "Panne") + "\r\n");
  g_till.failing.insert("Panne");
  EXPECT_EQ(GetTicketPrinter(file.settings, nullptr, true), nullptr);
  EXPECT_EQ(GetTicketPrinter(file.settings, nullptr, true), nullptr);
  EXPECT_EQ(g_till.opened, 1);
  Factory()->Clean();
  g_till.failing.clear();
  EXPECT_NE(GetTicketPrinter(file.settings, nullptr, true), nullptr);
  EXPECT_EQ(g_till.opened, 2);
}

TEST_F(DevicesCaisseTest, EveryRoleReadsItsOwnKey) {
  TillSettingsFile file("[Peripheriques]\r\nTiroir=" + KeyText(kEssaiDrawer, "T") + "\r\nScanner=" +
                        KeyText(kEssaiScanner, "S") + "\r\nMSR=" + KeyText(kEssaiReader, "M") +
                        "\r\n[Impressions]\r\nImprimante Cheque=" + KeyText(kEssaiPrinter, "C") +
                        "\r\nImprimante Coupon=" + KeyText(kEssaiPrinter, "K") +
                        "\r\nImprimante Echange=" + KeyText(kEssaiPrinter, "E") +
                        "\r\nImprimante Reservations=" + KeyText(kEssaiPrinter, "R") + "\r\n");
  EXPECT_STREQ(GetCashDrawer(file.settings, true)->GetDeviceName(), "T");
  EXPECT_STREQ(GetScanner(file.settings, true)->GetDeviceName(), "S");
  EXPECT_STREQ(GetMagneticStripeReader(file.settings, true)->GetDeviceName(), "M");
  EXPECT_STREQ(GetChequePrinter(file.settings, nullptr, true)->GetDeviceName(), "C");
  EXPECT_STREQ(GetCouponPrinter(file.settings, nullptr, true)->GetDeviceName(), "K");
  EXPECT_STREQ(GetExchangePrinter(file.settings, nullptr, true)->GetDeviceName(), "E");
  EXPECT_STREQ(GetReservationsPrinter(file.settings, nullptr, true)->GetDeviceName(), "R");
  EXPECT_EQ(GetLineDisplay(file.settings, true), nullptr);
  EXPECT_EQ(GetCreditAuthorizationTerminal(file.settings, true), nullptr);
  EXPECT_EQ(GetTicketPrinter(file.settings, nullptr, true), nullptr);
  EXPECT_EQ(GetInvoicePrinter(file.settings, nullptr, true), nullptr);
}

TEST_F(DevicesCaisseTest, SuspendLecteursRestoresTheScannerAndLeavesTheAbsentReader) {
  TillSettingsFile file("[Peripheriques]\r\nScanner=" + KeyText(kEssaiScanner, "S") + "\r\n");
  auto* scanner = static_cast<TillScanner*>(GetScanner(file.settings, true));
  ASSERT_NE(scanner, nullptr);
  for (const bool before : {true, false}) {
    scanner->events = before;
    {
      CSuspendLecteurs suspend(file.settings, false);
      EXPECT_FALSE(scanner->events);
    }
    EXPECT_EQ(scanner->events, before);
  }
  EXPECT_EQ(Factory()->GetCachedCount(), 1);  // no card reader was built
  EXPECT_EQ(g_till.built, 1);
}

TEST_F(DevicesCaisseTest, SuspendLecteursRestoresOnAnException) {
  TillSettingsFile file("[Peripheriques]\r\nScanner=" + KeyText(kEssaiScanner, "S") + "\r\nMSR=" +
                        KeyText(kEssaiReader, "M") + "\r\n");
  auto* scanner = static_cast<TillScanner*>(GetScanner(file.settings, true));
  auto* reader = static_cast<TillReader*>(GetMagneticStripeReader(file.settings, true));
  scanner->events = reader->events = false;
  try {
    CSuspendLecteurs enable(file.settings, true);
    EXPECT_TRUE(scanner->events);
    EXPECT_TRUE(reader->events);
    throw 1;
  } catch (int) {
  }
  EXPECT_FALSE(scanner->events);
  EXPECT_FALSE(reader->events);
}

}  // namespace
