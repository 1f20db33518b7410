#include "register/payment/NumeroTitre.h"

namespace numero_titre {

bool Lire(std::string_view texte, int64_t& numero) {
  if (texte.empty() || texte.size() > static_cast<size_t>(kMaxChiffres)) return false;
  int64_t valeur = 0;
  for (const char c : texte) {
    if (c < '0' || c > '9') return false;
    valeur = valeur * 10 + (c - '0');
  }
  numero = valeur;
  return true;
}

}  // namespace numero_titre
