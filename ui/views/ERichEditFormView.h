#pragma once
// ERichEditFormView: a form that sends the format toolbar's commands to the
// right rich edit of the form: the only one, else the one focused last,
// else the one on the sheet's current page. Messages 2341 (font face,
// lParam the name) and 2342 (font size in points, wParam) apply to it and
// mark the form changed (2125).
#include <QWidget>
#include <vector>

class ERichEditCtrl;
class QTabWidget;

class ERichEditFormView : public QWidget {
 public:
  enum { WM_FONT_FACE = 2341, WM_FONT_SIZE = 2342 };
  ERichEditFormView(unsigned templateId, QWidget* parent);

  // A rich edit of the form; `page` the index of the sheet page holding it
  // (-1: none).
  void AddRichEdit(ERichEditCtrl* edit, int page = -1);
  void SetSheet(QTabWidget* sheet) { m_pSheet = sheet; }
  ERichEditCtrl* GetActiveRichEdit();
  // Runs a formatting or clipboard command on the active rich edit; false
  // without one.
  bool OnFormatCommand(int id);
  unsigned GetTemplateId() const { return m_templateId; }

 protected:
  bool event(QEvent* event) override;

 private:
  unsigned m_templateId;
  std::vector<ERichEditCtrl*> m_richEdits;
  std::vector<int> m_richEditPages;
  QTabWidget* m_pSheet = nullptr;
  QWidget* m_pLastRichEdit = nullptr;
};
