#pragma once
// The tables a document's stock effects go through, opened once and
// passed to each line's movement: the articles and their depot records.
// Inside a transaction that runs beside others, both read the records
// locked to its end (EDataTable::LockRowsRead): what a movement reads of
// an article is as stored now, and no other station moves it meanwhile.
#include <cstdint>
#include <string>
#include <vector>

#include "business/catalogue/CArtDepot.h"
#include "business/catalogue/CArticle.h"

struct ArticleStockTables {
  ArticleStockTables();
  // Inside the transaction of a document's writing, before any of its
  // stock moves: the articles of `lignes` (records of the line table) and
  // `autres` (codes of the other articles it moves, its components), then
  // the generic articles of the variant lines, each once and in code
  // order, then the depot records of the lines' articles in key order,
  // made when missing, then the statistics records the lines book. Two documents moving the same articles, listed in
  // other orders, so take them in one order: neither holds one the other
  // waits for while it waits. An article missing is left to its line's
  // movement. False, the reason in IsError of the table, when the engine
  // failed.
  bool LireMouvements(const std::vector<const uint8_t*>& lignes, const std::vector<std::string>& autres);

  CArticle articles;
  CArtDepot depots;
};
