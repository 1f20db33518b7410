#pragma once
// This library's own text of `id`, else the program's.
#include "base/Chaine.h"
#include "base/EResources.h"

inline Chaine TextePaiements(unsigned id) {
  Chaine text;
  if (HRESMODULE own = FindResourceModule("reports_payments"); !own || !text.LoadUIString(id, own)) text.LoadString(id);
  return text;
}

// Texts the payment reports share.
namespace payments_text {
inline constexpr unsigned kImpression = 5545;  // "Impression "
inline constexpr unsigned kApercu = 5551;      // "Aperçu "
inline constexpr unsigned kDroit = 5805;       // the right refused
}  // namespace payments_text
