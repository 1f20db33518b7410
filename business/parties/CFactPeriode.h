#pragma once
// CFactPeriode: the periodic-invoicing settings of customers and customer
// families: a model document repeated at a frequency between a start and an
// end date. The table computes each setting's next date and the date of
// its alert. CFAlerte holds the alerts raised before a next date, CFPeriode
// the periods. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "framework/orvasse/EDate.h"

class CFactPeriode : public GDataTable {
 public:
  static constexpr int kTableId = 16600;
  static constexpr int kStoredSize = 61;

  static constexpr int kGenreTiers = 0;      // 0 customer, 1 customer family
  static constexpr int kCodeTiers = 1;
  static constexpr int kCodeTiersSize = 11;
  static constexpr int kDateProchaine = 12;
  static constexpr int kDateDerniere = 16;
  static constexpr int kDateDebut = 20;
  static constexpr int kDateFin = 24;
  static constexpr int kPeriodicite = 28;
  static constexpr int kJoursSemaine = 29;   // 7 flags, Sunday first
  static constexpr int kMoisPeriode = 36;
  static constexpr int kRang = 37;
  static constexpr int kJourSemaine = 38;    // 0 a day of the month, 1 Monday ... 7 Sunday
  static constexpr int kJourFixe = 39;
  static constexpr int kTypePiece = 40;
  static constexpr int kPrefixePiece = 41;
  static constexpr int kNumeroPiece = 45;
  static constexpr int kAlerteSurProchaine = 51;
  static constexpr int kJoursAlerte = 52;    // uint16
  static constexpr int kDateAlerte = 54;
  static constexpr int kAlerteOuverte = 58;
  static constexpr int kTitrePiece = 61;
  static constexpr int kFrequence = 101;
  static constexpr int kFrequenceSize = 80;

  enum : uint8_t { genreClient = 0, genreFamille = 1 };
  enum : uint8_t { hebdomadaire = 0, mensuelle = 1, trimestrielle = 2, semestrielle = 3, annuelle = 4, bimestrielle = 5 };
  static constexpr uint8_t kRangDernier = 5, kRangJourFixe = 127;

  CFactPeriode();
  // A table of the same structure on a temporary file (record views).
  explicit CFactPeriode(bool temporaire);

  // Starts today, ends in 12 months, weekly on Monday, first rank, an
  // invoice model, alert 30 days before the next date.
  void InitBuffer() override;
  // A customer's setting gets its next date first.
  long Insert() override;
  // Checks the rights and the lock, then deletes the setting.
  bool DeleteOne(long position = -1) override;
  // The frequency in words.
  void CalcExtensions() override;

  // Computes the next date of the setting in the buffer from its last date
  // (or its start); with `premiere` and no last date yet, the last date
  // takes it too. False, the next date emptied, when it falls outside
  // [start, end]; false, nothing changed, for a weekly setting without a
  // day.
  bool CalculerProchaineDate(bool premiere);
  // Recomputes the alert date; true when it changed (an open alert of the
  // model document is then marked done).
  bool CalculerDateAlerte();
  // The same on a setting record of the caller's.
  void RecalculerAlerte(void* record);

  void SetRangeTiers(uint8_t genre, const char* code);
  long RechercherDoublon(const void* setting);
  long RechercherParPiece(uint8_t genre, const void* document);
  // Deletes the settings of a model document (type, prefix, number at the
  // head of `document`) and clears the periodic-invoicing mark of the
  // customers left without any, in one transaction.
  bool SupprimerParPiece(const void* document);
  // Replaces the customer's settings in `temp` by copies of the family's.
  static void CopierDeFamille(GDataTable& temp, const Chaine& famille, const Chaine& client);

 protected:
  virtual EDate GetAujourdhui() const;

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  EDate Date(int offset) const;
  void SetDate(int offset, const EDate& date);
  bool Trimestriel(EDate start, bool premiere);
  bool Final(const EDate& d, bool premiere);
};

// The periods of the periodic invoicing (no rules of their own).
class CFPeriode : public GDataTable {
 public:
  static constexpr int kTableId = 8551;
  CFPeriode() : GDataTable(kTableId) {}
  explicit CFPeriode(bool temporaire) : GDataTable(kTableId, nullptr, temporaire ? -1 : 0, 1, true) {}
};

// The alerts raised before next dates.
class CFAlerte : public GDataTable {
 public:
  static constexpr int kTableId = 23004;
  static constexpr int kCodeClient = 0;
  static constexpr int kPrefixePiece = 16;
  static constexpr int kNumeroPiece = 20;
  static constexpr int kFaite = 24;
  static constexpr int kTypePiece = 25;
  static constexpr int kFrequence = 26;
  CFAlerte() : GDataTable(kTableId) {}
  // With the filter switch at 1, an alert of a missing or blocked customer
  // is deleted and left out.
  bool IsInFilter() override;
};
