#pragma once
// The management program as its entry point builds it (see ProgramRun).
#include <string>

#include "programs/korvane/KorvaneApp.h"
#include "tests/e2e/ProgramRun.h"

namespace e2e {

class KorvaneRun : public ProgramRun {
 public:
  explicit KorvaneRun(const std::string& root)
      : ProgramRun(root, [](CTralonApp& app) { PrepareKorvaneApp(app, {}); }) {}
};

}  // namespace e2e
