#include "framework/vashti/EDataTreeModel.h"

#include "framework/qt/QtText.h"

EDataTreeModel::EDataTreeModel(QObject* parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<EDataTreeNode>()) {}

EDataTreeModel::~EDataTreeModel() = default;

void EDataTreeModel::SetRootParams(const Chaine& caption, const QIcon& icon) {
  m_caption = caption;
  m_icon = icon;
  const QModelIndex top = index(0, 0);
  emit dataChanged(top, top);
}

void EDataTreeModel::SetTree(std::unique_ptr<EDataTreeNode> root) {
  beginResetModel();
  m_root = root ? std::move(root) : std::make_unique<EDataTreeNode>();
  endResetModel();
}

void EDataTreeModel::SetDisplay(int mode) {
  if (mode == m_display) return;
  m_display = mode;
  beginResetModel();
  endResetModel();
}

EDataTreeNode* EDataTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<EDataTreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex EDataTreeModel::IndexOf(const EDataTreeNode* node) const {
  if (!node) return QModelIndex();
  return createIndex(node->GetParent() ? node->GetIndex() : 0, 0, const_cast<EDataTreeNode*>(node));
}

QModelIndex EDataTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return QModelIndex();
  if (!parent.isValid()) return row == 0 ? createIndex(0, 0, m_root.get()) : QModelIndex();
  EDataTreeNode* node = NodeOf(parent);
  if (parent.column() != 0 || !node || row >= node->GetChildCount()) return QModelIndex();
  return createIndex(row, 0, node->GetChild(row));
}

QModelIndex EDataTreeModel::parent(const QModelIndex& child) const {
  EDataTreeNode* node = NodeOf(child);
  return node ? IndexOf(node->GetParent()) : QModelIndex();
}

int EDataTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return 1;
  EDataTreeNode* node = NodeOf(parent);
  return parent.column() == 0 && node ? node->GetChildCount() : 0;
}

int EDataTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant EDataTreeModel::data(const QModelIndex& index, int role) const {
  const EDataTreeNode* node = NodeOf(index);
  if (!node) return QVariant();
  const bool root = node->GetParent() == nullptr;
  if (role == Qt::DisplayRole) return ToQString(root ? m_caption : node->GetValue().GetText(m_display));
  if (role == Qt::DecorationRole) {
    if (root) return m_icon;
    if (m_levels && node->GetLevel() >= 0 && node->GetLevel() < m_levels->GetCount()) {
      const auto& ui = m_levels->Get(node->GetLevel()).ui;
      if (ui) {
        const QIcon icon = ui->Icon(node->GetValue());
        return icon.isNull() ? ui->LevelIcon() : icon;
      }
    }
  }
  return QVariant();
}
