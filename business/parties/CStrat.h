#pragma once
// CStrat: the customer classification strategy, one record (key 1) of
// turnover thresholds, periods in months and a grid of status codes, and
// the classifications that keep a customer's status from its sales: after
// a sales document, at chosen dates for the batch wizard, and by the
// strategy itself. The result goes to the customer's StatutInitial; the
// customer record is changed in the caller's buffer and not written.
// User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/Strat.h"
#include "framework/orvasse/EDate.h"

class CStrat : public GDataTable {
 public:
  static constexpr int kTableId = dict::Strat::kTableId;
  static constexpr int kNumStrat = dict::Strat::NumStrat.offset;         // int16, key 0, always 1
  static constexpr int kSeuilCA = dict::Strat::SeuilCA.offset;          // double[4]
  static constexpr int kStatutGrille = dict::Strat::StatutGrille.offset;    // int16[4 periods][4 thresholds]
  static constexpr int kNbMoisPeriode = dict::Strat::NbMoisPeriode.offset;   // uint16[4]
  static constexpr int kAvecSeuils = dict::Strat::AvecSeuils.offset;
  static constexpr int kAvecPeriodes = dict::Strat::AvecPeriodes.offset;
  static constexpr int kStatutDefaut = dict::Strat::StatutDefaut.offset;    // int16
  static constexpr int kDebutPeriode = dict::Strat::DateDebutCalcPeriode.offset;  // four dates, computed
  static constexpr int kImageSize = dict::Strat::StatutDefaut.End();
  static constexpr int kNbSeuils = dict::Strat::SeuilCA.repeat;
  static constexpr int kNbPeriodes = dict::Strat::NbMoisPeriode.repeat;

  // Built-in statuses.
  static constexpr int16_t kAucun = 50, kProspect = 51, kClient = 52, kInactif = 53;

  CStrat();

  // The framework's initialisation, then strategy 1 over periods and
  // thresholds.
  void InitBuffer() override;
  // Every 0 of the grid, and a 0 default status, becomes 50 "Aucun".
  void CompleterDefauts();
  // Reads the strategy: its position, or -1 with the defaults completed in
  // the buffer.
  long LireStrategie();
  // Writes the 78-byte image as the strategy, inserting it with its
  // defaults completed when missing: the position written, or -1 (also
  // when another station holds the strategy).
  long EcrireStrategie(const void* image);
  // The start dates of the four periods, from today.
  void CalcExtensions() override;

  // The strategy's classification of `client` into its StatutInitial;
  // with `appliquer`, an inactive customer takes the result as status.
  void Classer(uint8_t* client, bool appliquer);
  // The classification after a sales document of type `typePiece` was
  // recorded for the customer.
  void MajStatutPiece(uint8_t* client, uint8_t typePiece);
  // The classification of the batch wizard; either date may be empty.
  void ClasserClient(uint8_t* client, const EDate& prospect, const EDate& inactif);

 protected:
  // Today's date; tests put the classification on another day.
  virtual EDate GetAujourdhui() const;

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  int16_t Grille(int periode, int seuil) const;
  // Whether the customer has a sales document of type 21 to 24 (and 20
  // with `devis`) dated from `depuis` (any date when empty) to today.
  bool ExistePieceClient(const uint8_t* client, const EDate& depuis, bool devis) const;
};
