#include "framework/vashti/EDataExplorerGridUIBuildEData.h"

#include <cstring>

#include "framework/ketrine/DVariable.h"
#include "framework/qt/QtText.h"

namespace {

constexpr int16_t kCellText = 0;

bool IsTextType(int16_t type) { return type == 0 || type == 7; }

}  // namespace

EDataExplorerGridUIBuildEData::EDataExplorerGridUIBuildEData(const EDataExplorerGridFiller& filler, int display,
                                                             QObject* parent)
    : QAbstractTableModel(parent), m_filler(&filler), m_display(display) {}

EDataExplorerGridUIBuildEData::~EDataExplorerGridUIBuildEData() { SetLayout(nullptr); }

void EDataExplorerGridUIBuildEData::Receive(const EDataExplorerGridFiller& filler, EDataExplorerGridLayout layout) {
  beginResetModel();
  m_filler = &filler;
  m_layout = std::move(layout);
  auto rubric = std::make_unique<DRubricTable>(0, Chaine("Grille"));
  m_fields.clear();
  int offset = 0;
  for (int c = 0; c < m_layout.ColumnCount(); ++c) {
    const EDataExplorerCalculation* calculation = m_filler->CalculationOf(m_layout, c);
    const int width = calculation && IsTextType(calculation->type) ? std::max(2, calculation->size) : kNumberCellWidth;
    Chaine name;
    name.Format("Colonne%d", c + 1);
    auto variable = std::make_unique<DVariable>(static_cast<uint32_t>(c + 1), name);
    variable->SetHeader(ColumnLabel(c));
    variable->SetType(kCellText);
    variable->SetSize(width);
    variable->SetOffset(offset);
    rubric->AddChild(std::move(variable));
    m_fields.push_back({kCellText, offset, width, 0});
    offset += width;
  }
  rubric->SetRecordSize(std::max(1, offset));
  SetLayout(rubric.get());
  m_rubric = std::move(rubric);
  m_linesLabels.clear();
  for (const EDataExplorerValue& value : m_layout.lines) {
    AppendRecord(nullptr);
    m_linesLabels.push_back(value.GetText(m_display));
  }
  for (long line = 0; line < GetCount(); ++line)
    for (int c = 0; c < m_layout.ColumnCount(); ++c) WriteCell(line, c);
  endResetModel();
}

Chaine EDataExplorerGridUIBuildEData::ColumnLabel(int column) const {
  if (column < 0 || column >= m_layout.ColumnCount()) return Chaine();
  return m_layout.columns[static_cast<size_t>(column)].GetText(m_display);
}

EFieldDesc EDataExplorerGridUIBuildEData::ColumnField(int column) const {
  return column >= 0 && column < static_cast<int>(m_fields.size()) ? m_fields[static_cast<size_t>(column)] : EFieldDesc{};
}

bool EDataExplorerGridUIBuildEData::GetSelection(int column, long line, EDataExplorerVariableID& variable,
                                                 EDataExplorerTag& tag) const {
  return m_filler->GetSelection(m_layout, column, line, variable, tag);
}

bool EDataExplorerGridUIBuildEData::IsCellEmpty(long line, int column) const {
  if (line < 0 || line >= static_cast<long>(m_layout.lines.size()) || column < 0 || column >= m_layout.ColumnCount())
    return true;
  return m_layout.cells[static_cast<size_t>(line) * static_cast<size_t>(m_layout.ColumnCount()) + static_cast<size_t>(column)]
      .empty();
}

void EDataExplorerGridUIBuildEData::WriteCell(long line, int column) {
  uint8_t* record = GetRecord(line);
  const EDataExplorerCalculation* calculation = m_filler->CalculationOf(m_layout, column);
  if (!record || !calculation) return;
  const EFieldDesc& field = m_fields[static_cast<size_t>(column)];
  std::memset(record + field.offset, 0, static_cast<size_t>(field.width));
  const auto& rows =
      m_layout.cells[static_cast<size_t>(line) * static_cast<size_t>(m_layout.ColumnCount()) + static_cast<size_t>(column)];
  m_filler->Aggregate(*calculation, rows).CopyToField(reinterpret_cast<char*>(record + field.offset), field.width);
}

void EDataExplorerGridUIBuildEData::RefreshCell(long line, int column) {
  if (!GetRecord(line) || column < 0 || column >= m_layout.ColumnCount()) return;
  WriteCell(line, column);
  const QModelIndex cell = index(static_cast<int>(line), column);
  emit dataChanged(cell, cell);
}

int EDataExplorerGridUIBuildEData::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(GetCount());
}

int EDataExplorerGridUIBuildEData::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_layout.ColumnCount();
}

QVariant EDataExplorerGridUIBuildEData::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
  const uint8_t* record = GetRecord(index.row());
  if (!record || index.column() >= static_cast<int>(m_fields.size())) return QVariant();
  return ToQString(ReadFieldText(m_fields[static_cast<size_t>(index.column())], record));
}

QVariant EDataExplorerGridUIBuildEData::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Horizontal) return section >= 0 && section < GetColumnCount() ? QVariant(ToQString(ColumnLabel(section))) : QVariant();
  return section >= 0 && section < static_cast<int>(m_linesLabels.size())
             ? QVariant(ToQString(m_linesLabels[static_cast<size_t>(section)]))
             : QVariant();
}

Qt::ItemFlags EDataExplorerGridUIBuildEData::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!IsCellEmpty(index.row(), index.column())) flags |= Qt::ItemIsEditable;
  return flags;
}
