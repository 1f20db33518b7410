#include "ui/CThemePaint.h"

#include <QMdiArea>
#include <QTabBar>
#include <QTabWidget>

namespace {

QString TabStyle(const CThemePaint& paint) {
  const QMargins& m = paint.appearanceMargins;
  return QString(u"QTabBar::tab { margin: %1px %2px %3px %4px; }%5"_qs)
      .arg(m.top())
      .arg(m.right())
      .arg(m.bottom())
      .arg(m.left())
      .arg(paint.options[1] ? u" QTabBar::tab:selected { font-weight: bold; }"_qs : QString());
}

}  // namespace

void CThemePaint::ApplyTo(QMdiArea* area) const {
  if (!area || kind != TabPaint) return;
  area->setDocumentMode(appearance == 10);
  area->setTabShape(appearance == 10 ? QTabWidget::Triangular : QTabWidget::Rounded);
  area->setTabsClosable(options[2] || area->tabsClosable());
  area->setStyleSheet(TabStyle(*this));
  area->setContentsMargins(clientMargins);
}

void CThemePaint::ApplyTo(QTabWidget* tabs) const {
  if (!tabs || kind != TabPaint) return;
  tabs->setDocumentMode(appearance == 10);
  tabs->setTabShape(appearance == 10 ? QTabWidget::Triangular : QTabWidget::Rounded);
  tabs->tabBar()->setStyleSheet(TabStyle(*this));
  tabs->setContentsMargins(clientMargins);
}
