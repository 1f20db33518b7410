#pragma once
// The dossier of the document window's tests: customer "C1", a settings
// root of the test's own, the editor's values as at start-up and its
// template.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/StringText.h"
#include "business/documents/PartyEffects.h"
#include "business/parties/RegisterPartyEffects.h"
#include "framework/wistral/EWistral.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceMultiDocTemplate.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

// While it lives, a save moves the party's figures.
struct EffetsTiers {
  EffetsTiers() { RegisterPartyEffects(); }
  ~EffetsTiers() {
    PartyEffects::SetMajCumulsClient({});
    PartyEffects::SetMajCumulsFournisseur({});
  }
  EffetsTiers(const EffetsTiers&) = delete;
  EffetsTiers& operator=(const EffetsTiers&) = delete;
};

class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(dossier.IsReady());
    root = "/tmp/editor-test-XXXXXX";
    ASSERT_TRUE(mkdtemp(root.data()));
    settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", (root + "/settings").c_str());
    CPieceEditorApp::Get().Reset();
    EWistral::ResetCurrentUser();
    CClient clients;
    ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
    positionClient = clients.GetCurrent();
    modele = std::make_unique<CPieceMultiDocTemplate>();
  }
  void TearDown() override {
    modele.reset();
    EWistral::ResetCurrentUser();
    CPieceEditorApp::Get().Reset();
    settings.reset();
    std::filesystem::remove_all(root);
  }
  const std::vector<ERecordedMessage>& Messages() { return dossier.Messages().Messages(); }

  PartiesDossier dossier;
  std::string root;
  std::unique_ptr<ScopedEnv> settings;
  std::unique_ptr<CPieceMultiDocTemplate> modele;
  long positionClient = -1;
};
