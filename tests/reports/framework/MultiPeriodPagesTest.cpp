#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QTemporaryDir>
#include <memory>

#include "framework/qt/QtText.h"
#include "reports/framework/COptionStatPeriodes.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPrintOption.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

class MultiPeriodPages : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
  }
  // The collection page in its dialog, bound to `dates` (four pairs, the
  // reception last).
  std::unique_ptr<CPrintDlg> OpenCollection(COptionStatCollection*& page, EDate (&dates)[8]) {
    auto dialog = std::make_unique<CPrintDlg>(1116, &m_provider);
    dialog->SetReportName("Synthèse des achats/ventes par collection");
    page = new COptionStatCollection;
    dialog->AddOptionPage(page);
    dialog->show();
    page->SetPeriodes(&dates[0], &dates[1], &dates[2], &dates[3], &dates[4], &dates[5], &dates[6], &dates[7],
                      "Stat.Coll Date1", "Stat.Coll Date2", "Stat.Coll Date3", "Stat.Coll Date Rec");
    QCoreApplication::processEvents();
    return dialog;
  }

  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  SPrintOption m_provider;
};

TEST_F(MultiPeriodPages, UnsavedPeriodsShowTheProvidersDatesAsCustom) {
  EDate dates[8] = {EDate(2024, 1, 1), EDate(2024, 1, 31), EDate(2024, 2, 1), EDate(2024, 2, 29),
                    EDate(2024, 3, 1), EDate(2024, 3, 31), EDate(2023, 12, 1), EDate(2023, 12, 31)};
  // An empty saved start keeps the provider's; the saved end is read.
  ReportKey("Stat.Coll Date2")["Date Début"].Set(Chaine());
  ReportKey("Stat.Coll Date2")["Date Fin"].Set(Chaine("15/02/2024"));
  COptionStatCollection* page = nullptr;
  auto dialog = OpenCollection(page, dates);
  for (int n = 0; n < COptionStatPeriodes::kPeriodCount; ++n) {
    const COptionStatPeriodes::Period& period = page->GetPeriod(n);
    EXPECT_EQ(period.combo->currentText(), QStringLiteral("Personnalisée")) << n;
    EXPECT_EQ(period.startEdit->GetDate(), dates[2 * n]) << n;
    EXPECT_EQ(period.endEdit->GetDate(), dates[2 * n + 1]) << n;
  }
  EXPECT_EQ(dates[2], EDate(2024, 2, 1));
  EXPECT_EQ(dates[3], EDate(2024, 2, 15));

  // Each period goes under its own key; the reception one under its own.
  page->GetPeriod(COptionStatCollection::periodReception).startEdit->SetDate(EDate(2023, 11, 5));
  dialog->OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(ToQString(ReportKey("Stat.Coll Date Rec")["Date Début"].Get(Chaine())), QStringLiteral("05/11/2023"));
  EXPECT_EQ(ToQString(ReportKey("Stat.Coll Date1")["Date Début"].Get(Chaine())), QStringLiteral("01/01/2024"));
  EXPECT_EQ(dates[6], EDate(2023, 11, 5));
  EXPECT_EQ(dates[0], EDate(2024, 1, 1));

  EDate again[8];
  COptionStatCollection* reopened = nullptr;
  auto second = OpenCollection(reopened, again);
  EXPECT_EQ(again[6], EDate(2023, 11, 5));
  EXPECT_EQ(again[3], EDate(2024, 2, 15));
}

TEST_F(MultiPeriodPages, TurnoverEditsChangeTheProvidersAmounts) {
  EDate dates[8];
  double from = 100.5, to = 0;
  CPrintDlg dialog(1190, &m_provider);
  auto* page = new COptionStatComparatives;
  dialog.AddOptionPage(page);
  page->SetPeriodes(&dates[0], &dates[1], "Stat.Comp Date1", &dates[2], &dates[3], "Stat.Comp Date2", nullptr,
                    nullptr, "Stat.Comp Date3", &dates[6], &dates[7], "Stat.Comp Date4", &from, &to);
  EXPECT_DOUBLE_EQ(page->GetTurnoverFrom()->value(), 100.5);
  page->GetTurnoverTo()->setValue(2500);
  EXPECT_DOUBLE_EQ(to, 2500);
  page->OnApplyPrintOptions();
  // An unbound period writes nothing.
  EXPECT_TRUE(ReportKeyExists("Stat.Comp Date1"));
  EXPECT_FALSE(ReportKeyExists("Stat.Comp Date3"));
}

}  // namespace
