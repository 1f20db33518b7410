#include "framework/ollimer/EDicoTreeCtrl.h"

#include <QDrag>
#include <QMimeData>
#include <QSortFilterProxyModel>
#include <unordered_map>
#include <vector>

#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DVariable.h"
#include "framework/qt/QtText.h"

namespace {

bool IsVariable(const DDicoBase& item) { return item.GetKind() >= 12 && item.GetKind() <= 21; }

QString Caption(const DDicoBase& item) {
  return ToQString(item.GetHeader().IsEmpty() ? item.GetName() : item.GetHeader());
}

}  // namespace

// The tables of the root and their variables, as they are when the model
// is reset.
class EDicoTreeCtrl::Model : public QAbstractItemModel {
 public:
  void Reset(DDicoBase* root) {
    beginResetModel();
    m_tables.clear();
    m_variables.clear();
    m_rows.clear();
    if (root) {
      for (int i = 0; i < root->GetChildCount(); ++i) {
        DDicoBase* table = root->GetChild(i);
        if (!table->IsSubRoot()) continue;
        m_rows[table] = static_cast<int>(m_tables.size());
        m_tables.push_back(table);
        std::vector<DDicoBase*>& variables = m_variables[table];
        for (int c = 0; c < table->GetChildCount(); ++c) {
          DDicoBase* item = table->GetChild(c);
          if (!IsVariable(*item)) continue;
          m_rows[item] = static_cast<int>(variables.size());
          variables.push_back(item);
        }
      }
    }
    endResetModel();
  }

  static DDicoBase* Item(const QModelIndex& index) { return static_cast<DDicoBase*>(index.internalPointer()); }

  QModelIndex IndexOf(const DDicoBase* item) const {
    const auto row = m_rows.find(item);
    return row == m_rows.end() ? QModelIndex() : createIndex(row->second, 0, const_cast<DDicoBase*>(item));
  }

  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    if (column != 0 || row < 0) return {};
    if (!parent.isValid())
      return row < static_cast<int>(m_tables.size()) ? createIndex(row, 0, m_tables[static_cast<size_t>(row)]) : QModelIndex();
    const auto variables = m_variables.find(Item(parent));
    if (parent.column() != 0 || variables == m_variables.end() || row >= static_cast<int>(variables->second.size()))
      return {};
    return createIndex(row, 0, variables->second[static_cast<size_t>(row)]);
  }
  QModelIndex parent(const QModelIndex& child) const override {
    if (!child.isValid()) return {};
    DDicoBase* item = Item(child);
    return m_variables.count(item) ? QModelIndex() : IndexOf(item->GetParent());
  }
  int rowCount(const QModelIndex& parent) const override {
    if (!parent.isValid()) return static_cast<int>(m_tables.size());
    if (parent.column() != 0) return 0;
    const auto variables = m_variables.find(Item(parent));
    return variables == m_variables.end() ? 0 : static_cast<int>(variables->second.size());
  }
  int columnCount(const QModelIndex&) const override { return 1; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const DDicoBase* item = Item(index);
    if (role == Qt::DisplayRole) return Caption(*item);
    if (role == Qt::ToolTipRole) return ToQString(item->GetName());
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsVariable(*Item(index))) flags |= Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    return flags;
  }

 private:
  std::vector<DDicoBase*> m_tables;
  std::unordered_map<const DDicoBase*, std::vector<DDicoBase*>> m_variables;
  std::unordered_map<const DDicoBase*, int> m_rows;
};

namespace {

// Shows what the tree accepts; sorts the tables by caption, keeps the
// variables' order.
class DicoFilter : public QSortFilterProxyModel {
 public:
  explicit DicoFilter(EDicoTreeCtrl* tree) : QSortFilterProxyModel(tree), m_tree(tree) {}

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    return index.isValid() && m_tree->AcceptItem(*EDicoTreeCtrl::Model::Item(index));
  }
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    if (left.parent().isValid()) return left.row() < right.row();
    const int order = left.data().toString().localeAwareCompare(right.data().toString());
    return order != 0 ? order < 0 : left.row() < right.row();
  }

 private:
  EDicoTreeCtrl* m_tree;
};

}  // namespace

EDicoTreeCtrl::EDicoTreeCtrl(QWidget* parent)
    : QTreeView(parent), m_model(std::make_unique<Model>()), m_proxy(new DicoFilter(this)) {
  m_proxy->setSourceModel(m_model.get());
  setModel(m_proxy);
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
}

EDicoTreeCtrl::~EDicoTreeCtrl() {
  setModel(nullptr);
  delete m_proxy;
}

void EDicoTreeCtrl::SetRoot(DDicoBase* root, int) {
  m_root = root;
  m_model->Reset(root);
}

void EDicoTreeCtrl::Update() {
  m_model->Reset(m_root);
  m_proxy->invalidate();
}

void EDicoTreeCtrl::SortItems() { m_proxy->sort(0); }

bool EDicoTreeCtrl::AcceptItem(const DDicoBase&) { return true; }

Chaine EDicoTreeCtrl::GetOutputText(const DVariable& variable) const {
  const auto format = m_formats.find(variable.GetType());
  Chaine text;
  text.FormatMessage((format == m_formats.end() ? m_defaultFormat : format->second).GetString(), variable.GetName(),
                     Chaine(std::to_string(variable.GetSize()).c_str()), variable.GetCaption());
  return text;
}

DDicoBase* EDicoTreeCtrl::GetItem(const QModelIndex& index) const {
  return index.isValid() ? Model::Item(m_proxy->mapToSource(index)) : nullptr;
}

QModelIndex EDicoTreeCtrl::GetIndex(const DDicoBase* item) const {
  return item ? m_proxy->mapFromSource(m_model->IndexOf(item)) : QModelIndex();
}

QModelIndex EDicoTreeCtrl::FindNext(const Chaine& text, const QModelIndex& start, bool wrap) const {
  // The shown variables in the order of the tree.
  std::vector<QModelIndex> shown;
  for (int t = 0; t < m_proxy->rowCount(); ++t) {
    const QModelIndex table = m_proxy->index(t, 0);
    for (int v = 0; v < m_proxy->rowCount(table); ++v) shown.push_back(m_proxy->index(v, 0, table));
  }
  const QModelIndex from = start.isValid() ? start : currentIndex();
  size_t first = 0;
  if (from.isValid()) {
    // After the variable, or at the first one of the table.
    for (size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == from) first = i + 1;
      else if (shown[i].parent() == from && first == 0) { first = i; break; }
    }
  }
  const auto matches = [&](const QModelIndex& index) {
    const Chaine& name = GetItem(index)->GetName();
    return !text.IsEmpty() && name.GetLength() >= text.GetLength() && name.Left(text.GetLength()).EqualsNoCase(text);
  };
  for (size_t i = first; i < shown.size(); ++i)
    if (matches(shown[i])) return shown[i];
  if (wrap)
    for (size_t i = 0; i < first && i < shown.size(); ++i)
      if (matches(shown[i])) return shown[i];
  return {};
}

QMimeData* EDicoTreeCtrl::CreateDragData(const QModelIndex& index) const {
  const DDicoBase* item = GetItem(index);
  if (!item || !IsVariable(*item)) return nullptr;
  auto* data = new QMimeData;
  data->setText(ToQString(GetOutputText(static_cast<const DVariable&>(*item))));
  return data;
}

void EDicoTreeCtrl::startDrag(Qt::DropActions) {
  if (QMimeData* data = CreateDragData(currentIndex())) ExecDrag(data);
}

void EDicoTreeCtrl::ExecDrag(QMimeData* data) {
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  m_dragging = true;
  drag->exec(Qt::CopyAction);
  m_dragging = false;
}

void EDicoTreeCtrl::CancelDrag() {
  if (m_dragging) QDrag::cancel();
}
