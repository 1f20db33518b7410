#pragma once
// The patterns of a grid's background offered by the display properties,
// with the hatch style each stores in the grid's layout. "Aucun" stores 0
// (the plain background); "Horizontal" has a value of its own, so that it
// is told apart from no pattern when the layout is read again.
#include <QStringList>

#include "ui/layout/GLayoutSettings.h"

class EPropEGridMotif {
 public:
  // The hatch style of a horizontal pattern (Windows hatch style 0 is the
  // layouts' "no pattern").
  static constexpr int kHatchHorizontal = GLayoutSettings::kHatchHorizontal;
  static constexpr int kEntries = 7;

  // The labels of the entries, in order.
  static QStringList Labels();
  // The hatch style stored for entry `entry` (0 for an entry out of range).
  static int HatchOfEntry(int entry);
  // The first entry storing `hatch`; 0 when none does.
  static int EntryOfHatch(int hatch);
};
