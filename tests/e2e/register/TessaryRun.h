#pragma once
// The register program as its entry point builds it, started on the
// dossier given on its command line (see ProgramRun), with a device
// configuration of its own under the test's folders.
#include <functional>
#include <memory>
#include <string>

#include "tests/e2e/ProgramRun.h"

class CEcranVenteFrame;

namespace e2e {

class TessaryRun : public ProgramRun {
 public:
  explicit TessaryRun(const std::string& root);
  // The dossier's parameter file, given on the command line of the next
  // sessions; none: the program starts without arguments.
  void SetDossier(const std::string& dossier) { m_dossier = dossier; }
  // ProgramRun::Session, the sales screen closed after `steps` when they
  // left it open (the program's window comes back only then).
  void Session(const std::function<void(Driver& user)>& steps);
  // The sales screen, once it shows; null, with a failure, when it did not
  // show in time.
  static CEcranVenteFrame* WaitForScreen(int ms = kTimeout);

 private:
  std::unique_ptr<ScopedEnv> m_devices;
  std::string m_dossier;
};

}  // namespace e2e
