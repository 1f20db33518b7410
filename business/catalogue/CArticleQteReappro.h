#pragma once
// CArticleQteReappro: the article table of the reorder computations. It
// answers the quantity of an article on open customer or supplier orders
// from quantities gathered once for all articles, per document type and
// depot, instead of reading the document lines of each article.
#include <map>
#include <string>
#include <utility>

#include "business/catalogue/CArticle.h"

class CArticleQteReappro : public CArticle {
 public:
  // The quantity of the current article on the open documents of the type
  // (21 customer orders, 10 supplier orders), in the depot or (empty) in
  // all. Gathered at the first call for that type and depot.
  double CalcQteEnCours(int type, const Chaine& depot) override;

 private:
  using Cache = std::map<std::string, double>;
  // Keyed by the document type and the depot filter.
  std::map<std::pair<int, std::string>, Cache> m_caches;
  void Remplir(int type, const Chaine& depot, Cache& cache);
};
