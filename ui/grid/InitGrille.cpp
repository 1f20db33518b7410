#include "ui/grid/InitGrille.h"

#include <vector>

#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/grid/EGrid.h"
#include "ui/layout/GLayoutSettings.h"

bool InitGrille(EGrid& grid, EGridWnd* window, EGridMsg* msg, EDataTable& table, GLayoutSettings& layout,
                const Chaine& key) {
  if (!grid.Init(window, msg, &table)) return false;
  layout.Load(key, &grid);
  std::vector<GLayoutColumn> saved;
  std::vector<uint32_t> sortFields;
  layout.AddColumnsToGrid(saved, table.GetRubric(), false, nullptr, sortFields);
  for (const GLayoutColumn& column : saved) {
    if (column.links.empty())
      grid.AddCol(column.field, Chaine(), column.width, column.flags);
    else if (column.links.size() == 1)
      grid.AddLinkedCol(column.field, column.links.front(), Chaine(), column.width, column.flags);
  }
  return true;
}
