#pragma once
// The start of the editable grids now lives with the grid (ui/grid).
#include "ui/grid/InitGrille.h"
