#pragma once
// The tables of the linked accounting dossier that the back office reads
// (chart of accounts, journal codes, entries, grids and their lines), found
// in the first folder of the schema's search path that holds them, the
// totals of a consultation of entries, and two tables of this dossier: the
// breakdown tree of variant combinations and the breakdown work table of
// the register's Z report.
#include "base/Chaine.h"
#include <cstdint>

#include "base/sDate.h"
#include "data/GDataTable.h"
#include "dict/ArbreRepartition.h"
#include "dict/Codejal.h"
#include "dict/Compte.h"
#include "dict/Ecriture.h"
#include "dict/Grilles.h"
#include "dict/LigGrilles.h"
#include "dict/Ventilation.h"

class CCompte;

// What a view that lists entries gives the entries table as its filter:
// which view it is, its reference date (the accounting-link settings'
// date), its account and whether it showed entries before that date.
struct CFiltreEcritures {
  enum Vue { kConsultation, kTiers };
  Vue vue = kTiers;
  sDate reference;
  CCompte* compte = nullptr;   // the view's account record (the party's, or the consulted one)
  bool avantMontrees = false;  // M: entries before the reference date were shown
  bool seulementMarquees = false;  // consultation: first check box
  bool masquerMarquees = false;    // consultation: second check box
};

class CCompte : public GDataTable {
 public:
  static constexpr int kTableId = dict::Compte::kTableId;
  CCompte();

  const char* Numero() const;
  // Never listed when its mark is set; a list that filters on a kind (an
  // int32 given to SetFilter) shows that kind only.
  bool IsInFilter() override;
  // The class digit below 10, the two-digit group up to 99, the
  // three-digit group up to 999; false beyond.
  bool IsClasse(int classe) const;
  bool IsClasse5() const { return IsClasse(5); }
  // The balance of the account's entries read through `filter`: those
  // whose balance date is before today (`avant`), or today and later.
  double Solde(CFiltreEcritures* filter, bool avant);
  // Whether an entry of the account dated before `date` is not marked.
  bool AEcrituresNonMarqueesAvant(const sDate& date);
  // The account test applied to carry-forward entries.
  bool EstCompteTiersParticulier();
};

class CCodejal : public GDataTable {
 public:
  static constexpr int kTableId = dict::Codejal::kTableId;
  CCodejal();
  // A list that filters on a journal type (an int32) shows that type only.
  bool IsInFilter() override;
};

class CEcriture : public GDataTable {
 public:
  static constexpr int kTableId = dict::Ecriture::kTableId;
  static constexpr char kReportANouveau[] = "REPORT A NOUVEAU";
  CEcriture();

  // Key 1 restricted to `account` from `first` to `last`.
  void SetRangeCompte(const char* account, const sDate& first, const sDate& last);
  // The display rules of the view given as filter (a CFiltreEcritures);
  // without one every entry is shown.
  bool IsInFilter() override;

 private:
  bool IsReport() const;
};

class CGrilles : public GDataTable {
 public:
  static constexpr int kTableId = dict::Grilles::kTableId;
  CGrilles();
  // The filter block's bytes 1 to 3 select the three indicators: in the
  // filter when a selector is 1 and its indicator is not 0. No filter:
  // nothing is in it.
  bool IsInFilter() override;
};

class CLigGrilles : public GDataTable {
 public:
  static constexpr int kTableId = dict::LigGrilles::kTableId;
  CLigGrilles();
};

class CArbreRepartition : public GDataTable {
 public:
  static constexpr int kTableId = dict::ArbreRepartition::kTableId;
  CArbreRepartition();
  // A copy of the record `source` under `code` with its combinations, in one
  // transaction: the copy's position (the buffer holds it), or -1 with
  // nothing written.
  long Dupliquer(const Chaine& source, const Chaine& code);
  void InitBuffer() override;
  // The tree and every combination filed under its code, in one
  // transaction.
  bool DeleteOne(long position = -1) override;
};

class CVentilation : public GDataTable {
 public:
  static constexpr int kTableId = dict::Ventilation::kTableId;
  CVentilation();
};

// Totals of a consultation of entries.
struct TotauxEcritures {
  int32_t NbDebit = 0;
  int32_t NbCredit = 0;
  int32_t NbTotal = 0;
  double TotalDebit = 0;
  double TotalCredit = 0;
  double Solde = 0;
  double SoldeDebiteur = 0;
  double SoldeCrediteur = 0;
};

// Mode 0 adds the entry record to the totals, 1 takes it off; any other
// mode changes no count or total.
void CumulerEcritureCompta(TotauxEcritures& totaux, int mode, const uint8_t* entry);
