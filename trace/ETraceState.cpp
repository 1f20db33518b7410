#include "trace/ETraceState.h"

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path Executable() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

}  // namespace

ETraceState& ETraceState::Get() {
  static ETraceState state;
  return state;
}

Chaine ETraceState::ProgramName() { return Chaine(Executable().stem().c_str()); }

Chaine ETraceState::DefaultTracePath() {
  std::filesystem::path exe = Executable();
  return Chaine(exe.replace_extension(".txt").c_str());
}
