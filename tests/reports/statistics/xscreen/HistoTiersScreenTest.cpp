// The customer sales history's dialog on a real X server, at the screen
// size that TRALON_TOUCH_SCREEN names: a person chooses "Code Article"
// for the listing with the keys and asks for the preview; then, on a
// second opening, unchecks the local currency on the currencies page and
// asks for the preview: the listing choice is then ignored.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/ReportKeys.h"
#include "reports/statistics/CPrintHistoTiers.h"
#include "reports/statistics/SPrintHistoTiers.h"
#include "tests/business/company/CompanyDossier.h"
#include "ui/views/EPropertySheet.h"
#include "tests/e2e/Driver.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/reports/statistics/xscreen/ReportDialogAtScreen.h"

namespace {

TEST(HistoTiersAtScreen, ListingByArticleByKeysThenIgnoredOutsideTheLocalCurrency) {
  const QString size = accounting_screen::OpenScreen();
  if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
  CompanyDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  QTemporaryDir models;
  ASSERT_TRUE(models.isValid());
  ObjLib library(FromQString(models.path()), "FR");
  const auto libraryBefore = SPrintOption::GetServices().modelLibrary;
  SPrintOption::GetServices().modelLibrary = [&library] { return &library; };
  // The currencies page keeps its choice under the report's name: each
  // run starts, and leaves the settings, in the local currency.
  auto localSaved = [] { ReportKey(SPrintHistoClient::TitreOf(0))["DeviseLocale"].Set(1u); };
  localSaved();
  auto preview = [](CDlgPrintHistoClient& dialog) {
    auto* button = dialog.findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(ID_REPORT_PREVIEW));
    ASSERT_TRUE(button);
    ASSERT_TRUE(e2e::ClickAt(button));
  };

  SPrintHistoClient provider;
  accounting_screen::WhenShown<CDlgPrintHistoClient>(size, [&](CDlgPrintHistoClient& dialog) {
    auto* listBy = dialog.findChild<QComboBox*>(QStringLiteral("ctl%1").arg(COptionPeriodeHistCli::IDC_LISTER_PAR));
    ASSERT_TRUE(listBy);
    EXPECT_TRUE(listBy->isEnabled());
    EXPECT_EQ(listBy->currentText(), QStringLiteral("Date"));
    ASSERT_TRUE(e2e::ClickAt(listBy));
    e2e::PressKey(Qt::Key_Down);
    e2e::PressKey(Qt::Key_Return);
    EXPECT_TRUE(e2e::WaitFor([&] { return listBy->currentText() == QStringLiteral("Code Article"); }, 3000));
    preview(dialog);
  });
  {
    CDlgPrintHistoClient dialog(&provider, nullptr);
    dialog.exec();
    EXPECT_EQ(dialog.GetOutputCommand(), ID_REPORT_PREVIEW);
  }
  EXPECT_EQ(provider.m_printEuro, 1);
  EXPECT_EQ(provider.m_listerPar, SPrintHistoTiers::kListerParArticle);

  SPrintHistoClient other;
  accounting_screen::WhenShown<CDlgPrintHistoClient>(size, [&](CDlgPrintHistoClient& dialog) {
    ASSERT_TRUE(GoToReportPage(dialog, dialog.GetCurrencyPage()));
    QCheckBox* local = dialog.GetCurrencyPage()->GetLocalBox();
    ASSERT_TRUE(e2e::WaitFor([&] { return local->isVisible(); }, 3000));
    EXPECT_TRUE(local->isChecked());
    ASSERT_TRUE(e2e::ClickAt(local, QPoint(8, local->height() / 2)));
    EXPECT_TRUE(e2e::WaitFor([&] { return !local->isChecked(); }, 3000));
    preview(dialog);
  });
  {
    CDlgPrintHistoClient dialog(&other, nullptr);
    dialog.exec();
    EXPECT_EQ(dialog.GetOutputCommand(), ID_REPORT_PREVIEW);
  }
  SPrintOption::GetServices().modelLibrary = libraryBefore;
  localSaved();
  EXPECT_EQ(other.m_printEuro, 0);
  EXPECT_EQ(other.m_listerPar, 0);
}

}  // namespace
