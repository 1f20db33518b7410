#pragma once
// CBrowseGridDataArticles: the rows of the article list. An article kept
// outside stock shows blank stock columns; a table that is not an article
// table shows "Err" in every cell.
#include <cstdint>

#include "ui/browse/CBrowseGridMethodTralon.h"

class CBrowseGridDataArticles : public CBrowseGridData {
  Q_OBJECT

 public:
  // The article fields that hold a stock quantity or value.
  static bool IsStockField(uint32_t id);

  Chaine GetColumnText(const CGridCol& column) const override;
};
