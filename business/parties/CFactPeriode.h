#pragma once
// CFactPeriode: the periodic-invoicing settings of customers and customer
// families: a model document repeated at a frequency between a start and an
// end date. The table computes each setting's next date and the date of
// its alert. CFAlerte holds the alerts raised before a next date, CFPeriode
// the periods. User-interface thread.
#include <cstdint>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/FAlerte.h"
#include "dict/FPeriode.h"
#include "dict/FactPeriode.h"
#include "framework/orvasse/EDate.h"

class CFactPeriode : public GDataTable {
 public:
  static constexpr int kTableId = dict::FactPeriode::kTableId;
  static constexpr int kStoredSize = dict::FactPeriode::Promotions.End();

  static constexpr int kGenreTiers = dict::FactPeriode::GenreTiers.offset;      // 0 customer, 1 customer family
  static constexpr int kCodeTiers = dict::FactPeriode::CodeTiers.offset;
  static constexpr int kCodeTiersSize = dict::FactPeriode::CodeTiers.width;
  static constexpr int kDateProchaine = dict::FactPeriode::DateProchaine.offset;
  static constexpr int kDateDerniere = dict::FactPeriode::DateDerniere.offset;
  static constexpr int kDateDebut = dict::FactPeriode::DateDebut.offset;
  static constexpr int kDateFin = dict::FactPeriode::DateFin.offset;
  static constexpr int kPeriodicite = dict::FactPeriode::Periodicite.offset;
  static constexpr int kJoursSemaine = dict::FactPeriode::JoursSemaine.offset;   // 7 flags, Sunday first
  static constexpr int kMoisPeriode = dict::FactPeriode::MoisPeriode.offset;
  static constexpr int kRang = dict::FactPeriode::Rang.offset;
  static constexpr int kJourSemaine = dict::FactPeriode::JourSemaine.offset;    // 0 a day of the month, 1 Monday ... 7 Sunday
  static constexpr int kJourFixe = dict::FactPeriode::JourFixe.offset;
  static constexpr int kTypePiece = dict::FactPeriode::TypePiece.offset;
  static constexpr int kPrefixePiece = dict::FactPeriode::PrefixePiece.offset;
  static constexpr int kNumeroPiece = dict::FactPeriode::NumeroPiece.offset;
  static constexpr int kAlerteSurProchaine = dict::FactPeriode::RetourCountsAlerte.offset;
  static constexpr int kJoursAlerte = dict::FactPeriode::JoursAlerte.offset;    // uint16
  static constexpr int kDateAlerte = dict::FactPeriode::DateAlerte.offset;
  static constexpr int kAlerteOuverte = dict::FactPeriode::AlerteOuverte.offset;
  static constexpr int kTitrePiece = dict::FactPeriode::TitreCalcPieceModele.offset;
  static constexpr int kFrequence = dict::FactPeriode::FrequenceCalc.offset;
  static constexpr int kFrequenceSize = dict::FactPeriode::FrequenceCalc.width;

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
  // Recomputes the alert date; true when it changed (the alert-raised
  // flag is then cleared: the alert of the former date is closed when the
  // setting is written, see Update).
  bool CalculerDateAlerte();
  // The same on a setting record of the caller's.
  void RecalculerAlerte(void* record);
  // A stored customer setting whose alert date moved: in one transaction,
  // the pending alert of its former date is marked done, the alert of the
  // new date raised when it has come (alerts on, customer kept) and the
  // setting written.
  long Update(long position = -1) override;
  // The same for a caller that read the setting as stored in its
  // transaction: `stocke`, its first kStoredSize bytes (null: not stored).
  long UpdateLu(long position, const uint8_t* stocke);
  // The customer setting in the buffer has its alert raised: its flag is
  // set and a pending alert of this very setting (customer, model
  // document, frequency) exists.
  bool ExisteAlerte();
  // Whether the setting in the buffer is due an alert on `today`: a
  // customer's, alerts on, a valid alert date on or before `today`.
  bool AlerteEchue(const EDate& today) const;
  // Inserts the pending alert of the customer setting in the buffer and
  // sets its flag (the caller writes the setting). False when the insert
  // failed.
  bool LeverAlerte(class CFAlerte& alertes);

  void SetRangeTiers(uint8_t genre, const char* code);
  // The periodic-invoicing settings of a party (`genre`) copied to the
  // party `code` of the same kind; `nombre`, when given, counts them.
  // False at the first that cannot be written.
  bool CopierTiers(uint8_t genre, const Chaine& source, const Chaine& code, int* nombre = nullptr);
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
  static constexpr int kTableId = dict::FPeriode::kTableId;
  CFPeriode() : GDataTable(kTableId) {}
  explicit CFPeriode(bool temporaire) : GDataTable(kTableId, nullptr, temporaire ? -1 : 0, 1, true) {}
};

// The alerts raised before next dates, one per customer setting (its
// customer, model document and frequency).
class CFAlerte : public GDataTable {
 public:
  static constexpr int kTableId = dict::FAlerte::kTableId;
  static constexpr int kCodeClient = dict::FAlerte::CodeClient.offset;
  static constexpr int kPrefixePiece = dict::FAlerte::PrefixePieceModele.offset;
  static constexpr int kNumeroPiece = dict::FAlerte::NumeroPieceModele.offset;
  static constexpr int kFaite = dict::FAlerte::Done.offset;
  static constexpr int kTypePiece = dict::FAlerte::TypePieceModele.offset;
  static constexpr int kFrequence = dict::FAlerte::Frequence.offset;
  static constexpr int kCoche = dict::FAlerte::Coche.offset;
  static constexpr int kDateAlerte = dict::FAlerte::DateAlerte.offset;
  static constexpr int kCleModele = 0, kCleEtat = 1;
  CFAlerte() : GDataTable(kTableId) {}
  // With the filter switch at 1, an alert of a missing or dormant customer
  // (status "Inactif") is deleted and left out: the one purge rule of the
  // alerts, the same customers the alert run passes over.
  bool IsInFilter() override;
  // The customer exists and is not dormant (read on `customers`, a table
  // of the customers, when given).
  static bool ClientRetenu(const Chaine& code, GDataTable* customers = nullptr);
  // The pending alert of the customer setting `setting` (a schedule
  // record): its position, or -1.
  long ChercherEnAttente(const void* setting);
  // Marks done every pending alert of the customer setting `setting`.
  bool FermerEnAttente(const void* setting);
  // Restricts the table to the pending alerts (key 1).
  void SetRangeEnAttente();
};
