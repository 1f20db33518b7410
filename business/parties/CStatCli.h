#pragma once
// CStatCli: the month-by-month sales of each customer, one record per
// customer and calendar year (turnover excluding and including tax,
// margin, number of documents), fed as invoices and register tickets are
// saved or removed, and the figures of a period computed from them. The
// same booking feeds the dashboard's sales of the year, the turnover of
// the document's day and the year record of the customer's family.
// User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "business/parties/CStatTiers.h"
#include "business/parties/CTableauBord.h"
#include "data/GDataTable.h"
#include "dict/StatCli.h"
#include "dict/StatEch.h"
#include "framework/orvasse/EDate.h"

// CStatEch: the day records of the due dates and the daily turnover: a
// day's customer due total, and the turnover excluding and including tax
// of its invoices and tickets. A day has a record only while it has a due
// total or a turnover; each writer deletes it when both are zero. Its
// records are read to be written again, locked after the records of the
// customer statistics a document books (the customer's, the dashboard's,
// the family's).
class CStatEch : public GDataTable {
 public:
  static constexpr int kTableId = dict::StatEch::kTableId;
  CStatEch();
  long Insert() override { return GDataTable::Insert(); }
  long Update(long position = -1) override { return GDataTable::Update(position); }
};

class CStatCli : public GDataTable {
 public:
  static constexpr int kTableId = dict::StatCli::kTableId;
  // Year record: code and year (key 0, 13 bytes), then per month m (1-12).
  static constexpr int kCodeClient = dict::StatCli::CodeClient.offset;
  static constexpr int kCodeClientSize = dict::StatCli::CodeClient.width;
  static constexpr int kAnnee = dict::StatCli::Annee.offset;             // int16
  static constexpr int kCleAnneeSize = dict::StatCli::Annee.End();
  static constexpr int kCAMois = dict::StatCli::TaxeHTCAMois.offset;        // double, + 8 (m - 1)
  static constexpr int kMargeMois = dict::StatCli::MargeMois.offset;        // double, + 8 (m - 1)
  static constexpr int kNbPiecesMois = dict::StatCli::NumeroPiecesMois.offset;  // int32, + 4 (m - 1)
  static constexpr int kCATTCMois = dict::StatCli::TaxeTTCCAMois.offset;        // double, + 8 (m - 1)
  // Computed by CalcStats, not stored: up to the end of the period (prior
  // included), before the period, and in the period.
  static constexpr int kFinCA = dict::StatCli::FinTaxeHTCA.offset;
  static constexpr int kFinMarge = dict::StatCli::FinMargePeriode.offset;
  static constexpr int kFinNbPieces = dict::StatCli::FinNumeroPeriodePieces.offset;
  static constexpr int kAvantCA = dict::StatCli::TaxeHTCA.offset;
  static constexpr int kAvantMarge = dict::StatCli::Marge.offset;
  static constexpr int kAvantNbPieces = dict::StatCli::NumeroPieces.offset;
  static constexpr int kPeriodeCA = dict::StatCli::TaxeHTCAPeriode.offset;
  static constexpr int kPeriodeMarge = dict::StatCli::MargePeriode.offset;
  static constexpr int kPeriodeNbPieces = dict::StatCli::NumeroPeriodePieces.offset;
  // The twelve months that end with the period, slot 11 its last month:
  // turnover, margin, count and label ("juin 2025") of each.
  static constexpr int kSerieCA = dict::StatCli::TaxeHTCASerie0.offset;        // double, + 8 s
  static constexpr int kSerieMarge = dict::StatCli::MargeSerieMoisDouze.offset;  // double, + 8 s
  static constexpr int kSerieNbPieces = dict::StatCli::NumeroSerieMoisDouze.offset;  // int32, + 4 s
  static constexpr int kLibelles = dict::StatCli::LibelleEmplacement.offset;     // 21 bytes, + 21 s
  static constexpr int kLibelleSize = dict::StatCli::LibelleEmplacement.width;

  CStatCli();

  // Positions the customer's record of the date's year, then the
  // dashboard's sales record of that year, the record of the date's day
  // (not in the register program) and, for a customer of a family, the
  // family's record of the year; with `create`, each one missing is
  // inserted. Whether the customer's record is positioned.
  bool SeekStat(const uint8_t* client, const EDate& date, bool create);
  // Adds (or, `ajout` false, subtracts) one document's figures in the
  // month of `date` of the records SeekStat positioned, and its turnover
  // in the day's record, which goes once it holds neither turnover nor
  // due total. The records are locked in this order: the customer's, the
  // dashboard's, the family's, the day's, so that two stations saving at
  // once wait for each other rather than deadlock. One transaction (inside
  // the document's): false, none of them changed, when the customer's
  // record is not positioned or one of them cannot be locked or written.
  // `transactionAppelant`: inside the caller's transaction, which undoes
  // them with the rest when this fails, without a level of its own.
  bool MajStatPiece(const EDate& date, double ht, double ttc, double marge, bool ajout,
                    bool transactionAppelant = false);
  // The figures of the customer before, in and up to the end of the period
  // [debut, fin] (whole months from the start's to the end's), and the
  // series of the twelve months that end with it, in the buffer's computed
  // area. The series' months before the customer's first year (and the
  // start's) are left as they were. False, and only the rounding done,
  // when `fin` is before `debut` or the customer has no record up to the
  // end year.
  bool CalcStats(const uint8_t* client, const EDate& debut, const EDate& fin);
  // Zeroes the computed figures, labels kept.
  void RazFigures();
  // Adds the computed figures of `autre` (a buffer of this table) into the
  // buffer, the series included, and takes its labels.
  void AjouterStats(const uint8_t* autre);
  // Whether the period or the time before it has turnover, margin or
  // documents.
  bool HasFigures() const;
  // Whether the period itself has turnover, margin or documents.
  bool HasActivity() const;

 private:
  bool MajStatPieceEnTransaction(int mois, const EDate& date, double ht, double ttc, double marge, bool ajout);
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  long m_positionClient = -1;
  CTableauBord m_tableauBord;
  long m_positionTableauBord = -1;
  std::unique_ptr<CStatEch> m_jours;  // none in the register program
  long m_positionJour = -1;
  CStatFamCli m_familles;
  long m_positionFamille = -1;
  // CalcStats' room for the computed area while the reads fill the buffer,
  // and the labels of the last series (its end month and language), so
  // that a walk over customers formats them once.
  std::vector<uint8_t> m_calcule;
  int m_moisLibelles = -1;
  uint32_t m_langueLibelles = 0;
  char m_libelles[12][kLibelleSize] = {};
};
