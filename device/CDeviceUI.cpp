#include "device/CDeviceUI.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>

#include "device/DeviceKey.h"

CDeviceUI::~CDeviceUI() = default;

unsigned CDeviceUI::GetDeviceIconId(int64_t type) {
  static constexpr struct {
    int64_t deviceClass;
    unsigned icon;
  } kIcons[] = {
      {kDeviceClassCashDrawer, 8852},   {kDeviceClassPaymentTerminal, 8853}, {kDeviceClassLineDisplay, 8851},
      {kDeviceClassStripeReader, 8854}, {kDeviceClassScanner, 8929},         {kDeviceClassPosPrinter, 8850},
  };
  for (const auto& icon : kIcons)
    if (type & icon.deviceClass) return icon.icon;
  return 0;
}

QImage CDeviceUI::GetDeviceIcon(int64_t type, int width, int height) {
  const unsigned id = GetDeviceIconId(type);
  if (id == 0) return QImage();
  if (width == -1 || height == -1) {
    const int small = qobject_cast<QApplication*>(QCoreApplication::instance())
                          ? QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize)
                          : 16;
    if (width == -1) width = small;
    if (height == -1) height = small;
  }
  if (width <= 0 || height <= 0) return QImage();
  QSvgRenderer renderer(QStringLiteral(":/device/icons/%1.svg").arg(id));
  if (!renderer.isValid()) return QImage();
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}
