#pragma once
// CStatArt2: the list of the article statistics, browsed like a table: for
// every article in code order, one record per depot of the dossier, then
// one with an empty depot code for all depots together, each carrying the
// article's generic-article code; the figures after the record are those
// of the article up to today, computed at each read. The
// records are made from the articles and the depots at the start of each
// walk, in a temporary table: nothing of the dossier is written, and the
// table refuses every write.
// User-interface thread.
#include <cstdint>
#include <utility>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/CStatArt.h"
#include "dict/StatArt2.h"

class CStatArt2 : public CStatArt {
 public:
  static constexpr int kTableId = dict::StatArt2::kTableId;

  CStatArt2();
  ~CStatArt2() override;

  // The article's figures into the buffer after the record: of its depot,
  // or of every depot for the record without one; none when the article
  // no longer exists.
  void CalcExtensions() override;

  // The reads that start a walk make the records again when the dossier
  // changed since they were made.
  long GetFirst(int key) override;
  long GetFirst() override;
  long GetLast(int key) override;
  long GetLast() override;
  long GetEqual(int key, const void* value, int length) override;
  long GetGreaterEqual(int key, const void* value, int length) override;
  long GetLessEqual(int key, const void* value, int length) override;
  long GetNextPhysical(long position) override;
  long GetNbDatas(bool exact) override;
  long GetNbTotalDatas(bool exact) override;

  // Refused: -1 or false, status 85.
  long Insert() override;
  long Insert(const void* record, int length) override;
  long Update(long position = -1) override;
  long UpdateOrInsert() override;
  bool DeleteOne(long position = -1) override;
  long DeleteLoop() override;

 private:
  // Makes the records when they are missing or older than the dossier's
  // data; false when they could not be made.
  bool Preparer();

  CArticle m_articles;
  CStatArt m_calcul;
  // The record with the computed figures after it.
  std::vector<uint8_t> m_vue;
  std::pair<uint64_t, uint64_t> m_stamp{};
  bool m_prepare = false;
  bool m_enPreparation = false;
};
