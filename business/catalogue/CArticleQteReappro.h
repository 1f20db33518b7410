#pragma once
// CArticleQteReappro: the article table of the reorder computations. It
// answers the quantity of an article on open customer or supplier orders
// from quantities gathered once for all articles, per document type (each
// depot's and all depots' together, in one pass over the open documents),
// instead of reading the document lines of each article.
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "business/catalogue/CArticle.h"

class CArticleQteReappro : public CArticle {
 public:
  // The quantity of the current article on the open documents of the type
  // (21 customer orders, 10 supplier orders), in the depot or (empty) in
  // all. Gathered at the first call for that type.
  double CalcQteEnCours(int type, const Chaine& depot) override;

 private:
  using Cache = std::unordered_map<std::string, double>;
  // Keyed by the document type and the depot (empty: all depots).
  std::map<std::pair<int, std::string>, Cache> m_caches;
  std::set<int> m_remplis;  // the types gathered
  void Remplir(int type);
};
