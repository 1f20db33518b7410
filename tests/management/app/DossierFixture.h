#pragma once
// A dossier of the program made by the test in its own temporary folder
// (with its own settings root and data home), opened by an application
// that takes the program's dictionary from the build.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/CFolder.h"
#include "data/EAppServices.h"
#include "data/reorg/TralonLoader.h"
#include "framework/dravik/CDlgSauvegarderDossier.h"
#include "framework/heddon/EEventLog.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "management/app/CTralonApp.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace dossier_fixture {

// The program with its dictionary taken from the build.
class App : public CTralonApp {
 public:
  using CTralonApp::m_accountingLink;
  bool MakeMainFrame() { return CreateMainFrame(); }
  // The country's formats, as the start-up sets them.
  void SetCountry() { InitCountry(); }

 protected:
  std::unique_ptr<TralonLoader> NewDicoLoader(const Chaine& dataFolder) override {
    return std::make_unique<TralonLoader>(dataFolder + "/tralon.dic", TRALON_DIC, Chaine(), Chaine());
  }
};

inline std::string MakeRoot(const char* name) {
  std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
  return mkdtemp(pattern.data());
}

// Writes dossier "Test" (its data folder "Fenk.0") under `root`: the
// program's dictionary and every table, empty; returns its parameter file.
inline std::string CreateDossier(const std::string& root) {
  const std::string data = root + "/Societe/Fenk.0";
  std::filesystem::create_directories(data);
  DDicoHandler dico;
  if (!dico.Load(TRALON_DIC) || !dico.Save(0, (data + "/tralon.dic").c_str(), 0)) return std::string();
  ESchema schema;
  if (!schema.Open(&dico, data.c_str(), true)) return std::string();
  schema.Close();
  CFolder folder;
  if (!folder.Create((root + "/Societe").c_str(), "Test", 1, 0, "")) return std::string();
  return folder.GetPath().GetString();
}

// The kinds of the events in the open dossier's log, in order, each
// followed by ";".
inline std::string EventKinds() {
  ESchema* schema = ESchema::GetCurrent();
  EEventLog log(schema->GetDico()->GetDico()->FindRubric("EventLog"), schema);
  std::string kinds;
  EDataTable* table = log.GetTable();
  for (long pos = table ? table->GetFirst(0) : -1; pos >= 0; pos = table->GetNext())
    kinds += std::string(static_cast<const char*>(table->GetBuffer()) + 8) + ";";
  return kinds;
}

class Dossier : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_FALSE(m_root.empty());
    m_path = CreateDossier(m_root);
    ASSERT_FALSE(m_path.empty());
    m_data = m_root + "/Societe/Fenk.0";
    // Closing the dossier proposes no backup unless a test asks for it.
    CDlgSauvegarderDossier::SetMustShow(false);
    m_app = std::make_unique<App>();
  }
  void TearDown() override {
    m_app.reset();
    std::filesystem::remove_all(m_root);
  }
  bool Open() { return m_app->OpenDossier(m_path.c_str()); }

  std::string m_root = MakeRoot("dossier-test");
  ScopedEnv m_settings{"TRALON_SETTINGS_ROOT", (m_root + "/settings").c_str()};
  ScopedEnv m_home{"XDG_DATA_HOME", (m_root + "/home").c_str()};
  ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root + "/config").c_str()};
  ScopedEnv m_runtime{"XDG_RUNTIME_DIR", (m_root + "/run").c_str()};
  std::string m_path, m_data;
  std::unique_ptr<App> m_app;
  EMessageRecorder m_messages;
};

}  // namespace dossier_fixture
