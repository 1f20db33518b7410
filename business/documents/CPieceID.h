#pragma once
// CPieceID: a 32-bit identifier for each saved document, given by the
// table when the document is first written and kept for its life.
// User-interface thread.
#include <cstdint>

#include "dict/PieceID.h"
#include "framework/orvasse/EDataTable.h"

class ESchema;

class CPieceID : public EDataTable {
 public:
  static constexpr int kTableId = dict::PieceID::kTableId;
  static constexpr int kIdPiece = dict::PieceID::IdPiece.offset;
  static constexpr int kIdentite = dict::PieceID::TypePiece.offset;
  static constexpr int kCleIdentite = 1;

  // The dossier's table; or the table of a schema.
  CPieceID();
  explicit CPieceID(ESchema* schema);

  // Gives the document of `identite` (9 bytes) an id when it has none.
  // False when the insertion fails.
  bool Enregistrer(const uint8_t* identite);
  // Deletes the document's id: the deletion's result, -1 when it has none.
  long Supprimer(const uint8_t* identite);
  // The document's id, or 0.
  int32_t GetId(uint8_t type, const char* prefixe, int32_t numero);
  // The id, made when missing; 0 when it cannot be made.
  int32_t GetOrCreateId(uint8_t type, const char* prefixe, int32_t numero);
};

// A CPieceID of `schema` (null: the dossier's) for one question.
int32_t GetIdPiece(ESchema* schema, uint8_t type, const char* prefixe, int32_t numero);
int32_t GetOrCreateIdPiece(ESchema* schema, uint8_t type, const char* prefixe, int32_t numero);
