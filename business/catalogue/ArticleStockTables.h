#pragma once
// The tables a document's stock effects go through, opened once and
// passed to each line's movement: the articles and their depot records.
#include "business/catalogue/CArtDepot.h"
#include "business/catalogue/CArticle.h"

struct ArticleStockTables {
  CArticle articles;
  CArtDepot depots;
};
