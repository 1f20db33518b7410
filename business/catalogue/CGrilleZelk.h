#pragma once
// CGrilleZelk: one price per customer grid code and article code, which
// the line calculator consults when the workstation's setting asks for it.
// User-interface thread.
#include "base/Chaine.h"
#include "data/GDataTable.h"

class CGrilleZelk : public GDataTable {
 public:
  static constexpr int kTableId = 24209;
  static constexpr int kCodeGrilleClient = 0;
  static constexpr int kCodeGrilleClientSize = 7;
  static constexpr int kCodeArticle = 7;
  static constexpr int kCodeArticleSize = 25;
  static constexpr int kPrix = 32;
  static constexpr int kCleSize = 32;

  CGrilleZelk() : GDataTable(kTableId) {}

  // The price of `article` in the grid of `client`; 0 when the customer
  // is unknown or his grid has no price for the article.
  double GetPrixArticleClient(const Chaine& article, const Chaine& client);
};
