#include "ui/controls/GControls.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QStyle>

#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/DesktopOpen.h"

namespace {

void SetOwnFont(QLabel* label, bool title) {
  QFont font = label->font();
  if (title) {
    font.setFamily(QStringLiteral("Verdana"));
    font.setPixelSize(18);
    font.setWeight(QFont::ExtraBold);
  } else {
    font.setWeight(QFont::Bold);
  }
  label->setFont(font);
}

}  // namespace

GStatic::GStatic(int id, QWidget* parent) : QLabel(parent) { setObjectName(QStringLiteral("ctl%1").arg(id)); }
void GStatic::SetTitleFont() { SetOwnFont(this, true); }
void GStatic::SetBoldFont() { SetOwnFont(this, false); }

GURLButton::GURLButton(int id, QWidget* parent) : QPushButton(parent) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  // Connected first: the address opens before the parent's own handlers run.
  connect(this, &QPushButton::clicked, this, [this] {
    if (!m_url.IsEmpty()) m_result = DesktopOpen(m_url, Chaine("open"));
  });
}

GEditButton::GEditButton(int id, QWidget* parent, int image) : QLineEdit(parent), m_image(image) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  m_button = addAction(style()->standardIcon(image == GFileNameEdit::kImage ? QStyle::SP_DirOpenIcon
                                                                            : QStyle::SP_BrowserReload),
                       QLineEdit::TrailingPosition);
  connect(m_button, &QAction::triggered, this, [this] { CallFunction(); });
}

void GEditButton::CallFunction() {
  SendWindowMessage(parentWidget(), WM_CALL_FUNCTION, GetControlId(this), reinterpret_cast<intptr_t>(this));
}

void GComboBox::focusOutEvent(QFocusEvent* event) {
  EComboBox::focusOutEvent(event);
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
    OnKillFocus(QApplication::focusWidget());
}

void GComboBox::OnKillFocus(QWidget* focus) {
  QWidget* grid = parentWidget();
  if (m_inGrid && grid && focus != grid && !(focus && grid->isAncestorOf(focus)))
    SendWindowMessage(grid, WM_CELL_LEFT_GRID, 0, 0);
  if (IsFilling()) return;
  if (currentIndex() != GetRecordedSelection()) OnModifyValue();
}
