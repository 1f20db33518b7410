// The held-ticket codes scanned or typed at the register.
#include "register/ticket/TicketCode.h"

#include <cctype>
#include <cstring>

bool DecoderCodeTicket(const Chaine& code, char (&prefixe)[4], int32_t& numero) {
  if (code.GetLength() < 6 || code.GetLength() > 64) return false;
  const char* t = code.GetString();
  if (std::toupper(static_cast<unsigned char>(t[0])) != 'T' || std::toupper(static_cast<unsigned char>(t[1])) != 'A')
    return false;
  std::memset(prefixe, 0, sizeof prefixe);
  std::memcpy(prefixe, t + 2, 3);
  // The number: its digits, at most nine of them (an int32 always holds them).
  int64_t n = 0;
  int chiffres = 0;
  for (const char* c = t + 5; *c; ++c) {
    if (!std::isdigit(static_cast<unsigned char>(*c)) || ++chiffres > 9) return false;
    n = n * 10 + (*c - '0');
  }
  numero = static_cast<int32_t>(n);
  return chiffres > 0;
}
