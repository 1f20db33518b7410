#pragma once
// What the variant trees share: one level per variant axis, and the order
// of the axes given by an order text.
#include <vector>

#include "base/Chaine.h"
#include "framework/vashti/EDataExplorer.h"

// Adds the level of axis `axis` to `levels`: value variable "GammeN" (or
// the variable `valueFormat` names for N), display variable
// "<table>>GammeN.Libelle" (the table's link GammeN), the axis caption as
// header.
int AddGammeLevel(EDataExplorerLevels& levels, const Chaine& tableName, int axis, const char* valueFormat = "Gamme%d");

// The axes 1 to `count` in the order of `order` ("3;1"): the listed axes
// first, each once (an item naming no axis is left out), then the axes the
// text leaves out in their natural order. An empty text gives 1 to count.
std::vector<int> GammeAxisOrder(const Chaine& order, int count);

// The number of variant axes the company uses (0 to 3).
int GammeAxisCount();
