#pragma once
// CStatArt: the article statistics, one record per article, depot and
// year with its monthly buckets and the inventory that applies that year.
// The figures of a period are computed into the computed part of the
// buffer (CalcStats): before the period, the period's totals, a series of
// twelve months, the cumulative figures at its end, the stock and the
// virtual stock. Nothing computed is stored.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/StatArt.h"
#include "framework/orvasse/EDate.h"

class CArtInventaire;
class ListeProgression;

class CStatArt : public GDataTable {
 public:
  static constexpr int kTableId = dict::StatArt::kTableId;
  static constexpr const char* kTitreInventaire = "Statistiques des articles";
  // Bytes of a record that the bookings write; the rest of the buffer is
  // computed.
  static constexpr int kTailleStockee = dict::StatArt::QteEntrees.offset;

  CStatArt();
  ~CStatArt() override;

  // Takes the inventory document `piece`, just de-validated, back out of
  // the statistics: the record of each of its lines' article and depot in
  // the year of the line's date loses the line's counted quantity from its
  // inventory quantity, and that quantity at the line's unit price from its
  // inventory value. A line without a record changes nothing. Each record
  // is changed under its lock; all in one transaction: false, nothing
  // changed, when one cannot be written.
  bool RecalcInventaire(const uint8_t* piece, ListeProgression* progression);

  // The figures of the article `article` (its record) in depot `depot`
  // from `debut` to `fin` (invalid dates: today) into the buffer: whole
  // calendar months from the month of `debut` to that of `fin`. With one
  // depot in the dossier, or no depot given, the workstation's depot
  // counts. False when the article has no statistics record up to the
  // last year of the period or `fin` is before `debut`: the buffer is then
  // left as it is, or holds a record read (the caller clears it).
  virtual bool CalcStats(const uint8_t* article, const Chaine& depot, EDate debut, EDate fin);
  // The same over every depot added up (with one depot, the
  // workstation's); false, the buffer cleared, when no depot has figures.
  bool CalcStatsAllDepots(const uint8_t* article, const EDate& debut, const EDate& fin);
  // Adds every computed figure of `autre` (a buffer of this table) into
  // the buffer, the series included, and takes its month labels.
  void AjouterStats(const uint8_t* autre);
  // Clears the stored buckets and the computed figures of the buffer,
  // leaving its texts and month labels.
  void RazFigures();

 private:
  uint8_t* Record() const { return static_cast<uint8_t*>(GetBuffer()); }
  // The table of the sum over depots, made at its first need.
  std::unique_ptr<CStatArt> m_parDepot;
  std::unique_ptr<CArtInventaire> m_inventaires;
  // The stored part of the year records of the article last computed, in
  // key order, and the data stamp they were read at.
  std::string m_lusArticle;
  std::pair<uint64_t, uint64_t> m_lusStamp;
  std::vector<std::vector<uint8_t>> m_lus;
  // The series' month labels made so far, by month number from year 0.
  std::map<int, Chaine> m_libellesMois;
};
