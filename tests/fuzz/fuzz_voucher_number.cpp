// Scanned voucher numbers: any bytes. A text is read only when it is one to
// ten digits, and then to its own value.
#include <cstdlib>
#include <string>
#include <string_view>

#include "register/payment/NumeroTitre.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view texte(reinterpret_cast<const char*>(data), size);
  int64_t numero = -1;
  const bool lu = numero_titre::Lire(texte, numero);
  const bool chiffres = !texte.empty() && texte.size() <= 10 &&
                        texte.find_first_not_of("0123456789") == std::string_view::npos;
  if (lu != chiffres) std::abort();
  if (lu && numero != std::stoll(std::string(texte))) std::abort();
  if (!lu && numero != -1) std::abort();
  return 0;
}
