// The serial and OPOS device pages on a real X server at the register's
// screen sizes (tools/x-screens.sh), over the library's own devices,
// driven by clicks and keys: in the sheet a click on a device's entry shows
// its page with every control within the screen; the speed is chosen with
// the keyboard, another OPOS device too, and OK writes both; the wizard's
// serial page leaves Finish disabled until a port and a driver are picked,
// and Finish adds the device.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/AppIdentity.h"
#include "device/CCOMDriver.h"
#include "device/DeviceKey.h"
#include "device/config/CDeviceConfigCOM.h"
#include "device/config/CDeviceConfigOPOS.h"
#include "device/config/CDevicesConfigDlg.h"
#include "device/config/CDevicesConfiguration.h"
#include "device/config/CWizNewDevice.h"
#include "device/ports/CPortSource.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/device/ListedPorts.h"
#include "tests/device/xscreen/ScreenChecks.h"
#include "tests/register/touch/xscreen/OnScreen.h"

namespace DevicePagesOnScreenTest {

namespace fs = std::filesystem;
using namespace ListedPortsSupport;
using namespace ScreenChecks;

constexpr int64_t kPrinter = kDeviceKindSerial | kDeviceClassPosPrinter;
constexpr int64_t kOposPrinter = kDeviceKindOpos | kDeviceClassPosPrinter;

// A click on a list gives it the focus (its popup opened and closed), then
// `downs` presses of Down move its choice. A list one may also type in
// opens at its arrow.
void ChooseWithKeys(QComboBox* box, int downs, int ups = 0) {
  ClickAt(box, box->isEditable() ? QPoint(box->width() - 6, box->height() / 2) : QPoint(-1, -1));
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Escape);
  QTest::qWait(50);
  EXPECT_TRUE(box->hasFocus()) << box->objectName().toStdString();
  for (int i = 0; i < downs; ++i) QTest::keyClick(box, Qt::Key_Down);
  for (int i = 0; i < ups; ++i) QTest::keyClick(box, Qt::Key_Up);
  QTest::qWait(50);
}

QTreeWidgetItem* Entry(QTreeWidget* tree, const QString& text) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0) == text) return *it;
  return nullptr;
}

TEST(DevicePagesOnScreen, SerialAndOposPagesAtTheRegistersScreenSize) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen onScreen(display);
  const QRect screen = onScreen.App().primaryScreen()->availableGeometry();
  char pattern[] = "/tmp/device-pages-screen-XXXXXX";
  const std::string root = mkdtemp(pattern);
  setenv("TRALON_COMMON_APPDATA", root.c_str(), 1);
  SetAppSocietyID("Zelk");
  SetAppName("Tessary");
  fs::create_directories(root + "/Zelk/Tessary");
  fs::create_directories(root + "/drivers");
  CCOMDriver::SetDriversFolder((root + "/drivers").c_str());
  std::ofstream(root + "/drivers/tm.ini", std::ios::binary)
      << "[GENERAL]\r\nNAME=Epsilon TM\r\nTYPE=4611686018435776512\r\nVERSION=2\r\n"
         "[CONNEXION]\r\nSPEED=19200\r\nBIT=8\r\nPARITY=0\r\nBITSTOP=0\r\nHANDSHAKING=0\r\n";
  PseudoTerminals terminals;
  ASSERT_TRUE(terminals.Make(2));
  const std::vector<std::string>& lines = terminals.slaves;
  CPortSource::SetCurrent(std::make_unique<ListedPorts>(lines, std::vector<std::string>()));
  const Chaine line = lines[0].c_str();
  PseudoTerminals unlisted;
  ASSERT_TRUE(unlisted.Make(1));
  ERegKey printers("Software\\OLEforRetail\\ServiceOPOS\\POSPrinter", EREG_ROOT_MACHINE);
  printers.SubKey("PrinterA")["Description"].Set(Chaine("Imprimante ticket A"));
  printers.SubKey("PrinterB")["Description"].Set(Chaine("Imprimante ticket B"));
  {
    CDevicesConfiguration store(true);
    store.SetDeviceVariable(kPrinter, line, "DeviceName", line);
    store.SetDeviceVariable(kPrinter, line, "DeviceType", EVariant(kPrinter));
    store.SetDeviceVariable(kPrinter, line, "Driver", Chaine("tm.ini"));
    const char* values[] = {"19200", "8", "0", "0", "0"};
    for (int i = 0; i < 5; ++i) store.SetVariable("Ports COM", line, CDevicesConfiguration::kPortSettingNames[i], Chaine(values[i]));
    store.SetDeviceVariable(kOposPrinter, "PrinterB", "DeviceName", Chaine("PrinterB"));
    store.SetDeviceVariable(kOposPrinter, "PrinterB", "DeviceType", EVariant(kOposPrinter));
    ASSERT_TRUE(store.Save());
  }

  {
    CDevicesConfigDlg sheet;
    ASSERT_TRUE(sheet.IsUsable());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTest::qWait(200);
    QTreeWidget* tree = sheet.GetTree();
    QTreeWidgetItem* serial = Entry(tree, QStringLiteral("Epsilon TM"));
    ASSERT_NE(serial, nullptr);
    ClickAt(tree->viewport(), tree->visualItemRect(serial).center());
    auto* page = dynamic_cast<CDeviceConfigCOM*>(sheet.GetActivePage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(sheet.GetCaptionLabel()->text(), QStringLiteral("Imprimante POS - Epsilon TM"));
    ExpectWithin(screen, &sheet,
                 {page->GetDriverButton(), page->GetDriverList(), page->GetPortList(), page->GetSettingList(0),
                  page->GetSettingList(1), page->GetSettingList(2), page->GetSettingList(3), page->GetSettingList(4),
                  page->GetRegisterReturnBox(), page->GetDeleteButton(), page->GetTestButton()});
    EXPECT_EQ(page->GetPortList()->currentText(), QString::fromStdString(lines[0]) + " : Pseudo-terminal");
    // The port's and the driver's texts show whole.
    for (QComboBox* list : {page->GetPortList(), page->GetDriverList()})
      EXPECT_GE(list->width(), list->sizeHint().width()) << list->objectName().toStdString();
    // 19200, then 38400, 56000, 57600.
    ChooseWithKeys(page->GetSettingList(0), 3);
    EXPECT_EQ(page->GetSettingList(0)->currentText(), "57600");

    QTreeWidgetItem* opos = Entry(tree, QStringLiteral("PrinterB"));
    ASSERT_NE(opos, nullptr);
    ClickAt(tree->viewport(), tree->visualItemRect(opos).center());
    auto* oposPage = dynamic_cast<CDeviceConfigOPOS*>(sheet.GetActivePage());
    ASSERT_NE(oposPage, nullptr);
    ExpectWithin(screen, &sheet, {oposPage->GetList(), oposPage->GetSharedBox(), oposPage->GetDescription()});
    EXPECT_EQ(oposPage->GetDescription()->text(), "Imprimante ticket B");
    ChooseWithKeys(oposPage->GetList(), 0, 1);
    EXPECT_EQ(oposPage->GetList()->currentText(), "PrinterA");
    EXPECT_EQ(oposPage->GetDescription()->text(), "Imprimante ticket A");
    ClickAt(sheet.findChild<QPushButton*>("ctl1"));
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
  }
  {
    const CDevicesConfiguration written;
    EXPECT_EQ(written.GetVariable("Ports COM", line, "BaudRate").AsChaine(), "57600");
    EXPECT_TRUE(written.ExistDeviceVariable(kOposPrinter, "PrinterA", "DeviceName"));
    EXPECT_FALSE(written.ExistDeviceVariable(kOposPrinter, "PrinterB", "DeviceName"));
  }

  {
    CDevicesConfigDlg sheet;
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTest::qWait(200);
    QTreeWidget* tree = sheet.GetTree();
    ClickAt(tree->viewport(), tree->visualItemRect(tree->topLevelItem(4)).center());
    auto* general = dynamic_cast<CDeviceConfigGeneral*>(sheet.GetActivePage());
    ASSERT_NE(general, nullptr);
    const int before = tree->topLevelItem(4)->childCount();
    bool checked = false;
    QTimer::singleShot(300, [&] {
      auto* wizard = ActiveModal<CWizNewDevice>("wizard");
      if (!wizard) return;
      QComboBox* kinds = wizard->GetTypePage()->GetList();
      ChooseWithKeys(kinds, 0);
      const int serialKind = kinds->findText(QStringLiteral("Périphérique sur port COM"));
      for (int i = 0; i <= serialKind; ++i) QTest::keyClick(kinds, Qt::Key_Down);
      QTest::qWait(50);
      ClickAt(wizard->button(QWizard::CustomButton2));
      auto* page = dynamic_cast<CDeviceConfigCOM*>(wizard->GetActivePage());
      if (!page) {
        ADD_FAILURE() << "no serial page";
        wizard->reject();
        return;
      }
      QWidget* finish = wizard->button(QWizard::CustomButton3);
      ExpectWithin(screen, wizard, {page->GetDriverList(), page->GetPortList(), page->GetSettingList(4), finish});
      EXPECT_FALSE(finish->isEnabled());
      ChooseWithKeys(page->GetPortList(), 2);
      EXPECT_EQ(page->GetPortList()->currentText(), QString::fromStdString(lines[1]) + " : Pseudo-terminal");
      EXPECT_FALSE(finish->isEnabled());
      ChooseWithKeys(page->GetDriverList(), 2);
      EXPECT_EQ(page->GetDriverList()->currentText(), "Epsilon TM");
      EXPECT_TRUE(finish->isVisible() && finish->isEnabled());
      // A line the list does not show, typed by its path.
      QLineEdit* typed = page->GetPortList()->lineEdit();
      ClickAt(typed);
      QTest::keyClick(typed, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(typed, QString::fromStdString(unlisted.slaves[0]));
      QTest::keyClick(typed, Qt::Key_Tab);
      QTest::qWait(50);
      EXPECT_EQ(page->GetDeviceName(), unlisted.slaves[0].c_str());
      EXPECT_TRUE(finish->isVisible() && finish->isEnabled());
      ClickAt(finish);
      checked = true;
    });
    ClickAt(general->GetAddButton());
    EXPECT_TRUE(checked);
    EXPECT_EQ(tree->topLevelItem(4)->childCount(), before + 1);
    auto* added = dynamic_cast<CDeviceConfigCOM*>(sheet.GetActivePage());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetDeviceName(), unlisted.slaves[0].c_str());
    QTest::keyClick(&sheet, Qt::Key_Escape);
    QTest::qWait(50);
  }
  CPortSource::SetCurrent(nullptr);
  CCOMDriver::SetDriversFolder(Chaine());
  unsetenv("TRALON_COMMON_APPDATA");
  fs::remove_all(root);
}

}  // namespace DevicePagesOnScreenTest
