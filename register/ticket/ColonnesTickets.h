#pragma once
// The columns a list of the register's tickets shows by default: prefix,
// number, date, customer code and name, address and the net to pay, as
// fields of the held tickets' table or of the documents' table.
#include <cstdint>
#include <vector>

#include "dict/Piece.h"
#include "dict/PieceFO.h"

inline std::vector<uint32_t> ColonnesTickets(bool attente) {
  namespace P = dict::Piece;
  namespace F = dict::PieceFO;
  if (attente)
    return {F::PrefixePiece.id, F::NumeroPiece.id, F::DatePiece.id, F::CodeTiers.id, F::NomTiers.id, F::Adresse.id,
            F::NetAPayer.id};
  return {P::PrefixePiece.id, P::NumeroPiece.id, P::DatePiece.id, P::CodeTiers.id, P::NomTiers.id, P::Adresse.id,
          P::NetAPayer.id};
}
