#include "business/parties/CCalendarIndexes.h"
#include "data/GTableClasses.h"

#include "base/sDate.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/CCalendarEvents.h"

CCalendarIndexes::CCalendarIndexes() : GDataTable(kTableId) {}

long CCalendarIndexes::SupprimerEvenement(const void* evenement) {
  const auto numero = RecordGet<int32_t>(static_cast<const uint8_t*>(evenement), CCalendarEvents::kNumEvenement);
  SetKeyRange(cleEvenement, &numero, sizeof numero, &numero, sizeof numero);
  const long deleted = DeleteLoop();
  SetKeyRange(cleEvenement, nullptr, 0, nullptr, 0);
  return deleted;
}

bool CCalendarIndexes::AjouterEvenement(const void* evenement) {
  const auto* e = static_cast<const uint8_t*>(evenement);
  const auto numero = RecordGet<int32_t>(e, CCalendarEvents::kNumEvenement);
  sDate jour = RecordGet<sDate>(e, CCalendarEvents::kDateDebut);
  if (jour.IsEmpty()) return true;
  // A series is found through its master on its first day; its occurrences
  // are worked out by the agenda. An end before the start keeps the start.
  sDate fin = RecordGet<sDate>(e, CCalendarEvents::kDateFin);
  if (RecordGet<int32_t>(e, CCalendarEvents::kEtatRecurrence) == CCalendarEvents::recurrenceMaitre || fin < jour)
    fin = jour;
  InitBuffer();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  RecordPut<int32_t>(r, kNumEvenement, numero);
  for (int32_t n = jour.GetDayNumber(), last = fin.GetDayNumber(); n <= last; ++n) {
    jour.SetDayNumber(n);
    RecordPut<sDate>(r, kJour, jour);
    if (Insert() < 0) return false;
  }
  return true;
}

TRALON_TABLE_CLASS(CCalendarIndexes);
