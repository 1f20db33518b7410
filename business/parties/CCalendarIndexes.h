#pragma once
// CCalendarIndexes: the day index of the agenda, one row per day an event
// covers (the master of a recurring series: its start day only), so that a
// day's events are found by date. Kept in step with the events by
// CCalendarEvents, inside the events' transaction. User-interface thread.
#include "data/GDataTable.h"
#include "dict/CalendarIndexes.h"

class CCalendarIndexes : public GDataTable {
 public:
  static constexpr int kTableId = dict::CalendarIndexes::kTableId;
  static constexpr int kJour = dict::CalendarIndexes::Jour.offset;          // date, key 0
  static constexpr int kNumEvenement = dict::CalendarIndexes::NumEvenement.offset;  // int32, key 1
  enum { cleJour = 0, cleEvenement = 1 };

  CCalendarIndexes();

  // Deletes every index row of the event `evenement` (an event record):
  // the number deleted, -1 when the deletion failed.
  long SupprimerEvenement(const void* evenement);
  // Adds the index rows of the event record `evenement`; false at the
  // first row that cannot be inserted.
  bool AjouterEvenement(const void* evenement);
};
