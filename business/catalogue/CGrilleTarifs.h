#pragma once
// CGrilleTarifs: the price grids, named price lists that customers and
// documents refer to by a 7-character code; whether the grid's prices are
// entered including tax. Its entries are CGTArtFam's. User-interface
// thread.
#include "base/Chaine.h"
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/GrilleTarifs.h"

class CGrilleTarifs : public GDataTable {
 public:
  static constexpr int kTableId = dict::GrilleTarifs::kTableId;
  static constexpr int kCodeGrille = dict::GrilleTarifs::CodeGrille.offset;
  static constexpr int kCodeGrilleSize = dict::GrilleTarifs::CodeGrille.width;
  static constexpr int kGrilleTTC = dict::GrilleTarifs::GrilleTTC.offset;
  static constexpr int kIndicGrille = dict::GrilleTarifs::IndicGrille.offset;

  CGrilleTarifs() : GDataTable(kTableId) {}
  // A copy of the record `source` under `code` with its prices by article and family, in one
  // transaction: the copy's position (the buffer holds it), or -1 with
  // nothing written.
  long Dupliquer(const Chaine& source, const Chaine& code);

  // A new grid is entered including tax when the company says so.
  void InitBuffer() override;
  // The grid with every entry of its code (the full 7-byte code, so grids
  // whose codes merely begin alike keep theirs), in one transaction; the
  // result of the grid's own deletion.
  bool DeleteOne(long position = -1) override;
};
