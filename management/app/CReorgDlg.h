#pragma once
// CReorgDlg: the choice of the table groups to rebuild. Each ticked group
// adds its tables' dictionary ids to the selection, in the list's order;
// OK stays disabled while no group is ticked.
#include <cstdint>
#include <vector>

#include "ui/GDialog.h"

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

class CReorgDlg : public GDialog {
 public:
  enum { IDD = 4046, IDC_PICTURE = 25666, IDC_GROUPS = 25715, IDB_REORG = 4173 };

  explicit CReorgDlg(QWidget* parent);

  // The dictionary ids of the ticked groups' tables, filled by OK.
  const std::vector<uint32_t>& GetSelection() const { return m_selection; }

  // The tables of a group, by the group's id (the item data of its line);
  // empty for an unknown group.
  static std::vector<uint32_t> GroupTables(uint32_t group);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnCheckChange(QListWidgetItem* item);

  QLabel* m_picture;
  QListWidget* m_groups;
  QDialogButtonBox* m_buttons;
  std::vector<uint32_t> m_selection;
  int m_checked = 0;
};
