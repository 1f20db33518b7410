#pragma once
// CCalendarReccurencePatterns: the recurrence patterns of the agenda's
// repeating events; the agenda copies its patterns into them field by
// field. A pattern inserted with number 0 is numbered by the table.
// User-interface thread.
#include "data/GDataTable.h"
#include "dict/CalendarReccurencePatterns.h"

class CCalendarReccurencePatterns : public GDataTable {
 public:
  static constexpr int kTableId = dict::CalendarReccurencePatterns::kTableId;
  static constexpr int kNumRecurrence = dict::CalendarReccurencePatterns::PatternId.offset;  // int32, key 0
  static constexpr int kPropriete16 = dict::CalendarReccurencePatterns::EndKind.offset;  // int32, 2 for a new pattern
  static constexpr int kPropriete28 =
      dict::CalendarReccurencePatterns::Occurrences.offset;  // int32, 1 for a new pattern

  CCalendarReccurencePatterns();
  void InitBuffer() override;
};
