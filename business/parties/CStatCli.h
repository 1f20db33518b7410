#pragma once
// CStatCli: the month-by-month sales of each customer, one record per
// customer and calendar year (turnover excluding and including tax,
// margin, number of documents), fed as invoices and register tickets are
// saved or removed, and the figures of a period computed from them.
// User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/StatCli.h"
#include "framework/orvasse/EDate.h"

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

  CStatCli();

  // Positions the customer's record of the date's year, inserting it when
  // missing and `create`; whether it is positioned.
  bool SeekStat(const uint8_t* client, const EDate& date, bool create);
  // Adds (or, `ajout` false, subtracts) one document's figures in the
  // month of `date` of the record SeekStat positioned; false when none is
  // or when the write fails.
  bool MajStatPiece(const EDate& date, double ht, double ttc, double marge, bool ajout);
  // The figures of the customer before, in and up to the end of the period
  // [debut, fin] (whole months), in the buffer's computed area. False, and
  // only the rounding done, when `fin` is before `debut` or the customer
  // has no record up to the end year.
  bool CalcStats(const uint8_t* client, const EDate& debut, const EDate& fin);
  // Zeroes the computed figures.
  void RazFigures();

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  long m_positionClient = -1;
};
