// The dashboard each dossier opens with: shown once the opening's work is
// over, never inside a modal window still open then, and never for a
// dossier closed meanwhile; closed with its dossier.
#include <gtest/gtest.h>

#include <QDialog>
#include <QMdiArea>
#include <QTextBrowser>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "management/app/WelcomeScreen.h"
#include "reports/dashboard/ui/CTableauDeBordView.h"
#include "tests/e2e/KorvaneRun.h"

namespace dashboard_opening_test {

bool DashboardOpeningShown() {
  CTableauDeBordView* view = CTableauDeBordView::GetOuverte();
  return view && !view->GetGeneratedPage().IsEmpty() && !view->GetBrowser()->toPlainText().trimmed().isEmpty();
}

TEST(DashboardAtOpening, WaitsForTheOpeningsModalWindowsAndGoesWithTheDossier) {
  char pattern[] = "/tmp/e2e-tableau-XXXXXX";
  const std::string root = mkdtemp(pattern);
  {
    e2e::KorvaneRun korvane(root, true);
    korvane.Session([&](e2e::Driver&) {
      // The steps begin once the page is there and the program takes input.
      ASSERT_TRUE(DashboardOpeningShown());
      EXPECT_TRUE(korvane.Frame().isEnabled());
      EXPECT_EQ(korvane.Frame().GetMdiArea()->subWindowList().size(), 1);
      // Closed with its dossier.
      ASSERT_TRUE(korvane.App().ExecuteCommand(CTralonApp::ID_DOSSIER_CLOSE));
      ASSERT_TRUE(e2e::WaitFor([] { return CTableauDeBordView::GetOuverte() == nullptr; }, 2000));
      ASSERT_TRUE(korvane.Frame().IsWelcomeShown());
      // A modal window open while the dossier opens: the dashboard waits
      // for it to close.
      {
        QDialog modal(&korvane.Frame());
        bool heldBack = false;
        QTimer::singleShot(0, &modal, [&] {
          korvane.Frame().GetWelcome()->OpenRow(0);
          EXPECT_TRUE(korvane.App().IsDossierOpen());
          e2e::WaitFor([] { return false; }, 300);
          heldBack = CTableauDeBordView::GetOuverte() == nullptr;
          modal.accept();
        });
        modal.exec();
        EXPECT_TRUE(heldBack);
      }
      EXPECT_TRUE(e2e::WaitFor(DashboardOpeningShown, 5000));
      // Closed, opened and closed again under a modal window: nothing shows
      // for the dossier gone, nor for the one after it.
      ASSERT_TRUE(korvane.App().ExecuteCommand(CTralonApp::ID_DOSSIER_CLOSE));
      ASSERT_TRUE(e2e::WaitFor([] { return CTableauDeBordView::GetOuverte() == nullptr; }, 2000));
      {
        QDialog modal(&korvane.Frame());
        QTimer::singleShot(0, &modal, [&] {
          korvane.Frame().GetWelcome()->OpenRow(0);
          EXPECT_TRUE(korvane.App().IsDossierOpen());
          korvane.App().ExecuteCommand(CTralonApp::ID_DOSSIER_CLOSE);
          modal.accept();
        });
        modal.exec();
      }
      e2e::WaitFor([] { return false; }, 300);
      EXPECT_EQ(CTableauDeBordView::GetOuverte(), nullptr);
      EXPECT_FALSE(korvane.App().IsDossierOpen());
    });
  }
  std::filesystem::remove_all(root);
}

}  // namespace dashboard_opening_test
