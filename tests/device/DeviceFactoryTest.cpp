#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/EProcessSingleton.h"
#include "device/CDeviceUI.h"
#include "tests/device/FakeDevices.h"
#include "tests/fixtures/QtWindows.h"

namespace {

class DeviceFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    g_fakes = {};
  }
  void TearDown() override {
    factory.Clean();
    EXPECT_EQ(g_fakes.alive, 0) << "a device outlived the test";
  }
  // Deletes a device the caller owns.
  void Release(CDevice* device) {
    ASSERT_FALSE(factory.IsDeviceInCache(device));
    delete device;
  }

  TestFactory factory;
  MemoryDevicesConfiguration configuration;
};

TEST_F(DeviceFactoryTest, BuildsTheClassOfExactlyTheWholeType) {
  const int64_t built[] = {
      kDeviceKindOpos | kDeviceClassCashDrawer,       kDeviceKindOpos | kDeviceClassPaymentTerminal,
      kDeviceKindOpos | kDeviceClassLineDisplay,      kDeviceKindOpos | kDeviceClassStripeReader,
      kDeviceKindOpos | kDeviceClassPosPrinter,       kDeviceKindOpos | kDeviceClassScanner,
      kDeviceKindSerial | kDeviceClassCashDrawer,     kDeviceKindSerial | kDeviceClassPaymentTerminal,
      kDeviceKindSerial | kDeviceClassLineDisplay,    kDeviceKindSerial | kDeviceClassPosPrinter,
  };
  for (int64_t type : built) {
    CDevice* device = factory.GetDevice(type, "P1", true, true, true, &configuration, false);
    ASSERT_NE(device, nullptr) << std::hex << type;
    EXPECT_EQ(device->GetDeviceType(), type);  // role and driver set both halves
  }
  EXPECT_NE(dynamic_cast<CPOSPrinter*>(factory.GetDevice(kOposPrinter, "P1", true, true, true, nullptr, false)),
            nullptr);
  EXPECT_EQ(factory.GetCachedCount(), 10);

  // A class bit alone, a serial scanner or card reader, two classes, no
  // class: nothing built, nothing remembered.
  const int64_t none[] = {kDeviceClassCashDrawer, kDeviceKindSerial | kDeviceClassScanner,
                          kDeviceKindSerial | kDeviceClassStripeReader,
                          kDeviceKindOpos | kDeviceClassCashDrawer | kDeviceClassPosPrinter, kDeviceKindOpos,
                          kDeviceKindOpos | kDeviceKindSerial | kDeviceClassCashDrawer};
  g_fakes.built = 0;
  for (int64_t type : none) {
    EXPECT_EQ(factory.GetDevice(type, "P1", true, true, true, &configuration, false), nullptr) << std::hex << type;
    EXPECT_EQ(factory.GetDevice(type, "P1", true, true, true, &configuration, false), nullptr) << std::hex << type;
  }
  EXPECT_EQ(g_fakes.built, 0);
  EXPECT_EQ(factory.GetFailedCount(), 0);
  EXPECT_EQ(factory.GetCachedCount(), 10);
}

TEST_F(DeviceFactoryTest, ACachedKeyGivesTheSameDeviceWithoutOpeningIt) {
  CDevice* first = factory.GetDevice(kOposPrinter, "Caisse", true, false, true, &configuration, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(g_fakes.opened, 0);
  // Asked again with open, without silent: the cached device, nothing more.
  CDevice* second = factory.GetDevice(kOposPrinter, "Caisse", true, true, false, &configuration, true);
  EXPECT_EQ(second, first);
  EXPECT_EQ(g_fakes.opened, 0);
  EXPECT_EQ(g_fakes.built, 1);
  EXPECT_FALSE(factory.GetLoadingWindow().IsCreated());
  // Uncached request of the same key: still the cached one.
  EXPECT_EQ(factory.GetDevice(DeviceKey(kOposPrinter, "Caisse"), false, true, true, nullptr, false), first);
  // The name's case counts.
  CDevice* other = factory.GetDevice(kOposPrinter, "caisse", true, true, true, &configuration, false);
  EXPECT_NE(other, first);
  EXPECT_EQ(factory.GetCachedCount(), 2);
}

TEST_F(DeviceFactoryTest, AnEmptyNameBuildsWithoutOpeningOrCaching) {
  for (bool keep : {false, true})
    for (bool open : {false, true}) {
      CDevice* device = factory.GetDevice(kOposDrawer, "", keep, open, true, &configuration, false);
      ASSERT_NE(device, nullptr);
      EXPECT_EQ(g_fakes.opened, 0);
      EXPECT_EQ(factory.GetCachedCount(), 0);
      Release(device);
    }
  EXPECT_EQ(factory.GetFailedCount(), 0);
}

TEST_F(DeviceFactoryTest, UncachedDevicesBelongToTheCaller) {
  CDevice* device = factory.GetDevice(kOposDrawer, "Tiroir", false, true, true, &configuration, false);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(g_fakes.opened, 1);
  EXPECT_EQ(factory.GetCachedCount(), 0);
  // Asking again builds another one.
  CDevice* again = factory.GetDevice(kOposDrawer, "Tiroir", false, true, true, &configuration, false);
  EXPECT_NE(again, device);
  Release(device);
  Release(again);
}

TEST_F(DeviceFactoryTest, AFailedOpeningWithKeepIsRememberedUntilRetryOrClean) {
  configuration.SetVariable(kFakeGroup, "Absent", "Ouverture", "non");
  const DeviceKey key(kOposPrinter, "Absent");
  EXPECT_EQ(factory.GetDevice(key, true, true, true, &configuration, false), nullptr);
  EXPECT_EQ(g_fakes.alive, 0);  // the device that failed is deleted
  EXPECT_TRUE(factory.IsKeyFailed(key));
  EXPECT_EQ(factory.GetCachedCount(), 0);

  // Without retry: null at once, nothing built, no window.
  EXPECT_EQ(factory.GetDevice(key, true, true, false, &configuration, false), nullptr);
  EXPECT_EQ(g_fakes.built, 1);
  EXPECT_FALSE(factory.GetLoadingWindow().IsCreated());

  // With retry: built and opened again, still failing, listed once.
  EXPECT_EQ(factory.GetDevice(key, true, true, true, &configuration, true), nullptr);
  EXPECT_EQ(g_fakes.built, 2);
  EXPECT_EQ(g_fakes.opened, 2);
  EXPECT_EQ(factory.GetFailedCount(), 1);

  // The device is back: a retry caches it.
  configuration.SetVariable(kFakeGroup, "Absent", "Ouverture", "oui");
  CDevice* device = factory.GetDevice(key, true, true, true, &configuration, true);
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(factory.IsKeyFailed(key));
  EXPECT_TRUE(factory.IsDeviceInCache(device));

  // Clean of an empty cache forgets the failed keys.
  factory.Clean();
  configuration.SetVariable(kFakeGroup, "Absent", "Ouverture", "non");
  EXPECT_EQ(factory.GetDevice(key, true, true, true, &configuration, false), nullptr);
  ASSERT_EQ(factory.GetFailedCount(), 1);
  ASSERT_EQ(factory.GetCachedCount(), 0);
  factory.Clean();
  EXPECT_EQ(factory.GetFailedCount(), 0);
  EXPECT_EQ(factory.GetDevice(key, true, true, true, &configuration, false), nullptr);
  EXPECT_EQ(g_fakes.opened, 5);  // tried again after Clean
}

// A failed key's retry is due once the interval passed since its last
// failure, and counts again from a failed retry; a key that never failed
// is always due.
TEST_F(DeviceFactoryTest, AFailedKeysRetryIsDueOnceTheIntervalPassed) {
  configuration.SetVariable(kFakeGroup, "Absent", "Ouverture", "non");
  const DeviceKey key(kOposPrinter, "Absent");
  EXPECT_TRUE(factory.IsRetryDue(key));
  EXPECT_EQ(CDeviceFactory::kRetryInterval, std::chrono::seconds(3));
  factory.SetRetryInterval(std::chrono::milliseconds(50));
  EXPECT_EQ(factory.GetDevice(key, true, true, true, &configuration, false), nullptr);
  EXPECT_FALSE(factory.IsRetryDue(key));
  const auto due = [&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!factory.IsRetryDue(key) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return factory.IsRetryDue(key);
  };
  EXPECT_TRUE(due());
  EXPECT_EQ(factory.GetDevice(key, true, true, true, &configuration, true), nullptr);
  EXPECT_FALSE(factory.IsRetryDue(key));  // the retry failed: from now on
  EXPECT_TRUE(due());
  factory.Clean();
  EXPECT_TRUE(factory.IsRetryDue(key));
  factory.SetRetryInterval(CDeviceFactory::kRetryInterval);
}

TEST_F(DeviceFactoryTest, AFailedOpeningWithoutKeepRemembersNothing) {
  configuration.SetVariable(kFakeGroup, "Absent", "Ouverture", "non");
  EXPECT_EQ(factory.GetDevice(kOposPrinter, "Absent", false, true, true, &configuration, false), nullptr);
  EXPECT_EQ(factory.GetFailedCount(), 0);
  EXPECT_EQ(factory.GetDevice(kOposPrinter, "Absent", false, true, true, &configuration, false), nullptr);
  EXPECT_EQ(g_fakes.opened, 2);
}

TEST_F(DeviceFactoryTest, TheStringFormReachesTheKeyAndRefusesUnusableKeys) {
  for (const char* text : {"-9223372036854775776", "-9223372036854775776#", "#Tiroir", ""})
    EXPECT_EQ(factory.GetDevice(Chaine(text), true, true, true, &configuration, false), nullptr) << text;
  EXPECT_EQ(factory.GetDevice(DeviceKey(kOposDrawer, ""), true, true, true, &configuration, false), nullptr);
  EXPECT_EQ(g_fakes.built, 0);

  CDevice* drawer = factory.GetDevice(Chaine("- 9223372036854775776#Tiroir 1"), true, true, true, &configuration,
                                      false);
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->GetDeviceType(), kOposDrawer);
  EXPECT_STREQ(drawer->GetDeviceName(), "Tiroir 1");
  EXPECT_NE(dynamic_cast<CCashDrawer*>(drawer), nullptr);
}

TEST_F(DeviceFactoryTest, CacheQueriesGoByKeyAndRemoveLeavesUncachedKeysAlone) {
  CDevice* cached = factory.GetDevice(kOposPrinter, "Caisse", true, true, true, &configuration, false);
  CDevice* loose = factory.GetDevice(kOposPrinter, "Caisse 2", false, true, true, &configuration, false);
  ASSERT_NE(cached, nullptr);
  ASSERT_NE(loose, nullptr);
  EXPECT_TRUE(factory.IsDeviceInCache(cached));
  EXPECT_FALSE(factory.IsDeviceInCache(loose));
  EXPECT_FALSE(factory.IsDeviceInCache(nullptr));

  // Neither null nor a device whose key the cache lacks is touched.
  factory.RemoveDevice(nullptr);
  factory.RemoveDevice(loose);
  EXPECT_EQ(g_fakes.alive, 2);
  EXPECT_EQ(loose->GetDeviceName(), Chaine("Caisse 2"));  // still usable
  Release(loose);

  factory.RemoveDevice(cached);
  EXPECT_EQ(g_fakes.alive, 0);
  EXPECT_EQ(factory.GetCachedCount(), 0);
}

TEST_F(DeviceFactoryTest, AnUncachedDeviceCountsAsCachedOnceItsKeyIs) {
  CDevice* loose = factory.GetDevice(kOposPrinter, "Caisse", false, true, true, &configuration, false);
  ASSERT_FALSE(factory.IsDeviceInCache(loose));
  CDevice* cached = factory.GetDevice(kOposPrinter, "Caisse", true, true, true, &configuration, false);
  ASSERT_NE(cached, loose);
  EXPECT_TRUE(factory.IsDeviceInCache(loose));  // the key is compared, not the pointer

  // Removing it releases both: the cache owns the device it held.
  factory.RemoveDevice(loose);
  EXPECT_EQ(g_fakes.alive, 0);
  EXPECT_EQ(factory.GetCachedCount(), 0);
}

TEST_F(DeviceFactoryTest, CleanDeletesEveryCachedDevice) {
  factory.GetDevice(kOposPrinter, "A", true, true, true, &configuration, false);
  factory.GetDevice(kOposDrawer, "A", true, true, true, &configuration, false);
  factory.GetDevice(kSerialPrinter, "A", true, false, true, &configuration, false);
  EXPECT_EQ(g_fakes.alive, 3);
  factory.Clean();
  EXPECT_EQ(g_fakes.alive, 0);
  EXPECT_EQ(factory.GetCachedCount(), 0);
  // The destructor of a factory cleans too.
  {
    TestFactory other;
    other.GetDevice(kOposPrinter, "A", true, true, true, &configuration, false);
    EXPECT_EQ(g_fakes.alive, 1);
  }
  EXPECT_EQ(g_fakes.alive, 0);
}

TEST_F(DeviceFactoryTest, TheLoadingWindowStaysUntilHidden) {
  CLoadDevicesDlg& window = factory.GetLoadingWindow();
  factory.GetDevice(kOposPrinter, "Silencieux", true, true, true, &configuration, false);
  EXPECT_FALSE(window.IsCreated());  // silent: no window

  factory.GetDevice(kOposDrawer, "Tiroir", true, true, false, &configuration, false);
  ASSERT_TRUE(window.IsCreated());
  EXPECT_TRUE(window.IsVisible());
  EXPECT_EQ(window.GetIcon().size(), QSize(32, 32));
  QDialog* dialog = window.GetWindow();
  EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(dialog->windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(dialog->isModal());
  EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("ctl25028")), nullptr);

  factory.HiderAlertWnd();
  EXPECT_FALSE(window.IsVisible());
  EXPECT_EQ(window.GetWindow(), dialog);  // hidden, not destroyed

  // Shown again by the next build, even one that builds nothing; the same
  // window, with the new device's icon.
  const qint64 drawerIcon = window.GetIcon().cacheKey();
  factory.GetDevice(kDeviceKindSerial | kDeviceClassScanner, "Scanneur", true, true, false, &configuration, false);
  EXPECT_TRUE(window.IsVisible());
  EXPECT_EQ(window.GetWindow(), dialog);
  EXPECT_NE(window.GetIcon().cacheKey(), drawerIcon);
  // A cached device does not show it.
  factory.HiderAlertWnd();
  factory.GetDevice(kOposDrawer, "Tiroir", true, true, false, &configuration, false);
  EXPECT_FALSE(window.IsVisible());
  factory.HiderAlertWnd();  // twice: nothing more
  EXPECT_FALSE(window.IsVisible());
}

TEST(DeviceFactorySingletonTest, OneFactoryForTheProcess) {
  EProcessSingleton<CDeviceFactory>& holder = CDeviceFactory::GetFactory();
  EXPECT_EQ(&CDeviceFactory::GetFactory(), &holder);
  ASSERT_NE(holder.Get(), nullptr);
  EXPECT_GE(GetProcessSingletonRefs("ZelkDeviceFactory"), 1);
  // Another holder of the name reaches the same factory.
  EProcessSingleton<CDeviceFactory> other("ZelkDeviceFactory");
  EXPECT_EQ(other.Get(), holder.Get());
}

}  // namespace
