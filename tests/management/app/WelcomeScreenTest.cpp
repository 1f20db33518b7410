// The welcome screen: the dossiers it lists, shown when no dossier is open
// and gone once one opens from it.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>

#include "framework/quenti/SpecialZelkPath.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "management/app/WelcomeScreen.h"
#include "tests/management/app/AppFolders.h"

namespace {

namespace fs = std::filesystem;

class Welcome : public AppFolders {
 protected:
  void Touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "[General]\n";
  }
  EMessageRecorder m_messages;
};

TEST_F(Welcome, ListsTheLastDossierThenThoseOfTheFolderAndItsSubFolders) {
  const std::string folder = m_root + "/Dossiers";
  for (const char* name : {"/b.fenk", "/A/a.FENK", "/A/deep/c.fenk", "/notes.txt", "/B/b.fenk.old"})
    Touch(folder + name);
  const std::string last = m_root + "/ailleurs/z.fenk";
  Touch(last);
  const std::vector<Chaine> expected = {last.c_str(), (folder + "/A/a.FENK").c_str(), (folder + "/b.fenk").c_str()};
  EXPECT_EQ(WelcomeScreen::FindDossiers(last.c_str(), folder.c_str()), expected);
  // The last one listed once; a last one that is gone, not at all.
  EXPECT_EQ(WelcomeScreen::FindDossiers((folder + "/b.fenk").c_str(), folder.c_str()),
            (std::vector<Chaine>{(folder + "/b.fenk").c_str(), (folder + "/A/a.FENK").c_str()}));
  EXPECT_EQ(WelcomeScreen::FindDossiers((m_root + "/gone.fenk").c_str(), folder.c_str()).size(), 2u);
  EXPECT_TRUE(WelcomeScreen::FindDossiers(Chaine(), (m_root + "/absent").c_str()).empty());
}

TEST_F(Welcome, ShownWithoutADossierAndGoneOnceOneOpensFromIt) {
  CTralonApp app;
  ASSERT_TRUE(app.InitInstance());
  ASSERT_TRUE(app.IsDossierOpen());
  CMainFrame& frame = *app.GetMainFrame();
  EXPECT_FALSE(frame.IsWelcomeShown());
  const Chaine dossier = app.GetDossierPath();
  ASSERT_TRUE(app.ExecuteCommand(CTralonApp::ID_DOSSIER_CLOSE));
  ASSERT_FALSE(app.IsDossierOpen());
  ASSERT_TRUE(frame.IsWelcomeShown());
  const std::vector<Chaine> listed = frame.GetWelcome()->GetDossiers();
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front(), dossier);
  frame.GetWelcome()->OpenRow(0);
  EXPECT_TRUE(app.IsDossierOpen());
  EXPECT_FALSE(frame.IsWelcomeShown());
  // "Ouvrir..." brings it back over the open dossier.
  ASSERT_TRUE(app.ExecuteCommand(CTralonApp::ID_DOSSIER_LIST));
  EXPECT_TRUE(frame.IsWelcomeShown());
  EXPECT_TRUE(app.IsDossierOpen());
  app.CloseAllFiles();
}

}  // namespace
