#pragma once
// The dunning letters: a selection pass over the customers finds those
// whose overdue due dates call for a reminder, then one letter run per
// customer and currency (or one telephone list for the whole selection)
// plays their overdue due dates. What the run writes (each reminded due
// date's level, the customer's last reminder date) it writes per customer
// in one transaction under the customer's and the due dates' locks, once
// that customer's letter has played: a customer that another station holds
// is left out, nothing of it written, and named at the end of the run.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "business/documents/CGEcheance.h"
#include "business/parties/CClient.h"
#include "business/parties/RelancesAvancees.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class CDevises;
class CompositeDoc;

// The options of a dunning run. Laid out for the models as the dictionary
// structure "Lettres de Relance" (WriteRecord).
struct DunningOptions {
  enum Mode : int32_t {
    modeFixe = RegleNiveauRelance::modeIndique,
    modeAuto = RegleNiveauRelance::modeAuto,
    modeFiche = RegleNiveauRelance::modeFiche,
    modeJours = RegleNiveauRelance::modeJours
  };

  uint8_t deviseLocale = 1;
  ClientFilter criteres;
  int32_t joursMini = 0;
  // In the company currency.
  double montantMini = 0;
  EDate dateReference;
  int32_t mode = modeAuto;
  // The opening and closing use the highest level found for the customer.
  uint8_t niveauLePlusHaut = 1;
  // A level already sent may be sent again.
  uint8_t renvoyer = 1;
  int32_t positionClient = 0;
  // The threshold is the customer's own maximum outstanding amount.
  uint8_t seuilAuto = 1;
  // Set by the selection pass.
  int32_t niveauAtteint = 0;
  int32_t commande = 0;
  uint8_t niveauFixe = 1;
  int32_t joursNiveau[3] = {};

  // The record of "Lettres de Relance" (dict::LettresRelance::kSize bytes).
  void WriteRecord(uint8_t* record) const;
};

// What the advanced-reminder view hands to a dunning run.
struct AdvancedReminderSettings {
  int32_t joursMini = 0;
  double montantMini = 0;
  EDate dateReference;
  int32_t mode = DunningOptions::modeAuto;
  uint8_t niveauLePlusHaut = 1;
  uint8_t renvoyer = 1;
  uint8_t seuilAuto = 1;
  int32_t niveauAtteint = 0;
  int32_t niveauFixe = 1;
  int32_t joursNiveau[3] = {};
  ClientFilter criteres;
  // The index of the customer page's extra combo.
  int32_t comboSupplementaire = 0;
  int32_t deviseDe = 0, deviseA = 0;
  Chaine libelleDeviseDe, libelleDeviseA;
  uint8_t deviseLocale = 1;
  uint8_t telephone = 0;
  uint8_t filtreDerniereRelance = 0;
  int16_t joursDerniereRelance = 0;
  uint8_t filtreType = 0;
};

// The due dates a dunning run reads: the currency range of the run's
// currencies page as their filter.
class CEchancePrintRelance : public CEcheanceRelanceAvancee {};

class CPrintRelances : public SPrintOption {
 public:
  enum { kTableClient = 1190 };
  // The customer's reminder type, and the telephone-list family's digit.
  enum { kTypeTelecopie = 3 };
  static constexpr const char* kFamille = "Lettres de Relance";
  static constexpr const char* kCleOptions = "RelanceOptions";
  enum { kStringTitre = 4848, kStringFiltre = 5507 };

  CPrintRelances();
  ~CPrintRelances() override;

  // Without a source the defaults (reference date today, mode 2, the
  // highest-level rule, the automatic threshold, the resend flag, fixed
  // level 1); with one, its options.
  void InitOptions(const CPrintRelances* source);
  // The options kept under "RelanceOptions"; the reference date is never
  // kept.
  void LoadOptions();
  void SaveOptions() const;

  // The reminder level (0 to 3) of the due date for the customer, by the
  // rule of the advanced reminders.
  int CalcNiveau(const uint8_t* echeance, const uint8_t* client, bool niveauLePlusHaut) const;
  // The opening (or, `fermeture`, the closing) of a letter of `niveau`;
  // nothing in telephone mode. False when none was played.
  bool PlayNiveau(TReportTralon& report, int niveau, bool fermeture) const;

  CClient& Clients();
  // The copy of `run`'s values that a letter's provider takes.
  void CopyRunFrom(const CPrintRelances& run);

  DunningOptions m_options;
  bool m_telephone = false;
  bool m_criteresFiltre = false;
  std::vector<int32_t> m_positionsTelephone;
  bool m_filtreDerniereRelance = false;
  int16_t m_joursDerniereRelance = 0;
  uint8_t m_filtreType = 0;
  // The currency range (labels).
  Chaine m_deviseDe, m_deviseA;
  // Where a letter's run notes the levels it computed ({due date position,
  // level}) for the selection pass to write; null: nothing noted.
  std::vector<std::pair<long, int>>* m_niveaux = nullptr;

 private:
  std::unique_ptr<CClient> m_clients;
};

// What a dunning run writes of a customer whose letter went through: its
// last reminder date and the levels its letter computed for its due dates.
struct RelanceEcrite {
  long position = -1;
  Chaine nom;
  // The due dates counted for the letter; only their levels are written.
  std::vector<long> echeances;
  std::vector<std::pair<long, int>> niveaux;
};
// Writes `relance` in one transaction: the reference date as the
// customer's last reminder, and, with `levels` (not a preview), the levels.
// False, with nothing written, when a record cannot be read or written.
bool EcrireRelance(const RelanceEcrite& relance, const EDate& dateReference, bool levels);

// The provider of a whole dunning run: its composite output, closed when it
// is deleted, and the customers it left out.
class SPreparePrintRelances : public CPrintRelances {
 public:
  SPreparePrintRelances();
  ~SPreparePrintRelances() override;

  CompositeDoc* StartComposite(const Chaine& title);
  CompositeDoc* GetComposite() const { return m_composite.get(); }
  // Customers held by another station, and customers whose currency has
  // no rate: not reminded, named at the end.
  std::vector<Chaine> m_occupes;
  std::vector<Chaine> m_sansTaux;
  // When set, the writes of the customers whose letter went through are
  // kept here rather than made: the caller makes them once the letter has
  // left (a mailed letter, written only once the mail went).
  std::shared_ptr<std::vector<RelanceEcrite>> m_differees;

 private:
  std::unique_ptr<CompositeDoc> m_composite;
};

// The selection pass. `report` (none for fax) is the selection run's.
void PrepareRelances(SPreparePrintRelances& run, TReportTralon* report);
// The selection report's call-back and a letter's; 0 when the run went
// through.
int OnPrepareRelances(SReport* handle);
int PrintLettreRelance(SReport* handle);
