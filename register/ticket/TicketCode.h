#pragma once
// The held-ticket codes scanned or typed at the register.
#include <cstdint>

#include "base/Chaine.h"

// Decodes a held-ticket code: "TA" (any case), 3 characters of prefix, then
// the number. False for anything else.
bool DecoderCodeTicket(const Chaine& code, char (&prefixe)[4], int32_t& numero);
