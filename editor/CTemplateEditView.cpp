#include "editor/CTemplateEditView.h"

#include <QApplication>
#include <algorithm>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>

#include "editor/CMainFrame.h"
#include "editor/CPlemoraApp.h"
#include "editor/CPreviewEdit.h"
#include "editor/ui/CPMPrintDialog.h"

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

QString CTemplateEditView::TextToPrint(int element) {
  if (element == CPMPrintDialog::kPreview) {
    CPlemoraApp* app = CPlemoraApp::Get();
    CMainFrame* frame = app ? app->GetMainWnd() : nullptr;
    return frame && frame->GetPreviewPane() ? frame->GetPreviewPane()->toPlainText() : QString();
  }
  return m_document ? ToQString(m_document->GetTemplateText()) : QString();
}

int CTemplateEditView::PrintInsideRect(QPainter& painter, QRect& rect, const QString& text, int start, int end,
                                       bool draw) {
  const QFontMetrics metrics = painter.fontMetrics();
  const int lineHeight = metrics.lineSpacing();
  // A tab goes to the next stop, every eight average characters.
  const int tabWidth = std::max(1, 8 * metrics.averageCharWidth());
  painter.save();
  painter.setClipRect(rect);
  int y = rect.top();
  int offset = start;
  while (offset < end && y + lineHeight <= rect.bottom() + 1) {
    int stop = offset;
    while (stop < end && text[stop] != u'\r' && text[stop] != u'\n') ++stop;
    // What passes the right edge is clipped: the view does not wrap.
    for (int piece = offset, x = rect.left(); draw && piece < stop && x < rect.right();) {
      int tab = piece;
      while (tab < stop && text[tab] != u'\t') ++tab;
      const QString words = text.mid(piece, tab - piece);
      painter.drawText(QPoint(x, y + metrics.ascent()), words);
      x += metrics.horizontalAdvance(words);
      if (tab < stop) x = rect.left() + ((x - rect.left()) / tabWidth + 1) * tabWidth;
      piece = tab + 1;
    }
    y += lineHeight;
    // The carriage returns and one line feed end the line.
    offset = stop;
    while (offset < end && text[offset] == u'\r') ++offset;
    if (offset < end && text[offset] == u'\n') ++offset;
  }
  painter.restore();
  rect.setBottom(y - 1);
  return offset;
}

bool CTemplateEditView::Print(QPrinter& printer, int element) {
  const QString text = TextToPrint(element);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // The main window's own font, made for the printer; without one the
  // printer's.
  CPlemoraApp* app = CPlemoraApp::Get();
  const QWidget* frame = app ? app->GetMainWnd() : nullptr;
  if (frame && frame->testAttribute(Qt::WA_SetFont) &&
      frame->font().family().compare(QApplication::font().family(), Qt::CaseInsensitive) != 0)
    painter.setFont(QFont(frame->font(), &printer));
  painter.setBackgroundMode(Qt::TransparentMode);
  const QRect page(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
  const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
  const int first = range ? printer.fromPage() : 1, last = range ? printer.toPage() : 0;
  bool drawn = false;
  int start = 0;
  for (int number = 1; last == 0 || number <= last; ++number) {
    const bool draw = number >= first;
    if (draw && drawn) printer.newPage();
    QRect rect = page;
    const int next = PrintInsideRect(painter, rect, text, start, static_cast<int>(text.size()), draw);
    drawn = drawn || draw;
    // A page too small for one line would never end.
    if (next <= start || next >= text.size()) break;
    start = next;
  }
  return painter.end();
}
