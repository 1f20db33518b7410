#pragma once
// The icon of each device type, shown beside configured devices, on the
// configuration pages and in the device factory's loading window. Icons are
// numbered in a namespace of their own, apart from the string table.
#include <cstdint>

#include <QImage>

class CDeviceUI {
 public:
  CDeviceUI() = default;
  CDeviceUI(const CDeviceUI&) = default;
  CDeviceUI& operator=(const CDeviceUI&) = default;
  virtual ~CDeviceUI();

  // The icon number of the type, by the first class bit set in this order:
  // 0x20 8852, 0x40 8853, 0x8000 8851, 0x40000 8854, 0x4000000 8929,
  // 0x800000 8850; 0 without any. The driver kind does not matter.
  static unsigned GetDeviceIconId(int64_t type);
  // The icon of the type at the asked size (-1: the small-icon size of the
  // style, 16 pixels without a widget application); null when the type has
  // no icon. Needs no GUI application.
  static QImage GetDeviceIcon(int64_t type, int width, int height);
};
