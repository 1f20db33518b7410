#pragma once
// The text styles of a list grid, in the form the layouts store them, and
// their Qt colours and fonts.
#include "ui/layout/GLayoutSettings.h"
#include "ui/layout/GLayoutStyle.h"

using GridStyle = GridStyleDef;

// A style of a saved filter's rows: the style, the filter's id (-1 none),
// its order of priority (0 the highest, -1 not yet ordered) and whether it
// is in use.
struct sHighlightStyle {
  GridStyle style;
  int32_t filterId = -1;
  int32_t order = -1;
  int32_t enabled = 0;
};
