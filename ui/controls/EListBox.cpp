#include "ui/controls/EListBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/orvasse/controls/EWindowMessage.h"

EListBox::EListBox(int id, QWidget* parent) : QWidget(parent), m_list(new QListWidget(this)) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  const struct {
    int id;
    QStyle::StandardPixmap icon;
  } defs[] = {{kNew, QStyle::SP_FileIcon}, {kDelete, QStyle::SP_TrashIcon}, {kUp, QStyle::SP_ArrowUp},
              {kDown, QStyle::SP_ArrowDown}};
  for (const auto& def : defs) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("ctl%1").arg(def.id));
    button->setIcon(style()->standardIcon(def.icon));
    buttons->addWidget(button);
    const int which = def.id;
    connect(button, &QToolButton::clicked, this, [this, which] {
      if (which == kNew) OnNew();
      else if (which == kDelete) OnDelete();
      else OnMove(which == kUp);
    });
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(buttons);
  layout->addWidget(m_list);
  m_list->installEventFilter(this);
}

QToolButton* EListBox::GetButton(int id) const { return findChild<QToolButton*>(QStringLiteral("ctl%1").arg(id)); }

void EListBox::EnableNew(bool on) {
  m_newAllowed = on;
  GetButton(kNew)->setEnabled(on);
}

void EListBox::EnableDelete(bool on) {
  m_deleteAllowed = on;
  GetButton(kDelete)->setEnabled(on);
}

void EListBox::OnNew() {
  if (!CanAdd()) return;
  auto* item = new QListWidgetItem(m_list);
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  m_list->setCurrentItem(item);
  m_list->editItem(item);
}

void EListBox::OnDelete() {
  const int row = m_list->currentRow();
  if (!m_deleteAllowed || row < 0) return;
  delete m_list->takeItem(row);
  PostWindowMessage(parentWidget(), WM_ITEM_DELETED, m_list->currentRow(), 0);
}

void EListBox::OnMove(bool up) {
  const int row = m_list->currentRow();
  const int to = up ? row - 1 : row + 1;
  if (row < 0 || to < 0 || to >= m_list->count()) return;
  QListWidgetItem* item = m_list->takeItem(row);
  m_list->insertItem(to, item);
  m_list->setCurrentRow(to);
  PostWindowMessage(parentWidget(), up ? WM_ITEM_UP : WM_ITEM_DOWN, 0, 0);
}

bool EListBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert) {
    OnNew();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
