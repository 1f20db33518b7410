#pragma once
// CGEcheance: the due dates of the documents paid later: when and how much
// of a document is to be paid, in which currency, and how much of it has
// been paid. Every write keeps the document's total still open on its due
// dates and the due-date statistics of the dashboard up to date. The due
// dates of a party are matched with its payments by a matching number.
// User-interface thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/GDataTable.h"
#include "data/TableGardee.h"
#include "dict/GEcheance.h"
#include "framework/orvasse/EDate.h"

class CDevises;
class CPiece;
class QWidget;

// The due date of payment terms from `base`: `jours` days with the term
// rule `regle` (0 net, 1 end of month, 2 end of ten-day period, 3 end of
// month then the days), then day `jourDuMois` of the month when not 0;
// `octetRegle` counts the days of rules 1 and 3 as months of 30 days.
// Documents recorded from version kVersionEcheanceCalendrier on follow the
// calendar's rule (EDate::Echeance); older ones keep the rule they were
// recorded with, which reaches a day of the next month by adding days, so
// that a day that month lacks runs into the month after. No state, no side
// effect.
inline constexpr uint32_t kVersionEcheanceCalendrier = 5700;
EDate CalcEcheance(const EDate& base, int jours, uint8_t regle, uint8_t jourDuMois, uint8_t octetRegle,
                   int32_t version);

class CGEcheance : public GDataTable {
 public:
  static constexpr int kTableId = dict::GEcheance::kTableId;
  static constexpr int kTailleRecord = dict::GEcheance::TotalPiece.End();
  static constexpr int kTypePiece = dict::GEcheance::TypePiece.offset;
  static constexpr int kPrefixePiece = dict::GEcheance::PrefixePiece.offset;
  static constexpr int kNumeroPiece = dict::GEcheance::NumeroPiece.offset;   // int32
  static constexpr int kTailleIdentite = dict::GEcheance::NumeroPiece.End();
  static constexpr int kNumEcheance = dict::GEcheance::NumEcheance.offset;   // int32
  static constexpr int kPosEcheance = dict::GEcheance::PosEcheance.offset;  // double
  static constexpr int kDatePiece = dict::GEcheance::DatePiece.offset;
  static constexpr int kDateEcheance = dict::GEcheance::DateEcheance.offset;
  static constexpr int kCodeTiers = dict::GEcheance::CodeTiers.offset;
  static constexpr int kTailleCodeTiers = dict::GEcheance::CodeTiers.width;
  static constexpr int kNumLettrage = dict::GEcheance::NumLettrage.offset;  // int32
  static constexpr int kCodeModeRegl = dict::GEcheance::CodeModeRegl.offset;
  static constexpr int kRegleEcheance = dict::GEcheance::RegleEcheance.offset;
  static constexpr int kNbJours = dict::GEcheance::NbJours.offset;      // uint16
  static constexpr int kJourEcheance = dict::GEcheance::JourEcheance.offset;
  static constexpr int kMontant = dict::GEcheance::Montant.offset;
  static constexpr int kMontantDevise = dict::GEcheance::MontantDevise.offset;
  static constexpr int kMontantRegle = dict::GEcheance::MontantRegle.offset;
  static constexpr int kMontantRegleDevise = dict::GEcheance::MontantRegleDevise.offset;
  static constexpr int kOrigine = dict::GEcheance::Origine.offset;
  static constexpr int kParamEcheance = dict::GEcheance::ParamEcheance.offset;
  static constexpr int kReserve = dict::GEcheance::Reserve.offset;      // int32
  static constexpr int kCodeDeviseEcheance = dict::GEcheance::CodeDevise.offset;
  static constexpr int kCodeDevisePiece = dict::GEcheance::CodeDevisePiece.offset;
  static constexpr int kTailleCodeDevise = dict::GEcheance::CodeDevise.width;
  static constexpr int kTotalPiece = dict::GEcheance::TotalPiece.offset;
  // Computed fields.
  static constexpr int kReste = dict::GEcheance::Reste.offset;
  static constexpr int kResteDevise = dict::GEcheance::ResteDevise.offset;
  static constexpr int kResteTexte = dict::GEcheance::Reste2.offset;
  static constexpr int kResteConvertiTexte = dict::GEcheance::ResteConv.offset;
  static constexpr int kTailleTexte = dict::GEcheance::ResteConv.width;
  static constexpr int kMontantConverti = dict::GEcheance::Montant2.offset;
  static constexpr int kMontantRegleConverti = dict::GEcheance::MontantRegle2.offset;
  static constexpr int kResteConverti = dict::GEcheance::Reste3.offset;
  static constexpr int kPourcentage = dict::GEcheance::PartTotalPiecePourc.offset;

  static constexpr int kCleDocument = 0;
  static constexpr int kTailleCle0 = dict::GEcheance::Key0.length;
  static constexpr int kCleLettrage = 3;
  static constexpr int kTailleCleLettrage = dict::GEcheance::Key3.length;
  // A party's first matching number.
  static constexpr int32_t kPremierLettrage = 10;
  static constexpr unsigned kDateAvantPiece = 5845;

  // Selection criteria of a report.
  struct Filtre {
    EDate datePieceDu, datePieceAu;
    bool avecDateEcheance = false;
    EDate dateEcheanceDu, dateEcheanceAu;
    char prefixeDu[5] = {}, prefixeAu[5] = {};
    uint32_t numeroDu = 0, numeroAu = 0;
  };

  CGEcheance();
  ~CGEcheance() override;

  // Numbers the due date in the buffer within its document of type
  // `type`: the document's last number + 1, 1 for its first.
  void NumeroterEcheance(uint8_t type, bool temporaire);
  // The next matching number of the party: its highest + 1, 10 when it
  // has none (or when that would not be above 1).
  int32_t LettrageSuivant(const char* codeTiers, uint8_t origine);
  // A number below every matching number of the party (its lowest - 1);
  // -1 when the party has no due date.
  int32_t LettrageAvant(const char* codeTiers, uint8_t origine);
  // TotalPiece of the buffer from the document in `pieces`' buffer.
  void SetTotalPiece(const CPiece* pieces);
  // Inserts the due date of the document in `pieces`' buffer, raising the
  // document's open total in that buffer (the caller writes it).
  long InsererAvecPiece(CPiece& pieces);
  long Insert() override;
  long Update(long position = -1) override;
  bool DeleteOne(long position = -1) override;
  void CalcExtensions() override;
  bool IsInFilter() override;
  void SetFiltre(const Filtre* filtre) { m_filtre = filtre; }
  // A run that writes no rate (a report) keeps each conversion rate it
  // reads, by document currency and date, instead of reading it again.
  void SetTauxMemorises(bool on) {
    m_tauxMemorises = on;
    m_taux.clear();
  }
  // False, after a warning, when a due date of the invoice in `pieces`'
  // buffer falls before the document date.
  bool ControlerDatesEcheances(QWidget* parent, CPiece& pieces);
  // The remaining amount of the due date in the buffer, in the company
  // currency.
  double ResteSociete(const uint8_t* r = nullptr);
  // What the due date `r` adds to its document's open total when written
  // with it.
  static double ResteDansPiece(const uint8_t* r);

 protected:
  struct Temporaire {};
  explicit CGEcheance(Temporaire);

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  // Statistics and the document's open total for a write of the buffer.
  // `stockee`: the stored due date when the caller read it (empty when it
  // could not be read); `retirer`: the stored due date to take off its
  // document's open total, in the same write when it is the same document.
  void MajStatistiques(CPiece* pieces, long position, bool nouveau, bool suppression,
                       const std::vector<uint8_t>* stockee = nullptr, const uint8_t* retirer = nullptr);
  void MajTotalEcheancesPiece(CPiece* pieces, const uint8_t* retirer);
  // The document's open total with `retire` taken off and `ajoute` added
  // (either may be null), in one write; the document's net to pay.
  double MajOuvertPiece(const uint8_t* retire, const uint8_t* ajoute);
  // Amounts are stored rounded to the amount decimals.
  void ArrondirMontants();
  double Converti(double montant, const uint8_t* r = nullptr);

  const Filtre* m_filtre = nullptr;
  bool m_temporaire = false;
  bool m_tauxMemorises = false;
  std::map<std::pair<std::string, uint32_t>, double> m_taux;
  std::unique_ptr<CDevises> m_devises;
  // The documents whose open total the writes change: kept, since a save
  // writes several due dates of one document.
  TableGardee<CPiece> m_pieces;
  // The open due amounts by day, kept for the same reason.
  struct TableStatEcheances : GDataTable {
    TableStatEcheances();
  };
  TableGardee<TableStatEcheances> m_stats;
};

class CGEcheanceTemp : public CGEcheance {
 public:
  CGEcheanceTemp() : CGEcheance(Temporaire{}) {}
};
