#pragma once
// COuvrirPiece: how the lists of document lines (the line search, the
// customer history, the article consultations) open the document of a
// line: the application gives the opener, by the document's identity, in
// the stock document window for the stock types. Without one nothing
// opens. User-interface thread.
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "base/Chaine.h"

class QWidget;

class COuvrirPiece {
 public:
  using Opener = std::function<void(uint8_t type, const Chaine& prefixe, int32_t numero, bool stock)>;
  static void Set(Opener opener);
  // Opens the document; false without an opener.
  static bool Ouvrir(uint8_t type, const Chaine& prefixe, int32_t numero, bool stock);
  // A record window's link to a stored document: without `right` the user
  // is told (5805, at `parent`); with it, the first of `types` holding the
  // document of that prefix and number opens. False when nothing opened
  // (no right, no document named, none stored).
  static bool OuvrirStockee(QWidget* parent, int right, std::initializer_list<uint8_t> types, const Chaine& prefixe,
                            int32_t numero, bool stock);
};
