#pragma once
// A test of the application in folders of its own: data, configuration,
// settings and runtime (the single-instance mark) under one temporary
// folder, with no batch credentials from outside; the login and the
// special folders are put back afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "framework/dravik/CDlgSauvegarderDossier.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CTralonApp.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

class AppFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    char name[] = "/tmp/appfolders-XXXXXX";
    m_root = mkdtemp(name);
    for (const char* folder : {"/data", "/config", "/settings", "/run"})
      std::filesystem::create_directories(m_root + folder);
    m_env.emplace_back(std::make_unique<ScopedEnv>("XDG_DATA_HOME", (m_root + "/data").c_str()));
    m_env.emplace_back(std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", (m_root + "/config").c_str()));
    m_env.emplace_back(std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str()));
    m_env.emplace_back(std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", (m_root + "/run").c_str()));
    for (const char* variable : {"TRALON_USER", "TRALON_PASSWORD", "TRALON_PASSWORD_FILE"})
      m_env.emplace_back(std::make_unique<ScopedEnv>(variable, nullptr));
    SpecialZelkPath::Reset();
    // Closing the dossier proposes no backup unless a test asks for it.
    CDlgSauvegarderDossier::SetMustShow(false);
  }
  void TearDown() override {
    GetELogin().SetUserFolder(Chaine());
    GetELogin().SetZelkLoginSupport(true, false);
    EWistral::ResetCurrentUser();
    SpecialZelkPath::Reset();
    m_env.clear();
    std::filesystem::remove_all(m_root);
  }

  // A started application (on the demonstration dossier when the command
  // line names none).
  static std::unique_ptr<CTralonApp> StartApp(const std::vector<Chaine>& arguments = {}) {
    auto app = std::make_unique<CTralonApp>();
    app->SetCommandLine(arguments);
    EXPECT_TRUE(app->InitInstance());
    return app;
  }

  std::string m_root;
  std::vector<std::unique_ptr<ScopedEnv>> m_env;
};
