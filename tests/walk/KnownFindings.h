#pragma once
// The faults the walks' checks of what grids draw (their cells and row
// titles: characters no font shows, control characters, texts cut) and of
// the dictionary's table names found in the windows as they were when the
// checks came, left for the program to mend. Each one found is printed as
// known and fails nothing; an entry whose fault no longer shows, in a
// window the walk opened, fails the walk, so that the list only shrinks:
// remove an entry with the change that mends its window. At both screen
// sizes. None is left: every fault found fails its walk.
#include <array>

#include "tests/walk/Checks.h"

namespace walk {

struct KnownFinding {
  const char16_t* walk;  // "window" (the back office's), "register" (test_<walk>_walk)
  Check check;
  const char16_t* window;  // the window, as the walk names it
  const char16_t* where;   // how the fault's text starts: the widget, and its cells, row titles or column
  // Shows in some runs only (its window's contents depend on the run's
  // timing): never taken for mended.
  bool sometimes = false;
};

inline constexpr std::array<KnownFinding, 0> kKnownFindingsToMend{};

}  // namespace walk
