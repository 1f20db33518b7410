#pragma once
// CHistDev: the dated rates of the currencies, each stated against the
// company currency of the time it was entered (key 0: company currency,
// currency, date). A rate is the number of units of the currency worth one
// unit of the company currency.
#include "data/GDataTable.h"
#include "dict/HistDev.h"
#include "framework/orvasse/EDate.h"

class CHistDev : public GDataTable {
 public:
  static constexpr int kTableId = dict::HistDev::kTableId;
  static constexpr int kDeviseDossier = dict::HistDev::DeviseDossier.offset;
  static constexpr int kDevise = dict::HistDev::Devise.offset;
  static constexpr int kDate = dict::HistDev::Date.offset;
  static constexpr int kTaux = dict::HistDev::Taux.offset;
  static constexpr int kTailleCode = dict::HistDev::Devise.width;
  // Company currency and currency, then the date.
  static constexpr int kTaillePaire = dict::HistDev::Date.offset;
  static constexpr int kTailleCle = dict::HistDev::Date.End();

  CHistDev();

  // The company currency code of the company record (the application's,
  // else the stored one) into `code` (9 bytes); false without a record.
  static bool GetDeviseDossier(char* code);

  // Restricts key 0 to the entries of (company currency, `code`).
  void SetRangeDevise(const char* code);
  // The entry of `code` at exactly `date`: its position, or -1.
  long FindTaux(const char* code, const EDate& date);
  // Writes the rate of `code` at `date`, over the entry of that day or as a
  // new one: its position, or -1 (also for a rate that is not above 0).
  long SetTaux(const char* code, const EDate& date, double rate);
  // Gives `code` the rate 1.0 from today when it has no rate at all.
  void CreerTauxUnitaire(const char* code);

 protected:
  // The temporary form.
  CHistDev(int option1, int option2);
  // Builds the key of `code` at `date` (the range's 18 bytes, then the date).
  static bool Cle(char* key, const char* code, const EDate& date);
  virtual EDate GetAujourdhui() const;
};

// A copy of a currency's history in a temporary file, for editing.
class CHistDevTemp : public CHistDev {
 public:
  CHistDevTemp() : CHistDev(-1, 0) {}
};
