#pragma once
// EEditVariable: the search box above a record list. It adapts to the
// list's sort field: digits, signs and separators as a number type allows,
// a date picker for a date, a check box "Vrai" for a yes/no field, a text
// as long as the field for texts. The list reads GetValue to search.
#include <QVariant>
#include <QWidget>

class CDateEdit;
class DRubricTable;
class EEdit;
class EIxIndex;
class QCheckBox;

class EEditVariable : public QWidget {
 public:
  enum { kText = 1001, kCheck = 1002, kDate = 1003 };
  EEditVariable(int id, QWidget* parent);

  // Shows the editor for the field of segment `position` of `index` (a
  // position past the last becomes 0) in `table`.
  void AdaptToIndex(const EIxIndex* index, int position, const DRubricTable* table);
  // The typed value: text, 0 or 1 for the check box, the date as
  // "yyyy-MM-dd"; 0 without an editor.
  QVariant GetValue() const;
  bool IsEmpty() const;
  int GetType() const { return m_type; }
  QWidget* GetActiveEditor() const { return m_active; }
  EEdit* GetTextEditor() const { return m_text; }

 private:
  EEdit* m_text;
  QCheckBox* m_check;
  CDateEdit* m_date;
  QWidget* m_active = nullptr;
  int m_type = -1;
};
