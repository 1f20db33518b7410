#include <gtest/gtest.h>

#include "data/EAppServices.h"
#include "tests/device/FakeDevices.h"

namespace device_classes_test {

namespace {

constexpr uint32_t kOpos = 0x80000000u;

class DeviceClassesTest : public ::testing::Test {
 protected:
  void SetUp() override { g_fakes = {}; }
  EMessageRecorder messages;
};

// Subscribes to `code` on a device and keeps what arrives.
struct Received {
  Received(CDevice& device, uint32_t code) {
    device.GetNotifyConnection().Subscribe(code, [this](const SDeviceNotification& n) {
      texts.emplace_back(n.text.GetString());
      devices.push_back(n.device);
    });
  }
  std::vector<std::string> texts;
  std::vector<CDevice*> devices;
};

TEST_F(DeviceClassesTest, RolesSetTheirClassAndDriversTheirKind) {
  struct Case {
    CDevice* device;
    int64_t type;
  } cases[] = {
      {new FakeDrawer("d", kOpos), kDeviceKindOpos | kDeviceClassCashDrawer},
      {new FakeTerminal("d", kOpos), kDeviceKindOpos | kDeviceClassPaymentTerminal},
      {new FakeDisplay("d", kOpos), kDeviceKindOpos | kDeviceClassLineDisplay},
      {new FakeReader("d", kOpos), kDeviceKindOpos | kDeviceClassStripeReader},
      {new FakePrinter("d", kOpos), kDeviceKindOpos | kDeviceClassPosPrinter},
      {new FakeScanner("d", 0x40000000u), kDeviceKindSerial | kDeviceClassScanner},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.device->GetDeviceType(), c.type);
    EXPECT_STREQ(c.device->GetDeviceName(), "d");
    delete c.device;  // through the base class
  }
  EXPECT_EQ(g_fakes.alive, 0);
}

TEST_F(DeviceClassesTest, TheTerminalNamesItsResultStates) {
  FakeTerminal terminal("TPE", kOpos);
  EXPECT_STREQ(terminal.GetResultMessage(), "???");  // no transaction yet
  EXPECT_FALSE(terminal.PaymentFailedForSure());
  struct Case {
    int32_t state;
    const char* text;
    bool failedForSure;
  } cases[] = {
      {0, "Transaction acceptée", false},
      {1, "Transaction autorisée", false},
      {2, "Appel phonique", false},
      {3, "Transaction forcée", false},
      {4, "Transaction refusée", true},
      {5, "Carte interdite", true},
      {6, "Abandon par l’opérateur", true},
      {7, "Transaction non aboutie", true},
      {8, "Opération impossible ou devise non gérée", true},
      {9, "Echec de la transaction", false},
      {10, "Echec à l'initialisation du terminal de paiement. ", false},
      {11, "Erreur pendant la transaction: veuillez vérifier le paiement.", false},
      {12, "Echec de la transaction: veuillez recommencer ou choisir un autre mode de paiement. ", true},
      {13, "???", false},
      {-1, "???", false},
      {14, "???", false},
  };
  for (const Case& c : cases) {
    terminal.nextState = c.state;
    EXPECT_EQ(terminal.AuthorizeSales(12.5, 1, nullptr, nullptr), c.state);
    EXPECT_STREQ(terminal.GetResultMessage(), c.text) << c.state;
    EXPECT_EQ(terminal.PaymentFailedForSure(), c.failedForSure) << c.state;
  }
}

TEST_F(DeviceClassesTest, CardDataReachEverySubscriberAndShowNoMessage) {
  FakeReader reader("Lecteur", kOpos);
  Received first(reader, kDeviceNotifyCardData), second(reader, kDeviceNotifyCardData);
  Received errors(reader, kDeviceNotifyError);
  reader.SendNotification(kDeviceNotifyCardData, "4970101234567890=2812");
  EXPECT_EQ(first.texts, std::vector<std::string>{"4970101234567890=2812"});
  EXPECT_EQ(second.texts, first.texts);
  EXPECT_EQ(first.devices, std::vector<CDevice*>{&reader});
  EXPECT_TRUE(errors.texts.empty());
  EXPECT_TRUE(messages.Messages().empty());

  FakeScanner scanner("Scanneur", kOpos);
  Received codes(scanner, kDeviceNotifyScanData);
  scanner.SendNotification(kDeviceNotifyScanData, "3017620422003");
  EXPECT_EQ(codes.texts, std::vector<std::string>{"3017620422003"});
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(DeviceClassesTest, AnErrorGoesToItsSubscribersAndToTheMessageFunction) {
  FakePrinter printer("Imprimante", kOpos);
  printer.SendNotification(kDeviceNotifyError, "Papier absent");  // nobody subscribed
  ASSERT_EQ(messages.Messages().size(), 1u);
  // The message says which device, what happened and what to check.
  EXPECT_STREQ(messages.Messages()[0].content, "Imprimante POS « Imprimante » (aucune connexion déclarée) :\nPapier absent\n");
  // What to check when it cannot be reached, for the OPOS devices our
  // service objects serve, the others and the serial ones.
  EXPECT_STREQ(printer.ConnectionAdvice(),
               "Vérifiez qu'il est allumé, branché et prêt (papier, capot fermé), puis la valeur « Connexion » de « "
               "Software\\OPOS\\POSPrinter\\Imprimante » dans les réglages de la machine (LocalMachine.ini).");
  EXPECT_EQ(Chaine(FakeReader("Lecteur", kOpos).ConnectionAdvice()).Find("Ce poste n'a pas de pilote OPOS"), 0);
  EXPECT_EQ(Chaine(FakeDrawer("/dev/ttyUSB0", 0x40000000u).ConnectionAdvice())
                .Find("Vérifiez qu'il est allumé, branché sur ce port"),
            0);
  EXPECT_STREQ(FakeDrawer("/dev/ttyUSB0", 0x40000000u).DescribeForUser(), "Tiroir caisse sur le port « /dev/ttyUSB0 »");
  EXPECT_EQ(messages.Messages()[0].buttons, EAppServices::kTaskButtonOk);

  Received errors(printer, kDeviceNotifyError);
  printer.SendNotification(kDeviceNotifyError, "Capot ouvert");
  EXPECT_EQ(errors.texts, std::vector<std::string>{"Capot ouvert"});  // the subscriber's text is bare
  EXPECT_EQ(messages.Messages().size(), 2u);

  // Within an error scope the errors reach the subscribers and the scope,
  // the innermost one, and show nothing.
  {
    CDeviceErrorScope outer;
    {
      CDeviceErrorScope inner;
      printer.SendNotification(kDeviceNotifyError, "Hors ligne");
      EXPECT_EQ(inner.Text(), printer.ErrorText("Hors ligne"));
    }
    EXPECT_TRUE(outer.IsEmpty());
    printer.SendNotification(kDeviceNotifyError, "Papier absent");
    printer.SendNotification(kDeviceNotifyError, "Capot ouvert");
    EXPECT_EQ(outer.Text(), printer.ErrorText("Papier absent") + "\n" + printer.ErrorText("Capot ouvert"));
  }
  EXPECT_EQ(errors.texts.size(), 4u);
  EXPECT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(CDeviceErrorScope::Current(), nullptr);
}

TEST_F(DeviceClassesTest, SubscribersMayLeaveOrDeleteTheDeviceDuringASend) {
  FakeReader reader("Lecteur", kOpos);
  CDeviceNotifyConnection& connection = reader.GetNotifyConnection();
  std::vector<int> calls;
  uint32_t second = 0;
  const uint32_t first = connection.Subscribe(kDeviceNotifyCardData, [&](const SDeviceNotification&) {
    calls.push_back(1);
    connection.Unsubscribe(second);  // the next one is not called any more
  });
  second = connection.Subscribe(kDeviceNotifyCardData, [&](const SDeviceNotification&) { calls.push_back(2); });
  reader.SendNotification(kDeviceNotifyCardData, "x");
  EXPECT_EQ(calls, std::vector<int>{1});
  connection.Unsubscribe(first);
  connection.Unsubscribe(12345);  // unknown: nothing
  EXPECT_EQ(connection.GetSubscriberCount(), 0);

  // An error whose subscriber deletes the device: the others are not called
  // on a dead device, and the message still shows.
  auto* printer = new FakePrinter("Imprimante", kOpos);
  int after = 0;
  printer->GetNotifyConnection().Subscribe(kDeviceNotifyError, [&](const SDeviceNotification& n) { delete n.device; });
  printer->GetNotifyConnection().Subscribe(kDeviceNotifyError, [&](const SDeviceNotification&) { ++after; });
  printer->SendNotification(kDeviceNotifyError, "Hors ligne");
  EXPECT_EQ(after, 0);
  EXPECT_EQ(g_fakes.alive, 1);  // the reader
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_GE(Chaine(messages.Messages()[0].content).Find("Hors ligne\n"), 0);
}

class PrinterTest : public DeviceClassesTest {
 protected:
  FakePrinter printer{"Imprimante caisse", kOpos};
  SDeviceReportBase request;
  Received errors{printer, kDeviceNotifyError};
  using Prints = std::vector<std::pair<int32_t, std::string>>;
};

TEST_F(PrinterTest, AReceiptGoesToTheJournalOnlyWhenAskedAndPresent) {
  printer.output = "TICKET";
  EXPECT_TRUE(printer.PrintReceipt(&request, nullptr, nullptr));
  EXPECT_EQ(printer.printed, (Prints{{1, "TICKET"}}));
  EXPECT_EQ(printer.builtFor, std::vector<int32_t>{1});

  request.controlTape = 1;
  printer.printed.clear();
  EXPECT_TRUE(printer.PrintReceipt(&request, nullptr, nullptr));
  EXPECT_EQ(printer.printed, (Prints{{1, "TICKET"}}));  // no journal station

  printer.journal = true;
  printer.printed.clear();
  EXPECT_TRUE(printer.PrintReceipt(&request, nullptr, nullptr));
  EXPECT_EQ(printer.printed, (Prints{{1, "TICKET"}, {2, "TICKET"}}));

  request.controlTape = 0;
  printer.printed.clear();
  EXPECT_TRUE(printer.PrintReceipt(&request, nullptr, nullptr));
  EXPECT_EQ(printer.printed, (Prints{{1, "TICKET"}}));
  EXPECT_TRUE(errors.texts.empty());
}

TEST_F(PrinterTest, ASlipNeverGoesToTheJournal) {
  printer.output = "CHEQUE";
  printer.slip = printer.journal = true;
  request.controlTape = 1;
  EXPECT_TRUE(printer.PrintSlip(&request, nullptr, nullptr));
  EXPECT_TRUE(printer.PrintCheck(&request, nullptr, nullptr));
  EXPECT_EQ(printer.printed, (Prints{{4, "CHEQUE"}, {4, "CHEQUE"}}));
  EXPECT_EQ(printer.builtFor, (std::vector<int32_t>{4, 4}));
  EXPECT_EQ(printer.inserts, 2);
  EXPECT_EQ(printer.removes, 2);
}

TEST_F(PrinterTest, MissingStationsAndRefusedSlipsPrintNothing) {
  printer.output = "X";
  printer.receipt = false;
  EXPECT_FALSE(printer.PrintReceipt(&request, nullptr, nullptr));
  EXPECT_FALSE(printer.PrintSlip(&request, nullptr, nullptr));  // no slip station
  EXPECT_TRUE(printer.builtFor.empty());

  printer.slip = true;
  printer.slipInserted = false;  // the operator cancels
  EXPECT_FALSE(printer.PrintCheck(&request, nullptr, nullptr));
  EXPECT_EQ(printer.inserts, 1);
  EXPECT_EQ(printer.removes, 0);
  EXPECT_TRUE(printer.printed.empty());
  EXPECT_TRUE(errors.texts.empty());
}

TEST_F(PrinterTest, NothingBuiltPrintsNothing) {
  printer.output = "";
  EXPECT_FALSE(printer.PrintReceipt(&request, nullptr, nullptr));
  printer.slip = true;
  EXPECT_FALSE(printer.PrintSlip(&request, nullptr, nullptr));
  EXPECT_EQ(printer.inserts, 1);
  EXPECT_EQ(printer.removes, 0);  // the document stays inserted
  EXPECT_TRUE(printer.printed.empty());
  EXPECT_TRUE(errors.texts.empty());
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(PrinterTest, AWriteThatFailsIsNoPrint) {
  printer.output = "TICKET";
  printer.journal = true;
  request.controlTape = 1;
  printer.failingStation = CPOSPrinter::kStationReceipt;
  EXPECT_FALSE(printer.PrintReceipt(&request, nullptr, nullptr));
  ASSERT_EQ(errors.texts.size(), 1u);
  EXPECT_NE(errors.texts[0].find("Imprimante caisse"), std::string::npos);
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_TRUE(printer.printed.empty());  // the journal does not keep a receipt never printed

  // A slip that fails is still handed back.
  printer.slip = true;
  printer.failingStation = CPOSPrinter::kStationSlip;
  EXPECT_FALSE(printer.PrintSlip(&request, nullptr, nullptr));
  EXPECT_EQ(printer.removes, 1);
  EXPECT_EQ(errors.texts.size(), 2u);

  // A journal copy that fails leaves the receipt printed, and says so.
  printer.failingStation = CPOSPrinter::kStationJournal;
  EXPECT_TRUE(printer.PrintReceipt(&request, nullptr, nullptr));
  EXPECT_EQ(printer.printed, (Prints{{1, "TICKET"}}));
  ASSERT_EQ(errors.texts.size(), 3u);
  EXPECT_NE(errors.texts[2].find("journal"), std::string::npos);
}

TEST_F(PrinterTest, TheRotationLastsOnePrint) {
  printer.output = "X";
  printer.SetRequestedRotation(CPOSPrinter::kRotationLeft90);
  EXPECT_TRUE(printer.PrintReceipt(&request, nullptr, nullptr));
  EXPECT_EQ(printer.rotationDuringPrint, CPOSPrinter::kRotationLeft90);
  EXPECT_EQ(printer.GetRequestedRotation(), CPOSPrinter::kRotationNone);
}

// Each line of the text to its row, the breaks at its end dropped; a text
// shown already is not sent again, unless it was shown without being
// remembered and is now to be, or the display said it failed, or it
// showed something else meanwhile.
TEST_F(DeviceClassesTest, TheDisplayShowsEachLineOnItsRowOnce) {
  FakeDisplay display("Afficheur", kOpos);
  SDeviceReportBase request;
  display.output = "Total \xE0 payer\r\n12,50 EUR\r\n";
  EXPECT_STREQ(display.DisplayText(&request, nullptr, nullptr, true), "");
  EXPECT_EQ(request.multiLine, kMultiLineRows);
  EXPECT_EQ(display.multiLineSeen, kMultiLineRows);
  EXPECT_EQ(display.builtFor, std::vector<int32_t>{0});
  using Shown = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(display.shown, (Shown{{"Total \xE0 payer\r\n12,50 EUR", true}}));
  display.DisplayText(&request, nullptr, nullptr, true);
  display.DisplayText(&request, nullptr, nullptr, false);
  EXPECT_EQ(display.shown.size(), 1u);
  display.output = "Caisse en pause";
  display.DisplayText(&request, nullptr, nullptr, false);
  display.DisplayText(&request, nullptr, nullptr, true);  // now to be remembered
  EXPECT_EQ(display.shown, (Shown{{"Total \xE0 payer\r\n12,50 EUR", true},
                                  {"Caisse en pause", false},
                                  {"Caisse en pause", true}}));
  display.ForgetShown();
  display.DisplayText(&request, nullptr, nullptr, true);
  EXPECT_EQ(display.shown.size(), 4u);
  display.failing = true;
  display.output = "Bienvenue";
  display.DisplayText(&request, nullptr, nullptr, true);
  display.DisplayText(&request, nullptr, nullptr, true);
  EXPECT_EQ(display.shown.size(), 6u);
  display.ClearText();
  EXPECT_EQ(display.shown.size(), 6u);
  // Lines separated by "\n" alone go to their rows too.
  const PTableau<unsigned char> rows = CLineDisplay::RowBytes("Test 1 ligne 1\nTest 1 ligne 2\n");
  std::string text;
  for (int i = 0; i < rows.GetSize(); ++i) text += static_cast<char>(rows[i]);
  EXPECT_EQ(text, "Test 1 ligne 1\r\nTest 1 ligne 2");
}

}  // namespace

}  // namespace device_classes_test
