#include "ui/CThemePaint.h"

#include <QMdiArea>
#include <QTabBar>
#include <QTabWidget>

namespace {

// `scope` names the bar the rules are for: a style sheet set on the
// document area also reaches every tab bar of the windows it holds, whose
// tabs would lose the room of their margins and show their titles cut.
QString TabStyle(const CThemePaint& paint, const QString& scope) {
  const QMargins& m = paint.appearanceMargins;
  return QString(u"%6::tab { margin: %1px %2px %3px %4px; }%5"_qs)
      .arg(m.top())
      .arg(m.right())
      .arg(m.bottom())
      .arg(m.left())
      .arg(paint.options[1] ? QString(u" %1::tab:selected { font-weight: bold; }"_qs).arg(scope) : QString())
      .arg(scope);
}

}  // namespace

void CThemePaint::ApplyTo(QMdiArea* area) const {
  if (!area || kind != TabPaint) return;
  area->setDocumentMode(appearance == 10);
  area->setTabShape(appearance == 10 ? QTabWidget::Triangular : QTabWidget::Rounded);
  area->setTabsClosable(options[2] || area->tabsClosable());
  area->setStyleSheet(TabStyle(*this, u"QMdiArea > QTabBar"_qs));
  area->setContentsMargins(clientMargins);
}

void CThemePaint::ApplyTo(QTabWidget* tabs) const {
  if (!tabs || kind != TabPaint) return;
  tabs->setDocumentMode(appearance == 10);
  tabs->setTabShape(appearance == 10 ? QTabWidget::Triangular : QTabWidget::Rounded);
  tabs->tabBar()->setStyleSheet(TabStyle(*this, u"QTabBar"_qs));
  tabs->setContentsMargins(clientMargins);
}
