#include "framework/mosgarn/EDynFolders.h"

namespace {

struct State {
  std::vector<EDynFolders::Defaults> defaults;
  bool suspended = true;
};

State& Current() {
  static State state;
  return state;
}

}  // namespace

void EDynFolders::SetDefaultParams(const Chaine& program, const std::vector<Application>& applications, bool flag,
                                   const Chaine& dictionary) {
  State& state = Current();
  Defaults entry{program, applications, flag, dictionary};
  for (Defaults& existing : state.defaults)
    if (existing.program.EqualsNoCase(program)) {
      existing = entry;
      state.suspended = true;
      return;
    }
  state.defaults.push_back(entry);
  state.suspended = true;
}

void EDynFolders::ResumeDefaults() { Current().suspended = false; }

void EDynFolders::DeleteDefaults() {
  Current().defaults.clear();
  Current().suspended = true;
}

std::vector<EDynFolders::Defaults> EDynFolders::GetDefaults() {
  const State& state = Current();
  return state.suspended ? std::vector<Defaults>() : state.defaults;
}

const EDynFolders::Application* EDynFolders::FindApplication(const Chaine& path) {
  const State& state = Current();
  if (state.suspended) return nullptr;
  for (const Defaults& defaults : state.defaults)
    for (const Application& application : defaults.applications) {
      const int length = application.extension.GetLength();
      if (length && path.GetLength() >= length && path.Right(length).EqualsNoCase(application.extension))
        return &application;
    }
  return nullptr;
}
