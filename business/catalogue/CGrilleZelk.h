#pragma once
// CGrilleZelk: one price per customer grid code and article code, which
// the line calculator consults when the workstation's setting asks for it.
// User-interface thread.
#include "base/Chaine.h"
#include "data/GDataTable.h"
#include "dict/GrilleZelk.h"

class CGrilleZelk : public GDataTable {
 public:
  static constexpr int kTableId = dict::GrilleZelk::kTableId;
  static constexpr int kCodeGrilleClient = dict::GrilleZelk::CodeGrilleClient.offset;
  static constexpr int kCodeGrilleClientSize = dict::GrilleZelk::CodeGrilleClient.width;
  static constexpr int kCodeArticle = dict::GrilleZelk::CodeArticle.offset;
  static constexpr int kCodeArticleSize = dict::GrilleZelk::CodeArticle.width;
  static constexpr int kPrix = dict::GrilleZelk::Prix.offset;
  static constexpr int kCleSize = 32;

  CGrilleZelk() : GDataTable(kTableId) {}

  // The price of `article` in the grid of `client`; 0 when the customer
  // is unknown or his grid has no price for the article.
  double GetPrixArticleClient(const Chaine& article, const Chaine& client);
};
