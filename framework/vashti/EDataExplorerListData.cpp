#include "framework/vashti/EDataExplorerListData.h"

#include <cstring>

#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/qt/QtText.h"
#include "framework/vashti/EDataExplorerCursor.h"

EDataExplorerListData::EDataExplorerListData(DRubricTable* rubric, QObject* parent)
    : QAbstractTableModel(parent), EMemoryData(rubric) {
  for (int i = 0; rubric && i < rubric->GetChildCount(); ++i) {
    const DDicoBase* item = rubric->GetChild(i);
    if (item->GetKind() < 12 || item->GetKind() > 21) continue;
    const auto* variable = static_cast<const DVariable*>(item);
    if (variable->GetName() == Chaine(EDataExplorerCursor::kRowIdName))
      m_rowId = variable;
    else if (!variable->IsDicoCalc() && variable->GetOffset() >= 0)
      m_columns.push_back(variable);
  }
}

long EDataExplorerListData::Append(const uint8_t* record) { return AppendRecord(record); }

uint32_t EDataExplorerListData::RowId(long index) const {
  const uint8_t* record = GetRecord(index);
  uint32_t id = 0;
  if (record && m_rowId) std::memcpy(&id, record + m_rowId->GetOffset(), sizeof id);
  return id;
}

const DVariable* EDataExplorerListData::ColumnVariable(int column) const {
  return column >= 0 && column < static_cast<int>(m_columns.size()) ? m_columns[static_cast<size_t>(column)] : nullptr;
}

bool EDataExplorerListData::WriteRecord(long index, const void* record) {
  if (!EMemoryData::WriteRecord(index, record)) return false;
  if (!m_columns.empty())
    emit dataChanged(this->index(static_cast<int>(index), 0),
                     this->index(static_cast<int>(index), static_cast<int>(m_columns.size()) - 1));
  return true;
}

int EDataExplorerListData::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(GetCount());
}

int EDataExplorerListData::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant EDataExplorerListData::data(const QModelIndex& index, int role) const {
  const DVariable* variable = index.isValid() ? ColumnVariable(index.column()) : nullptr;
  const uint8_t* record = variable ? GetRecord(index.row()) : nullptr;
  if (!record || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
  return ToQString(ReadFieldText(FieldDesc(*variable), record));
}

QVariant EDataExplorerListData::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Vertical) return section + 1;
  const DVariable* variable = ColumnVariable(section);
  return variable ? QVariant(ToQString(variable->GetCaption())) : QVariant();
}

Qt::ItemFlags EDataExplorerListData::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool EDataExplorerListData::setData(const QModelIndex& index, const QVariant& value, int role) {
  const DVariable* variable = index.isValid() && role == Qt::EditRole ? ColumnVariable(index.column()) : nullptr;
  uint8_t* record = variable ? GetRecord(index.row()) : nullptr;
  if (!record) return false;
  std::vector<uint8_t> copy(record, record + GetRecordSize());
  if (!WriteFieldText(FieldDesc(*variable), copy.data(), FromQString(value.toString()))) return false;
  return WriteRecord(index.row(), copy.data());
}
