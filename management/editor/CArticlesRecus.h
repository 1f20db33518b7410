#pragma once
// CArticlesRecus: the codes of the articles a reception of supplier orders
// received, and the search for the open customer orders they can now
// serve. The search shares the stock of the received articles among the
// open customer orders in date order, keeps every order that got some of
// it and opens the delivery of customer orders on them: all pointed when
// every one is served in full, or, for a single order served in part, its
// partial delivery at once, pre-filled with what the search gave it. It
// changes no record itself. User-interface thread.
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "base/FDictionnary.h"
#include "management/editor/PieceIdentite.h"

class CArticle;
class IProgressDlg;
class QWidget;

class CArticlesRecus {
 public:
  enum { IDS_RECHERCHER = 63303, IDS_AUCUNE = 63304, IDS_PATIENTER = 63305 };
  // The delivery of the orders found, all pointed with `pointerTout`, the
  // partial delivery pre-filled from `allocation` (null: none).
  using Livrer = std::function<void(const std::vector<PieceIdentite>& commandes, bool pointerTout,
                                    FDictionnary<double>* allocation)>;

  // `codes`: sorted, each once.
  explicit CArticlesRecus(std::vector<Chaine> codes) : m_codes(std::move(codes)) {}

  // Asks whether to look, looks with a progress that can stop it, then
  // delivers the orders found or says that there are none.
  void FindDeliverableOrders(QWidget* parent, const Livrer& livrer) const;

  // The search itself, over every open customer order in date order: the
  // orders found, whether all of them are served in full, and what was
  // given per received article (all the orders' lines together). False
  // when the progress was stopped.
  bool Rechercher(std::vector<PieceIdentite>& commandes, bool& servies, FDictionnary<double>& allocation,
                  IProgressDlg* progression) const;

  // Adds to the sorted codes `codes` those of `autres`, each once.
  static void Ajouter(std::vector<Chaine>& codes, const std::vector<Chaine>& autres);

  // The stock the depot `depot` can give of the article in `articles`'
  // buffer: the article's whole stock with one depot.
  static double Stock(const CArticle& articles, const Chaine& depot);

 private:
  bool IsRecu(const Chaine& code) const;

  std::vector<Chaine> m_codes;
};
