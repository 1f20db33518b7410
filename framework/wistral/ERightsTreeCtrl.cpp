#include "framework/wistral/ERightsTreeCtrl.h"

#include <QHeaderView>
#include <map>
#include <vector>

#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/ERightsDescriptions.h"

namespace {

constexpr int kRightRole = Qt::UserRole + 1;

// Sets `filling` for the time of one change made by the program.
class Filling {
 public:
  explicit Filling(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
  ~Filling() { m_flag = m_before; }

 private:
  bool& m_flag;
  bool m_before;
};

}  // namespace

ERightsTreeCtrl::ERightsTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setUniformRowHeights(true);
  // Rows and check boxes a finger can reach.
  setStyleSheet(
      QStringLiteral("QTreeView::item { min-height: 30px; } "
                     "QTreeView::indicator { width: 22px; height: 22px; }"));
  connect(this, &QTreeWidget::itemChanged, this, &ERightsTreeCtrl::ItemChanged);
}

void ERightsTreeCtrl::SetFolderName(const Chaine& name) {
  m_folderName = name;
  if (m_folder) m_folder->setText(0, ToQString(name));
}

void ERightsTreeCtrl::Fill(const ERightsDescriptions& descriptions, int kind) {
  Filling filling(m_filling);
  clear();
  m_items.clear();
  m_folder = new QTreeWidgetItem(this, QStringList(ToQString(m_folderName)));
  m_folder->setFlags(Qt::ItemIsEnabled);
  std::map<Chaine, QTreeWidgetItem*> groups;
  for (const ERightDescription& description : descriptions.OfKind(kind, m_defined)) {
    QTreeWidgetItem*& group = groups[description.group];
    if (!group) {
      group = new QTreeWidgetItem(m_folder, QStringList(ToQString(description.group)));
      group->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
      group->setCheckState(0, Qt::Unchecked);
    }
    auto* item = new QTreeWidgetItem(
        group, QStringList(QStringLiteral("%1 - %2").arg(description.right).arg(ToQString(description.text))));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setData(0, kRightRole, description.right);
    item->setCheckState(0, Qt::Unchecked);
    m_items[description.right] = item;
  }
  expandAll();
}

void ERightsTreeCtrl::CheckUserRights(const ERightsUser& rights) {
  Filling filling(m_filling);
  for (const auto& [right, item] : m_items)
    item->setCheckState(0, rights.HasRight(right) ? Qt::Checked : Qt::Unchecked);
}

ERightsUser ERightsTreeCtrl::GetCheckedUserRights() const {
  ERightsUser rights;
  for (const auto& [right, item] : m_items)
    if (item->checkState(0) == Qt::Checked) rights.AddRight(right);
  return rights;
}

std::vector<int> ERightsTreeCtrl::GetRights() const {
  std::vector<int> rights;
  for (const auto& entry : m_items) rights.push_back(entry.first);
  return rights;
}

QTreeWidgetItem* ERightsTreeCtrl::FindRight(int right) const {
  const auto it = m_items.find(right);
  return it == m_items.end() ? nullptr : it->second;
}

bool ERightsTreeCtrl::IsRightChecked(int right) const {
  const QTreeWidgetItem* item = FindRight(right);
  return item && item->checkState(0) == Qt::Checked;
}

void ERightsTreeCtrl::SetRightChecked(int right, bool checked) {
  QTreeWidgetItem* item = FindRight(right);
  if (!item) return;
  Filling filling(m_filling);
  item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void ERightsTreeCtrl::SetRightEnabled(int right, bool enabled) {
  if (QTreeWidgetItem* item = FindRight(right)) {
    item->setFlags(enabled ? (Qt::ItemIsEnabled | Qt::ItemIsUserCheckable) : Qt::ItemFlags());
  }
}

void ERightsTreeCtrl::OnCheckChanged(int right, bool checked) {
  SendWindowMessage(GetOwnerWindow(this), WM_RIGHT_CHECK_CHANGED, right, checked ? 1 : 0);
}

void ERightsTreeCtrl::ItemChanged(QTreeWidgetItem* item, int column) {
  if (m_filling || column != 0 || !item->data(0, kRightRole).isValid()) return;
  const int right = item->data(0, kRightRole).toInt();
  const bool checked = item->checkState(0) == Qt::Checked;
  OnCheckChanged(right, checked);
}
