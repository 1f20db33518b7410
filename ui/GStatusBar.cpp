#include "ui/GStatusBar.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "framework/qt/QtText.h"

namespace {
constexpr const char* kId = "paneId";
constexpr const char* kText = "paneTextColor";
constexpr const char* kBack = "paneBackground";
}  // namespace

GStatusBar::GStatusBar(QWidget* parent) : QStatusBar(parent) { setObjectName(u"ctl59393"_qs); }

QLabel* GStatusBar::FindPane(int id) const { return findChild<QLabel*>(QString(u"ctl%1"_qs).arg(id)); }

bool GStatusBar::AddIndicator(int id, const Chaine& text, int position) {
  if (FindPane(id)) return false;
  auto* pane = new QLabel(ToQString(text), this);
  pane->setObjectName(QString(u"ctl%1"_qs).arg(id));
  pane->setProperty(kId, id);
  pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pane->installEventFilter(this);
  // The permanent panes follow the message pane, in their order.
  const int count = static_cast<int>(findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size()) - 1;
  insertPermanentWidget(position < 0 || position > count ? count : position, pane);
  pane->show();
  return true;
}

bool GStatusBar::RemoveIndicator(int id) {
  QLabel* pane = FindPane(id);
  if (!pane) return false;
  removeWidget(pane);
  delete pane;
  return true;
}

Chaine GStatusBar::GetPaneText(int id) const {
  const QLabel* pane = FindPane(id);
  return pane ? FromQString(pane->text()) : Chaine();
}

void GStatusBar::SetPaneText(int id, const Chaine& text) {
  if (QLabel* pane = FindPane(id)) pane->setText(ToQString(text));
}

void GStatusBar::ShowPreviewPanes(bool shown) {
  if (!shown) {
    RemoveIndicator(ID_PANE_PREVIEW_PAGE);
    RemoveIndicator(ID_PANE_PREVIEW_ZOOM);
    return;
  }
  // Each width only for a pane just added.
  if (AddIndicator(ID_PANE_PREVIEW_PAGE, Chaine(), 0)) SetPaneWidth(ID_PANE_PREVIEW_PAGE, 150);
  if (AddIndicator(ID_PANE_PREVIEW_ZOOM, Chaine(), 1)) SetPaneWidth(ID_PANE_PREVIEW_ZOOM, 120);
}

void GStatusBar::SetPaneWidth(int id, int width) {
  QLabel* pane = FindPane(id);
  if (!pane) return;
  // -1 fits the pane to its text.
  if (width < 0) {
    pane->setMinimumWidth(0);
    pane->setFixedWidth(pane->sizeHint().width());
  } else {
    pane->setFixedWidth(width);
  }
}

void GStatusBar::SetPaneVisible(int id, bool visible) {
  if (QLabel* pane = FindPane(id)) pane->setVisible(visible);
}

bool GStatusBar::IsPaneVisible(int id) const {
  const QLabel* pane = FindPane(id);
  return pane && !pane->isHidden();
}

void GStatusBar::SetPaneTextColor(int id, const QColor& color) {
  if (QLabel* pane = FindPane(id); pane && pane->property(kText).value<QColor>() != color) {
    pane->setProperty(kText, color);
    ApplyColors(pane);
  }
}

void GStatusBar::SetPaneBackground(int id, const QColor& color) {
  if (QLabel* pane = FindPane(id); pane && pane->property(kBack).value<QColor>() != color) {
    pane->setProperty(kBack, color);
    ApplyColors(pane);
  }
}

QColor GStatusBar::GetPaneTextColor(int id) const {
  const QLabel* pane = FindPane(id);
  return pane ? pane->property(kText).value<QColor>() : QColor();
}

QColor GStatusBar::GetPaneBackground(int id) const {
  const QLabel* pane = FindPane(id);
  return pane ? pane->property(kBack).value<QColor>() : QColor();
}

void GStatusBar::ApplyColors(QLabel* pane) {
  QString sheet;
  const QColor text = pane->property(kText).value<QColor>();
  const QColor back = pane->property(kBack).value<QColor>();
  if (text.isValid()) sheet += QString(u"color: %1;"_qs).arg(text.name());
  if (back.isValid()) sheet += QString(u"background-color: %1;"_qs).arg(back.name());
  pane->setStyleSheet(sheet);
}

bool GStatusBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    const QVariant id = watched->property(kId);
    if (id.isValid()) emit paneClicked(id.toInt());
  }
  return QStatusBar::eventFilter(watched, event);
}
