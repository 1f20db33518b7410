// Codes scanned or typed at the register: a held-ticket code gives a
// prefix of three characters at most and a number that is not negative,
// or nothing; a price or weight label gives finite values, or nothing.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "register/ticket/TicketCode.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Chaine code = InputText(data, size);
  char prefixe[4];
  int32_t numero = -1;
  if (DecoderCodeTicket(code, prefixe, numero) && (std::strlen(prefixe) > 3 || numero < 0)) {
    std::fprintf(stderr, "a held-ticket code gave a wrong key\n");
    abort();
  }
  Chaine prefixeLabel, partie;
  double prix = 0, quantite = 0;
  char cle = 0;
  const int genre = CArticle::DecodeCodeBarre(code, prefixeLabel, partie, prix, quantite, cle);
  if (!std::isfinite(prix) || !std::isfinite(quantite) || (genre == 0 && (prix != 0 || quantite != 0))) {
    std::fprintf(stderr, "a label gave values it does not hold\n");
    abort();
  }
  return 0;
}
