#pragma once
// CStatArt: the article statistics, one record per article, depot and
// year with its monthly buckets and the inventory that applies that year.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/StatArt.h"

class ListeProgression;

class CStatArt : public GDataTable {
 public:
  static constexpr int kTableId = dict::StatArt::kTableId;
  static constexpr const char* kTitreInventaire = "Statistiques des articles";

  CStatArt();

  // Takes the inventory document `piece`, just de-validated, back out of
  // the statistics: the record of each of its lines' article and depot in
  // the year of the line's date loses the line's counted quantity from its
  // inventory quantity, and that quantity at the line's unit price from its
  // inventory value. A line without a record changes nothing. Each record
  // is changed under its lock; all in one transaction: false, nothing
  // changed, when one cannot be written.
  bool RecalcInventaire(const uint8_t* piece, ListeProgression* progression);
};
