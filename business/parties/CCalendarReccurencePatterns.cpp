#include "business/parties/CCalendarReccurencePatterns.h"
#include "data/GTableClasses.h"

#include "business/catalogue/RecordBytes.h"

CCalendarReccurencePatterns::CCalendarReccurencePatterns() : GDataTable(kTableId) {}

void CCalendarReccurencePatterns::InitBuffer() {
  GDataTable::InitBuffer();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  if (!r) return;  // the table did not open
  RecordPut<int32_t>(r, kPropriete16, 2);
  RecordPut<int32_t>(r, kPropriete28, 1);
}

TRALON_TABLE_CLASS(CCalendarReccurencePatterns);
