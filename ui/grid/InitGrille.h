#pragma once
// The start of the editable grids of the record windows: the grid bound to
// its window, its callbacks and its rows' table, with the look and the
// columns its layout kept under `key` (a column reached through one link
// of the grid's table shows the linked record's field; longer chains are
// passed over). Without kept columns the grid is left without any, for
// the caller's defaults.
#include "base/Chaine.h"

class EDataTable;
class EGrid;
class EGridMsg;
class EGridWnd;
class GLayoutSettings;

// False when the grid could not be bound (the table is not open).
bool InitGrille(EGrid& grid, EGridWnd* window, EGridMsg* msg, EDataTable& table, GLayoutSettings& layout,
                const Chaine& key);
