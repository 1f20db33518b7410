// The device configuration sheet and its new-device wizard on a real X
// server at the register's screen sizes (tools/x-screens.sh), driven by
// clicks and keys: both open inside the screen with their titles, the
// tree and the buttons within reach; a click on a device's entry shows its
// page, its "Supprimer ce périphérique" takes it away, the class page's
// button opens the wizard, whose kind is chosen with the keyboard; Cancel
// leaves "device.xml" as it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/AppIdentity.h"
#include "device/config/CDevicesConfigDlg.h"
#include "device/config/CWizNewDevice.h"
#include "tests/device/ConfigDevices.h"
#include "tests/device/xscreen/ScreenChecks.h"
#include "tests/register/touch/xscreen/OnScreen.h"

namespace DeviceConfigOnScreenTest {

using namespace ConfigDevices;
using namespace ScreenChecks;
namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DeviceConfigOnScreen, SheetAndWizardAtTheRegistersScreenSize) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen onScreen(display);
  const QRect screen = onScreen.App().primaryScreen()->availableGeometry();
  RegisterConfigDevices();
  char pattern[] = "/tmp/device-screen-XXXXXX";
  const std::string root = mkdtemp(pattern);
  setenv("TRALON_COMMON_APPDATA", root.c_str(), 1);
  SetAppSocietyID("Zelk");
  SetAppName("Tessary");
  fs::create_directories(root + "/Zelk/Tessary");
  const std::string file = root + "/Zelk/Tessary/device.xml";
  {
    CDevicesConfiguration store(true);
    store.SetDeviceVariable(kSerialPrinter, "ttyA", "DeviceName", Chaine("ttyA"));
    store.SetDeviceVariable(kSerialPrinter, "ttyA", "DeviceType", EVariant(kSerialPrinter));
    store.SetVariable("Ports COM", "ttyA", "BaudRate", Chaine("19200"));
    ASSERT_TRUE(store.Save());
  }
  const std::string before = Read(file);

  {
    CDevicesConfigDlg sheet;
    ASSERT_TRUE(sheet.IsUsable());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTest::qWait(200);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Configuration des périphériques"));
    QTreeWidget* tree = sheet.GetTree();
    ExpectWithin(screen, &sheet,
                 {tree, sheet.findChild<QPushButton*>("ctl1"), sheet.findChild<QPushButton*>("ctl2")});
    // Every entry shows whole in the tree, none cut short.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      const QRect item = tree->visualItemRect(*it);
      EXPECT_TRUE(tree->viewport()->rect().contains(item)) << (*it)->text(0).toStdString();
      EXPECT_LE(item.left() + tree->iconSize().width() + 12 + tree->fontMetrics().horizontalAdvance((*it)->text(0)),
                tree->viewport()->width())
          << (*it)->text(0).toStdString();
    }

    // A click on the printer's entry shows its page and caption.
    QTreeWidgetItem* printer = tree->topLevelItem(4)->child(0);
    ASSERT_NE(printer, nullptr);
    ClickAt(tree->viewport(), tree->visualItemRect(printer).center());
    auto* page = dynamic_cast<CDeviceConfigPage*>(sheet.GetActivePage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetDeviceName(), "ttyA");
    EXPECT_EQ(sheet.GetCaptionLabel()->text(), QStringLiteral("Imprimante POS - ttyA"));
    ExpectWithin(screen, &sheet, {page->GetDeleteButton(), page->GetTestButton()});
    // "Supprimer ce périphérique" clicked: the entry goes, the class page shows.
    ClickAt(page->GetDeleteButton());
    EXPECT_EQ(tree->topLevelItem(4)->childCount(), 0);
    auto* general = dynamic_cast<CDeviceConfigGeneral*>(sheet.GetActivePage());
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->GetDeviceClass(), kDeviceClassPosPrinter);

    // The class page's button opens the wizard, modal; the kind is chosen
    // with the keyboard, Next clicked, and the wizard cancelled.
    bool checked = false;
    QTimer::singleShot(300, [&] {
      auto* wizard = ActiveModal<CWizNewDevice>("wizard");
      if (!wizard) return;
      EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Ajout d'un nouveau périphérique"));
      QComboBox* list = wizard->GetTypePage()->GetList();
      QWidget* next = wizard->button(QWizard::CustomButton2);
      QWidget* finish = wizard->button(QWizard::CustomButton3);
      ExpectWithin(screen, wizard, {list, wizard->button(QWizard::CancelButton)});
      EXPECT_FALSE(wizard->button(QWizard::HelpButton)->isVisible());
      EXPECT_FALSE(next->isEnabled() || finish->isEnabled());
      list->setFocus();
      QTest::qWait(50);
      const int serial = list->findText(QStringLiteral("Périphérique sur port COM"));
      for (int i = 0; i <= serial; ++i) QTest::keyClick(list, Qt::Key_Down);
      QTest::qWait(50);
      EXPECT_EQ(list->currentText(), QStringLiteral("Périphérique sur port COM"));
      EXPECT_TRUE(next->isVisible() && next->isEnabled());
      ClickAt(next);
      EXPECT_EQ(wizard->GetActivePage(), wizard->GetDevicePage());
      EXPECT_EQ(wizard->GetDevicePage()->title(), QStringLiteral("Imprimante POS"));
      ExpectWithin(screen, wizard, {wizard->button(QWizard::CustomButton1)});
      ClickAt(wizard->button(QWizard::CancelButton));
      checked = true;
    });
    ClickAt(general->GetAddButton());
    EXPECT_TRUE(checked);
    EXPECT_EQ(tree->topLevelItem(4)->childCount(), 0);

    // Escape cancels the sheet: the file as it was, no backup left.
    QTest::keyClick(&sheet, Qt::Key_Escape);
    QTest::qWait(50);
    EXPECT_FALSE(sheet.isVisible());
  }
  EXPECT_EQ(Read(file), before);
  EXPECT_FALSE(fs::exists(root + "/Zelk/Tessary/device.old"));
  EXPECT_EQ(g_fakes.alive, 0);
  unsetenv("TRALON_COMMON_APPDATA");
  fs::remove_all(root);
}

}  // namespace DeviceConfigOnScreenTest
