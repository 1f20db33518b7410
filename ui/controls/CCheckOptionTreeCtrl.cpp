#include "ui/controls/CCheckOptionTreeCtrl.h"

namespace {
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;
}  // namespace

CCheckOptionTreeCtrl::CCheckOptionTreeCtrl(int id, QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  setHeaderHidden(true);
}

QTreeWidgetItem* CCheckOptionTreeCtrl::Insert(int id, const QString& text, QTreeWidgetItem* parent,
                                              QTreeWidgetItem* after, bool uniqueId) {
  if (uniqueId && (id == 0 || m_items.contains(id))) return nullptr;
  QTreeWidgetItem* item = parent ? (after ? new QTreeWidgetItem(parent, after) : new QTreeWidgetItem(parent))
                                 : (after ? new QTreeWidgetItem(this, after) : new QTreeWidgetItem(this));
  item->setText(0, text);
  m_items.insert(id, item);
  return item;
}

QTreeWidgetItem* CCheckOptionTreeCtrl::AddGroup(int id, const QString& text, QTreeWidgetItem* parent, bool expanded,
                                                QTreeWidgetItem* after) {
  QTreeWidgetItem* item = Insert(id, text, parent, after, false);
  if (!item) return nullptr;
  item->setData(0, kImageRole, 0);
  item->setData(0, kSelectedImageRole, 0);
  item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  item->setExpanded(expanded);
  m_values.insert(item, 0);
  return item;
}

QTreeWidgetItem* CCheckOptionTreeCtrl::AddItem(int id, const QString& text, QTreeWidgetItem* parent, int selectedImage,
                                               int image, QTreeWidgetItem* after, intptr_t value) {
  QTreeWidgetItem* item = Insert(id, text, parent, after, true);
  if (!item) return nullptr;
  item->setData(0, kImageRole, image);
  item->setData(0, kSelectedImageRole, selectedImage);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(0, Qt::Unchecked);
  m_values.insert(item, value);
  return item;
}

int CCheckOptionTreeCtrl::GetImage(const QTreeWidgetItem* item, bool selected) {
  return item ? item->data(0, selected ? kSelectedImageRole : kImageRole).toInt() : 0;
}
