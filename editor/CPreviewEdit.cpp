#include "editor/CPreviewEdit.h"

#include <QFontDatabase>
#include <QKeyEvent>

#include "editor/ui/EditorDialogParts.h"

CPreviewEdit::CPreviewEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("previewEdit"));
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font(QStringLiteral("Courier New"), 9);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  if (!QFontInfo(font).fixedPitch()) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
  }
  setFont(font);
}

void CPreviewEdit::keyPressEvent(QKeyEvent* event) {
  if (!EditorHelpKey(event, kHelpId)) QPlainTextEdit::keyPressEvent(event);
}
