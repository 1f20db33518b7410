#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <gtest/gtest.h>

#include "base/AppIdentity.h"
#include "device/CDeviceUI.h"
#include "device/CLoadDevicesDlg.h"
#include "device/config/CDevicesConfiguration.h"
#include "framework/qt/QtText.h"
#include "tests/device/FakeDevices.h"
#include "tests/fixtures/QtWindows.h"

namespace {

TEST(DeviceUITest, IconNumbersGoByTheFirstClassBit) {
  struct Case {
    int64_t type;
    unsigned icon;
  } cases[] = {
      {kDeviceClassPaymentTerminal, 8853},
      {kDeviceClassScanner, 8929},
      {kDeviceClassCashDrawer, 8852},
      {kDeviceClassLineDisplay, 8851},
      {kDeviceClassStripeReader, 8854},
      {kDeviceClassPosPrinter, 8850},
      {kDeviceKindSerial | kDeviceClassPosPrinter, 8850},        // the kind does not matter
      {kDeviceClassCashDrawer | kDeviceClassPosPrinter, 8852},   // several classes: the first in order
      {kDeviceClassScanner | kDeviceClassPosPrinter, 8929},
      {kDeviceClassLineDisplay | kDeviceClassPaymentTerminal, 8853},
      {0xC0000000, 0},                                           // no class bit of the table
      {kDeviceKindOpos | kDeviceKindSerial, 0},
      {0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CDeviceUI::GetDeviceIconId(c.type), c.icon) << std::hex << c.type;
}

TEST(DeviceUITest, IconsAtTheAskedSize) {
  EXPECT_TRUE(CDeviceUI::GetDeviceIcon(0xC0000000, 32, 32).isNull());
  EXPECT_TRUE(CDeviceUI::GetDeviceIcon(0, -1, -1).isNull());
  for (int64_t type : {kDeviceClassCashDrawer, kDeviceClassPaymentTerminal, kDeviceClassLineDisplay,
                       kDeviceClassStripeReader, kDeviceClassPosPrinter, kDeviceClassScanner}) {
    const QImage icon = CDeviceUI::GetDeviceIcon(type, 32, 32);
    ASSERT_FALSE(icon.isNull()) << std::hex << type;
    EXPECT_EQ(icon.size(), QSize(32, 32));
    int drawn = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) drawn += qAlpha(icon.pixel(x, y)) > 0;
    EXPECT_GT(drawn, 200) << "icon " << CDeviceUI::GetDeviceIconId(type) << " draws next to nothing";
  }
  EXPECT_EQ(CDeviceUI::GetDeviceIcon(kOposPrinter, -1, -1).size(), QSize(16, 16));
  // With a widget application: the style's small-icon size.
  EnsureQt();
  EXPECT_EQ(CDeviceUI::GetDeviceIcon(kOposPrinter, -1, -1).size(), QSize(16, 16));
  EXPECT_EQ(CDeviceUI::GetDeviceIcon(kOposPrinter, 48, -1).size(), QSize(48, 16));
}

TEST(DeviceUITest, TheLoadingWindowKeepsOneIcon) {
  EnsureQt();
  SetAppName("Caisse Essai");
  CLoadDevicesDlg window;
  window.SetIcon(CDeviceUI::GetDeviceIcon(kOposDrawer, 32, 32));  // before the window exists
  EXPECT_FALSE(window.IsCreated());
  window.Show();
  EXPECT_FALSE(window.IsVisible());
  window.Create();
  ASSERT_TRUE(window.IsCreated());
  QDialog* dialog = window.GetWindow();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Caisse Essai"));
  EXPECT_NE(dialog->findChild<QLabel*>(QString(), Qt::FindChildrenRecursively), nullptr);
  auto* iconControl = dialog->findChild<QLabel*>(QStringLiteral("ctl25028"));
  ASSERT_NE(iconControl, nullptr);
  const qint64 drawer = window.GetIcon().cacheKey();
  EXPECT_EQ(iconControl->pixmap().toImage().convertToFormat(window.GetIcon().format()), window.GetIcon());

  window.SetIcon(QImage());  // a null icon keeps the current one
  EXPECT_EQ(window.GetIcon().cacheKey(), drawer);
  window.SetIcon(CDeviceUI::GetDeviceIcon(kOposPrinter, 32, 32));
  EXPECT_NE(window.GetIcon().cacheKey(), drawer);
  EXPECT_EQ(iconControl->pixmap().toImage().convertToFormat(window.GetIcon().format()), window.GetIcon());

  window.Create();  // once
  EXPECT_EQ(window.GetWindow(), dialog);
  bool text = false;
  for (QLabel* label : dialog->findChildren<QLabel*>())
    text |= label->text() == QStringLiteral("Chargement des périphériques...");
  EXPECT_TRUE(text);
  window.Show();
  EXPECT_TRUE(window.IsVisible());
  window.Hide();
  EXPECT_FALSE(window.IsVisible());
}

TEST(DeviceUITest, ClassAndKindNames) {
  struct Case {
    int64_t type;
    const char* className;
    const char* kindName;
  } cases[] = {
      {kOposPrinter, "Imprimante POS", "Périphérique OPOS"},
      {kDeviceKindSerial | kDeviceClassCashDrawer, "Tiroir caisse", "Périphérique sur port COM"},
      {kDeviceClassLineDisplay | kDeviceClassPaymentTerminal, "Afficheur client", ""},
      {kDeviceKindOpos | kDeviceKindSerial | kDeviceClassStripeReader, "Lecteur de cartes magnétiques",
       "Périphérique OPOS"},
      {kDeviceClassScanner, "Scanneur de codes barres", ""},
      {kDeviceClassPaymentTerminal, "Terminal de paiement électronique", ""},
      {0x100000000LL, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(CDevicesConfiguration::GetDeviceClassName(c.type), c.className) << std::hex << c.type;
    EXPECT_STREQ(CDevicesConfiguration::GetDeviceTypeName(c.type), c.kindName) << std::hex << c.type;
  }
}

}  // namespace
