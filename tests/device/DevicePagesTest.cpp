// The serial and OPOS device pages, alone, in the configuration sheet and
// in the new-device wizard, over the library's own devices: the ports come
// from pseudo-terminals made here and a list of print queues, the driver
// files from a folder of the test, the OPOS devices from the machine's
// settings.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/AppIdentity.h"
#include "data/EAppServices.h"
#include "device/CCOMDriver.h"
#include "device/DeviceKey.h"
#include "device/config/CDeviceConfigCOM.h"
#include "device/config/CDeviceConfigOPOS.h"
#include "device/config/CDevicePropertiesDlg.h"
#include "device/config/CDevicesConfigDlg.h"
#include "device/config/CDevicesConfiguration.h"
#include "device/config/CWizNewDevice.h"
#include "device/ports/CPortFactory.h"
#include "device/ports/CPortSource.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "tests/device/ListedPorts.h"
#include "tests/trace/TraceTestSupport.h"

namespace DevicePagesTest {

namespace fs = std::filesystem;
using namespace ListedPortsSupport;

constexpr int64_t kPrinter = kDeviceKindSerial | kDeviceClassPosPrinter;
constexpr int64_t kDrawer = kDeviceKindSerial | kDeviceClassCashDrawer;
constexpr int64_t kOposPrinter = kDeviceKindOpos | kDeviceClassPosPrinter;
constexpr int64_t kOposDrawer = kDeviceKindOpos | kDeviceClassCashDrawer;

// Driver files: a printer whose drawer command has bytes, one whose drawer
// command has none, a drawer, a display.
const char* const kTm =
    "[GENERAL]\r\nNAME=Epsilon TM\r\nTYPE=4611686018435776512\r\nVERSION=2\r\nRETOUR_CAISSE=0\r\n"
    "[CONNEXION]\r\nSPEED=19200\r\nBIT=7\r\nPARITY=2\r\nBITSTOP=1\r\nHANDSHAKING=1\r\n"
    "[TIMEOUT]\r\nTIMEOUT_PH1_ACK=700\r\nTIMEOUT_PH2_ATTENTE_UTIL=9000\r\n"
    "[CODES]\r\nTiroir=27 112 0 25 250#0#0#0\r\n";
const char* const kNoDrawer =
    "[GENERAL]\r\nNAME=Sans tiroir\r\nTYPE=4611686018435776512\r\nVERSION=2\r\n"
    "[CONNEXION]\r\nSPEED=9600\r\nBIT=8\r\nPARITY=0\r\nBITSTOP=0\r\nHANDSHAKING=0\r\n"
    "[CODES]\r\nTiroir=\r\nCoupure=29 86 0###\r\n";
const char* const kDrawerDriver =
    "[GENERAL]\r\nNAME=Tiroir seul\r\nTYPE=4611686018427387936\r\nVERSION=2\r\n"
    "[CONNEXION]\r\nSPEED=2400\r\nBIT=8\r\nPARITY=0\r\nBITSTOP=0\r\nHANDSHAKING=0\r\n";
const char* const kDisplayDriver =
    "[GENERAL]\r\nNAME=Afficheur\r\nTYPE=4611686018427420672\r\nVERSION=2\r\n"
    "[CONNEXION]\r\nSPEED=9600\r\nBIT=8\r\nPARITY=0\r\nBITSTOP=0\r\nHANDSHAKING=0\r\n";

class PagesTest : public TraceTest {
 protected:
  void SetUp() override {
    TraceTest::SetUp();
    setenv("TRALON_COMMON_APPDATA", (m_Folder + "/appdata").c_str(), 1);
    SetAppSocietyID("Zelk");
    SetAppName("Tessary");
    fs::create_directories(m_Folder + "/appdata/Zelk/Tessary");
    m_file = m_Folder + "/appdata/Zelk/Tessary/device.xml";
    m_drivers = m_Folder + "/drivers";
    fs::create_directories(m_drivers);
    CCOMDriver::SetDriversFolder(m_drivers.c_str());
    ASSERT_TRUE(m_lines.Make(2));
    CPortSource::SetCurrent(std::make_unique<ListedPorts>(m_lines.slaves, std::vector<std::string>{"Ticket-Caisse"}));
    m_line = m_lines.slaves[0].c_str();
  }
  void TearDown() override {
    CPortFactory::GetFactory().Get()->Clean();
    CPortSource::SetCurrent(nullptr);
    CCOMDriver::SetDriversFolder(Chaine());
    unsetenv("TRALON_COMMON_APPDATA");
    TraceTest::TearDown();
  }
  void Driver(const char* name, const char* text) const {
    std::ofstream(m_drivers + "/" + name, std::ios::binary) << text;
  }
  void AllDrivers() const {
    Driver("tm.ini", kTm);
    Driver("notiroir.ini", kNoDrawer);
    Driver("tiroir.ini", kDrawerDriver);
    Driver("aff.ini", kDisplayDriver);
  }
  // A click on a check box's square.
  static void Tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static QStringList Entries(QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
  }
  // The user picks the entry of that text.
  static void Pick(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
  }
  QString PortEntry(int line) const { return QString::fromStdString(m_lines.slaves[line]) + " : Pseudo-terminal"; }
  // A device configured on a port with its settings, as the file holds it.
  void Configure(CDevicesConfiguration& store, int64_t type, const Chaine& port, const char* driver) const {
    store.SetDeviceVariable(type, port, "DeviceName", port);
    store.SetDeviceVariable(type, port, "DeviceType", EVariant(type));
    store.SetDeviceVariable(type, port, "Driver", Chaine(driver));
    const char* values[] = {"19200", "7", "2", "1", "1"};
    for (int i = 0; i < CDevicesConfiguration::kPortSettings; ++i)
      store.SetVariable("Ports COM", port, CDevicesConfiguration::kPortSettingNames[i], Chaine(values[i]));
  }
  template <class T>
  static T* PageNamed(const CDevicesConfigDlg& sheet, int64_t type, const Chaine& name) {
    for (CDeviceConfigBase* page : sheet.GetPageList())
      if (auto* device = dynamic_cast<T*>(page);
          device && device->GetDeviceType() == type && device->GetDeviceName() == name)
        return device;
    return nullptr;
  }
  size_t Conflicts() const {
    size_t count = 0;
    for (const ERecordedMessage& message : m_messages.Messages())
      count += std::string(message.content).find("Plusieurs périphériques sont configurés sur le port") == 0;
    return count;
  }

  EMessageRecorder m_messages;
  PseudoTerminals m_lines;
  std::string m_file, m_drivers;
  Chaine m_line;
};

// --- serial page ------------------------------------------------------------------------

TEST_F(PagesTest, PortsAreThePseudoTerminalsThenTheQueues) {
  CDeviceConfigCOM page(kPrinter, Chaine(), false, nullptr);
  page.show();
  EXPECT_EQ(Entries(page.GetPortList()), QStringList({PortEntry(0), PortEntry(1), "Ticket-Caisse : Imprimante"}));
  EXPECT_EQ(page.GetPortList()->currentIndex(), -1);
  EXPECT_EQ(Entries(page.GetSettingList(2)), QStringList({"Aucune", "Impaire", "Paire", "Marque", "Espace"}));
  EXPECT_EQ(Entries(page.GetSettingList(4)), QStringList({"Aucun", QStringLiteral("Matériel (RTS/CTS)"), "Logiciel (Xon / Xoff)"}));
  EXPECT_TRUE(page.GetDriverButton()->isFlat());
  QStringList labels;
  for (const QLabel* label : page.findChildren<QLabel*>()) labels << label->text();
  for (const QString& label : {QStringLiteral("&Bits de données :"), QStringLiteral("&Parité :"),
                               QStringLiteral("Bit d'a&rrêt :"), QStringLiteral("&Contrôle de flux :")})
    EXPECT_TRUE(labels.contains(label)) << label.toStdString();
}

TEST_F(PagesTest, EachVariantOffersItsDriversAndADriverReplacesTheSettings) {
  AllDrivers();
  const struct {
    int64_t type;
    QStringList drivers;
  } cases[] = {
      {kPrinter, {"", "Epsilon TM", "Sans tiroir"}},
      // A drawer opened by a printer whose drawer command has bytes.
      {kDrawer, {"", "Epsilon TM", "Tiroir seul"}},
      {kDeviceKindSerial | kDeviceClassLineDisplay, {"", "Afficheur"}},
  };
  for (const auto& c : cases) {
    CDevicesConfiguration store(true);
    std::unique_ptr<CDeviceConfigCOM> page;
    if (c.type == kDrawer)
      page = std::make_unique<CDeviceConfigCashDrawerCOM>(c.type, m_line, true, &store);
    else if (c.type == kPrinter)
      page = std::make_unique<CDeviceConfigCOM>(c.type, m_line, true, &store);
    else
      page = std::make_unique<CDeviceConfigLineDisplayCOM>(c.type, m_line, true, &store);
    page->show();
    EXPECT_EQ(Entries(page->GetDriverList()), c.drivers) << c.type;
  }

  CDevicesConfiguration store(true);
  CDeviceConfigCOM page(kPrinter, m_line, true, &store);
  page.show();
  Pick(page.GetSettingList(0), "57600");
  Pick(page.GetSettingList(3), "2");
  Pick(page.GetDriverList(), "Epsilon TM");
  const int settings[] = {19200, 7, 2, 1, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(page.GetSetting(i), settings[i]) << i;
  EXPECT_EQ(page.GetSettingList(0)->currentText(), "19200");
  EXPECT_EQ(page.GetSettingList(3)->currentText(), "1.5");
  EXPECT_EQ(page.GetTimeout(0), 700);
  EXPECT_EQ(page.GetTimeout(1), 2500);
  EXPECT_EQ(page.GetTimeout(6), 9000);
  EXPECT_FALSE(page.GetRegisterReturn());
  EXPECT_FALSE(page.GetRegisterReturnBox()->isChecked());
  EXPECT_EQ(page.GetCaption(), "Imprimante POS::Epsilon TM");
  // The empty entry: no driver, the fallback values.
  page.GetDriverList()->setCurrentIndex(0);
  EXPECT_EQ(page.GetSetting(0), -1);
  EXPECT_EQ(page.GetTimeout(6), 360000);
  EXPECT_TRUE(page.GetRegisterReturnBox()->isChecked());
  EXPECT_EQ(page.GetSettingList(0)->currentIndex(), -1);
}

TEST_F(PagesTest, AChosenSpeedIsStoredAndSelectedAgainWhenReopened) {
  AllDrivers();
  CDevicesConfiguration store(true);
  {
    CDeviceConfigCOM page(kPrinter, Chaine(), false, nullptr);
    page.show();
    Pick(page.GetPortList(), PortEntry(1));
    Pick(page.GetDriverList(), "Epsilon TM");
    Pick(page.GetSettingList(0), "57600");
    Tick(page.GetRegisterReturnBox());
    EXPECT_EQ(page.GetDeviceName(), m_lines.slaves[1].c_str());
    ASSERT_TRUE(page.Save(&store));
  }
  const Chaine line = m_lines.slaves[1].c_str();
  EXPECT_EQ(store.GetVariable("Ports COM", line, "BaudRate").AsChaine(), "57600");
  EXPECT_EQ(store.GetVariable("Ports COM", line, "RETOUR_CAISSE").AsChaine(), "1");
  EXPECT_EQ(store.GetVariable("Ports COM", line, "TIMEOUT_PH1_ACK").AsChaine(), "700");
  EXPECT_EQ(store.GetDeviceVariable(kPrinter, line, "Driver").AsChaine(), "tm.ini");
  CDeviceConfigCOM again(kPrinter, line, true, &store);
  again.show();
  EXPECT_EQ(again.GetSettingList(0)->currentText(), "57600");
  EXPECT_EQ(again.GetDriverList()->currentText(), "Epsilon TM");
  EXPECT_EQ(again.GetPortList()->currentText(), PortEntry(1));
  EXPECT_EQ(again.GetCaption(), "Imprimante POS::Epsilon TM");
}

// "Driver :": the editor on the page's driver; OK gives its port defaults
// and a new list; a new device's driver deleted there clears the page.
TEST_F(PagesTest, TheDriverButtonEditsThePagesDriver) {
  AllDrivers();
  CDevicesConfiguration store(true);
  Configure(store, kPrinter, m_line, "tm.ini");
  CDeviceConfigCOM page(kPrinter, m_line, true, &store);
  page.show();
  bool locked = false;
  WhenModal([&locked](QWidget* window) {
    auto* editor = dynamic_cast<CDevicePropertiesDlg*>(window);
    ASSERT_NE(editor, nullptr);
    locked = editor->IsFileNameLocked();
    auto* speed = editor->findChild<QComboBox*>(QStringLiteral("ctl%1").arg(CDevicePropertiesDlg::kIdSpeed));
    speed->setCurrentIndex(speed->findText("38400"));
    editor->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CDevicePropertiesDlg::kIdDescription))
        ->setText("Epsilon TM II");
    editor->accept();
  });
  QTest::mouseClick(page.GetDriverButton(), Qt::LeftButton);
  EXPECT_TRUE(locked);
  EXPECT_EQ(page.GetSetting(0), 38400);
  EXPECT_EQ(page.GetSettingList(0)->currentText(), "38400");
  EXPECT_EQ(page.GetDriverList()->currentText(), "Epsilon TM II");
  EXPECT_EQ(page.GetDriverPath().GetFileName(), "tm.ini");

  CDeviceConfigCOM added(kPrinter, Chaine(), false, nullptr);
  added.show();
  Pick(added.GetPortList(), PortEntry(1));
  Pick(added.GetDriverList(), "Sans tiroir");
  m_messages.QueueAnswer(EAppServices::kIdYes);
  WhenModal([](QWidget* window) {
    auto* editor = dynamic_cast<CDevicePropertiesDlg*>(window);
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("ctl%1").arg(CDevicePropertiesDlg::kIdDelete)),
                      Qt::LeftButton);
  });
  QTest::mouseClick(added.GetDriverButton(), Qt::LeftButton);
  EXPECT_FALSE(fs::exists(m_drivers + "/notiroir.ini"));
  EXPECT_TRUE(added.GetDriverPath().IsEmpty());
  EXPECT_TRUE(added.GetDeviceName().IsEmpty());
  EXPECT_EQ(added.GetSetting(0), -1);
  EXPECT_EQ(added.GetPortList()->currentIndex(), -1);
  EXPECT_FALSE(Entries(added.GetDriverList()).contains("Sans tiroir"));
}

TEST_F(PagesTest, ADeviceOnAQueueSavesItsNameTypeAndDriverOnly) {
  AllDrivers();
  CDevicesConfiguration store(true);
  CDeviceConfigCOM page(kPrinter, Chaine(), false, nullptr);
  page.show();
  Pick(page.GetPortList(), "Ticket-Caisse : Imprimante");
  Pick(page.GetDriverList(), "Epsilon TM");
  ASSERT_TRUE(page.Save(&store));
  const auto variables = store.GetVariables("Périphérique sur port COM", "Imprimante POS", "Ticket-Caisse");
  ASSERT_EQ(variables.size(), 3u);
  EXPECT_EQ(variables[0].first, "DeviceName");
  EXPECT_EQ(variables[1].first, "DeviceType");
  EXPECT_EQ(variables[2].first, "Driver");
  EXPECT_FALSE(store.ExistGroup("Ports COM"));
}

TEST_F(PagesTest, ADriverNamedWithAPathIsNotTaken) {
  AllDrivers();
  CDevicesConfiguration store(true);
  Configure(store, kPrinter, m_line, "../drivers/tm.ini");
  CDeviceConfigCOM page(kPrinter, m_line, true, &store);
  EXPECT_TRUE(page.GetDriverPath().IsEmpty());
  ASSERT_TRUE(page.Save(&store));
  EXPECT_EQ(store.GetDeviceVariable(kPrinter, m_line, "Driver").AsChaine(), "");
}

TEST_F(PagesTest, APortMissingFromTheMachineKeepsItsSettingsThroughOk) {
  {
    CDevicesConfiguration store(true);
    Configure(store, kPrinter, "/dev/ttyUSB7", "tm.ini");
    ASSERT_TRUE(store.Save());
  }
  CDevicesConfigDlg sheet;
  ASSERT_NE(PageNamed<CDeviceConfigCOM>(sheet, kPrinter, "/dev/ttyUSB7"), nullptr);
  sheet.accept();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  const CDevicesConfiguration written;
  EXPECT_EQ(written.GetVariable("Ports COM", "/dev/ttyUSB7", "BaudRate").AsChaine(), "19200");
  EXPECT_EQ(written.GetVariable("Ports COM", "/dev/ttyUSB7", "HandShake").AsChaine(), "1");
}

// Two devices on one port: the same settings save; another speed for the
// first in sheet order makes the second refuse OK, the file as it was.
TEST_F(PagesTest, DevicesSharingAPortMustAgreeOnItsSettings) {
  AllDrivers();
  {
    CDevicesConfiguration store(true);
    Configure(store, kPrinter, m_line, "tm.ini");
    Configure(store, kDrawer, m_line, "tm.ini");
    ASSERT_TRUE(store.Save());
  }
  {
    CDevicesConfigDlg sheet;
    ASSERT_TRUE(sheet.IsUsable());
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(Conflicts(), 0u);
  }
  const std::string before = Read(m_file);
  CDevicesConfigDlg sheet;
  sheet.show();
  auto* drawer = PageNamed<CDeviceConfigCashDrawerCOM>(sheet, kDrawer, m_line);
  auto* printer = PageNamed<CDeviceConfigCOM>(sheet, kPrinter, m_line);
  ASSERT_TRUE(drawer && printer);
  ASSERT_TRUE(sheet.SetActivePage(drawer));
  Pick(drawer->GetSettingList(0), "4800");
  sheet.accept();
  EXPECT_NE(sheet.result(), QDialog::Accepted);
  ASSERT_EQ(Conflicts(), 1u);
  EXPECT_NE(std::string(m_messages.Messages().back().content).find(m_lines.slaves[0]), std::string::npos);
  EXPECT_EQ(Read(m_file), before);
  // The printer follows: both agree again, and OK writes.
  ASSERT_TRUE(sheet.SetActivePage(printer));
  Pick(printer->GetSettingList(0), "4800");
  m_messages.Clear();
  sheet.accept();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  const CDevicesConfiguration written;
  EXPECT_EQ(written.GetVariable("Ports COM", m_line, "BaudRate").AsChaine(), "4800");
}

TEST_F(PagesTest, APageSavedAgainIsNeverInConflictWithItself) {
  AllDrivers();
  {
    CDevicesConfiguration store(true);
    Configure(store, kPrinter, m_line, "tm.ini");
    ASSERT_TRUE(store.Save());
  }
  CDevicesConfigDlg sheet;
  sheet.show();
  auto* printer = PageNamed<CDeviceConfigCOM>(sheet, kPrinter, m_line);
  ASSERT_NE(printer, nullptr);
  for (const char* speed : {"9600", "38400"}) {
    ASSERT_TRUE(sheet.SetActivePage(printer));
    Pick(printer->GetSettingList(0), speed);
    // Left: saved into the working store, which the test then uses.
    ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageList().front()));
    EXPECT_EQ(sheet.GetStore().GetVariable("Ports COM", m_line, "BaudRate").AsChaine(), speed);
  }
  EXPECT_EQ(Conflicts(), 0u);
  // A drawer added on the port with the printer's settings, then removed:
  // the port's settings are the printer's alone again.
  CDeviceConfigCashDrawerCOM added(kDrawer, Chaine(), false, nullptr);
  added.show();
  Pick(added.GetPortList(), PortEntry(0));
  Pick(added.GetDriverList(), "Epsilon TM");
  Pick(added.GetSettingList(0), "38400");
  sheet.OnDevicePageAdded(&added);
  auto* drawer = PageNamed<CDeviceConfigCashDrawerCOM>(sheet, kDrawer, m_line);
  ASSERT_NE(drawer, nullptr);
  QTest::mouseClick(drawer->GetDeleteButton(), Qt::LeftButton);
  ASSERT_TRUE(sheet.SetActivePage(printer));
  Pick(printer->GetSettingList(0), "9600");
  ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageList().front()));
  EXPECT_EQ(Conflicts(), 0u);
  sheet.accept();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  const CDevicesConfiguration written;
  EXPECT_EQ(written.GetVariable("Ports COM", m_line, "BaudRate").AsChaine(), "9600");
  EXPECT_FALSE(written.ExistDeviceVariable(kDrawer, m_line, "DeviceName"));
}

TEST_F(PagesTest, TheWizardFinishesOnlyWithADriverAPortAndTheFiveSettings) {
  AllDrivers();
  CWizNewDevice wizard(kDeviceClassPosPrinter);
  wizard.show();
  QComboBox* kinds = wizard.GetTypePage()->GetList();
  Pick(kinds, QStringLiteral("Périphérique sur port COM"));
  auto* page = dynamic_cast<CDeviceConfigCOM*>(wizard.GetDevicePage());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(wizard.PressNext());
  ASSERT_EQ(wizard.GetActivePage(), page);
  const auto finish = [&wizard] { return (wizard.GetWizardButtons() & CWizPropertySheet::kFinish) != 0; };
  EXPECT_FALSE(finish());
  Pick(page->GetPortList(), PortEntry(0));
  EXPECT_FALSE(finish());
  Pick(page->GetDriverList(), "Epsilon TM");
  EXPECT_TRUE(finish());
  page->GetDriverList()->setCurrentIndex(0);
  EXPECT_FALSE(finish());
  EXPECT_FALSE(wizard.PressFinish());
  Pick(page->GetDriverList(), "Sans tiroir");
  EXPECT_TRUE(finish());
  EXPECT_TRUE(wizard.PressFinish());
  EXPECT_TRUE(wizard.IsFinished());
}

// The drivers that come with the program are offered to their classes
// (the drawer also to the printer's, which opens one), and a payment
// terminal is added on a line the machine's list does not show, typed by
// its path: the shipped driver's settings, the line's name as the device's.
TEST_F(PagesTest, TheShippedDriversServeTheirClassesAndALineTypedByHandIsTaken) {
  CCOMDriver::SetDriversFolder(Chaine());  // the system's folder, then the program's
  const QString imprimante = QStringLiteral("Imprimante ticket ESC/POS");
  const struct {
    int64_t deviceClass;
    QStringList drivers;
  } cases[] = {
      {kDeviceClassPosPrinter, {"", imprimante}},
      {kDeviceClassCashDrawer, {"", imprimante, QStringLiteral("Tiroir caisse sur imprimante ESC/POS")}},
      {kDeviceClassLineDisplay, {"", QStringLiteral("Afficheur client ESC/POS (2 x 20)")}},
      {kDeviceClassPaymentTerminal, {"", QStringLiteral("Terminal de paiement (liaison caisse)")}},
  };
  for (const auto& c : cases) {
    CWizNewDevice wizard(c.deviceClass);
    wizard.show();
    Pick(wizard.GetTypePage()->GetList(), QStringLiteral("Périphérique sur port COM"));
    auto* page = dynamic_cast<CDeviceConfigCOM*>(wizard.GetDevicePage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(wizard.PressNext());
    EXPECT_EQ(Entries(page->GetDriverList()), c.drivers) << c.deviceClass;
  }

  PseudoTerminals unlisted;
  ASSERT_TRUE(unlisted.Make(1));
  const QString line = QString::fromStdString(unlisted.slaves[0]);
  CWizNewDevice wizard(kDeviceClassPaymentTerminal);
  wizard.show();
  Pick(wizard.GetTypePage()->GetList(), QStringLiteral("Périphérique sur port COM"));
  auto* page = dynamic_cast<CDeviceConfigCOM*>(wizard.GetDevicePage());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(wizard.PressNext());
  EXPECT_EQ(Entries(page->GetPortList()).indexOf(line + " : Pseudo-terminal"), -1);
  Pick(page->GetDriverList(), QStringLiteral("Terminal de paiement (liaison caisse)"));
  const int settings[] = {1200, 7, 2, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(page->GetSetting(i), settings[i]) << i;
  EXPECT_TRUE(page->GetRegisterReturn());
  const auto finish = [&wizard] { return (wizard.GetWizardButtons() & CWizPropertySheet::kFinish) != 0; };
  EXPECT_FALSE(finish());  // no port yet
  // A path that names no terminal is no port.
  page->GetPortList()->setEditText(QStringLiteral("/dev/absent"));
  page->OnPortTyped();
  EXPECT_FALSE(finish());
  page->GetPortList()->setEditText(line);
  page->OnPortTyped();
  EXPECT_TRUE(page->GetPort().isSerial);
  EXPECT_EQ(page->GetDeviceName(), FromQString(line));
  EXPECT_TRUE(finish());
  CDevicesConfiguration store(true);
  ASSERT_TRUE(page->Save(&store));
  const int64_t type = kDeviceKindSerial | kDeviceClassPaymentTerminal;
  const Chaine name = FromQString(line);
  EXPECT_EQ(store.GetDeviceVariable(type, name, "Driver").AsChaine(), "Terminal de paiement.ini");
  EXPECT_EQ(store.GetVariable("Ports COM", name, "BaudRate").AsChaine(), "1200");
  EXPECT_EQ(store.GetVariable("Ports COM", name, "Parity").AsChaine(), "2");
  // Reopened on the store, the page shows the line typed.
  CDeviceConfigCOM again(type, name, true, &store);
  again.show();
  EXPECT_EQ(again.GetPortList()->currentText(), line);
  EXPECT_EQ(again.GetSetting(0), 1200);
}

// --- OPOS page -----------------------------------------------------------------------------

class OposPageTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    const Chaine category = "Software\\OLEforRetail\\ServiceOPOS\\POSPrinter";
    ERegKey printers(category, EREG_ROOT_MACHINE);
    printers.SubKey("PrinterA")["Description"].Set(Chaine("Imprimante ticket A"));
    printers.SubKey("PrinterB")["Description"].Set(Chaine("Imprimante ticket B"));
    printers["Caisse"].Set(Chaine("PrinterA"));
    printers["Perdue"].Set(Chaine("PrinterZ"));
    ERegKey("Software\\OLEforRetail\\ServiceOPOS\\CashDrawer\\TiroirA", EREG_ROOT_MACHINE)["Description"].Set(
        Chaine("Tiroir A"));
  }
};

TEST_F(OposPageTest, TheListHoldsTheDevicesAndTheLogicalNamesOfTheCategory) {
  CWizNewDevice wizard(kDeviceClassPosPrinter);
  wizard.show();
  Pick(wizard.GetTypePage()->GetList(), QStringLiteral("Périphérique OPOS"));
  auto* page = dynamic_cast<CDeviceConfigOPOS*>(wizard.GetDevicePage());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(wizard.PressNext());
  EXPECT_EQ(Entries(page->GetList()), QStringList({"Caisse", "PrinterA", "PrinterB"}));
  EXPECT_TRUE(page->GetSharedBox()->isVisible());
  EXPECT_FALSE(wizard.GetWizardButtons() & CWizPropertySheet::kFinish);
  Pick(page->GetList(), "Caisse");
  EXPECT_EQ(page->GetDescription()->text(), "Imprimante ticket A");
  EXPECT_EQ(page->GetDeviceName(), "Caisse");
  EXPECT_TRUE(wizard.GetWizardButtons() & CWizPropertySheet::kFinish);
  Tick(page->GetSharedBox());
  EXPECT_TRUE(wizard.PressFinish());
  CDevicesConfiguration store(true);
  ASSERT_TRUE(page->Save(&store));
  EXPECT_TRUE(store.isPrinterShared(kOposPrinter, "Caisse"));
}

TEST_F(OposPageTest, OnlyAPrinterIsSharedAndASharedPrinterReopensTicked) {
  CDevicesConfiguration store(true);
  {
    CDeviceConfigOPOS drawer(kOposDrawer, "TiroirA", true, &store);
    drawer.show();
    EXPECT_FALSE(drawer.GetSharedBox()->isVisible());
    EXPECT_EQ(drawer.GetDescription()->text(), "Tiroir A");
    ASSERT_TRUE(drawer.Save(&store));
    EXPECT_TRUE(store.ExistDeviceVariable(kOposDrawer, "TiroirA", "DeviceName"));
    EXPECT_FALSE(store.ExistDeviceVariable(kOposDrawer, "TiroirA", "PrintShared"));

    CDeviceConfigOPOS printer(kOposPrinter, "PrinterB", true, &store);
    printer.show();
    EXPECT_FALSE(printer.GetSharedBox()->isChecked());
    Tick(printer.GetSharedBox());
    ASSERT_TRUE(printer.Save(&store));
  }
  CDeviceConfigOPOS again(kOposPrinter, "PrinterB", true, &store);
  again.show();
  EXPECT_TRUE(again.GetSharedBox()->isChecked());
  EXPECT_EQ(again.GetList()->currentText(), "PrinterB");
  // A stored name the workstation lacks stays the page's until one is picked.
  CDeviceConfigOPOS gone(kOposPrinter, "Ancienne", true, &store);
  gone.show();
  EXPECT_EQ(gone.GetList()->currentIndex(), -1);
  EXPECT_EQ(gone.GetDeviceName(), "Ancienne");
  EXPECT_TRUE(gone.GetDescription()->text().isEmpty());
}

TEST(OposCategories, TheFirstClassBitNamesTheCategory) {
  const struct {
    int64_t type;
    const char* category;
  } cases[] = {{kOposPrinter, "POSPrinter"},  {kOposDrawer, "CashDrawer"},
               {kDeviceKindOpos | 0x8000, "LineDisplay"}, {kDeviceKindOpos | 0x40000, "MSR"},
               {kDeviceKindOpos | 0x4000000, "Scanner"}, {kDeviceKindOpos | 0x20000001, "BillAcceptor"},
               {kDeviceKindOpos | 0x20000000, "ToneIndicator"}, {kDeviceKindOpos, ""}};
  for (const auto& c : cases) EXPECT_EQ(CDeviceConfigOPOS::GetCategory(c.type), c.category) << c.type;
}

}  // namespace DevicePagesTest
