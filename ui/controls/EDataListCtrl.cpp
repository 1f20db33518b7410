#include "ui/controls/EDataListCtrl.h"

#include <QApplication>
#include <QHeaderView>
#include <memory>

#include "data/ErBuffer.h"
#include "data/ErBufferFactory.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"

namespace {

struct BufferDeleter {
  void operator()(ErBuffer* buffer) const {
    if (!buffer) return;
    buffer->Free();
    delete buffer;
  }
};
using Value = std::unique_ptr<ErBuffer, BufferDeleter>;

// A copy of the field's value, typed as its variable.
Value CopyOf(const EField& field) {
  const DVariable* variable = field.GetVariable();
  Value value(CreateErBuffer(variable->GetType(), field.GetSize(), 0));
  if (!value) return value;
  value->Allocate();
  value->SetBytes(field.GetData());
  return value;
}

Chaine Header(const EField& field) {
  const DVariable* variable = field.GetVariable();
  if (!variable) return Chaine();
  if (!variable->GetNativeHeader().IsEmpty()) return variable->GetNativeHeader();
  return variable->GetHeader().IsEmpty() ? variable->GetName() : variable->GetHeader();
}

}  // namespace

// The record of a row: its position, the cell texts and a copy of each
// cell's value, by which rows sort.
class EDataListCtrl::Row : public QTreeWidgetItem {
 public:
  long position = -1;
  std::vector<Chaine> texts;
  std::vector<Value> values;
  int image = -1;

  bool operator<(const QTreeWidgetItem& other) const override {
    const auto& row = static_cast<const Row&>(other);
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (column < 0 || column >= static_cast<int>(values.size()) || column >= static_cast<int>(row.values.size()))
      return false;
    const ErBuffer* a = values[column].get();
    const ErBuffer* b = row.values[column].get();
    if (!a || !b) return !a && b;
    return !a->IsEqual(*b) && a->IsLess(*b);
  }
};

EDataListCtrl::EDataListCtrl(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSortingEnabled(false);
  header()->setSectionsClickable(true);
  connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { SortBy(column); });
}

EDataListCtrl::~EDataListCtrl() = default;

EFieldPathTarget EDataListCtrl::FieldOf(const Chaine& name) {
  if (!m_pData) return EFieldPathTarget();
  return ResolveFieldPath(*m_pData, name);
}

void EDataListCtrl::AddField(const EFieldPathTarget& field) {
  if (field.data && field.field.IsBound()) m_fields.push_back(field);
}

void EDataListCtrl::SetFields(EDataTable* table, const Chaine& names) {
  std::vector<Chaine> list;
  const PTableau<Chaine> items = names.Split(",");
  for (int i = 0; i < items.GetSize(); ++i) list.push_back(items[i]);
  SetFields(table, list);
}

void EDataListCtrl::SetFields(EDataTable* table, const std::vector<Chaine>& names) {
  m_pData = table;
  m_fields.clear();
  for (const Chaine& name : names) AddField(FieldOf(name));
  BuildColumns();
}

void EDataListCtrl::SetFields(EDataTable* table, const std::vector<uint32_t>& ids) {
  m_pData = table;
  m_fields.clear();
  for (uint32_t id : ids)
    if (table) AddField({table, table->Fields()[id]});
  BuildColumns();
}

void EDataListCtrl::SetFields(EDataTable* table, const uint32_t* ids) {
  std::vector<uint32_t> list;
  for (; ids && *ids; ++ids) list.push_back(*ids);
  SetFields(table, list);
}

void EDataListCtrl::BuildColumns() {
  m_bFilled = false;
  clear();
  QStringList headers;
  for (const EFieldPathTarget& field : m_fields) headers << ToQString(Header(field.field));
  setColumnCount(static_cast<int>(m_fields.size()));
  setHeaderLabels(headers);
  for (int i = 0; i < headerItem()->columnCount(); ++i) headerItem()->setTextAlignment(i, Qt::AlignLeft);
}

void EDataListCtrl::SetCheckField(const Chaine& name) { m_pCheckField = FieldOf(name); }

void EDataListCtrl::SetCheckField(uint32_t id) {
  m_pCheckField = m_pData ? EFieldPathTarget{m_pData, m_pData->Fields()[id]} : EFieldPathTarget();
}

void EDataListCtrl::SetAllChecked(bool checked) {
  m_bAllChecked = checked;
  for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

Chaine EDataListCtrl::FormatCell(EDataTable*, const ErBuffer& value) {
  Chaine text;
  value.Format(text, 0, -1, 0);
  return text;
}

QIcon EDataListCtrl::GetRowIcon(EDataTable*, bool) { return m_hDefaultIcon; }

bool EDataListCtrl::IsRowChecked(EDataTable*) {
  if (!m_pCheckField.field.IsBound()) return false;
  Value value = CopyOf(m_pCheckField.field);
  return value && value->GetBool();
}

int EDataListCtrl::ImageIndex(const QIcon& large, const QIcon& small) {
  const std::pair<qint64, qint64> key(large.cacheKey(), small.cacheKey());
  const auto found = m_iconIndexes.find(key);
  if (found != m_iconIndexes.end()) return found->second;
  const int index = static_cast<int>(m_images.size());
  m_images.push_back(large.isNull() ? small : large);
  m_iconIndexes[key] = index;
  return index;
}

int EDataListCtrl::Fill() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_bFilled = false;
  if (m_fields.empty() || !m_pData) {
    clear();
    QApplication::restoreOverrideCursor();
    return 1;
  }
  setUpdatesEnabled(false);
  clear();
  const bool checks = m_pCheckField.field.IsBound() || m_bAllChecked;
  for (long position = m_pData->GetFirst(); position >= 0; position = m_pData->GetNext()) {
    auto* row = new Row;
    row->position = position;
    for (size_t column = 0; column < m_fields.size(); ++column) {
      Value value = CopyOf(m_fields[column].field);
      const Chaine text = value ? FormatCell(m_pData, *value) : Chaine();
      row->setText(static_cast<int>(column), ToQString(text));
      row->texts.push_back(text);
      row->values.push_back(std::move(value));
    }
    const QIcon large = GetRowIcon(m_pData, true);
    const QIcon small = GetRowIcon(m_pData, false);
    if (!large.isNull() || !small.isNull()) {
      row->image = ImageIndex(large, small);
      row->setIcon(0, m_images[row->image]);
    }
    if (checks) row->setCheckState(0, m_bAllChecked || IsRowChecked(m_pData) ? Qt::Checked : Qt::Unchecked);
    addTopLevelItem(row);
  }
  const int status = m_pData->IsError();
  for (int i = 0; i < columnCount(); ++i) resizeColumnToContents(i);
  SortRows();
  m_bFilled = true;
  setUpdatesEnabled(true);
  QApplication::restoreOverrideCursor();
  return status == 9 ? 0 : status;
}

void EDataListCtrl::SortRows() {
  if (m_nSortColumn < 0 || m_nSortColumn >= columnCount()) return;
  sortItems(m_nSortColumn, m_bDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void EDataListCtrl::SortBy(int column) {
  m_bDescending = column == m_nSortColumn && !m_bDescending;
  m_nSortColumn = column;
  SortRows();
}

void EDataListCtrl::SortByFieldName(const Chaine& name) {
  for (size_t i = 0; i < m_fields.size(); ++i)
    if (m_fields[i].field.GetName() == name) {
      SortBy(static_cast<int>(i));
      return;
    }
}

std::set<long> EDataListCtrl::GetCheckedPositions() const {
  std::set<long> positions;
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->checkState(0) != Qt::Unchecked) positions.insert(GetRowPosition(i));
  return positions;
}

void EDataListCtrl::SetCheckedPositions(const std::set<long>& positions) {
  for (int i = 0; i < topLevelItemCount(); ++i)
    topLevelItem(i)->setCheckState(0, positions.count(GetRowPosition(i)) ? Qt::Checked : Qt::Unchecked);
}

std::set<long> EDataListCtrl::GetSelectedPositions() const {
  std::set<long> positions;
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->isSelected()) positions.insert(GetRowPosition(i));
  return positions;
}

void EDataListCtrl::SetSelectedPositions(const std::set<long>& positions) {
  for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setSelected(positions.count(GetRowPosition(i)) > 0);
}

int EDataListCtrl::FindRow(long position) const {
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (GetRowPosition(i) == position) return i;
  return -1;
}

long EDataListCtrl::GetRowPosition(int row) const {
  const auto* item = dynamic_cast<const Row*>(topLevelItem(row));
  return item ? item->position : -1;
}

int EDataListCtrl::GetRowImage(int row) const {
  const auto* item = dynamic_cast<const Row*>(topLevelItem(row));
  return item ? item->image : -1;
}

Chaine EDataListCtrl::GetCellText(int row, int column) const {
  const auto* item = dynamic_cast<const Row*>(topLevelItem(row));
  return item && column >= 0 && column < static_cast<int>(item->texts.size()) ? item->texts[column] : Chaine();
}
