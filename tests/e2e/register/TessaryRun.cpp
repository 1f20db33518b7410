#include "tests/e2e/register/TessaryRun.h"

#include <filesystem>

#include "base/Chaine.h"
#include "programs/tessary/TessaryApp.h"
#include "register/screen/CEcranVenteFrame.h"

namespace e2e {

TessaryRun::TessaryRun(const std::string& root)
    : ProgramRun(root, [this](CTralonApp& app) {
        PrepareTessaryApp(app, m_dossier.empty() ? std::vector<Chaine>() : std::vector<Chaine>{Chaine(m_dossier.c_str())});
      }) {
  // The workstation's device configuration is the test's.
  std::filesystem::create_directories(root + "/common");
  m_devices = std::make_unique<ScopedEnv>("TRALON_COMMON_APPDATA", (root + "/common").c_str());
}

void TessaryRun::Session(const std::function<void(Driver& user)>& steps) {
  ProgramRun::Session([&steps](Driver& user) {
    steps(user);
    CEcranVenteFrame* frame = CEcranVenteFrame::Instance();
    if (!frame || !frame->isVisible()) return;
    frame->close();
    Settle();
    if (CEcranVenteFrame::Instance() && CEcranVenteFrame::Instance()->isVisible()) {
      ADD_FAILURE() << "the sales screen did not close";
      delete CEcranVenteFrame::Instance();
    }
  });
}

CEcranVenteFrame* TessaryRun::WaitForScreen(int ms) {
  const bool shown = WaitFor([] { return CEcranVenteFrame::Instance() && CEcranVenteFrame::Instance()->isVisible(); }, ms);
  EXPECT_TRUE(shown) << "the sales screen did not show";
  return shown ? CEcranVenteFrame::Instance() : nullptr;
}

}  // namespace e2e
