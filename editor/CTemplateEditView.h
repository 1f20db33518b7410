#pragma once
// CTemplateEditView: the editing surface of the editor: one section of the
// template as plain text, one template line per text line, in a fixed-pitch
// font without wrapping. Field references ("${" name "}") show blue and
// device commands ("${#" name "#}") purple as soon as they close; the
// colours come from a highlighter, line by line, so they never enter the
// undo stack. Every change marks the document modified and refreshes its
// preview; showing a section is no change. What is dropped on the view
// (a device command, a dictionary variable) comes in as its text.
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>

class QPainter;
class QPrinter;

#include "editor/CTemplateDoc.h"

// The colours of the tokens of a template's text, line by line.
class CTemplateHighlighter : public QSyntaxHighlighter {
 public:
  explicit CTemplateHighlighter(QTextDocument* document);
  static QColor FieldColour() { return {0, 0, 255}; }
  static QColor CommandColour() { return {128, 0, 128}; }

 protected:
  void highlightBlock(const QString& text) override;

 private:
  QTextCharFormat m_field;
  QTextCharFormat m_command;
};

class CTemplateEditView : public QPlainTextEdit, public ITemplateSectionView {
 public:
  // Help id of the view.
  static constexpr unsigned kHelpId = 0x30003;

  explicit CTemplateEditView(CTemplateDoc* document, QWidget* parent = nullptr);
  ~CTemplateEditView() override;

  // ITemplateSectionView: the section's lines replace the whole text (no
  // change for the document, nothing to undo); the text as lines.
  void SetSectionText(const PTableau<Chaine>& lines) override;
  PTableau<Chaine> GetSectionText() const override;
  void SetReadOnly(bool readOnly) override { setReadOnly(readOnly); }

  // Printing: the text of `element` (the template's source, each section
  // under its heading line, or the preview pane's text as it stands) on
  // `printer`, page after page; false when the printer cannot be used.
  // The main window's font prints when it has one of its own, the
  // printer's otherwise.
  bool Print(QPrinter& printer, int element);
  QString TextToPrint(int element);
  // Draws `text` from offset `start` inside `rect`, one line per line of
  // the text, each cut at the rectangle's width (tabs expanded), as far as
  // `end` or the last line that fits; the offset where the next page
  // starts. `rect`'s bottom becomes the last line's. Nothing is drawn
  // without `draw` (a page left out of the range asked).
  static int PrintInsideRect(QPainter& painter, QRect& rect, const QString& text, int start, int end,
                             bool draw = true);

  CTemplateDoc* GetDocument() const { return m_document; }
  CTemplateHighlighter* GetHighlighter() const { return m_highlighter; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OnChange();

  CTemplateDoc* m_document;
  CTemplateHighlighter* m_highlighter;
  // Set while a section is shown: the text set is no edit.
  bool m_showing = false;
};
