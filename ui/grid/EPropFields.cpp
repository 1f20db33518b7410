#include "ui/grid/EPropFields.h"

#include <algorithm>

#include "ui/layout/GLayoutSettings.h"

std::vector<EPropFields::Column> EPropFields::ReadColumns(const GLayoutSettings& layout) {
  std::vector<Column> columns;
  for (int n = 1; n <= layout.GetColumnCount(); ++n) {
    Column column;
    uint32_t flags = 0;
    int width = 0, linkCount = 0;
    if (!layout.ReadColumn(n, column.field, flags, width, linkCount, true) || column.field == 0) continue;
    if (linkCount > 0) {
      layout.ReadLinks(column.field, column.links, linkCount);
      std::reverse(column.links.begin(), column.links.end());
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

void EPropFields::RewriteColumns(GLayoutSettings& layout, const std::vector<Column>& columns) {
  // The former entries: field and width.
  std::vector<std::pair<uint32_t, int>> former;
  for (int n = 1; n <= layout.GetColumnCount(); ++n) {
    uint32_t field = 0, flags = 0;
    int width = 0, linkCount = 0;
    if (layout.ReadColumn(n, field, flags, width, linkCount, true) && field) former.emplace_back(field, width);
  }
  layout.ClearColumns();
  int c = 0;
  for (const Column& column : columns) {
    const auto old = std::find_if(former.begin(), former.end(), [&](const auto& f) { return f.first == column.field; });
    const int width = old == former.end() ? 0 : old->second;
    layout.WriteColumn(++c, column.field, width, 0, column.links.empty() ? nullptr : &column.links);
  }
  layout.SetColumnCount(c);
}
