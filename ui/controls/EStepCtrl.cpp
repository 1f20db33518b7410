#include "ui/controls/EStepCtrl.h"

#include <QPixmap>
#include <QStyle>

#include "framework/qt/QtText.h"

EStepCtrl::EStepCtrl(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::NoFocus);
  m_done = style()->standardIcon(QStyle::SP_DialogApplyButton);
  m_arrow = style()->standardIcon(QStyle::SP_ArrowRight);
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  m_waiting = QIcon(blank);
}

void EStepCtrl::Init(bool firstCurrent) {
  clear();
  m_firstCurrent = firstCurrent;
  m_current = -1;
}

void EStepCtrl::SetSteps(const Chaine& steps, bool allDone) {
  clear();
  const QString text = ToQString(steps);
  if (!text.isEmpty()) {
    for (const QString& title : text.split(QLatin1Char('|'))) addItem(title);
  }
  m_current = allDone ? count() : (m_firstCurrent && count() > 0 ? 0 : -1);
  ShowStates();
}

bool EStepCtrl::SetCurrent(const Chaine& title) {
  const QString wanted = ToQString(title);
  for (int i = 0; i < count(); ++i) {
    if (item(i)->text() == wanted) {
      m_current = i;
      ShowStates();
      return true;
    }
  }
  return false;
}

void EStepCtrl::Step() {
  if (m_current < count()) ++m_current;
  ShowStates();
}

EStepCtrl::State EStepCtrl::GetState(int step) const {
  if (step < m_current) return stateDone;
  return step == m_current ? stateCurrent : stateWaiting;
}

void EStepCtrl::ShowStates() {
  for (int i = 0; i < count(); ++i) {
    QListWidgetItem* entry = item(i);
    const State state = GetState(i);
    entry->setIcon(state == stateDone ? m_done : state == stateCurrent ? m_arrow : m_waiting);
    QFont font = entry->font();
    font.setBold(state == stateCurrent);
    entry->setFont(font);
  }
  if (m_current >= 0 && m_current < count()) scrollToItem(item(m_current));
}
