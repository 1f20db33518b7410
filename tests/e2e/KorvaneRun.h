#pragma once
// The management program as its entry point builds it (see ProgramRun).
#include <string>
#include <vector>

#include "programs/korvane/KorvaneApp.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/CTralonApp.h"
#include "tests/e2e/ProgramRun.h"

namespace e2e {

// What the entry point does, without the dashboard each dossier opens
// with unless a test asks for it, so that the windows a test opens are the
// only ones (the user's setting stays as it is).
inline void PrepareKorvaneForTest(CTralonApp& app, const std::vector<Chaine>& arguments, bool dashboardAtStart = false) {
  PrepareKorvaneApp(app, arguments);
  if (!dashboardAtStart) app.GetCommandTargets().openingDashboard = nullptr;
}

class KorvaneRun : public ProgramRun {
 public:
  explicit KorvaneRun(const std::string& root, bool dashboardAtStart = false)
      : ProgramRun(root, [dashboardAtStart](CTralonApp& app) { PrepareKorvaneForTest(app, {}, dashboardAtStart); }) {}
};

}  // namespace e2e
