#pragma once
// One command of a serial driver: the bytes sent and, for a status query,
// how its answer is read.
#include <cstdint>
#include "base/PTableau.h"

struct SCOMCommand {
  PTableau<unsigned char> bytes;  // empty for a command the driver does not define
  uint16_t answerLength = 0;      // answer bytes read after the command
  uint16_t statusPosition = 0;    // 1-based position of the status byte in the answer
  uint8_t statusMask = 0;         // bits tested in that byte
};
