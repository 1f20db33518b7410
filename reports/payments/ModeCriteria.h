#pragma once
// The payment-mode criteria of the payment reports' mode page: code and
// label ranges and a type; an empty bound bounds nothing.
#include <cstdint>

class CModeRegl;
class COptionModeRegl;

struct CriteresModes {
  char modeDe[7] = {}, modeA[7] = {};
  char libelleDe[33] = {}, libelleA[33] = {};
  uint8_t type = 100;  // 100: every type
  bool HasCodes() const { return modeDe[0] || modeA[0]; }
};

// The criteria the page holds as of its last apply.
CriteresModes CriteresDeLaPage(const COptionModeRegl& page);
// The payment mode `code` is found in `modes` and passes `c`: its code
// within the code bounds (byte order), its label within the label bounds
// (case ignored), its type the chosen one unless every type is.
bool ModeAccepte(CModeRegl& modes, const char* code, const CriteresModes& c);
