#include "framework/vashti/EDataExplorerGridFiller.h"

#include <algorithm>
#include <cstring>

#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "framework/vashti/EDataExplorerGridUIBuildEData.h"

std::unique_ptr<EDataExplorerGridFiller> EDataExplorerGridFiller::Build(EDataExplorerCursorCache* cache) {
  return cache ? std::make_unique<EDataExplorerGridFiller>(cache) : nullptr;
}

void EDataExplorerGridFiller::SetParams(const EDataExplorerCalculations& calculations, int levels,
                                        const EDataExplorerSortDesc& sort, int compareSource) {
  m_calculations = calculations;
  m_levels = std::clamp(levels, 0, 2);
  m_sort = sort;
  m_compareSource = compareSource;
  m_layout = EDataExplorerGridLayout();
}

void EDataExplorerGridFiller::OnCursorRead() { m_layout = EDataExplorerGridLayout(); }

int EDataExplorerGridFiller::NextShownPosition(int position) const {
  const SortKeyArray& keys = m_sort.GetKeys();
  for (int p = std::max(0, position); p < static_cast<int>(keys.size()); ++p)
    if (!keys[static_cast<size_t>(p)].hide) return p;
  return -1;
}

std::vector<EDataExplorerValue> EDataExplorerGridFiller::ValuesOf(const std::vector<size_t>& rows, int level) const {
  const std::vector<EDataExplorerCursor::Row>& all = m_cache->Rows();
  std::vector<EDataExplorerValue> values;
  for (const size_t i : rows) {
    if (level >= static_cast<int>(all[i].values.size())) continue;
    const EDataExplorerValue& value = all[i].values[static_cast<size_t>(level)];
    if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
  }
  const int position = m_sort.PositionOf(level);
  const bool descending = position >= 0 && m_sort.GetKeys()[static_cast<size_t>(position)].descending;
  std::stable_sort(values.begin(), values.end(), [&](const EDataExplorerValue& a, const EDataExplorerValue& b) {
    const int c = EDataExplorerValue::Compare(a, b, m_compareSource);
    return descending ? c > 0 : c < 0;
  });
  return values;
}

void EDataExplorerGridFiller::SendTo(EDataExplorerGridUIBuildEData& builder, const EDataExplorerTag& node) {
  EDataExplorerGridLayout layout;
  layout.node = node;
  const std::vector<size_t> rows = m_cache->RowsUnder(node);
  const SortKeyArray& keys = m_sort.GetKeys();
  // The node's entries stand for the sort positions above it.
  const int linePosition = m_levels >= 1 ? NextShownPosition(node.KnownLevelsCount()) : -1;
  const int columnPosition = m_levels >= 2 && linePosition >= 0 ? NextShownPosition(linePosition + 1) : -1;
  layout.lineLevel = linePosition >= 0 ? keys[static_cast<size_t>(linePosition)].level : -1;
  layout.columnLevel = columnPosition >= 0 ? keys[static_cast<size_t>(columnPosition)].level : -1;
  if (layout.lineLevel >= 0)
    layout.lines = ValuesOf(rows, layout.lineLevel);
  else
    layout.lines.push_back(node.KnownLevelsCount() > 0 ? node.Value(node.KnownLevelsCount() - 1) : EDataExplorerValue());
  if (layout.columnLevel >= 0) {
    layout.columns = ValuesOf(rows, layout.columnLevel);
  } else if (m_levels == 0) {
    if (const EDataExplorerCalculation* priority = m_calculations.Priority())
      layout.columns.emplace_back(priority->caption, priority->caption);
  } else {
    for (int c = 0; c < m_calculations.GetCount(); ++c)
      layout.columns.emplace_back(m_calculations.Get(c).caption, m_calculations.Get(c).caption);
  }
  const size_t columns = layout.columns.size();
  layout.cells.assign(layout.lines.size() * columns, {});
  const std::vector<EDataExplorerCursor::Row>& all = m_cache->Rows();
  for (const size_t i : rows) {
    const std::vector<EDataExplorerValue>& values = all[i].values;
    size_t line = 0;
    if (layout.lineLevel >= 0) {
      const auto found = std::find(layout.lines.begin(), layout.lines.end(), values[static_cast<size_t>(layout.lineLevel)]);
      line = static_cast<size_t>(found - layout.lines.begin());
    }
    if (layout.columnLevel >= 0) {
      const auto found =
          std::find(layout.columns.begin(), layout.columns.end(), values[static_cast<size_t>(layout.columnLevel)]);
      layout.cells[line * columns + static_cast<size_t>(found - layout.columns.begin())].push_back(m_cache->IdOf(i));
    } else {
      for (size_t c = 0; c < columns; ++c) layout.cells[line * columns + c].push_back(m_cache->IdOf(i));
    }
  }
  m_layout = layout;
  builder.Receive(*this, std::move(layout));
}

const EDataExplorerCalculation* EDataExplorerGridFiller::CalculationOf(const EDataExplorerGridLayout& layout,
                                                                      int column) const {
  if (column < 0 || column >= layout.ColumnCount()) return nullptr;
  if (layout.columnLevel >= 0 || m_levels == 0) return m_calculations.Priority();
  return column < m_calculations.GetCount() ? &m_calculations.Get(column) : nullptr;
}

bool EDataExplorerGridFiller::GetSelection(const EDataExplorerGridLayout& layout, int column, long line,
                                           EDataExplorerVariableID& variable, EDataExplorerTag& tag) const {
  const EDataExplorerCalculation* calculation = CalculationOf(layout, column);
  if (!calculation || line < 0 || line >= static_cast<long>(layout.lines.size())) return false;
  variable = calculation->variable;
  tag = layout.node;
  if (layout.lineLevel >= 0) tag.Add(layout.lineLevel, layout.lines[static_cast<size_t>(line)]);
  if (layout.columnLevel >= 0) tag.Add(layout.columnLevel, layout.columns[static_cast<size_t>(column)]);
  return true;
}

Chaine EDataExplorerGridFiller::Aggregate(const EDataExplorerCalculation& calculation,
                                          const std::vector<uint32_t>& rows) const {
  const DRubricTable* rubric = m_cache->GetRowRubric();
  const DVariable* v = rubric ? rubric->FindVariable(calculation.variable) : nullptr;
  if (!v) return Chaine();
  const EFieldDesc shown{v->GetType(), v->GetOffset(), v->GetSize(), calculation.decimals};
  const std::vector<EDataExplorerCursor::Row>& all = m_cache->Rows();
  const uint8_t* first = nullptr;
  double total = 0;
  for (const uint32_t id : rows) {
    const long index = m_cache->IndexOfId(id);
    if (index < 0) continue;
    const uint8_t* record = all[static_cast<size_t>(index)].record.data();
    if (calculation.aggregation == Chaine(kAggregationSum)) {
      total += ReadFieldText({v->GetType(), v->GetOffset(), v->GetSize(), 0}, record).ToDouble();
    } else if (first && std::memcmp(first + v->GetOffset(), record + v->GetOffset(), static_cast<size_t>(v->GetSize())) != 0) {
      return Chaine();
    }
    if (!first) first = record;
  }
  if (!first) return Chaine();
  if (calculation.aggregation == Chaine(kAggregationSum)) return NumberFieldText(total, calculation.decimals);
  return ReadFieldText(shown, first);
}
