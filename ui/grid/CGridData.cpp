#include "ui/grid/CGridData.h"

#include <QBrush>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QTimer>
#include <algorithm>

#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "framework/tervil/CFilterTableStorage.h"
#include "dict/Pays.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridLayout.h"

namespace {

// One ReadPrevious at a time in the whole program: a redraw inside it asks
// for cells again.
bool g_readingPrevious = false;

constexpr int kEndOfFile = 9;
constexpr uint32_t kFlagListable = 0x20;
constexpr int kTypeRaw = -1, kTypeDouble = 2, kTypeDate = 4, kTypeCheck = 19, kTypeItem21 = 21, kTypeFloat = 23;
constexpr uint32_t kFlagCheckBox = 8, kFlagPicture = 0x8000;

// Link reading off while positions are collected.
class LinksOff {
 public:
  explicit LinksOff(EDataTable* table) : m_table(table), m_was(table->IsReadLinks()) { table->SetReadLinks(false); }
  ~LinksOff() { m_table->SetReadLinks(m_was); }

 private:
  EDataTable* m_table;
  bool m_was;
};

}  // namespace

CGridData::CGridData() = default;

CGridData::~CGridData() = default;

void CGridData::SetData(EDataTable* table) {
  beginResetModel();
  m_table = table;
  m_lastRow = -1;
  m_highlightOfRow.clear();
  endResetModel();
}

CGridCol* CGridData::GetColumn(int index) const {
  return index >= 0 && index < GetColumnCount() ? m_columns[static_cast<size_t>(index)].get() : nullptr;
}

// Fields are listed when the dictionary marks them so; a dictionary that
// gives a field no flags at all lists it. Bytes the dictionary lays out
// as a repeated area (the articles' per-depot entries, the monthly series
// of the statistics, the documents' VAT details) are tables of numbers
// and codes, no text a cell could show.
bool CGridData::IsListable(const DVariable& variable) {
  if (variable.GetType() == kTypeRaw && variable.GetRepetitions() > 1) return false;
  return !variable.GetFlags() || (variable.GetFlags() & kFlagListable) || variable.GetType() == kTypeItem21;
}

bool CGridData::AddColumn(uint32_t fieldId, const std::vector<uint32_t>* links, int width, int alignment) {
  if (!m_table || !m_table->GetRubric()) return false;
  DDicoHandler* handler = m_table->GetRubric()->GetDicoHandler();
  DDicoBase* item = handler ? handler->GetItem(fieldId) : nullptr;
  auto* variable = dynamic_cast<DVariable*>(item);
  if (!variable || variable->IsBlob() || variable->IsDicoCalc() || variable->GetOffset() < 0) return false;
  if (!IsListable(*variable)) return false;
  if (!variable->IsForCurrentCountry()) return false;
  DDicoBase* owner = variable->GetSubRoot();
  // A country number of the bound table that the dictionary links to the
  // countries shows the country's name, under the number's caption; the
  // column keeps the number's field, which the saved layouts name.
  if ((!links || links->empty()) && owner && owner->GetAccelerator() == m_table->GetRubric()->GetAccelerator())
    for (int i = 0; i < owner->GetChildCount(); ++i) {
      const auto* link = dynamic_cast<const DLink*>(owner->GetChild(i));
      if (!link || link->GetVariable() != variable || link->GetLinkedTableId() != dict::Pays::kTableId ||
          link->GetLinkedKeyNumber() != 0)
        continue;
      const std::vector<uint32_t> chain{link->GetAccelerator()};
      if (!AddColumn(dict::Pays::Nom.id, &chain, width, alignment)) break;
      m_columns.back()->fieldId = fieldId;
      m_columns.back()->heading = variable->GetHeader();
      if (!m_columnBatches && m_announcedColumns == GetColumnCount())
        emit headerDataChanged(Qt::Horizontal, GetColumnCount() - 1, GetColumnCount() - 1);
      return true;
    }
  auto column = std::make_unique<CGridCol>();
  if (owner && owner->GetAccelerator() == m_table->GetRubric()->GetAccelerator()) {
    column->source = m_table;
  } else {
    if (!links || links->empty()) return false;
    EDataTable* linked = m_table->AddLinkAndSubLink(links);
    if (!linked || !linked->GetRubric() || !owner || linked->GetRubric()->GetAccelerator() != owner->GetAccelerator())
      return false;
    column->source = linked;
    column->link = handler->GetItem(links->front());
    column->ownerTableId = linked->GetRubric()->GetAccelerator();
    m_table->SetReadLinks(true);
  }
  column->variable = variable;
  column->fieldId = fieldId;
  column->width = width;
  column->dataType = variable->GetType();
  column->alignment = alignment;
  column->checkBox = variable->GetFlags() & kFlagCheckBox || variable->GetType() == kTypeCheck;
  column->picture = (variable->GetFlags() & kFlagPicture) != 0;
  column->field = FieldDesc(*variable);
  if (column->dataType == kTypeDouble || column->dataType == kTypeFloat) column->alignment = Qt::AlignRight;
  if (!column->ownerTableId) column->ownerTableId = m_table->GetRubric()->GetAccelerator();
  PushColumn(std::move(column));
  return true;
}

void CGridData::PushColumn(std::unique_ptr<CGridCol> column) {
  m_columns.push_back(std::move(column));
  if (!m_columnBatches) AnnounceColumns();
}

void CGridData::AnnounceColumns() {
  const int count = GetColumnCount();
  if (count <= m_announcedColumns) return;
  beginInsertColumns(QModelIndex(), m_announcedColumns, count - 1);
  m_announcedColumns = count;
  endInsertColumns();
}

void CGridData::AddBufferColumn(const Chaine& heading, const void* buffer, int dataType, int size, int decimals,
                                int width, int alignment) {
  auto column = std::make_unique<CGridCol>();
  column->heading = heading;
  column->buffer = buffer;
  column->dataType = dataType;
  column->width = width;
  column->alignment = alignment;
  column->field = EFieldDesc{static_cast<int16_t>(dataType), 0, size, decimals};
  if (dataType == kTypeDouble || dataType == kTypeFloat) column->alignment = Qt::AlignRight;
  PushColumn(std::move(column));
}

void CGridData::RemoveAllColumns() {
  beginResetModel();
  m_columns.clear();
  m_announcedColumns = 0;
  endResetModel();
}

void CGridData::SetColumnPrecision(uint32_t field, int decimals) {
  for (auto& column : m_columns) {
    if (column->fieldId != field) continue;
    if (column->dataType == kTypeDouble || column->dataType == kTypeFloat) column->field.decimals = decimals;
    return;
  }
}

void CGridData::SetSortField(uint32_t field) {
  // The cells are drawn again only when the sort column moved.
  if (field == m_sortField) return;
  m_sortField = field;
  if (rowCount() && columnCount()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

long CGridData::GetRowPosition(int row) const {
  return row >= 0 && static_cast<size_t>(row) < m_positions.size() ? m_positions[static_cast<size_t>(row)] : -1;
}

int CGridData::GetPlaceholderCount() const {
  return static_cast<int>(std::find_if(m_positions.begin(), m_positions.end(), [](long p) { return p != -1; }) -
                          m_positions.begin());
}

// --- reading ---------------------------------------------------------------

std::vector<long> CGridData::ReadSteps(const std::function<long()>& first, bool forward, int count) {
  std::vector<long> read;
  // Only the positions are kept: a cell reads its record again when drawn.
  // The walk reads one record past the step, which tells whether the end
  // was reached.
  EDataTable::PositionsWalk walk(*m_table, count + 1);
  m_lastRow = -1;
  for (long pos = first(); pos >= 0 && static_cast<int>(read.size()) < count;
       pos = forward ? m_table->GetNext() : m_table->GetPrevious())
    read.push_back(pos);
  return read;
}

void CGridData::BeginRowsReset() {
  m_resettingRows = true;
  beginResetModel();
}

void CGridData::EndRowsReset() {
  endResetModel();
  m_resettingRows = false;
}

void CGridData::ResetRows(std::vector<long> positions) {
  BeginRowsReset();
  m_positions = std::move(positions);
  m_lastRow = -1;
  m_highlightOfRow.clear();
  EndRowsReset();
}

int CGridData::Refresh(long position, bool force) {
  if (m_columns.empty() || !m_table) return -1;
  if (position != -1) {
    if (const int row = FindRow(position, true, false); row >= 0) return row;
  } else if (!m_positions.empty() && !force) {
    return -1;
  }
  m_lastRow = -1;
  if (position != -1) {
    LinksOff off(m_table);
    if (m_table->RePos(position, true) < 0) return -1;
    // A record just inserted before a loaded one is put in place.
    if (m_table->IsInRange()) {
      const long next = m_table->GetNext();
      const auto found = next >= 0 ? std::find(m_positions.begin(), m_positions.end(), next) : m_positions.end();
      if (found != m_positions.end()) {
        const int row = static_cast<int>(found - m_positions.begin());
        beginInsertRows(QModelIndex(), row, row);
        m_positions.insert(m_positions.begin() + row, position);
        m_highlightOfRow.clear();
        endInsertRows();
        emit RowMadeCurrent(row);
        return row;
      }
    }
  }
  std::vector<long> rows;
  m_endReached = false;
  {
    LinksOff off(m_table);
    bool middle = false;
    if (position != -1 && m_table->GetNbDatas(false) > kStep && m_table->RePos(position, true) >= 0) {
      long start = position;
      int back = 0;
      for (long pos = m_table->GetPrevious(); pos >= 0 && back < kStep / 3; pos = m_table->GetPrevious()) {
        start = pos;
        ++back;
      }
      if (back == kStep / 3) {
        middle = true;
        m_table->RePos(start, true);
        rows = ReadSteps([start] { return start; }, true, kStep);
      }
    }
    if (!middle) rows = ReadSteps([this] { return m_table->GetFirst(); }, true, kStep);
    const bool atEnd = static_cast<int>(rows.size()) < kStep && m_table->IsError() == kEndOfFile;
    if (middle && atEnd) {
      rows = ReadSteps([this] { return m_table->GetLast(); }, false, kStep);
      std::reverse(rows.begin(), rows.end());
    }
    if (middle) rows.insert(rows.begin(), kPlaceholders, -1L);
    m_endReached = atEnd;
    if (position != -1 && std::find(rows.begin(), rows.end(), position) == rows.end() && !rows.empty()) {
      // The record lies further down: read on until it is loaded.
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
      const long total = m_table->GetNbDatas(false);
      long read = static_cast<long>(rows.size());
      if (m_table->RePos(rows.back(), true) >= 0) {
        for (;;) {
          std::vector<long> more = ReadSteps([this] { return m_table->GetNext(); }, true, kStep);
          read += static_cast<long>(more.size());
          rows.insert(rows.end(), more.begin(), more.end());
          if (std::find(more.begin(), more.end(), position) != more.end() || m_table->IsError() || read > total)
            break;
        }
      }
      m_endReached = m_table->IsError() == kEndOfFile;
      QGuiApplication::restoreOverrideCursor();
    }
  }
  ResetRows(std::move(rows));
  return position != -1 ? FindRow(position, true, false) : -1;
}

int CGridData::RefreshLast() {
  if (m_columns.empty() || !m_table) return -1;
  long last = -1;
  int shown = -1;
  std::vector<long> rows;
  {
    LinksOff off(m_table);
    // The last record comes in the same read as the step above it; one
    // record more than a step tells whether any lie above. Nothing more is
    // kept when the last record is shown already.
    rows = ReadSteps(
        [this, &last, &shown] {
          last = m_table->GetLast();
          shown = FindRow(last, false, true);
          return shown >= 0 ? -1L : last;
        },
        false, kStep + 1);
  }
  if (last < 0) return -1;
  if (shown >= 0) return FindRow(last, true, false);
  const bool above = static_cast<int>(rows.size()) > kStep;
  if (above) rows.pop_back();
  std::reverse(rows.begin(), rows.end());
  if (above) rows.insert(rows.begin(), kPlaceholders, -1L);
  m_endReached = true;
  ResetRows(std::move(rows));
  return FindRow(last, true, false);
}

int CGridData::FindRow(long position, bool move, bool findOnly) {
  if (position < 0) return -1;
  const auto found = std::find(m_positions.begin(), m_positions.end(), position);
  if (found == m_positions.end()) return -1;
  const int row = static_cast<int>(found - m_positions.begin());
  if (!findOnly && move) emit RowMadeCurrent(row);
  return row;
}

void CGridData::RemoveRows(std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  BeginRowsReset();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it >= 0 && *it < rowCount()) m_positions.erase(m_positions.begin() + *it);
  m_lastRow = -1;
  m_highlightOfRow.clear();
  EndRowsReset();
}

bool CGridData::ReadPrevious() {
  m_previousPending = false;
  if (g_readingPrevious || m_columns.empty() || !m_table) return false;
  const int placeholders = GetPlaceholderCount();
  if (placeholders == 0 || placeholders >= rowCount()) return false;
  g_readingPrevious = true;
  std::vector<long> read;
  {
    LinksOff off(m_table);
    if (m_table->RePos(m_positions[static_cast<size_t>(placeholders)], true) >= 0)
      read = ReadSteps([this] { return m_table->GetPrevious(); }, false, kStep);
  }
  std::reverse(read.begin(), read.end());
  int keep = placeholders;
  if (static_cast<int>(read.size()) < kStep) keep = 0;  // the start of the table
  BeginRowsReset();
  m_positions.erase(m_positions.begin() + keep, m_positions.begin() + placeholders);
  m_positions.insert(m_positions.begin() + keep, read.begin(), read.end());
  m_lastRow = -1;
  m_highlightOfRow.clear();
  EndRowsReset();
  g_readingPrevious = false;
  if (!read.empty()) emit RowMadeCurrent(static_cast<int>(read.size()) + keep - 1);
  return !read.empty();
}

int CGridData::ReadNext() {
  if (m_columns.empty() || !m_table || m_endReached) return 0;
  std::vector<long> read;
  {
    LinksOff off(m_table);
    if (m_positions.empty())
      read = ReadSteps([this] { return m_table->GetFirst(); }, true, kStep);
    else if (m_table->RePos(m_positions.back(), true) >= 0)
      read = ReadSteps([this] { return m_table->GetNext(); }, true, kStep);
    m_endReached = static_cast<int>(read.size()) < kStep || m_table->IsError() == kEndOfFile;
  }
  if (read.empty()) {
    m_endReached = true;
    return 0;
  }
  m_lastRow = -1;
  const int at = rowCount();
  beginInsertRows(QModelIndex(), at, at + static_cast<int>(read.size()) - 1);
  m_positions.insert(m_positions.end(), read.begin(), read.end());
  endInsertRows();
  return static_cast<int>(read.size());
}

bool CGridData::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && m_table && !m_columns.empty() && !m_endReached;
}

void CGridData::fetchMore(const QModelIndex& parent) {
  if (!parent.isValid()) ReadNext();
}

// --- cells -----------------------------------------------------------------

bool CGridData::Position(int row) const {
  const long position = GetRowPosition(row);
  if (position < 0 || !m_table) return false;
  if (row == m_lastRow && m_table->GetCurrent() == position) return true;
  if (m_table->RePos(position, true) < 0) return false;
  m_lastRow = row;
  return true;
}

// A single area of bytes (a code, a postcode, a bank number kept as they
// were typed) shows as the text it holds: its characters up to the first
// zero byte, none when it is zero-filled; bytes that are no text (a
// control byte before that zero) show nothing.
static Chaine GridDataRawText(const EFieldDesc& field, const void* record) {
  const char* bytes = static_cast<const char*>(record) + field.offset;
  int length = 0;
  while (length < field.width && bytes[length] != 0) {
    if (static_cast<unsigned char>(bytes[length]) < 0x20 || bytes[length] == 0x7F) return Chaine();
    ++length;
  }
  return Chaine(bytes, length);
}

Chaine CGridData::GetColumnText(const CGridCol& column) const {
  const void* record = column.buffer ? column.buffer : column.source ? column.source->GetBuffer() : nullptr;
  if (!record) return Chaine();
  if (column.field.type == kTypeRaw) return GridDataRawText(column.field, record);
  return ReadFieldText(column.field, record);
}

Chaine CGridData::GetColumnHeading(const CGridCol& column) const {
  if (!column.variable || !column.heading.IsEmpty()) return column.heading;
  if (!column.link) return column.variable->GetHeader();
  Chaine text;
  text.Format("%s <%s>", column.variable->GetHeader().GetString(), column.link->GetHeader().GetString());
  return text;
}

int32_t CGridData::GetRowHighlight(int row) {
  if (!m_grid || m_conditions.empty()) return -1;
  if (const auto cached = m_highlightOfRow.find(row); cached != m_highlightOfRow.end()) return cached->second;
  int32_t winner = -1;
  int32_t best = 2147483647;
  if (Position(row)) {
    for (const auto& [id, condition] : m_conditions) {
      const sHighlightStyle* style = m_grid->GetHighlight(id);
      if (!style || !condition || style->order >= best) continue;
      if (condition->Evaluate(m_table->GetBuffer())) {
        winner = id;
        best = style->order;
      }
    }
  }
  m_highlightOfRow[row] = winner;
  return winner;
}

int CGridData::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_positions.size());
}

int CGridData::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_announcedColumns; }

QVariant CGridData::data(const QModelIndex& index, int role) const {
  const CGridCol* column = GetColumn(index.column());
  const int row = index.row();
  if (!column || !index.isValid() || row >= rowCount()) return {};
  if (m_positions[static_cast<size_t>(row)] == -1) {
    // A placeholder: the step above is read once the painting is over.
    if (role == Qt::DisplayRole && !m_previousPending) {
      m_previousPending = true;
      QTimer::singleShot(0, const_cast<CGridData*>(this), [self = const_cast<CGridData*>(this)] {
        if (self->m_previousPending) self->ReadPrevious();
      });
    }
    return {};
  }
  const bool sortColumn = m_sortField && column->fieldId == m_sortField;
  const bool odd = row % 2 != 0;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::CheckStateRole: {
      if (column->picture || (role == Qt::CheckStateRole) != column->checkBox) return {};
      if (!column->buffer && !Position(row)) return {};
      const Chaine text = GetColumnText(*column);
      if (role == Qt::CheckStateRole) {
        double value = 0;
        const bool on = CCondition::ReadNumber(text, value) ? value != 0 : !text.IsEmpty();
        return on ? Qt::Checked : Qt::Unchecked;
      }
      return ToQString(text);
    }
    case Qt::DecorationRole: {
      if (column->buffer || !HasCellPicture(*column) || !Position(row)) return {};
      const QPixmap picture = GetCellPicture(*column, row);
      return picture.isNull() ? QVariant() : QVariant(picture);
    }
    case Qt::TextAlignmentRole:
      if (column->checkBox || column->picture) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
      return QVariant::fromValue(Qt::Alignment(column->alignment ? Qt::AlignRight | Qt::AlignVCenter
                                                                 : Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::FontRole: {
      if (!m_grid) return {};
      const int32_t highlight = column->buffer ? -1 : const_cast<CGridData*>(this)->GetRowHighlight(row);
      if (highlight != -1) {
        const sHighlightStyle* style = m_grid->GetHighlight(highlight);
        if (role == Qt::ForegroundRole) return GridColor(style->style.textColor);
        if (role == Qt::BackgroundRole) return GridColor(style->style.backColor);
        return GridFont(style->style.font);
      }
      if (role != Qt::FontRole && !column->buffer && HasCellColors() && Position(row))
        if (const QColor own = GetCellColor(*column, row, role == Qt::BackgroundRole); own.isValid())
          return role == Qt::BackgroundRole ? QVariant(QBrush(own)) : QVariant(own);
      const int kind = sortColumn ? (odd ? CGridCtrl::styleIndexLineOdd : CGridCtrl::styleIndexLineEven)
                                  : (odd ? CGridCtrl::styleLineOdd : CGridCtrl::styleLineEven);
      const GridStyle& style = m_grid->GetStyle(kind);
      if (role == Qt::ForegroundRole) return GridColor(style.textColor);
      if (role == Qt::BackgroundRole) return GridColor(style.backColor);
      return m_grid->GetStyleFont(kind);
    }
    default: return {};
  }
}

QVariant CGridData::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
  const CGridCol* column = GetColumn(section);
  if (!column) return {};
  if (role == Qt::DisplayRole) return ToQString(GetColumnHeading(*column));
  if (m_grid && (role == Qt::FontRole || role == Qt::ForegroundRole || role == Qt::BackgroundRole)) {
    const GridStyle& style = m_grid->GetStyle(CGridCtrl::styleHeader);
    if (role == Qt::FontRole) return m_grid->GetStyleFont(CGridCtrl::styleHeader);
    return GridColor(role == Qt::ForegroundRole ? style.textColor : style.backColor);
  }
  return {};
}

// --- highlights --------------------------------------------------------------

void CGridData::ClearConditions() {
  m_conditions.clear();
  m_highlightOfRow.clear();
}

std::map<int32_t, Chaine> CGridData::GetFilterList() const {
  if (!m_storage || !m_table || !m_table->GetRubric()) return {};
  return m_storage->ListFilters(m_table->GetRubric()->GetDDFName());
}

void CGridData::ReloadConditions(CFilterTableStorage* storage) {
  if (storage) m_storage = storage;
  ClearConditions();
  if (m_grid && m_grid->GetLayout()) {
    CGridLayout* layout = m_grid->GetLayout();
    layout->ClearHighlights();
    int order = 0;
    for (sHighlightStyle& style : m_grid->Highlights()) {
      if (!style.enabled) continue;
      style.order = order++;
      layout->SaveHighlight(style);
    }
  }
  if (m_storage && m_table && m_table->GetRubric()) {
    for (const auto& [id, name] : GetFilterList())
      m_conditions[id] = m_storage->LoadFilter(m_table->GetRubric()->GetDDFName(), id, *m_table->GetRubric());
  }
  if (rowCount() && columnCount()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
