#pragma once
// ERightsTreeCtrl: the rights of one program as a tree of check boxes: the
// folder (the company's name) above the groups of the rights descriptions,
// each right under its group with its number and its text. The program
// checks a person's rights (CheckUserRights) and reads back those checked
// (GetCheckedUserRights); when the user changes a check, the tree's owner
// window is sent message 2469 (wParam the right, lParam 1 when checked),
// never while the program fills or checks the tree. A right may be shown
// yet kept from the user's hand (SetRightEnabled). User-interface thread.
#include <QTreeWidget>
#include <map>
#include <set>

#include "base/Chaine.h"
#include "framework/wistral/ERightsUser.h"

class ERightsDescriptions;

class ERightsTreeCtrl : public QTreeWidget {
 public:
  enum { WM_RIGHT_CHECK_CHANGED = 2469 };

  explicit ERightsTreeCtrl(QWidget* parent = nullptr);

  void SetFolderName(const Chaine& name);
  // Only the rights whose macros one of `defined` names (or that name
  // none) are shown by the next Fill.
  void SetMacroFilter(const std::set<Chaine>& defined) { m_defined = defined; }
  // Shows the rights of `kind`, none checked.
  void Fill(const ERightsDescriptions& descriptions, int kind);

  // Checks exactly the rights of `rights` that the tree shows.
  void CheckUserRights(const ERightsUser& rights);
  // The rights checked.
  ERightsUser GetCheckedUserRights() const;
  // The rights shown, in their order.
  std::vector<int> GetRights() const;
  bool IsRightChecked(int right) const;
  // Changes a check as the program does: the owner is not told.
  void SetRightChecked(int right, bool checked);
  // The item of `right`; null when not shown.
  QTreeWidgetItem* FindRight(int right) const;
  void SetRightEnabled(int right, bool enabled);
  bool IsFilling() const { return m_filling; }

 protected:
  // The user changed the check of `right`: the owner is told. A tree that
  // ties rights together changes the others here (SetRightChecked) before
  // calling this one.
  virtual void OnCheckChanged(int right, bool checked);

 private:
  void ItemChanged(QTreeWidgetItem* item, int column);

  QTreeWidgetItem* m_folder = nullptr;
  std::map<int, QTreeWidgetItem*> m_items;
  std::set<Chaine> m_defined;
  Chaine m_folderName;
  bool m_filling = false;
};
