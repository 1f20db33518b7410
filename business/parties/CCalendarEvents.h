#pragma once
// CCalendarEvents: the appointments and tasks of the agenda. Every write
// of an event runs in one transaction with its rows of the day index, so
// that the index never shows a day of an event that does not exist. After
// each read the table computes the event's length in minutes and, when
// asked, the name and kind of its party. User-interface thread.
#include <cstdint>
#include <memory>
#include <set>

#include "base/sDate.h"
#include "base/sTime.h"
#include "data/GDataTable.h"
#include "dict/CalendarEvents.h"
#include "dict/CalendarLinkPieces.h"

class CCalendarIndexes;
class CClient;

class CCalendarEvents : public GDataTable {
 public:
  static constexpr int kTableId = dict::CalendarEvents::kTableId;

  // Record layout.
  static constexpr int kNumEvenement = dict::CalendarEvents::EventId.offset;  // int32, key 0, numbered at insertion
  static constexpr int kDateDebut = dict::CalendarEvents::StartDate.offset;
  static constexpr int kHeureDebut = dict::CalendarEvents::StartTime.offset;
  static constexpr int kDateFin = dict::CalendarEvents::EndDate.offset;
  static constexpr int kHeureFin = dict::CalendarEvents::EndTime.offset;
  static constexpr int kEtatRecurrence = dict::CalendarEvents::RecurrenceState.offset;  // int32
  static constexpr int kSujet = dict::CalendarEvents::Subject.offset;
  static constexpr int kSujetSize = dict::CalendarEvents::Subject.width;
  static constexpr int kCorps = dict::CalendarEvents::Body.offset;
  static constexpr int kCorpsSize = dict::CalendarEvents::Body.width;
  static constexpr int kNumRecurrence = dict::CalendarEvents::PatternId.offset;  // int32
  static constexpr int kRappel =
      dict::CalendarEvents::Reminder.offset;  // the reminder is on: the action is still to do
  static constexpr int kTypeTiers = dict::CalendarEvents::PartyKind.offset;  // 0 customer, 2 supplier
  static constexpr int kCodeTiers = dict::CalendarEvents::PartyCode.offset;
  static constexpr int kCodeTiersSize = dict::CalendarEvents::PartyCode.width;
  static constexpr int kContact = dict::CalendarEvents::ContactData.offset;  // the contact block, then its number
  static constexpr int kNumContact = dict::CalendarEvents::ContactNumber.offset;
  static constexpr int kCodeUtilisateur = dict::CalendarEvents::Owner.offset;
  static constexpr int kCodeUtilisateurSize = dict::CalendarEvents::Owner.width;
  static constexpr int kTypeAction = dict::CalendarEvents::ActionType.offset;  // int16
  static constexpr int kAdresseCommande = dict::CalendarEvents::OrderAddress.offset;
  // Computed after each read.
  static constexpr int kDuree = dict::CalendarEvents::DurationMinutes.offset;  // int32, minutes
  static constexpr int kTypeTiersTexte = dict::CalendarEvents::TypeTiersCalc.offset;
  static constexpr int kTypeTiersTexteSize = dict::CalendarEvents::TypeTiersCalc.width;
  static constexpr int kNomTiers = dict::CalendarEvents::NomTiersCalc.offset;
  static constexpr int kNomTiersSize = dict::CalendarEvents::NomTiersCalc.width;

  enum : int32_t { recurrenceAucune = 0, recurrenceMaitre = 1 };
  enum : uint8_t { tiersClient = 0, tiersFournisseur = 2 };

  // Event filter record (InitFiltre).
  static constexpr int kFiltreSize = 92;
  static constexpr int kFiltreEtatMin = 0, kFiltreEtatMax = 4, kFiltreRecurrenceMin = 8, kFiltreRecurrenceMax = 12;
  static constexpr int kFiltreDebutDateMin = 16, kFiltreDebutDateMax = 20, kFiltreDebutHeureMin = 24,
                       kFiltreDebutHeureMax = 28;
  static constexpr int kFiltreFinDateMin = 32, kFiltreFinDateMax = 36, kFiltreFinHeureMin = 40,
                       kFiltreFinHeureMax = 44;
  static constexpr int kFiltreUtilisateurMin = 48, kFiltreUtilisateurMax = 69, kFiltreUtilisateurSize = 21;

  // Dictionary ids of the fields the agenda exchanges as custom properties
  // of its events.
  static const std::set<uint32_t>& ChampsPersonnalises();

  CCalendarEvents();
  ~CCalendarEvents() override;

  // The framework's defaults, then a plain event (no recurrence), of kind
  // 2 (task or appointment), on the order address.
  void InitBuffer() override;
  // The event and its index rows, in one transaction; -1 and nothing
  // stored when either fails.
  long Insert() override;
  // Replaces the event's index rows and writes it, in one transaction; -1
  // and everything as it was when a step fails.
  long Update(long position = -1) override;
  // The events and their index rows, in one transaction: false (-1 for
  // the loop) and nothing deleted when a deletion fails.
  bool DeleteOne(long position = -1) override;
  long DeleteLoop() override;
  void OnAfterDelete(long position) override;

  void CalcExtensions() override;
  // Without a filter record every event passes.
  bool IsInFilter() override;
  // A filter record (kFiltreSize bytes) that keeps every event.
  static void InitFiltre(void* filtre);
  // The filter record read by IsInFilter (null: none); the caller keeps it.
  void SetFiltre(const void* filtre) { m_filtre = static_cast<const uint8_t*>(filtre); }

  // Whether CalcExtensions looks up the party's name and kind.
  void SetNomsTiers(bool on) { m_nomsTiers = on; }

  // Rebuilds the whole day index in one transaction; false, the index as
  // it was, when a row cannot be written.
  bool ReconstruireIndex();

  // A length in days as whole minutes (half a second rounds away from 0).
  static int32_t JoursEnMinutes(double jours);
  // From (date1, time1) to (date2, time2) in days; `valide` false beyond
  // 3,615,897 days either way.
  static double EcartJours(const sDate& date1, const sTime& heure1, const sDate& date2, const sTime& heure2,
                           bool* valide = nullptr);

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  CCalendarIndexes& Index();
  bool FinirTransaction(bool ok, bool transaction);

  std::unique_ptr<CCalendarIndexes> m_index;
  std::unique_ptr<CClient> m_clients;
  std::unique_ptr<GDataTable> m_fournisseurs;
  const uint8_t* m_filtre = nullptr;
  bool m_echecIndex = false;
  bool m_nomsTiers = false;
};
