#pragma once
// The trace library's state, one per process. Written by InitTrace before
// any scope is traced, read without a lock afterwards.
#include <cstdint>

#include "base/Chaine.h"
#include "base/EAssociative.h"

struct ETraceState {
  bool enabled = false;  // "EnableTrace"
  bool active = false;   // the level dialog was confirmed
  Chaine path;           // the trace file
  FAssociative<uint16_t, Chaine> categories;  // category bit to its name
  uint16_t mask = 0;     // the categories ticked in the level dialog

  // Whether a scope of `level` is written.
  bool Traces(uint16_t level) const { return enabled && active && (level & mask) != 0; }

  static ETraceState& Get();

  // The running program: its executable's name without extension, and the
  // default trace file (that name with ".txt", beside the executable).
  static Chaine ProgramName();
  static Chaine DefaultTracePath();
};
