#include "ui/CSkinManager.h"

#include <QApplication>
#include <QMetaEnum>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "base/Path.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/EIniFile.h"

namespace {

std::optional<QPalette::ColorRole> RoleOfKey(const Chaine& key) {
  const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
  const QString wanted = ToQString(key).trimmed();
  for (int i = 0; i < roles.keyCount(); ++i) {
    const auto role = static_cast<QPalette::ColorRole>(roles.value(i));
    if (role == QPalette::NoRole || role == QPalette::NColorRoles) continue;
    if (wanted.compare(QLatin1String(roles.key(i)), Qt::CaseInsensitive) == 0) return role;
  }
  return std::nullopt;
}

// "#rrggbb", a colour name, or "red,green,blue" of 0 to 255.
QColor ColourOfValue(const Chaine& value) {
  const QString text = ToQString(value).trimmed();
  const QStringList parts = text.split(u',');
  if (parts.size() == 3) {
    int channels[3];
    for (int i = 0; i < 3; ++i) {
      bool ok = false;
      channels[i] = parts[i].trimmed().toInt(&ok);
      if (!ok || channels[i] < 0 || channels[i] > 255) return QColor();
    }
    return QColor(channels[0], channels[1], channels[2]);
  }
  return QColor::fromString(text);
}

int Clamp(int value) { return std::clamp(value, 0, 255); }

}  // namespace

QPalette CColourTable::Apply(QPalette base) const {
  for (const auto& [role, colour] : colours)
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
      base.setColor(group, role, colour);
  // Disabled texts stay the palette's own, so that they still look disabled.
  for (const auto& [role, colour] : colours)
    if (role != QPalette::Text && role != QPalette::WindowText && role != QPalette::ButtonText)
      base.setColor(QPalette::Disabled, role, colour);
  return base;
}

CColourTable ReadColourTable(const std::string& text, const char* section) {
  CColourTable table;
  const EIniFile ini(Chaine(), text);
  for (const Chaine& key : ini.GetKeys(section)) {
    const Chaine value = ini.GetString(section, key.GetString());
    if (key.CompareNoCase("Style") == 0) {
      table.style = value;
      continue;
    }
    const std::optional<QPalette::ColorRole> role = RoleOfKey(key);
    if (!role || table.colours.count(*role)) continue;
    const QColor colour = ColourOfValue(value);
    if (colour.isValid()) table.colours[*role] = colour;
  }
  return table;
}

std::optional<CColourTable> LoadColourTable(const Chaine& path, const char* section) {
  if (!path.FileExists()) return std::nullopt;
  std::ifstream file(path.GetString(), std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return ReadColourTable(text.str(), section);
}

CColorFilter CColorFilter::MakeColorize(int hue, int saturation, double blend) {
  CColorFilter filter;
  filter.kind = Colorize;
  filter.hue = hue;
  filter.saturation = saturation;
  filter.blend = blend;
  return filter;
}

CColorFilter CColorFilter::MakeShiftRGB(int red, int green, int blue) {
  CColorFilter filter;
  filter.kind = ShiftRGB;
  filter.red = red;
  filter.green = green;
  filter.blue = blue;
  return filter;
}

QColor CColorFilter::Apply(const QColor& colour) const {
  if (kind == ShiftRGB)
    return QColor(Clamp(colour.red() + red), Clamp(colour.green() + green), Clamp(colour.blue() + blue),
                  colour.alpha());
  const double weight = std::clamp(blend, 0.0, 1.0);
  const QColor tint =
      QColor::fromHsl(Clamp(hue) * 359 / 255, Clamp(saturation), colour.toHsl().lightness()).toRgb();
  const auto mix = [weight](int from, int to) {
    return Clamp(static_cast<int>(std::lround(from * (1.0 - weight) + to * weight)));
  };
  return QColor(mix(colour.red(), tint.red()), mix(colour.green(), tint.green()), mix(colour.blue(), tint.blue()),
                colour.alpha());
}

CSkinManager& CSkinManager::Instance() {
  static CSkinManager manager;
  return manager;
}

bool CSkinManager::LoadSkin(const Chaine& resourcePath, const Chaine& iniFileName) {
  if (resourcePath.IsEmpty() || iniFileName.IsEmpty()) {
    m_resourcePath.Empty();
    m_iniFileName.Empty();
    m_skin = CColourTable();
    return true;
  }
  // The variant is a file of the theme's own folder.
  if (iniFileName.Find("/") >= 0 || iniFileName.Find("\\") >= 0 || iniFileName == "." || iniFileName == "..")
    return false;
  std::optional<CColourTable> table = LoadColourTable(CombinePath(resourcePath, iniFileName), "Skin");
  if (!table) return false;
  m_resourcePath = resourcePath;
  m_iniFileName = iniFileName;
  m_skin = std::move(*table);
  return true;
}

QColor CSkinManager::FilterColor(QColor colour) const {
  for (const CColorFilter& filter : m_filters) colour = filter.Apply(colour);
  return colour;
}

int SystemThemeOfPalette(const QPalette& palette) {
  const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight).toHsv();
  if (highlight.hsvSaturation() < 48) return 3;
  const int hue = highlight.hsvHue();
  return hue >= 180 && hue < 260 ? 1 : 2;
}

int CSkinManager::GetCurrentSystemTheme() const { return SystemThemeOfPalette(GetSystemPalette()); }

const QPalette& CSkinManager::GetSystemPalette() const {
  if (!m_systemPalette) {
    m_systemPalette = QGuiApplication::palette();
    if (QApplication::style()) m_systemStyle = FromQString(QApplication::style()->name());
  }
  return *m_systemPalette;
}

void CSkinManager::SetSystemPalette(const QPalette& palette) {
  GetSystemPalette();
  m_systemPalette = palette;
}

void CSkinManager::RefreshSystemColors() {
  GetSystemPalette();
  // An empty palette gives the application the system's own again.
  QGuiApplication::setPalette(QPalette());
  m_systemPalette = QGuiApplication::palette();
}

QPalette CSkinManager::GetPalette() const { return FilterPalette(m_skin.Apply(GetSystemPalette())); }

QPalette CSkinManager::FilterPalette(QPalette palette) const {
  if (m_filters.empty()) return palette;
  for (int group = 0; group < QPalette::NColorGroups; ++group)
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto g = static_cast<QPalette::ColorGroup>(group);
      const auto r = static_cast<QPalette::ColorRole>(role);
      palette.setColor(g, r, FilterColor(palette.color(g, r)));
    }
  return palette;
}

void CSkinManager::RedrawAllControls() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  GetSystemPalette();
  // A style that this system does not have leaves the program's own.
  Chaine style = m_systemStyle;
  if (!m_skin.style.IsEmpty() && QStyleFactory::keys().contains(ToQString(m_skin.style), Qt::CaseInsensitive))
    style = m_skin.style;
  if (!style.IsEmpty() && ToQString(style).compare(QApplication::style()->name(), Qt::CaseInsensitive) != 0)
    QApplication::setStyle(ToQString(style));
  QApplication::setPalette(GetPalette());
  for (QWidget* window : QApplication::topLevelWidgets()) window->update();
  // A listener may add or remove listeners.
  const std::map<int, std::function<void()>> listeners = m_listeners;
  for (const auto& [id, listener] : listeners)
    if (m_listeners.count(id)) listener();
}

int CSkinManager::AddListener(std::function<void()> listener) {
  m_listeners[m_nextListener] = std::move(listener);
  return m_nextListener++;
}

void CSkinManager::RemoveListener(int id) { m_listeners.erase(id); }
