#pragma once
// CLiensPieces: into which document each document was transformed (a quote
// into an order, an order into a delivery note...), one record per link:
// the document's identity, then the identity of the document it went into.
// For a down-payment invoice the second identity is the document that
// carries the down payment. User-interface thread.
#include <cstdint>

#include "data/GDataTable.h"
#include "dict/LiensPieces.h"

class CLiensPieces : public GDataTable {
 public:
  static constexpr int kTableId = dict::LiensPieces::kTableId;
  static constexpr int kIdentite = 0;
  static constexpr int kIdentiteTransfert = dict::LiensPieces::TransformedPiece.offset;
  static constexpr int kTailleLien = dict::LiensPieces::kSize;

  CLiensPieces();
  // Records that the document of the header record `entete` went into the
  // document its linked-document fields name; a link stored already is
  // kept as it is. False when the insertion fails.
  bool AjouterLien(const uint8_t* entete);
  // True when the document of `identite` (9 bytes) went into another one.
  bool ALiens(const uint8_t* identite);
  // With `cible`: removes the link from `piece` to `cible`. Without: the
  // document `piece` goes away; the links into it are removed and the
  // quotes that went into it are set back in progress, then, for a
  // down-payment invoice, its own links too; all in one transaction. True
  // when every deletion succeeded (false: nothing changed).
  bool SupprimerLiens(const uint8_t* piece, const uint8_t* cible = nullptr);
};
