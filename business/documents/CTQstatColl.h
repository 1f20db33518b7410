#pragma once
// CTQstatColl: the rows of the collection statistics print, on a temporary
// file of their own deleted with the object. A row per item, four columns
// of sold quantities, amounts, margins and taxes, the purchased figures and
// what remains of them after each column's sales.
// User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/TQstatColl.h"

class CTQstatColl : public GDataTable {
 public:
  static constexpr int kTableId = dict::TQstatColl::kTableId;
  static constexpr int kColonnes = 4;

  CTQstatColl();
  // Zeroes every group of four columns and every total of the buffer.
  void Raz();
  // Adds the current row's groups and totals into `total` (a buffer of
  // this table).
  void AjouterA(uint8_t* total) const;
  // What remains of the purchases after each column's sales: quantity,
  // amount B and amount A.
  void CalcRestes();
  // Adds the document line `ligne` to `row` (a buffer of this table): a
  // purchase to the purchased quantity and amounts (the line's net
  // amount), a sale to each column of `colonnes` (bit c for column c, 0 to
  // 3): its quantity, its net amount, its margin and its cost (net amount
  // less margin, the amount set against the purchases); the remainders
  // follow.
  static void CumulerLigne(uint8_t* row, unsigned colonnes, const uint8_t* ligne, bool achat);
};
