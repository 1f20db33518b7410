// The article sales history's dialog on a real X server, at the screen
// size that TRALON_TOUCH_SCREEN names: a person chooses "Simples et
// Composants" and "Ne pas imprimer le détail..." with the mouse and asks
// for the preview.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <functional>
#include <QRadioButton>
#include <QTemporaryDir>

#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/CPrintHistoAchatArticle.h"
#include "reports/statistics/SPrintHistoArticle.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/e2e/Driver.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"

namespace {

bool HistoArticleClickIndicator(QWidget* button) { return e2e::ClickAt(button, QPoint(8, button->height() / 2)); }

// Shows the dialog of `provider` at the screen, `work` done on it by the
// test's clicks and keys, which end with the preview; the models in a
// folder of the test's own. False when there is no X server of the size.
bool HistoArticleAtScreenRun(SPrintHistoArticle& provider, const std::function<void(CDlgPrintHistoArticle&)>& work) {
  const QString size = accounting_screen::OpenScreen();
  if (size.isEmpty()) return false;
  CompanyDossier dossier;
  EXPECT_TRUE(dossier.IsOpen());
  QTemporaryDir models;
  EXPECT_TRUE(models.isValid());
  ObjLib library(FromQString(models.path()), "FR");
  const auto libraryBefore = SPrintOption::GetServices().modelLibrary;
  SPrintOption::GetServices().modelLibrary = [&library] { return &library; };
  accounting_screen::WhenShown<CDlgPrintHistoArticle>(size, [&](CDlgPrintHistoArticle& dialog) {
    work(dialog);
    auto* preview = dialog.findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(ID_REPORT_PREVIEW));
    ASSERT_TRUE(preview);
    ASSERT_TRUE(e2e::ClickAt(preview));
  });
  {
    CDlgPrintHistoArticle dialog(&provider, nullptr);
    dialog.exec();
    EXPECT_EQ(dialog.GetOutputCommand(), ID_REPORT_PREVIEW);
  }
  SPrintOption::GetServices().modelLibrary = libraryBefore;
  return true;
}

TEST(HistoArticleAtScreen, SimplesEtComposantsAndNoDetailByClicks) {
  SPrintHistoArticle provider;
  const bool shown = HistoArticleAtScreenRun(provider, [&](CDlgPrintHistoArticle& dialog) {
    using P = COptionPeriodeHistAchArt;
    auto* composants = dialog.findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(P::IDC_COMPOSANTS));
    auto* composes = dialog.findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(P::IDC_COMPOSES));
    auto* detail = dialog.findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(P::IDC_NO_DETAIL));
    ASSERT_TRUE(composants && composes && detail);
    EXPECT_TRUE(composes->isChecked());
    ASSERT_TRUE(HistoArticleClickIndicator(composants));
    EXPECT_TRUE(e2e::WaitFor([&] { return composants->isChecked() && !composes->isChecked(); }, 3000));
    ASSERT_TRUE(HistoArticleClickIndicator(detail));
    EXPECT_TRUE(e2e::WaitFor([&] { return detail->isChecked(); }, 3000));
  });
  if (!shown) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
  EXPECT_TRUE(provider.m_composants);
  EXPECT_FALSE(provider.m_detail);
}

// The register's offered articles: the seller break by a click, the
// summary by offer nature by the keyboard (Space on the focused box), then
// the preview by a click.
TEST(HistoArticleAtScreen, OfferedArticlesSellerBreakAndSummaryByClicksAndKeys) {
  SPrintHistoArticle provider(true);
  const bool shown = HistoArticleAtScreenRun(provider, [&](CDlgPrintHistoArticle& dialog) {
    using P = COptionPeriodeHistAchArt;
    auto* vendeur = dialog.findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(P::IDC_VENDEUR));
    auto* recap = dialog.findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(P::IDC_RECAP_NATURES));
    ASSERT_TRUE(vendeur && recap);
    EXPECT_FALSE(dialog.findChild<QRadioButton*>(QStringLiteral("ctl%1").arg(P::IDC_COMPOSANTS)));
    ASSERT_TRUE(HistoArticleClickIndicator(vendeur));
    EXPECT_TRUE(e2e::WaitFor([&] { return vendeur->isChecked(); }, 3000));
    // A click on the summary's box checks it and gives it the focus; Space
    // then toggles it off and on again.
    ASSERT_TRUE(HistoArticleClickIndicator(recap));
    EXPECT_TRUE(e2e::WaitFor([&] { return recap->isChecked() && recap->hasFocus(); }, 3000));
    e2e::PressKey(Qt::Key_Space);
    EXPECT_TRUE(e2e::WaitFor([&] { return !recap->isChecked(); }, 3000));
    e2e::PressKey(Qt::Key_Space);
    EXPECT_TRUE(e2e::WaitFor([&] { return recap->isChecked(); }, 3000));
  });
  if (!shown) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
  EXPECT_TRUE(provider.m_ruptureVendeur);
  EXPECT_TRUE(provider.m_recapNatures);
  EXPECT_TRUE(provider.m_caisse);
}

}  // namespace
