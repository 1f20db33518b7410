// The order rankings' dialog on a real X server, at the screen size that
// TRALON_TOUCH_SCREEN names: it fits the screen and shows its texts whole,
// and a person chooses the side, the first N and a grouping level with the
// mouse and the keyboard alone.
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "dict/Collection.h"
#include "dict/TQstat.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/plandor/ObjLib.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/statistics/CPrintPalmaresCommandes.h"
#include "reports/statistics/SPrintPalmaresCommandesArt.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/e2e/Driver.h"
#include "tests/management/accounting/xscreen/DialogAtScreen.h"
#include "tests/reports/statistics/xscreen/ReportDialogAtScreen.h"
#include "ui/controls/COptionsCumulListBox.h"

namespace {

// A click on a check box's or radio button's indicator (its middle may
// lie past its text, where a click does nothing).
bool ClickIndicator(QWidget* button) { return e2e::ClickAt(button, QPoint(8, button->height() / 2)); }

template <class W>
W* Ctl(QWidget* dialog, int id) {
  return dialog->findChild<W*>(QStringLiteral("ctl%1").arg(id));
}

// Opens the dialog over `provider` at the screen, lets `work` act on it
// and asks for the preview by a click on "Aperçu", which ends the dialog
// with the options applied.
void PreviewAtScreen(const QString& size, SPrintPalmaresCommandesArt& provider,
                     const std::function<void(CPrintPalmaresCommandes&)>& work) {
  accounting_screen::WhenShown<CPrintPalmaresCommandes>(size, [&](CPrintPalmaresCommandes& dialog) {
    work(dialog);
    if (::testing::Test::HasFatalFailure()) return;
    auto* preview = Ctl<QAbstractButton>(&dialog, ID_REPORT_PREVIEW);
    ASSERT_TRUE(preview);
    ASSERT_TRUE(e2e::ClickAt(preview));
  });
  CPrintPalmaresCommandes dialog(&provider, nullptr);
  dialog.exec();
  EXPECT_EQ(dialog.GetOutputCommand(), ID_REPORT_PREVIEW);
}

TEST(OrderRankingsAtScreen, SideFirstNAndGroupingByClicksAndKeys) {
  const QString size = accounting_screen::OpenScreen();
  if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
  CompanyDossier dossier;
  ASSERT_TRUE(dossier.IsOpen());
  ProgramModelsAtScreen models;
  SPrintPalmaresCommandesArt provider;
  Chaine familyAfterSwitch;
  PreviewAtScreen(size, provider, [&](CPrintPalmaresCommandes& dialog) {
    using P = COptionPalmaresCommande;
    auto* suppliers = Ctl<QRadioButton>(&dialog, P::IDC_SUPPLIERS);
    auto* value = Ctl<QRadioButton>(&dialog, P::IDC_VALUE);
    auto* count = Ctl<QSpinBox>(&dialog, P::IDC_COUNT);
    auto* group = Ctl<QCheckBox>(&dialog, P::IDC_GROUP);
    auto* levels = Ctl<COptionsCumulListBox>(&dialog, P::IDC_LEVELS);
    ASSERT_TRUE(suppliers && value && count && group && levels);
    EXPECT_EQ(dialog.windowTitle().trimmed(), QStringLiteral("Palmarès des articles commandés"));
    EXPECT_FALSE(levels->isEnabled());
    ASSERT_TRUE(ClickIndicator(suppliers));
    EXPECT_TRUE(e2e::WaitFor([&] { return suppliers->isChecked(); }, 3000));
    familyAfterSwitch = provider.GetModelFamily();
    ASSERT_TRUE(ClickIndicator(value));
    ASSERT_TRUE(e2e::ClickAt(count));
    e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
    e2e::TypeKeys(QStringLiteral("2"));
    e2e::PressKey(Qt::Key_Tab);
    ASSERT_TRUE(ClickIndicator(group));
    EXPECT_TRUE(e2e::WaitFor([&] { return levels->isEnabled(); }, 3000));
    // The last line (supplier): selected by a click, ticked by the space
    // bar, then moved to the top.
    ASSERT_GE(levels->count(), 2);
    const int last = levels->count() - 1;
    ASSERT_TRUE(e2e::ClickAt(levels->viewport(), levels->visualItemRect(levels->item(last)).center()));
    EXPECT_TRUE(e2e::WaitFor([&] { return levels->currentRow() == last; }, 3000));
    e2e::PressKey(Qt::Key_Space);
    EXPECT_TRUE(e2e::WaitFor([&] { return levels->item(last)->checkState() == Qt::Checked; }, 3000));
    auto* up = Ctl<QPushButton>(&dialog, P::IDC_UP);
    for (int i = 0; i < last; ++i) ASSERT_TRUE(e2e::ClickAt(up));
    EXPECT_TRUE(e2e::WaitFor([&] { return levels->item(0)->checkState() == Qt::Checked; }, 3000));
  });
  EXPECT_EQ(ToQString(familyAfterSwitch), QStringLiteral("PalmaresCommandesArt!Fournisseur"));
  EXPECT_FALSE(provider.m_clients);
  EXPECT_FALSE(provider.m_surQuantite);
  EXPECT_EQ(provider.m_premiers, 2);
  EXPECT_TRUE(provider.IsGrouping());
  ASSERT_EQ(provider.m_levels.size(), 1u);
  EXPECT_EQ(provider.m_levels[0].field, dict::TQstat::CodeFourn.id);
}

// With variant axes the collections page comes after the generic
// articles': a person brings it forward and types the collection bounds.
TEST(OrderRankingsAtScreen, CollectionBoundsByClicksAndKeys) {
  const QString size = accounting_screen::OpenScreen();
  if (size.isEmpty()) GTEST_SKIP() << "no X server of this size (tools/x-screens.sh)";
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  RecordPut<int16_t>(static_cast<uint8_t*>(dossier.Societe().GetBuffer()), CSociete::kNbGammes, 1);
  for (const char* code : {"C1", "C2", "C3"}) {
    EDataTable collections(dict::Collection::kTableId, nullptr);
    collections.InitBuffer();
    auto* r = static_cast<uint8_t*>(collections.GetBuffer());
    RecordPutText(r, dict::Collection::Code.offset, dict::Collection::Code.width, code);
    RecordPutText(r, dict::Collection::Libelle.offset, dict::Collection::Libelle.width, code);
    ASSERT_GE(collections.Insert(), 0);
  }
  ProgramModelsAtScreen models;
  SPrintPalmaresCommandesArt provider;
  PreviewAtScreen(size, provider, [&](CPrintPalmaresCommandes& dialog) {
    COptionCollection* page = dialog.GetCollectionPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(GoToReportPage(dialog, page));
    const ArticleRange& codes = page->GetRange(COptionCollection::rangeCode);
    ASSERT_TRUE(e2e::WaitFor([&] { return codes.from->isVisible(); }, 3000));
    EXPECT_FALSE(page->GetRange(COptionCollection::rangeLabel).IsShown());
    for (auto [edit, text] : {std::pair{codes.from, "C1"}, std::pair{codes.to, "C2"}}) {
      ASSERT_TRUE(e2e::ClickAt(edit));
      e2e::PressKey(Qt::Key_A, Qt::ControlModifier);
      e2e::PressKey(Qt::Key_Delete);
      e2e::TypeKeys(QString::fromLatin1(text));
      e2e::PressKey(Qt::Key_Tab);
    }
    EXPECT_TRUE(e2e::WaitFor([&] { return codes.Bound(true) == "C2"; }, 3000));
  });
  EXPECT_TRUE(provider.m_collectionFilter);
  EXPECT_EQ(ToQString(provider.m_collectionDe), QStringLiteral("C1"));
  EXPECT_EQ(ToQString(provider.m_collectionA), QStringLiteral("C2"));
}

}  // namespace
