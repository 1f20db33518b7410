#pragma once
// A program as its entry point builds it, started and ended by the test
// in folders of its own (data, configuration, cache, settings, runtime),
// which stay from one start to the next so that a second start finds what
// the first one left.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/Driver.h"
#include "tests/fixtures/ScopedEnv.h"

class CMainFrame;
class CTralonApp;

namespace e2e {

class ProgramRun {
 public:
  // What the program's entry point does to its application object before
  // the start.
  using Prepare = std::function<void(CTralonApp&)>;
  // The folders under `root`, which must exist.
  ProgramRun(const std::string& root, Prepare prepare);
  ~ProgramRun();

  // One session of the program: started as a user starts it (with the
  // command line the preparation gives; none: the dossier opened last,
  // else the demonstration one), `steps`
  // run from its message loop, then ended as a user ends it ("Fichier >
  // Quitter") unless the steps did; returns once the program is gone. A
  // start that fails fails the test.
  void Session(const std::function<void(Driver& user)>& steps);
  bool IsRunning() const { return m_app != nullptr; }

  CTralonApp& App() const { return *m_app; }
  CMainFrame& Frame() const;
  Driver& User() const { return *m_user; }
  const std::string& Root() const { return m_root; }

 private:
  std::string m_root;
  Prepare m_prepare;
  std::vector<std::unique_ptr<ScopedEnv>> m_env;
  std::unique_ptr<CTralonApp> m_app;
  std::unique_ptr<Driver> m_user;
};

}  // namespace e2e
