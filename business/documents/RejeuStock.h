#pragma once
// The stock effects of stored lines applied again: the lines that move
// stock (stock and sales or purchase kinds, neither quotes nor customer
// orders), dated within a period, each through its document as its save
// applies it, components included. A closed document other than an invoice
// or a supplier invoice moves nothing again (what closed it moved it).
#include <cstdint>
#include <functional>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

struct ArticleStockTables;
class CPiece;

struct RejeuStock {
  // Which lines (the stored line) take part; every one when empty.
  std::function<bool(const uint8_t* ligne)> garder;
  // Told of each line applied again, its document read.
  std::function<void(CPiece& piece, const uint8_t* ligne)> progres;
  // Why the replay stopped, when a movement said so.
  Chaine erreur;
};

// The lines dated from `debut` to `fin` (both included), applied again in
// date order. False when a line or its movement could not be written.
bool RejouerMouvementsStock(ArticleStockTables& tables, const EDate& debut, const EDate& fin, RejeuStock& rejeu);
