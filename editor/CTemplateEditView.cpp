#include "editor/CTemplateEditView.h"

#include <QFontDatabase>
#include <QKeyEvent>

#include "editor/TemplateText.h"
#include "editor/ui/EditorDialogParts.h"
#include "framework/qt/QtText.h"

CTemplateHighlighter::CTemplateHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
  m_field.setForeground(FieldColour());
  m_field.setFontWeight(QFont::Normal);
  m_command = m_field;
  m_command.setForeground(CommandColour());
}

void CTemplateHighlighter::highlightBlock(const QString& text) {
  // Other text keeps the view's black.
  for (const template_text::Token& token : template_text::ScanLine(text))
    setFormat(static_cast<int>(token.start), static_cast<int>(token.length),
              token.kind == template_text::TokenKind::command ? m_command : m_field);
}

CTemplateEditView::CTemplateEditView(CTemplateDoc* document, QWidget* parent)
    : QPlainTextEdit(parent), m_document(document) {
  setObjectName(QStringLiteral("templateEditView"));
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setBold(false);
  setFont(font);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  // A tab stop every fifth of an inch.
  setTabStopDistance(logicalDpiX() / 5.0);
  QPalette colours = palette();
  colours.setColor(QPalette::Text, Qt::black);
  colours.setColor(QPalette::Base, Qt::white);
  setPalette(colours);
  m_highlighter = new CTemplateHighlighter(QPlainTextEdit::document());
  connect(this, &QPlainTextEdit::textChanged, this, [this] { OnChange(); });
  if (m_document) m_document->SetView(this);
}

CTemplateEditView::~CTemplateEditView() {
  if (m_document) m_document->SetView(nullptr);
}

void CTemplateEditView::SetSectionText(const PTableau<Chaine>& lines) {
  m_showing = true;
  setPlainText(ToQString(template_text::SectionToText(lines)));
  m_showing = false;
}

PTableau<Chaine> CTemplateEditView::GetSectionText() const {
  return template_text::TextToSection(FromQString(toPlainText()));
}

void CTemplateEditView::OnChange() {
  if (m_showing || !m_document) return;
  m_document->SetModifiedFlag(true);
  m_document->UpdatePreview();
}

void CTemplateEditView::keyPressEvent(QKeyEvent* event) {
  if (EditorHelpKey(event, kHelpId)) return;
  QPlainTextEdit::keyPressEvent(event);
}
