#include "management/recordviews/CArtGrilles.h"

#include <QMenu>
#include <algorithm>

#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "ui/layout/GLayoutSettings.h"

void ChargerColonnes(GLayoutSettings& layout, const char* key, EGrid& grid, EDataTable& table,
                     const std::vector<uint32_t>& defaults, const std::vector<uint32_t>& cases) {
  const auto kind = [&cases](uint32_t column) {
    return std::find(cases.begin(), cases.end(), column) != cases.end() ? EGrid::kindCheck : EGrid::kindAuto;
  };
  layout.Load(Chaine(key), &grid);
  std::vector<GLayoutColumn> saved;
  std::vector<uint32_t> sortFields;
  layout.AddColumnsToGrid(saved, table.GetRubric(), false, nullptr, sortFields);
  for (const GLayoutColumn& column : saved)
    if (column.links.empty()) grid.AddCol(column.field, Chaine(), column.width, column.flags, kind(column.field));
  if (grid.GetNbCols() == 0) {
    for (uint32_t column : defaults) grid.AddCol(column, Chaine(), 90, 0, kind(column));
    grid.WidenToHeadings();
  }
}

void MenuGrille(QWidget* owner, QPoint at, EGrid& grid, bool insert, bool remove, const std::function<void()>& onInsert,
                const std::function<void()>& onDelete, const std::function<void()>& onProperties) {
  const bool row = grid.GetFocusRow() >= 0 && grid.GetNbRows() > 0;
  QMenu menu(owner);
  menu.addAction(ToQString("&Insérer"), onInsert)->setEnabled(row && insert);
  menu.addAction(ToQString("&Supprimer"), onDelete)->setEnabled(row && remove);
  menu.addSeparator();
  menu.addAction(ToQString("&Propriétés..."), onProperties);
  menu.exec(owner->mapToGlobal(at));
}
