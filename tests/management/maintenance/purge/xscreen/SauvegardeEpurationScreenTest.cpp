// The backup before a purge on a real X server: its progress dialog fits
// the screen and shows its texts whole; "Annuler" clicked while the backup
// is written stops it with the backup's failure, and leaves no file.
#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>
#include <string>

#include "base/AppIdentity.h"
#include "framework/barquel/ESaveEngine.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/maintenance/purge/CSauvegardeEpuration.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/management/app/DossierFixture.h"

namespace purge_screen_test {
namespace {

namespace fs = std::filesystem;

// The dialog that a person watches: measured at its first progress, then
// its "Annuler" clicked.
class PurgeScreenWatched : public CSauvegardeEpuration {
 public:
  using CSauvegardeEpuration::CSauvegardeEpuration;
  bool m_clicked = false;
  QString m_caption;

 protected:
  bool OnBackupProgress(int percent) override {
    if (!m_clicked) {
      m_clicked = true;
      EXPECT_TRUE(QTest::qWaitForWindowExposed(this, e2e::kTimeout));
      m_caption = windowTitle();
      e2e::Settle();
      accounting_screen::MeasureAtScreen(this);
      auto* annuler = findChild<QPushButton*>(QStringLiteral("ctl2"));
      bool pressed = false;
      const QMetaObject::Connection seen =
          QObject::connect(annuler, &QPushButton::clicked, this, [&pressed] { pressed = true; });
      EXPECT_TRUE(e2e::ClickAt(annuler));
      // Seen by the click's own handler: the dialog's cancel request is
      // read once, by the backup.
      EXPECT_TRUE(e2e::WaitFor([&] { return pressed; }, 3000));
      QObject::disconnect(seen);
    }
    return CSauvegardeEpuration::OnBackupProgress(percent);
  }
};

class PurgeBackupAtScreen : public dossier_fixture::Dossier {
 protected:
  void SetUp() override {
    size = accounting_screen::OpenScreen();
    if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    SetAppShortName("DF");
    m_sauvegardes = m_root + "/sauvegardes";
    m_archives = m_root + "/archives";
    SpecialZelkPath::Set(21, m_sauvegardes.c_str());
    SpecialZelkPath::Set(34, m_archives.c_str());
  }
  void TearDown() override {
    SpecialZelkPath::Reset();
    if (m_app) Dossier::TearDown();
  }
  QString size;
  std::string m_sauvegardes, m_archives;
};

TEST_F(PurgeBackupAtScreen, AnnulerClickedDuringTheBackupStopsItAndLeavesNoFile) {
  CWizArchivage sheet(false, nullptr);
  PurgeScreenWatched dialog(sheet);
  EXPECT_EQ(dialog.Run(m_path.c_str(), "Durand & Fils", QDateTime::currentDateTime()),
            unsigned{CSauvegardeEpuration::IDS_ECHEC_SAUVEGARDE});
  EXPECT_TRUE(dialog.m_clicked);
  EXPECT_EQ(dialog.m_caption, QStringLiteral("Sauvegarde des données en cours..."));
  EXPECT_EQ(dialog.GetBackupResult(), ESaveEngine::resultCancelled);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(fs::is_empty(m_sauvegardes));
  EXPECT_TRUE(fs::is_empty(m_archives));
  EXPECT_TRUE(m_app->IsDossierOpen());
}

}  // namespace
}  // namespace purge_screen_test
