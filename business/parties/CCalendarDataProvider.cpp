#include "business/parties/CCalendarDataProvider.h"

#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CCalendarEvents.h"
#include "business/parties/CCalendarIndexes.h"
#include "business/parties/CContacts.h"
#include "business/parties/CHistAction.h"

namespace {

using A = CHistAction;
using E = CCalendarEvents;

// Same second: the action keeps no hundredths.
bool MemeHeure(const sTime& a, const sTime& b) {
  return a.hours == b.hours && a.minutes == b.minutes && a.seconds == b.seconds;
}

bool MemeTexte(const uint8_t* a, const uint8_t* b, int size) {
  return std::strncmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b), static_cast<size_t>(size)) == 0;
}

}  // namespace

CCalendarDataProvider::CCalendarDataProvider() = default;

CCalendarDataProvider::~CCalendarDataProvider() = default;

CCalendarEvents& CCalendarDataProvider::Evenements() {
  if (!m_evenements) m_evenements = std::make_unique<CCalendarEvents>();
  return *m_evenements;
}

bool CCalendarDataProvider::AjouterEvenementAction(const void* action) {
  const auto* a = static_cast<const uint8_t*>(action);
  CCalendarEvents& evenements = Evenements();
  evenements.InitBuffer();
  auto* e = static_cast<uint8_t*>(evenements.GetBuffer());
  const auto date = RecordGet<sDate>(a, A::kDateAction);
  const auto heure = RecordGet<sTime>(a, A::kHeureAction);
  RecordPut<sDate>(e, E::kDateDebut, date);
  RecordPut<sTime>(e, E::kHeureDebut, heure);
  // The end: the start moved on by the action's length.
  const int32_t duree = std::max<int32_t>(0, RecordGet<int32_t>(a, A::kDuree));
  const long minutes = heure.hours * 60L + heure.minutes + duree;
  sDate fin = date;
  fin.AddDays(static_cast<int32_t>(minutes / 1440));
  RecordPut<sDate>(e, E::kDateFin, fin);
  RecordPut<sTime>(e, E::kHeureFin,
                   sTime(static_cast<int>(minutes % 1440 / 60), static_cast<int>(minutes % 60), heure.seconds));
  e[E::kTypeTiers] = E::tiersClient;
  std::memcpy(e + E::kCodeTiers, a + A::kCodeTiers, E::kCodeTiersSize);
  CContacts::CopierBloc(e + E::kContact, a + A::kContact);
  std::memcpy(e + E::kCodeUtilisateur, a + A::kCodeUtilisateur, E::kCodeUtilisateurSize);
  std::memcpy(e + E::kSujet, a + A::kLibelle, A::kLibelleSize);
  RecordPut<int16_t>(e, E::kTypeAction, static_cast<int16_t>(RecordGet<uint16_t>(a, A::kTypeAction)));
  e[E::kRappel] = a[A::kEffectuee] ? 0 : 1;
  return evenements.Insert() >= 0;
}

bool CCalendarDataProvider::SupprimerEvenementAction(const void* action) {
  const auto* a = static_cast<const uint8_t*>(action);
  const auto date = RecordGet<sDate>(a, A::kDateAction);
  CCalendarEvents& evenements = Evenements();
  CCalendarIndexes index;
  index.SetKeyRange(CCalendarIndexes::cleJour, &date, sizeof date, &date, sizeof date);
  for (long pos = index.GetFirst(); pos >= 0; pos = index.GetNext()) {
    const auto numero = RecordGet<int32_t>(static_cast<const uint8_t*>(index.GetBuffer()), CCalendarIndexes::kNumEvenement);
    if (evenements.GetEqual(0, &numero, sizeof numero) < 0) continue;
    const auto* e = static_cast<const uint8_t*>(evenements.GetBuffer());
    if (RecordGet<sDate>(e, E::kDateDebut) == date &&
        MemeHeure(RecordGet<sTime>(e, E::kHeureDebut), RecordGet<sTime>(a, A::kHeureAction)) &&
        MemeTexte(e + E::kCodeTiers, a + A::kCodeTiers, E::kCodeTiersSize) &&
        MemeTexte(e + E::kCodeUtilisateur, a + A::kCodeUtilisateur, E::kCodeUtilisateurSize) &&
        MemeTexte(e + E::kSujet, a + A::kLibelle, A::kLibelleSize) &&
        RecordGet<int16_t>(e, E::kTypeAction) == static_cast<int16_t>(RecordGet<uint16_t>(a, A::kTypeAction)))
      return evenements.DeleteOne();
  }
  return false;
}

void CCalendarDataProvider::LireEvenement(const void* evenement, void* record, bool numero) {
  auto* r = static_cast<uint8_t*>(record);
  const int32_t garde = RecordGet<int32_t>(r, E::kNumEvenement);
  std::memcpy(r, evenement, E::kDuree);
  if (!numero) RecordPut<int32_t>(r, E::kNumEvenement, garde);
}
