#include "framework/qt/StandardIcons.h"

#include <QApplication>
#include <QHash>
#include <QWidget>

namespace {

struct IconCache {
  const QStyle* style = nullptr;
  QHash<int, QIcon> icons;
};

IconCache& Icons() {
  static IconCache cache;
  static const bool cleared = [] {
    // The pictures go with the application, before its style does.
    qAddPostRoutine([] {
      Icons().icons.clear();
      Icons().style = nullptr;
    });
    return true;
  }();
  (void)cleared;
  return cache;
}

}  // namespace

QIcon StandardIcon(const QWidget* widget, QStyle::StandardPixmap which) {
  QStyle* style = widget ? widget->style() : QApplication::style();
  if (!style) return {};
  if (style != QApplication::style()) return style->standardIcon(which, nullptr, widget);
  IconCache& cache = Icons();
  // Another application style: its own pictures.
  if (cache.style != style) {
    cache.icons.clear();
    cache.style = style;
  }
  auto it = cache.icons.find(which);
  if (it == cache.icons.end()) it = cache.icons.insert(which, style->standardIcon(which));
  return it.value();
}
