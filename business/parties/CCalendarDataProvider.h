#pragma once
// CCalendarDataProvider: the agenda's own store of events, as the action
// history reaches it: phone calls and appointments of the history are
// mirrored as events of the agenda (CCalendarEvents). User-interface
// thread.
#include <memory>

class CCalendarEvents;

class CCalendarDataProvider {
 public:
  CCalendarDataProvider();
  virtual ~CCalendarDataProvider();
  CCalendarDataProvider(const CCalendarDataProvider&) = delete;
  CCalendarDataProvider& operator=(const CCalendarDataProvider&) = delete;

  // Writes the event that mirrors the action record `action` (kind 1 or
  // 2): its day, time and length, customer and contact, user, subject and
  // kind. False when the event cannot be written.
  virtual bool AjouterEvenementAction(const void* action);
  // Deletes the event of the action's day with the same date, time (to
  // the second), customer, user, subject and kind; false when none went.
  virtual bool SupprimerEvenementAction(const void* action);
  // The agenda's event `evenement` as an event record in `record`; its
  // number too with `numero`.
  static void LireEvenement(const void* evenement, void* record, bool numero);

  CCalendarEvents& Evenements();

 private:
  std::unique_ptr<CCalendarEvents> m_evenements;
};
