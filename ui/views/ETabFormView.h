#pragma once
// ETabFormView: the lighter form of the document window's pages (header,
// footer, payments, due dates). Its background is the window colour; the
// clipboard commands go to the focused edit of the form: copy (57634) and
// select all (57642) to an edit or a rich edit, cut (57635) and paste
// (57637) to a plain edit only, undo (57643) does nothing. Pasting marks
// nothing modified. Help (57670) opens the form's topic.
#include <QWidget>

class ETabFormView : public QWidget {
 public:
  enum {
    ID_EDIT_COPY = 57634, ID_EDIT_CUT = 57635, ID_EDIT_PASTE = 57637, ID_EDIT_SELECT_ALL = 57642,
    ID_EDIT_UNDO = 57643, ID_HELP = 57670,
  };
  ETabFormView(unsigned templateId, QWidget* parent);
  unsigned GetTemplateId() const { return m_templateId; }

  // Runs a command; false when the form does not handle it.
  bool OnCommand(int id);
  // Whether the command's item is enabled.
  bool IsCommandEnabled(int id) const;

  // The focused control when it lies in the form and is a plain edit (one
  // line or more) / a rich edit; null otherwise.
  QWidget* GetFocusedEdit() const;
  QWidget* GetFocusedRichEdit() const;

 private:
  unsigned m_templateId;
};
