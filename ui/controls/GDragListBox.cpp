#include "ui/controls/GDragListBox.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "ui/controls/ECommandMessage.h"

namespace {
constexpr int LBN_SELCHANGE = 1;
}

CDragReorder::CDragReorder(QListWidget* list, QWidget* control)
    : QObject(list), m_list(list), m_control(control), m_mark(new QWidget(list->viewport())) {
  m_mark->setAutoFillBackground(true);
  QPalette palette = m_mark->palette();
  palette.setColor(QPalette::Window, Qt::black);
  m_mark->setPalette(palette);
  m_mark->hide();
  m_list->viewport()->installEventFilter(this);
  connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(m_timerId); });
}

int CDragReorder::ScrollInterval(int distance, int itemHeight) {
  return kScrollBase / (distance / std::max(itemHeight, 1) + 1);
}

bool CDragReorder::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list->viewport()) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
          m_list->viewport()->removeEventFilter(this);
          QCoreApplication::sendEvent(m_list->viewport(), event);
          m_list->viewport()->installEventFilter(this);
          OnButtonDown(mouse->position().toPoint());
          return true;
        }
        break;
      case QEvent::MouseMove:
        OnMouseMove(mouse->position().toPoint(), mouse->buttons() & Qt::LeftButton);
        return m_dragging;
      case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton) OnButtonUp(mouse->position().toPoint());
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void CDragReorder::OnButtonDown(QPoint point) {
  m_source = m_target = -1;
  m_dragging = false;
  m_interval = 0;
  if (QListWidgetItem* item = m_list->itemAt(point)) {
    m_source = m_list->row(item);
    m_list->setCurrentRow(m_source);
  }
}

void CDragReorder::OnMouseMove(QPoint point, bool leftDown) {
  if (!leftDown) return;
  if (m_source >= 0 && !m_dragging) {
    m_list->viewport()->grabMouse();
    m_dragging = true;
  }
  if (!m_dragging) return;
  const QRect client = m_list->viewport()->rect();
  if (!client.contains(point)) {
    AutoScroll(point.y());
    return;
  }
  KillTimers();
  QListWidgetItem* item = m_list->itemAt(point);
  const int target = item ? m_list->row(item) : -1;
  if (target != m_target) ShowMark(target);
}

void CDragReorder::AutoScroll(int y) {
  const int h = m_list->viewport()->height();
  int id, distance;
  if (y > h) {
    id = kTimerDown, distance = y - h;
  } else if (y < 0) {
    id = kTimerUp, distance = -y;
  } else {
    KillTimers();
    return;
  }
  const int itemHeight = m_list->count() ? m_list->visualItemRect(m_list->item(0)).height() : 1;
  const int interval = ScrollInterval(distance, itemHeight);
  if (interval == m_interval && id == m_timerId) return;
  m_interval = interval;
  m_timerId = id;
  m_timer.start(interval);
  OnTimer(id);
}

void CDragReorder::KillTimers() {
  m_timer.stop();
  m_timerId = 0;
  m_interval = 0;
}

void CDragReorder::OnTimer(int id) {
  if (id != kTimerDown && id != kTimerUp) return;
  const int step = id == kTimerDown ? 1 : -1;
  const int last = m_list->count() - 1;
  int target = (m_target < 0 ? last + 1 : m_target) + step;
  target = std::clamp(target, 0, last + 1);
  ShowMark(target > last ? -1 : target);
  QListWidgetItem* top = m_list->itemAt(QPoint(1, 1));
  const int topRow = top ? m_list->row(top) : 0;
  const int newTop = std::clamp(topRow + step, 0, std::max(last, 0));
  if (m_list->count()) m_list->scrollToItem(m_list->item(newTop), QAbstractItemView::PositionAtTop);
}

void CDragReorder::ShowMark(int target) {
  m_target = target;
  if (target == m_source || m_list->count() == 0) {
    m_mark->hide();
    return;
  }
  const QRect item = m_list->visualItemRect(m_list->item(target < 0 ? m_list->count() - 1 : target));
  const QPoint start(item.left(), target < 0 ? item.bottom() : item.top() + 1);
  if (!m_list->viewport()->rect().contains(start)) {
    m_mark->hide();
    return;
  }
  m_mark->setGeometry(start.x(), start.y() - 1, item.width() - 1, 2);
  m_mark->show();
  m_mark->raise();
}

void CDragReorder::OnButtonUp(QPoint point) {
  if (m_dragging) {
    KillTimers();
    m_dragging = false;
    m_list->viewport()->releaseMouse();
    m_mark->hide();
    if (m_list->viewport()->rect().contains(point)) MoveItem(m_source, m_target);
  }
  m_source = m_target = -1;
  if (afterRelease) afterRelease();
}

void CDragReorder::MoveItem(int source, int target) {
  if (source >= 0 && source < m_list->count() && source != target) {
    const int top = m_list->verticalScrollBar()->value();
    m_list->setUpdatesEnabled(false);
    int row;
    if (target > source) {
      QListWidgetItem* item = m_list->takeItem(source);
      row = target - 1;
      m_list->insertItem(row, item);
    } else {
      QListWidgetItem* item = m_list->takeItem(source);
      row = target < 0 ? m_list->count() : target;
      m_list->insertItem(row, item);
    }
    m_list->setCurrentRow(row);
    m_list->verticalScrollBar()->setValue(top);
    m_list->setUpdatesEnabled(true);
  }
  SendCommandMessage(m_control->parentWidget(), GetControlId(m_control), LBN_SELCHANGE, m_control);
}

GDragListBox::GDragListBox(int id, QWidget* parent) : EListBox(id, parent), m_drag(GetList(), this) {
  m_drag.afterRelease = [this] { SendCommandMessage(parentWidget(), GetControlId(this), NOTIFY_DROP, this); };
}
