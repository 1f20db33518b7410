// The serial printer, customer display and cash drawer, over a port in
// memory that keeps each write apart, the debug port and a simulated
// printer on a pseudo-terminal; the printer's two dialogs, driven offscreen.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "base/AppIdentity.h"
#include "base/ELoc.h"
#include "data/EAppServices.h"
#include "device/CDeviceFactory.h"
#include "device/ports/CPortFactory.h"
#include "device/serial/CCOMCashDrawer.h"
#include "device/serial/CCOMCreditAuthorizationTerminal.h"
#include "device/serial/CCOMLineDisplay.h"
#include "device/serial/CCOMPrinter.h"
#include "device/ui/CSlipInsertionDlg.h"
#include "device/ui/CTestCOMPrinter.h"
#include "framework/qt/QtText.h"
#include "tests/device/SerialSimulator.h"
#include "tests/fixtures/QtWindows.h"

namespace {

constexpr int64_t kPrinter = kDeviceKindSerial | kDeviceClassPosPrinter;
constexpr int64_t kDisplay = kDeviceKindSerial | kDeviceClassLineDisplay;
constexpr int64_t kDrawer = kDeviceKindSerial | kDeviceClassCashDrawer;

// Printable bytes, so that a write reads as text.
const char* const kPrinterCodes =
    "Init=73\nCodePage=67\nSelectTicket=60 84 62\nSelectJournal=60 74 62\nSelectCheque=60 83 62\n"
    "ModePage=91 80\nModeStandard=80 93\nVidangeBuffer=33\nFinAfficheur=36\nRotation90Gauche=82\n";

bool WaitUntil(const std::function<bool()>& done, int ms) {
  for (int waited = 0; waited < ms && !done(); waited += 10) QTest::qWait(10);
  return done();
}

class SerialDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    bench.WriteDriver("imprimante.ini", kPrinterCodes);
    bench.WriteDriver("sansfacturette.ini", "SelectTicket=60 84 62\nVidangeBuffer=33\n");
    bench.WriteDriver("afficheur.ini", "DebutAfficheur=123\nEffacementAfficheur=126\nFinAfficheur=125\n");
    bench.WriteDriver("tiroir.ini", "Tiroir=27 112 0 25 250\n");
  }
  // A memory port under `name`, with a device of `type` on it using `driver`.
  MemoryPort* MemoryLine(const char* name, int64_t type, const char* driver) {
    auto* port = new MemoryPort;
    CPortFactory::GetFactory().Get()->SetPort(name, port);
    bench.SetDriver(type, name, driver);
    return port;
  }
  template <class T>
  std::unique_ptr<T> Opened(const char* name) {
    auto device = std::make_unique<T>(name);
    EXPECT_TRUE(device->Open(&bench.store));
    return device;
  }

  SerialBench bench;
  EMessageRecorder recorder;
};

TEST_F(SerialDevicesTest, FactoryBuildsTheFourSerialClasses) {
  CDeviceFactory* factory = CDeviceFactory::GetFactory().Get();
  struct Case {
    int64_t type;
    std::function<bool(CDevice*)> is;
  } cases[] = {
      {kPrinter, [](CDevice* d) { return dynamic_cast<CCOMPrinter*>(d) != nullptr; }},
      {kDisplay, [](CDevice* d) { return dynamic_cast<CCOMLineDisplay*>(d) != nullptr; }},
      {kDrawer, [](CDevice* d) { return dynamic_cast<CCOMCashDrawer*>(d) != nullptr; }},
      {kDeviceKindSerial | kDeviceClassPaymentTerminal,
       [](CDevice* d) { return dynamic_cast<CCOMCreditAuthorizationTerminal*>(d) != nullptr; }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CDevice> device(factory->GetDevice(c.type, "Debug", false, false, true, nullptr, true));
    ASSERT_NE(device, nullptr) << std::hex << c.type;
    EXPECT_TRUE(c.is(device.get())) << std::hex << c.type;
    EXPECT_EQ(device->GetDeviceType(), c.type);
    EXPECT_TRUE(device->IsDriverInstalled());
  }
}

TEST_F(SerialDevicesTest, PrinterOpensWithInitCodePageThenTheDisplayEnd) {
  MemoryPort* port = MemoryLine("Imprimante", kPrinter, "imprimante.ini");
  auto printer = Opened<CCOMPrinter>("Imprimante");
  EXPECT_EQ(port->writes, (std::vector<std::string>{"I", "C", "$"}));
  EXPECT_TRUE(printer->HasReceiptStation());
  EXPECT_TRUE(printer->HasJournalStation());
  EXPECT_TRUE(printer->HasSlipStation());
}

TEST_F(SerialDevicesTest, EachPrintIsOneWriteFramedByItsStation) {
  MemoryPort* port = MemoryLine("Imprimante", kPrinter, "imprimante.ini");
  auto printer = Opened<CCOMPrinter>("Imprimante");
  struct Case {
    int32_t station;
    bool rotated;
    std::vector<std::string> writes;
  } cases[] = {
      {CPOSPrinter::kStationReceipt, false, {"<T>abc!"}},
      {CPOSPrinter::kStationReceipt, true, {"<T>[PRabcP]!"}},
      {CPOSPrinter::kStationJournal, true, {"<J>Rabc!"}},
      {CPOSPrinter::kStationSlip, true, {"<S>[PRabcP]!", "<T>\r\n"}},  // then back to the receipt
  };
  for (const Case& c : cases) {
    port->writes.clear();
    // As the renderer does: the rotation command is translated with the text.
    const std::string rotation = c.rotated ? Text(printer->TranslateCommand("Rotation90Gauche", c.station)) : "";
    EXPECT_EQ(printer->GetRequestedRotation(), c.rotated ? CPOSPrinter::kRotationLeft90 : CPOSPrinter::kRotationNone);
    EXPECT_TRUE(printer->PrintBytes(Bytes(rotation + "abc"), c.station)) << c.station;
    EXPECT_EQ(port->writes, c.writes) << c.station << " " << c.rotated;
    EXPECT_EQ(printer->GetRequestedRotation(), CPOSPrinter::kRotationNone);
  }
  EXPECT_TRUE(recorder.Messages().empty());
}

TEST_F(SerialDevicesTest, FailedWritesAreReportedAndNotCountedAsDone) {
  MemoryPort* printerPort = MemoryLine("Imprimante", kPrinter, "imprimante.ini");
  MemoryPort* displayPort = MemoryLine("Afficheur", kDisplay, "afficheur.ini");
  MemoryPort* drawerPort = MemoryLine("Tiroir", kDrawer, "tiroir.ini");
  auto printer = Opened<CCOMPrinter>("Imprimante");
  auto display = Opened<CCOMLineDisplay>("Afficheur");
  auto drawer = Opened<CCOMCashDrawer>("Tiroir");
  int errors = 0;
  for (CDevice* device : std::initializer_list<CDevice*>{printer.get(), display.get(), drawer.get()})
    device->GetNotifyConnection().Subscribe(kDeviceNotifyError, [&](const SDeviceNotification&) { ++errors; });
  printerPort->failWrites = displayPort->failWrites = drawerPort->failWrites = true;
  recorder.Clear();

  EXPECT_FALSE(printer->PrintBytes(Bytes("abc"), CPOSPrinter::kStationReceipt));
  EXPECT_EQ(errors, 1);
  EXPECT_FALSE(display->DisplayBytes(Bytes("abc"), true));
  EXPECT_EQ(errors, 2);
  drawer->OpenDrawer();
  EXPECT_EQ(errors, 3);
  ASSERT_EQ(recorder.Messages().size(), 3u);
  EXPECT_GE(Chaine(recorder.Messages()[2].content).Find("tiroir « Tiroir »"), 0);
}

// A line whose queue still holds bytes once the write bound passed: a
// receipt cut short, told with the count, when the writer waits for it
// (the print queue does); a write that does not wait counts as done.
TEST_F(SerialDevicesTest, BytesLeftInTheLinesQueueMakeAReceiptCutShort) {
  struct QueuedLine : MemoryPort {
    int WaitSent(int) override { return left; }
    int left = 7;
  };
  auto* port = new QueuedLine;
  CPortFactory::GetFactory().Get()->SetPort("Imprimante", port);
  CPortCOM::SetWriteTimeoutMs(50);
  const CCOMDevice::SSendResult cut = CCOMDevice::SendBytesTo("Imprimante", "abc", true);
  EXPECT_FALSE(cut.sent);
  EXPECT_EQ(cut.unsent, 7);
  EXPECT_STREQ(CCOMDevice::SendFailureText(cut), "Le ticket a été coupé : 7 octets n'ont pas quitté le port.");
  EXPECT_TRUE(CCOMDevice::SendBytesTo("Imprimante", "abc", false).sent);
  port->left = 0;
  EXPECT_TRUE(CCOMDevice::SendBytesTo("Imprimante", "abc", true).sent);
  EXPECT_EQ(port->writes, (std::vector<std::string>{"abc", "abc", "abc"}));
  CPortCOM::SetWriteTimeoutMs(0);
}

TEST_F(SerialDevicesTest, SlipStationNeedsSelectChequeAndWaitsOnlyWhenTheDriverDetects) {
  MemoryPort* without = MemoryLine("Sans", kPrinter, "sansfacturette.ini");
  auto plain = Opened<CCOMPrinter>("Sans");
  without->writes.clear();
  EXPECT_FALSE(plain->HasSlipStation());
  EXPECT_FALSE(plain->HasJournalStation());
  EXPECT_FALSE(plain->PrintBytes(Bytes("abc"), CPOSPrinter::kStationSlip));
  EXPECT_TRUE(without->writes.empty());

  // Without "DetecteCheque" the slip prints at once: no dialog.
  MemoryPort* port = MemoryLine("Imprimante", kPrinter, "imprimante.ini");
  auto printer = Opened<CCOMPrinter>("Imprimante");
  port->writes.clear();
  bool dialogShown = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      dialogShown = true;
      modal->close();
    }
  });
  watch.start(5);
  EXPECT_TRUE(printer->PrintBytes(Bytes("abc"), CPOSPrinter::kStationSlip));
  QTest::qWait(30);
  EXPECT_FALSE(dialogShown);
  EXPECT_EQ(port->writes, (std::vector<std::string>{"<S>abc!", "<T>\r\n"}));
}

TEST_F(SerialDevicesTest, PrinterOnTheDebugPortWithDetectionWaitsUntilCancelled) {
  bench.WriteDriver("detecte.ini", std::string(kPrinterCodes) + "DetecteCheque=16 4 4#1#1#32\n");
  bench.SetDriver(kPrinter, "Debug", "detecte.ini");
  auto printer = Opened<CCOMPrinter>("Debug");
  QString status;
  bool okEnabled = true;
  OnNextModal([&](QWidget* modal) {
    // Three ticks and more: every query of the debug port reads "set".
    QTest::qWait(4 * CSlipInsertionDlg::kPeriodMs);
    status = modal->findChild<QLabel*>("ctl25030")->text();
    okEnabled = modal->findChild<QPushButton*>("ctl1")->isEnabled();
    QTest::mouseClick(modal->findChild<QPushButton*>("ctl2"), Qt::LeftButton);
  });
  EXPECT_FALSE(printer->PrintBytes(Bytes("abc"), CPOSPrinter::kStationSlip));
  EXPECT_EQ(status, QStringLiteral("En Attente"));
  EXPECT_FALSE(okEnabled);
}

TEST_F(SerialDevicesTest, SlipDialogFollowsTheStatusQueriesOfThePrinter) {
  SerialSimulator sim;
  ASSERT_FALSE(sim.Slave().empty());
  bench.AddLine(sim.Slave());
  CPortFactory::GetFactory().Get()->SetPort(sim.Slave().c_str(), new ReadyLinePort);
  // The document is there when bit 0x20 of the answer to "DetecteCheque" is
  // clear, and not at its end when bit 0x08 of "DetecteFinCheque" is.
  bench.WriteDriver("detecte.ini", std::string(kPrinterCodes) + "DetecteCheque=16 4 4#1#1#32\n");
  bench.WriteDriver("detectefin.ini",
                    std::string(kPrinterCodes) + "DetecteCheque=16 4 4#1#1#32\nDetecteFinCheque=16 4 5#1#1#8\n");
  struct Case {
    const char* driver;
    unsigned char detect, end;
    bool present;
  } cases[] = {
      {"detecte.ini", 0x00, 0xFF, true},  // no end query: the first condition is enough
      {"detecte.ini", 0x20, 0x00, false},
      {"detectefin.ini", 0x00, 0x00, true},
      {"detectefin.ini", 0x00, 0x08, false},
      {"detectefin.ini", 0x20, 0x00, false},
  };
  for (const Case& c : cases) {
    auto last = std::make_shared<std::string>();
    sim.Start([c, last](unsigned char byte) -> std::string {
      *last = (*last + static_cast<char>(byte)).substr(last->size() >= 2 ? last->size() - 2 : 0);
      if (*last == "\x10\x04\x04") return std::string(1, static_cast<char>(c.detect));
      if (*last == "\x10\x04\x05") return std::string(1, static_cast<char>(c.end));
      return {};
    });
    bench.SetDriver(kPrinter, sim.Slave(), c.driver);
    auto printer = Opened<CCOMPrinter>(sim.Slave().c_str());
    CSlipInsertionDlg dialog(printer.get());
    dialog.show();
    auto* status = dialog.findChild<QLabel*>("ctl25030");
    auto* ok = dialog.findChild<QPushButton*>("ctl1");
    const QString expected = c.present ? ToQString(ELoc::GetWord(0)) : QStringLiteral("En Attente");
    EXPECT_TRUE(WaitUntil([&] { return status->text() == expected; }, 3000)) << c.driver << " " << int(c.detect);
    EXPECT_EQ(ok->isEnabled(), c.present) << c.driver << " " << int(c.detect);
    if (c.present) {
      QTest::mouseClick(ok, Qt::LeftButton);
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    dialog.reject();
  }
}

TEST_F(SerialDevicesTest, PrinterTestPrintsTheTitleOnTheChosenStation) {
  SetAppName("Caisse Essai");
  MemoryPort* port = MemoryLine("Imprimante", kPrinter, "imprimante.ini");
  MemoryLine("Sans", kPrinter, "sansfacturette.ini");
  auto printer = Opened<CCOMPrinter>("Imprimante");
  auto plain = Opened<CCOMPrinter>("Sans");
  {
    CTestCOMPrinter dialog(plain.get());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("ctl25026")->isChecked());
    EXPECT_FALSE(dialog.findChild<QRadioButton*>("ctl25027")->isEnabled());
    EXPECT_FALSE(dialog.findChild<QRadioButton*>("ctl25028")->isEnabled());
  }
  CTestCOMPrinter dialog(printer.get());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Test de l'imprimante"));
  EXPECT_EQ(dialog.findChild<QRadioButton*>("ctl25027")->text(), QStringLiteral("Bande de contrôle"));
  dialog.show();
  struct Case {
    const char* radio;
    std::vector<std::string> writes;
  } cases[] = {
      {"ctl25026", {"<T>Caisse Essai\r\n!"}},
      {"ctl25027", {"<J>Caisse Essai\r\n!"}},
      {"ctl25028", {"<S>Caisse Essai\r\n!", "<T>\r\n"}},
  };
  for (const Case& c : cases) {
    port->writes.clear();
    auto* radio = dialog.findChild<QRadioButton*>(c.radio);
    ASSERT_TRUE(radio->isEnabled()) << c.radio;
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));  // on its round
    QTest::mouseClick(dialog.findChild<QPushButton*>("ctl25025"), Qt::LeftButton);
    EXPECT_EQ(port->writes, c.writes) << c.radio;
  }
}

TEST_F(SerialDevicesTest, DisplayFramesEachTextAndShowsTheRememberedOneAgain) {
  MemoryPort* port = MemoryLine("Afficheur", kDisplay, "afficheur.ini");
  auto display = Opened<CCOMLineDisplay>("Afficheur");
  port->writes.clear();
  EXPECT_EQ(display->RedisplayLast(), 1);  // nothing remembered: an empty text after clearing
  EXPECT_TRUE(display->DisplayBytes(Bytes("Total 12,50"), true));
  EXPECT_TRUE(display->DisplayBytes(Bytes("Merci"), false));
  EXPECT_EQ(display->RedisplayLast(), 1);
  EXPECT_EQ(port->writes, (std::vector<std::string>{"{~}", "{~Total 12,50}", "{~Merci}", "{~Total 12,50}"}));
}

TEST_F(SerialDevicesTest, DisplayTestCountsAcrossDisplaysAndTellsAFailure) {
  MemoryPort* port = MemoryLine("Afficheur", kDisplay, "afficheur.ini");
  MemoryPort* otherPort = MemoryLine("Autre", kDisplay, "afficheur.ini");
  auto display = Opened<CCOMLineDisplay>("Afficheur");
  auto other = Opened<CCOMLineDisplay>("Autre");
  port->writes.clear();
  otherPort->writes.clear();
  display->Test();
  other->Test();
  // The process's first test shows 1 (a repeated run goes on counting).
  static bool firstInProcess = true;
  int n = 0;
  ASSERT_EQ(port->writes.size(), 1u);
  ASSERT_EQ(std::sscanf(port->writes[0].c_str(), "{~Test %d", &n), 1);
  if (firstInProcess) {
    EXPECT_EQ(n, 1);
  }
  firstInProcess = false;
  const auto shown = [](int number) {
    const std::string text = std::to_string(number);
    return "{~Test " + text + " ligne 1\r\nTest " + text + " ligne 2}";
  };
  EXPECT_EQ(port->writes, (std::vector<std::string>{shown(n)}));
  EXPECT_EQ(otherPort->writes, (std::vector<std::string>{shown(n + 1)}));
  // The test text is the one shown again.
  port->writes.clear();
  display->RedisplayLast();
  EXPECT_EQ(port->writes, (std::vector<std::string>{shown(n)}));

  recorder.Clear();
  port->failWrites = true;
  display->Test();
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_STREQ(recorder.Messages()[0].content, "Il y a un problème de communication avec ce périphérique !");
  port->failWrites = false;
  port->writes.clear();
  display->Test();
  EXPECT_EQ(port->writes, (std::vector<std::string>{shown(n + 3)}));  // the failed test counted too
}

TEST_F(SerialDevicesTest, DrawerSendsItsCommandOnOpenAndOnTest) {
  MemoryPort* port = MemoryLine("Tiroir", kDrawer, "tiroir.ini");
  auto drawer = Opened<CCOMCashDrawer>("Tiroir");
  port->writes.clear();
  drawer->OpenDrawer();
  drawer->Test();
  const std::string command("\x1bp\x00\x19\xfa", 5);
  EXPECT_EQ(port->writes, (std::vector<std::string>{command, command}));
  EXPECT_TRUE(recorder.Messages().empty());
}

}  // namespace
