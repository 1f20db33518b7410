#include "management/recordviews/PlacerLigne.h"

#include <cfloat>

#include "business/catalogue/RecordBytes.h"

void PlacerLigne(uint8_t* row, int groupe, int position, const uint8_t* previous, const uint8_t* next) {
  const int32_t nextGroup = next ? RecordGet<int32_t>(next, groupe) : 0;
  const double nextPosition = next ? RecordGet<double>(next, position) : 0;
  if (!next || (nextGroup == 0 && nextPosition == 0)) {
    RecordPut<int32_t>(row, groupe, previous ? RecordGet<int32_t>(previous, groupe) + 1 : 1);
    RecordPut<double>(row, position, DBL_MAX);
    return;
  }
  RecordPut<int32_t>(row, groupe, nextGroup);
  if (previous && RecordGet<int32_t>(previous, groupe) == nextGroup)
    RecordPut<double>(row, position, (RecordGet<double>(previous, position) + nextPosition) / 2);
  else
    RecordPut<double>(row, position, nextPosition / 2);
}
