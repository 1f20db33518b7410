#include "ui/views/ETabFormView.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "ui/GHelp.h"

namespace {

bool HasClipboardText() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText();
}

bool HasSelection(QWidget* edit) {
  if (auto* line = qobject_cast<QLineEdit*>(edit)) return line->hasSelectedText();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) return plain->textCursor().hasSelection();
  if (auto* rich = qobject_cast<QTextEdit*>(edit)) return rich->textCursor().hasSelection();
  return false;
}

}  // namespace

ETabFormView::ETabFormView(unsigned templateId, QWidget* parent) : QWidget(parent), m_templateId(templateId) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Base));
  setPalette(palette);
  setAutoFillBackground(true);
}

QWidget* ETabFormView::GetFocusedEdit() const {
  QWidget* focused = QApplication::focusWidget();
  if (!focused || !isAncestorOf(focused)) return nullptr;
  return qobject_cast<QLineEdit*>(focused) || qobject_cast<QPlainTextEdit*>(focused) ? focused : nullptr;
}

QWidget* ETabFormView::GetFocusedRichEdit() const {
  QWidget* focused = QApplication::focusWidget();
  if (!focused || !isAncestorOf(focused)) return nullptr;
  return qobject_cast<QTextEdit*>(focused) ? focused : nullptr;
}

bool ETabFormView::OnCommand(int id) {
  QWidget* edit = GetFocusedEdit();
  QWidget* any = edit ? edit : GetFocusedRichEdit();
  switch (id) {
    case ID_EDIT_COPY:
      if (auto* line = qobject_cast<QLineEdit*>(any)) line->copy();
      else if (auto* plain = qobject_cast<QPlainTextEdit*>(any)) plain->copy();
      else if (auto* rich = qobject_cast<QTextEdit*>(any)) rich->copy();
      else if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        QApplication::clipboard()->clear();
      return true;
    case ID_EDIT_CUT:
      if (auto* line = qobject_cast<QLineEdit*>(edit)) line->cut();
      else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) plain->cut();
      return true;
    case ID_EDIT_PASTE:
      if (auto* line = qobject_cast<QLineEdit*>(edit)) line->paste();
      else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) plain->paste();
      return true;
    case ID_EDIT_SELECT_ALL:
      if (auto* line = qobject_cast<QLineEdit*>(any)) line->selectAll();
      else if (auto* plain = qobject_cast<QPlainTextEdit*>(any)) plain->selectAll();
      else if (auto* rich = qobject_cast<QTextEdit*>(any)) rich->selectAll();
      return true;
    case ID_EDIT_UNDO:
      return true;
    case ID_HELP:
      RequestHelp(HelpTopicOfTemplate(m_templateId));
      return true;
    default:
      return false;
  }
}

bool ETabFormView::IsCommandEnabled(int id) const {
  QWidget* edit = GetFocusedEdit();
  QWidget* rich = GetFocusedRichEdit();
  switch (id) {
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
      return edit && HasSelection(edit);
    case ID_EDIT_PASTE:
    case ID_EDIT_UNDO:
      return (edit || rich) && HasClipboardText();
    case ID_EDIT_SELECT_ALL:
      return edit || rich;
    case ID_HELP:
      return true;
    default:
      return false;
  }
}
