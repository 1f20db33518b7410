#include <gtest/gtest.h>

#include "device/DeviceKey.h"
#include "tests/device/FakeDevices.h"

namespace {


TEST(DeviceKeyTest, ReadsTheStringFormOfTheSettings) {
  struct Case {
    const char* text;
    int64_t type;
    const char* name;
  } cases[] = {
      {"-9223372036846387200#Imprimante caisse", kOposPrinter, "Imprimante caisse"},
      {"-9223372036854775776#Tiroir", kOposDrawer, "Tiroir"},
      {" - 9223 372036854775776 #Tiroir", kOposDrawer, "Tiroir"},   // spaces before "#" dropped
      {"4611686018427387936# Tiroir 2 ", kDeviceKindSerial | kDeviceClassCashDrawer, " Tiroir 2 "},
      {"12#a#b", 12, "a#b"},                  // cut at the first "#"
      {"#Nom", 0, "Nom"},                     // no digits: type 0
      {"12abc#x", 12, "x"},                   // the leading digits only
      {"+7#x", 7, "x"},
      {"12#", 12, ""},
      {"Imprimante caisse", 0, ""},           // no "#": the default key
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    const DeviceKey key = DeviceKey::FromString(c.text);
    EXPECT_EQ(key.deviceType, c.type) << c.text;
    EXPECT_STREQ(key.deviceName, c.name) << c.text;
  }
}

TEST(DeviceKeyTest, WritesTheStringFormOnlyForADevice) {
  EXPECT_STREQ(DeviceKey(kOposPrinter, "Imprimante caisse").ToString(), "-9223372036846387200#Imprimante caisse");
  EXPECT_STREQ(DeviceKey(kDeviceKindSerial | kDeviceClassPosPrinter, "a#b").ToString(), "4611686018435776512#a#b");
  EXPECT_STREQ(DeviceKey(0, "Imprimante").ToString(), "");
  EXPECT_STREQ(DeviceKey(kOposPrinter, "").ToString(), "");
  const DeviceKey back = DeviceKey::FromString(DeviceKey(kOposPrinter, "a#b").ToString());
  EXPECT_EQ(back, DeviceKey(kOposPrinter, "a#b"));
}

TEST(DeviceKeyTest, UsableOnlyWithATypeAndAName) {
  EXPECT_FALSE(DeviceKey().IsUsable());
  EXPECT_FALSE(DeviceKey(kOposPrinter, "").IsUsable());
  EXPECT_FALSE(DeviceKey(0, "Imprimante").IsUsable());
  EXPECT_TRUE(DeviceKey(kOposPrinter, "Imprimante").IsUsable());
  EXPECT_FALSE(DeviceKey::FromString("12#").IsUsable());
}

TEST(DeviceKeyTest, EqualOnBothHalvesAndTheNameByteForByte) {
  const DeviceKey key(kOposPrinter, "Imprimante");
  EXPECT_EQ(key, DeviceKey(kOposPrinter, "Imprimante"));
  EXPECT_NE(key, DeviceKey(kOposPrinter, "imprimante"));                       // case counts
  EXPECT_NE(key, DeviceKey(kOposPrinter, "Imprimante "));
  EXPECT_NE(key, DeviceKey(kDeviceKindSerial | kDeviceClassPosPrinter, "Imprimante"));  // other kind
  EXPECT_NE(key, DeviceKey(kDeviceKindOpos | kDeviceClassLineDisplay, "Imprimante"));   // other class
  EXPECT_EQ(DeviceClassOf(kOposPrinter), 0x800000u);
  EXPECT_EQ(DeviceKindOf(kOposPrinter), 0x80000000u);
}

}  // namespace
