#pragma once
// PieceIdentite: the identity of a stored document, its key 0: the type
// byte, the prefix (up to three characters, zero-ended in four bytes) and
// the 32-bit number; nine bytes in the record.
#include <cstdint>
#include <cstring>

#include "dict/Piece.h"

struct PieceIdentite {
  static constexpr int kTaille = dict::Piece::NumeroPiece.End();
  static constexpr int kType = dict::Piece::TypePiece.offset;
  static constexpr int kPrefixe = dict::Piece::PrefixePiece.offset;
  static constexpr int kNumero = dict::Piece::NumeroPiece.offset;

  uint8_t type = 0;
  char prefixe[4] = {};
  int32_t numero = 0;

  PieceIdentite() = default;
  PieceIdentite(uint8_t t, const char* p, int32_t n) : type(t), numero(n) {
    if (p) std::memcpy(prefixe, p, strnlen(p, 3));
  }
  // The identity at the start of a header record (or of any key).
  static PieceIdentite DepuisCle(const uint8_t* cle) {
    PieceIdentite id;
    id.type = cle[kType];
    std::memcpy(id.prefixe, cle + kPrefixe, 3);
    std::memcpy(&id.numero, cle + kNumero, sizeof id.numero);
    return id;
  }
  // Writes the nine bytes of the key.
  void VersCle(uint8_t* cle) const {
    std::memset(cle, 0, kTaille);
    cle[kType] = type;
    std::memcpy(cle + kPrefixe, prefixe, std::strlen(prefixe));
    std::memcpy(cle + kNumero, &numero, sizeof numero);
  }
  bool operator==(const PieceIdentite& o) const {
    return type == o.type && numero == o.numero && std::strncmp(prefixe, o.prefixe, 4) == 0;
  }
  bool operator!=(const PieceIdentite& o) const { return !(*this == o); }
};
