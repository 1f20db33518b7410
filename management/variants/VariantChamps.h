#pragma once
// What the generic article's tree, cursor and pages share to read records:
// a text field, a text as a key, a variable's header, the type ids of the
// cursor's own fields.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/Chaine.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"

namespace variantes {

inline constexpr int16_t kTypeDate = 4, kTypeFloat = 23;

// The text field of `size` bytes at `offset` of `record`.
inline Chaine TexteChamp(const uint8_t* record, int offset, int size) {
  return record ? Chaine(reinterpret_cast<const char*>(record + offset), size, true) : Chaine();
}

// `texte` zero-filled to `size` bytes (cut to size - 1), as a key takes it.
inline std::vector<char> Cle(const Chaine& texte, int size) {
  std::vector<char> cle(static_cast<size_t>(size), 0);
  std::memcpy(cle.data(), texte.GetString(),
              std::min<size_t>(static_cast<size_t>(texte.GetLength()), static_cast<size_t>(size) - 1));
  return cle;
}

// The header the dictionary gives the item `id` (its native one first).
inline Chaine EnteteDico(uint32_t id) {
  ESchema* schema = ESchema::GetCurrent();
  const DDicoBase* item = schema && schema->GetDico() ? schema->GetDico()->GetItem(id) : nullptr;
  if (!item) return Chaine();
  return item->GetNativeHeader().IsEmpty() ? item->GetHeader() : item->GetNativeHeader();
}

}  // namespace variantes
