#include "trace/ETraceState.h"

#include "base/Path.h"

ETraceState& ETraceState::Get() {
  static ETraceState state;
  return state;
}

Chaine ETraceState::ProgramName() { return GetModuleFilePath().GetFileTitle(); }

Chaine ETraceState::DefaultTracePath() {
  return CombinePath(GetModuleDirectory(), ProgramName() + ".txt");
}
