#include "register/touch/menu/ETactileMenuIcons.h"

#include <QBitmap>
#include <QImage>
#include <map>
#include <QPainter>

#include "register/touch/menu/ETactileMenu.h"

using namespace touch_menu;

namespace {

IconListRegistry*& RegistryPointer() {
  static IconListRegistry* registry = nullptr;
  return registry;
}

QImage Argb(const QPixmap& icon) { return icon.toImage().convertToFormat(QImage::Format_ARGB32); }

}  // namespace

IconListRegistry* IconListRegistry::Get() { return RegistryPointer(); }

IconListRegistry& IconListRegistry::Create() {
  IconListRegistry*& registry = RegistryPointer();
  if (!registry) registry = new IconListRegistry;
  return *registry;
}

void IconListRegistry::Destroy() {
  IconListRegistry*& registry = RegistryPointer();
  delete registry;
  registry = nullptr;
}

bool IconListRegistry::Contains(const ETactileMenuIcons* list) const {
  for (int i = 0; i < m_lists.GetSize(); ++i)
    if (m_lists[i] == list) return true;
  return false;
}

void IconListRegistry::Add(ETactileMenuIcons* list) {
  if (!Contains(list)) m_lists.Add(list);
}

bool IconListRegistry::Remove(const ETactileMenuIcons* list) {
  for (int i = 0; i < m_lists.GetSize(); ++i)
    if (m_lists[i] == list) {
      m_lists.RemoveAt(i);
      return true;
    }
  return false;
}

ETactileMenuIcons::ETactileMenuIcons() { IconListRegistry::Create().Add(this); }

ETactileMenuIcons::~ETactileMenuIcons() {
  if (IconListRegistry* registry = IconListRegistry::Get()) registry->Remove(this);
}

int ETactileMenuIcons::AddRef(ETactileMenuIcons* list) { return list ? ++list->m_refs : 0; }

int ETactileMenuIcons::Release(ETactileMenuIcons* list) {
  if (!list) return 0;
  const int refs = --list->m_refs;
  if (refs <= 0) delete list;
  return refs;
}

int ETactileMenuIcons::FindImage(uint32_t command) const {
  for (int i = m_commands.GetSize() - 1; i >= 0; --i)
    if (m_commands[i] == command) return 3 * i;
  return -1;
}

void ETactileMenuIcons::ReloadImages() {
  // The copies follow the colours of the moment; the normal images stay.
  for (int i = 0; i + 2 < m_images.size(); i += 3) {
    const QPixmap normal = m_images[i];
    AddShadedIcon(normal, i + 1);
    AddDisabledIcon(normal, i + 2);
  }
}

bool ETactileMenuIcons::LoadFromBitmap(const QPixmap& strip, QSize imageSize, const PTableau<uint32_t>& commands) {
  if (strip.isNull() || imageSize.isEmpty()) return false;
  m_images.clear();
  m_commands = PTableau<uint32_t>();
  m_imageSize = imageSize;
  m_sourceBitmap = strip.cacheKey();
  const int count = strip.width() / imageSize.width();
  for (int i = 0, image = 0; i < commands.GetSize(); ++i) {
    if (commands[i] == 0) continue;  // a gap between buttons
    if (image >= count) break;
    m_images.append(strip.copy(QRect(QPoint(image * imageSize.width(), 0), imageSize)));
    m_commands.Add(commands[i]);
    ++image;
  }
  BuildImageTriples();
  return true;
}

bool ETactileMenuIcons::IsSameBitmap(const QPixmap& strip) const {
  return m_sourceBitmap != 0 && strip.cacheKey() == m_sourceBitmap;
}

void ETactileMenuIcons::SetResourceName(const Chaine& name) {
  m_sourceName = name;
  m_sourceId = 0;
}

void ETactileMenuIcons::SetResourceId(unsigned id) {
  m_sourceName.Empty();
  m_sourceId = id <= 0xFFFF ? id : 0;
}

int ETactileMenuIcons::PutImage(const QPixmap& image, int index) {
  if (image.isNull()) return -1;
  if (m_imageSize.isEmpty()) m_imageSize = image.size();
  if (image.size() != m_imageSize) return -1;
  if (index < 0 || index >= m_images.size()) {
    m_images.append(image);
    return m_images.size() - 1;
  }
  m_images[index] = image;
  return index;
}

int ETactileMenuIcons::AddShadedIcon(const QPixmap& icon, int index) {
  QImage image = Argb(icon);
  const int amount = IconShadeFactor();
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const ColourRef dark = DarkenColour(amount, Rgb(qRed(row[x]), qGreen(row[x]), qBlue(row[x])));
      row[x] = qRgba(Red(dark), Green(dark), Blue(dark), qAlpha(row[x]));
    }
  }
  return PutImage(QPixmap::fromImage(image), index);
}

int ETactileMenuIcons::AddDisabledIcon(const QPixmap& icon, int index) {
  QImage image = Argb(icon);
  TintBitmap(image, 110, LightenColour(115, MenuBarColour(nullptr)));
  return PutImage(QPixmap::fromImage(image), index);
}

void ETactileMenuIcons::BuildImageTriples() {
  const QList<QPixmap> normals = m_images;
  m_images.clear();
  for (const QPixmap& normal : normals) {
    PutImage(normal, -1);
    AddShadedIcon(normal, -1);
    AddDisabledIcon(normal, -1);
  }
}

int ETactileMenuBitmaps::AddIcon(const QPixmap& icon, uint32_t command) {
  if (icon.isNull()) return -1;
  if (!m_imageSize.isEmpty() && icon.size() != m_imageSize) return -1;
  const int found = command != 0 ? FindImage(command) : -1;
  if (found >= 0) {
    PutImage(icon, found);
    AddShadedIcon(icon, found + 1);
    AddDisabledIcon(icon, found + 2);
    return found;
  }
  m_masks.Add(0xFFFFFFFF);  // an icon brings its own mask
  m_commands.Add(command);
  const int index = PutImage(icon, -1);
  AddShadedIcon(icon, -1);
  AddDisabledIcon(icon, -1);
  return index;
}

int ETactileMenuBitmaps::AddBitmapHandle(const QPixmap& bitmap, ColourRef mask) {
  if (bitmap.isNull()) return -1;
  if (!m_imageSize.isEmpty() && bitmap.size() != m_imageSize) return -1;
  QPixmap masked = bitmap;
  masked.setMask(bitmap.createMaskFromColor(ToColor(mask), Qt::MaskInColor));
  m_masks.Add(mask);
  m_commands.Add(0);
  const int index = PutImage(masked, -1);
  AddShadedIcon(masked, -1);
  AddDisabledIcon(masked, -1);
  return index;
}

namespace touch_menu {

namespace {
std::map<unsigned, QIcon>& IconResources() {
  static std::map<unsigned, QIcon> icons;
  return icons;
}
}  // namespace

void RegisterIconResource(unsigned id, const QIcon& icon) { IconResources()[id] = icon; }

QPixmap LoadIconResource(unsigned id, QSize size) {
  if (id == 0) return QPixmap();
  const auto found = IconResources().find(id);
  const QIcon icon = found != IconResources().end() ? found->second : QIcon(QStringLiteral(":/icons/%1.png").arg(id));
  if (icon.isNull()) return QPixmap();
  QPixmap pixmap = icon.pixmap(size);
  if (!pixmap.isNull() && pixmap.size() != size) pixmap = pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return pixmap;
}

}  // namespace touch_menu
