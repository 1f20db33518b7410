#include "business/documents/CPieceID.h"

#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "framework/orvasse/ESchema.h"

namespace {

void IdentitePieceID(uint8_t* out, uint8_t type, const char* prefixe, int32_t numero) {
  std::memset(out, 0, 9);
  out[0] = type;
  std::memcpy(out + 1, prefixe, strnlen(prefixe, 3));
  RecordPut<int32_t>(out, 5, numero);
}

}  // namespace

CPieceID::CPieceID() : EDataTable(kTableId, nullptr) {}

CPieceID::CPieceID(ESchema* schema) : EDataTable(kTableId, schema) {}

bool CPieceID::Enregistrer(const uint8_t* identite) {
  if (GetEqual(kCleIdentite, identite, 9) >= 0) return true;
  InitBuffer();
  std::memcpy(static_cast<uint8_t*>(GetBuffer()) + kIdentite, identite, 9);
  return Insert() >= 0;
}

long CPieceID::Supprimer(const uint8_t* identite) {
  const long pos = GetEqual(kCleIdentite, identite, 9);
  if (pos < 0 || Lock(pos, true) < 0) return -1;
  return DeleteOne(pos) ? pos : -1;
}

int32_t CPieceID::GetId(uint8_t type, const char* prefixe, int32_t numero) {
  uint8_t identite[9];
  IdentitePieceID(identite, type, prefixe, numero);
  if (GetEqual(kCleIdentite, identite, sizeof identite) < 0) return 0;
  return RecordGet<int32_t>(static_cast<const uint8_t*>(GetBuffer()), kIdPiece);
}

int32_t CPieceID::GetOrCreateId(uint8_t type, const char* prefixe, int32_t numero) {
  if (const int32_t id = GetId(type, prefixe, numero)) return id;
  InitBuffer();
  auto* r = static_cast<uint8_t*>(GetBuffer());
  IdentitePieceID(r + kIdentite, type, prefixe, numero);
  if (Insert() < 0) return 0;
  return RecordGet<int32_t>(r, kIdPiece);
}

int32_t GetIdPiece(ESchema* schema, uint8_t type, const char* prefixe, int32_t numero) {
  CPieceID ids(schema);
  return ids.GetId(type, prefixe, numero);
}

int32_t GetOrCreateIdPiece(ESchema* schema, uint8_t type, const char* prefixe, int32_t numero) {
  CPieceID ids(schema);
  return ids.GetOrCreateId(type, prefixe, numero);
}
