#include "ui/controls/GSplitButton.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionToolButton>

GSplitButton::GSplitButton(const QString& caption, QWidget* parent) : QToolButton(parent) {
  setText(caption);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setPopupMode(QToolButton::MenuButtonPopup);
  setAutoRaise(false);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

QRect GSplitButton::ArrowRect() const {
  QStyleOptionToolButton option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
}

QSize GSplitButton::sizeHint() const {
  // As high as a push button of the same text, and as wide with the arrow.
  QPushButton like(text());
  like.setFont(font());
  const QSize own = QToolButton::sizeHint();
  const QSize push = like.sizeHint();
  return {std::max(own.width(), push.width() + ArrowRect().width()), std::max(own.height(), push.height())};
}

QSize GSplitButton::minimumSizeHint() const { return sizeHint(); }

void GSplitButton::keyPressEvent(QKeyEvent* event) {
  // Space and Return give the main part's command, Alt+Down the menu.
  if (menu() && event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
    showMenu();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
    click();
    return;
  }
  QToolButton::keyPressEvent(event);
}
