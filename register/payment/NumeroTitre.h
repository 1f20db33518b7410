#pragma once
// The number of a voucher, gift cheque or credit note as a scanner sends
// it: one to ten decimal digits, nothing else.
#include <cstdint>
#include <string_view>

namespace numero_titre {

inline constexpr int kMaxChiffres = 10;

// False, `numero` unchanged, for any other text.
bool Lire(std::string_view texte, int64_t& numero);

}  // namespace numero_titre
