#pragma once
// EEditVariable: the search box above a record list. It adapts to the
// list's sort field: digits, signs and separators as a number type allows,
// a date picker for a date, a check box "Vrai" for a yes/no field, a text
// as long as the field for texts. The list reads GetValue to search.
//
// The box also drives its list (an IListHost parent): Return chooses the
// current record (or, when the user switched automatic search off, asks the
// list to search now with message 2127), Escape closes the list, the arrows
// and page keys move in the list's grid, Insert asks for a new record. On a
// parent that is no list those keys do nothing.
#include <QVariant>
#include <QWidget>

class CDateEdit;
class DRubricTable;
class EEdit;
class EIxIndex;
class QAction;
class QBoxLayout;
class QCheckBox;

class EEditVariable : public QWidget {
 public:
  enum { kText = 1001, kCheck = 1002, kDate = 1003 };
  // Sent to the parent when the search button or Return asks for a search
  // (automatic search off); wParam and lParam 0.
  enum { WM_SEARCH_NOW = 2127 };
  // Commands given to the list: edit the current record, create one.
  enum { kCommandEditRecord = 5581, kCommandNewRecord = 5582 };
  // The list's sort combo, whose top the editors line up with.
  enum { kSortComboId = 5538 };

  // Reads the user setting "Désactiver la recherche automatique" once.
  EEditVariable(int id, QWidget* parent);

  // Shows the editor for the field of segment `position` of `index` (a
  // position past the last becomes 0) in `table`.
  void AdaptToIndex(const EIxIndex* index, int position, const DRubricTable* table);
  // The typed value: text, 0 or 1 for the check box, the date as
  // "yyyy-MM-dd"; 0 without an editor.
  QVariant GetValue() const;
  // Shows `value` in the active editor: as text, as a yes/no, as a date
  // (a QDate or a "yyyy-MM-dd" text; anything else shows no date).
  void SetValue(const QVariant& value);
  bool IsEmpty() const;
  // The focus to the active editor; when it came from elsewhere the text
  // is selected whole.
  void SetFocus();
  void SelectAll();
  // A character the user typed on the list grid: the first one after a
  // reset replaces the text, the next ones are appended.
  void TypeChar(QChar character);
  // Forgets that typing started (the next TypeChar replaces the text).
  void ResetTyping() { m_typing = false; }
  // False only when Return waits for the search button's job: automatic
  // search off and the text editor active.
  bool IsReturnValidating() const;
  bool IsSearchButtonShown() const { return m_searchButton; }

  // In a task panel, showing an editor shows its item instead.
  void SetTaskPanelItems(QWidget* text, QWidget* check, QWidget* date);
  // Places the box in `layout` (right after the sort combo when the layout
  // holds it), its top lined up with the combo's. Nothing in a task panel
  // or for a layout without a window; false then.
  bool AddToLayout(QBoxLayout* layout);

  int GetType() const { return m_type; }
  QWidget* GetActiveEditor() const { return m_active; }
  EEdit* GetTextEditor() const { return m_text; }
  QCheckBox* GetCheckBox() const { return m_check; }
  CDateEdit* GetDateEditor() const { return m_date; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A navigation key pressed in an editor; true when it was handled or
  // swallowed.
  bool RouteKey(QWidget* editor, int key, Qt::KeyboardModifiers modifiers);
  void ShowEditor(QWidget* editor, bool show);

  EEdit* m_text;
  QCheckBox* m_check;
  CDateEdit* m_date;
  QAction* m_button;
  QWidget* m_items[3] = {nullptr, nullptr, nullptr};
  QWidget* m_active = nullptr;
  int m_type = -1;
  bool m_typing = false;
  bool m_searchButton = false;
  bool m_upperCase = false;
  QString m_allowed;  // the text editor's accepted characters (empty: any)
};
