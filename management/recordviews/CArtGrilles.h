#pragma once
// What the article view's editable grids share: their columns from the
// layout kept under a key (the defaults without one) and their menu.
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "ui/controls/CComboSaisie.h"

class EDataTable;
class EGrid;
class GLayoutSettings;
class QPoint;
class QWidget;

// The layout kept under `key` loaded into `grid`: its columns of `table`,
// else `defaults` (dictionary variables, with their own titles); the
// columns of `cases` are check boxes.
void ChargerColonnes(GLayoutSettings& layout, const char* key, EGrid& grid, EDataTable& table,
                     const std::vector<uint32_t>& defaults, const std::vector<uint32_t>& cases = {});

// The grid menu: "&Insérer", "&Supprimer" (both greyed without a row
// selected, and each as `insert` / `remove` allow), "&Propriétés...".
void MenuGrille(QWidget* owner, QPoint at, EGrid& grid, bool insert, bool remove, const std::function<void()>& onInsert,
                const std::function<void()>& onDelete, const std::function<void()>& onProperties);

