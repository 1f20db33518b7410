#pragma once
// The order of a new row of the grids whose rows are ordered by a group
// number and a position (components, subscription-description lines):
// after the last row, the next group at the largest position; between two
// rows, the next row's group at the midpoint of the positions, or at half
// the next one's when the previous row is of another group.
#include <cstdint>

// `row`'s group (int32 at `groupe`) and position (double at `position`)
// for a row opened between `previous` and `next` (null when none).
void PlacerLigne(uint8_t* row, int groupe, int position, const uint8_t* previous, const uint8_t* next);
