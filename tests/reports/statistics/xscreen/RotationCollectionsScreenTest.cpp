// The stock rotation ranking's and the collection statistics' dialogs on a
// real X server, at the screen size that TRALON_TOUCH_SCREEN names: a
// person chooses the first N and a grouping level, or a ranking by margin
// and its count, with the mouse and the keyboard alone.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "dict/TQstat.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionStatClassement.h"
#include "reports/statistics/CPrintPalmaresRotationStock.h"
#include "reports/statistics/CPrintStatFam.h"
#include "reports/statistics/SPrintRotationStock.h"
#include "reports/statistics/SStatistiquesFam.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/e2e/Driver.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/reports/statistics/xscreen/ReportDialogAtScreen.h"
#include "ui/controls/COptionsCumulListBox.h"

namespace {

bool RotationScreenClickIndicator(QWidget* button) { return e2e::ClickAt(button, QPoint(8, button->height() / 2)); }

template <class W>
W* RotationScreenCtl(QWidget* dialog, int id) {
  return dialog->findChild<W*>(QStringLiteral("ctl%1").arg(id));
}

TEST(RotationAtScreen, FirstNAndAGroupingLevelByClicksAndKeys) {
  const QString size = accounting_screen::OpenScreen();
  if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
  CompanyDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  ProgramModelsAtScreen models;
  SPrintRotationStock provider;
  accounting_screen::WhenShown<CPrintPalmaresRotationStock>(size, [&](CPrintPalmaresRotationStock& dialog) {
    using G = PalmaresGroupingControls;
    auto* count = RotationScreenCtl<QSpinBox>(&dialog, G::IDC_COUNT);
    auto* group = RotationScreenCtl<QCheckBox>(&dialog, G::IDC_GROUP);
    auto* levels = RotationScreenCtl<COptionsCumulListBox>(&dialog, G::IDC_LEVELS);
    ASSERT_TRUE(count && group && levels);
    EXPECT_EQ(dialog.windowTitle().trimmed(), QStringLiteral("Palmarès de rotation"));
    EXPECT_FALSE(levels->isEnabled());
    ASSERT_TRUE(e2e::ClickAt(count));
    e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
    e2e::TypeKeys(QStringLiteral("3"));
    e2e::PressKey(Qt::Key_Tab);
    ASSERT_TRUE(RotationScreenClickIndicator(group));
    EXPECT_TRUE(e2e::WaitFor([&] { return levels->isEnabled(); }, 3000));
    // Axis 1 (the second line): selected by a click, ticked by the space
    // bar, then moved above the generic article.
    ASSERT_GE(levels->count(), 2);
    ASSERT_TRUE(e2e::ClickAt(levels->viewport(), levels->visualItemRect(levels->item(1)).center()));
    EXPECT_TRUE(e2e::WaitFor([&] { return levels->currentRow() == 1; }, 3000));
    e2e::PressKey(Qt::Key_Space);
    EXPECT_TRUE(e2e::WaitFor([&] { return levels->item(1)->checkState() == Qt::Checked; }, 3000));
    ASSERT_TRUE(e2e::ClickAt(RotationScreenCtl<QPushButton>(&dialog, G::IDC_UP)));
    EXPECT_TRUE(e2e::WaitFor([&] { return levels->item(0)->checkState() == Qt::Checked; }, 3000));
    auto* preview = RotationScreenCtl<QAbstractButton>(&dialog, ID_REPORT_PREVIEW);
    ASSERT_TRUE(preview);
    ASSERT_TRUE(e2e::ClickAt(preview));
  });
  {
    CPrintPalmaresRotationStock dialog(&provider, nullptr);
    dialog.exec();
    EXPECT_EQ(dialog.GetOutputCommand(), ID_REPORT_PREVIEW);
  }
  EXPECT_EQ(provider.m_firstN, 3);
  EXPECT_TRUE(provider.IsGrouping());
  ASSERT_EQ(provider.m_levels.size(), 1u);
  EXPECT_EQ(provider.m_levels[0].field, dict::TQstat::GammeVariante.id);
}

TEST(CollectionStatsAtScreen, RankingByMarginAndItsCountByClicksAndKeys) {
  const QString size = accounting_screen::OpenScreen();
  if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
  CompanyDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  ProgramModelsAtScreen models;
  SStatistiquesCollArt provider;
  accounting_screen::WhenShown<CPrintStatFam>(size, [&](CPrintStatFam& dialog) {
    using P = COptionStatClassement;
    auto* margin = RotationScreenCtl<QRadioButton>(&dialog, P::IDC_MARGIN);
    auto* count = RotationScreenCtl<QSpinBox>(&dialog, P::IDC_COUNT);
    ASSERT_TRUE(margin && count);
    EXPECT_TRUE(dialog.windowTitle().startsWith(QStringLiteral("Impression Statistiques mensuelles par ")));
    EXPECT_FALSE(count->isEnabled());
    ASSERT_TRUE(RotationScreenClickIndicator(margin));
    EXPECT_TRUE(e2e::WaitFor([&] { return count->isEnabled(); }, 3000));
    ASSERT_TRUE(e2e::ClickAt(count));
    e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
    e2e::TypeKeys(QStringLiteral("2"));
    e2e::PressKey(Qt::Key_Tab);
    auto* preview = RotationScreenCtl<QAbstractButton>(&dialog, ID_REPORT_PREVIEW);
    ASSERT_TRUE(preview);
    ASSERT_TRUE(e2e::ClickAt(preview));
  });
  {
    CPrintStatFam dialog(&provider, nullptr);
    dialog.exec();
    EXPECT_EQ(dialog.GetOutputCommand(), ID_REPORT_PREVIEW);
  }
  EXPECT_EQ(provider.m_ranking, statfam::Figure::margin);
  EXPECT_EQ(provider.m_firstN, 2);
}

}  // namespace
