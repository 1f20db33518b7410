// The register's journal of receipts left to print, as read at its start
// from the dossier's folder: at most its bound of tickets, each once, each
// a prefix of one to three letters or digits, whatever the file holds.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "register/ticket/RecusEnAttente.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto recus = LireRecusEnAttente(std::string_view(reinterpret_cast<const char*>(data), size));
  if (recus.size() > kMaxRecusEnAttente) {
    std::fprintf(stderr, "more receipts than the bound\n");
    abort();
  }
  for (size_t i = 0; i < recus.size(); ++i) {
    const size_t n = strnlen(recus[i].prefixe, sizeof recus[i].prefixe);
    bool propre = n >= 1 && n <= 3;
    for (size_t k = 0; k < n; ++k) propre = propre && std::isalnum(static_cast<unsigned char>(recus[i].prefixe[k]));
    for (size_t j = 0; j < i; ++j) propre = propre && !(recus[j] == recus[i]);
    if (!propre) {
      std::fprintf(stderr, "a receipt with a wrong or repeated key\n");
      abort();
    }
  }
  return 0;
}
