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
