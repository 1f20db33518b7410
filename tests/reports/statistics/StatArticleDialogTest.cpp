// The dialog of the monthly article statistics: what its pages give the
// report, and the report run with the model that comes with the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRadioButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "dict/Article.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionMensuelleArticle.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/statistics/CDlgPrintStatArticle.h"
#include "reports/statistics/SPrintStatArticle.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/reports/ReportBench.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/COptionsCumulListBox.h"

namespace stat_article_dialog_test {

namespace {

namespace A = dict::Article;

class StatArticleDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
  }
  void Open(bool withSuppliers = true) {
    m_provider = std::make_unique<SPrintStatArticle>();
    m_dialog = std::make_unique<CDlgPrintStatArticle>(m_provider.get(), withSuppliers);
    m_dialog->show();
    QCoreApplication::processEvents();
  }
  void Apply(const EDate& start, const EDate& end) {
    COptionMensuellleArticle* page = m_dialog->GetGeneralPage();
    page->GetStartEdit()->SetDate(start);
    page->GetEndEdit()->SetDate(end);
    m_dialog->OnCommand(ID_REPORT_PREVIEW);
  }

  report_bench::Dossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  std::unique_ptr<SPrintStatArticle> m_provider;
  std::unique_ptr<CDlgPrintStatArticle> m_dialog;
};

TEST_F(StatArticleDialog, ThePeriodInWholeMonthsChoosesTheModelFamily) {
  Open();
  EXPECT_EQ(ToQString(m_dialog->GetReportName()), QStringLiteral("Impression Statistiques mensuelles par article"));
  // The period as typed: the family follows each change.
  COptionMensuellleArticle* page = m_dialog->GetGeneralPage();
  page->GetStartEdit()->SetDate(EDate(2024, 2, 1));
  page->GetEndEdit()->SetDate(EDate(2025, 1, 31));
  m_dialog->OnPeriodeModified(COptionPeriode::IDC_END);
  EXPECT_EQ(ToQString(m_provider->GetModelFamily()), QStringLiteral("StatistiquesArticles!sur 12 Mois"));
  page->GetEndEdit()->SetDate(EDate(2024, 12, 30));
  m_dialog->OnPeriodeModified(COptionPeriode::IDC_END);
  EXPECT_EQ(ToQString(m_provider->GetModelFamily()), ToQString(Chaine("StatistiquesArticles!Périodique")));
  // Applied: whole months.
  Apply(EDate(2024, 2, 15), EDate(2025, 1, 3));
  EXPECT_EQ(m_provider->GetStart(), EDate(2024, 2, 1));
  EXPECT_EQ(m_provider->GetEnd(), EDate(2025, 1, 31));
  EXPECT_EQ(m_provider->m_options.sur12Mois, 1);
  // The supplier page filters once it was shown.
  EXPECT_FALSE(m_provider->m_supplierFilter);
}

// The ranking choices reach the run: the figure, the first N and the
// levels ticked in the list's order; back to "Personnalisé", none is kept.
TEST_F(StatArticleDialog, TheRankingAndItsGroupingReachTheRun) {
  Open();
  COptionMensuellleArticle* page = m_dialog->GetGeneralPage();
  EXPECT_TRUE(page->Choice(COptionMensuellleArticle::IDC_CUSTOM)->isChecked());
  EXPECT_FALSE(page->GetCountEdit()->isEnabled());
  EXPECT_FALSE(page->GetGroupBox()->isEnabled());
  page->Choice(COptionMensuellleArticle::IDC_MARGIN)->click();
  EXPECT_TRUE(page->GetCountEdit()->isEnabled());
  EXPECT_TRUE(page->GetGroupBox()->isEnabled());
  page->GetCountEdit()->setValue(3);
  page->GetGroupBox()->click();
  COptionsCumulListBox* levels = page->GetLevels();
  ASSERT_GE(levels->count(), 3);
  // The supplier moved up a place and ticked with the generic article:
  // they come in the list's order.
  levels->setCurrentRow(levels->count() - 1);
  levels->MoveSelected(true);
  levels->item(levels->count() - 2)->setCheckState(Qt::Checked);
  levels->item(0)->setCheckState(Qt::Checked);
  Apply(EDate(2024, 1, 1), EDate(2024, 12, 31));
  EXPECT_TRUE(m_provider->m_byMargin);
  EXPECT_FALSE(m_provider->m_byTurnover || m_provider->m_byQuantity);
  EXPECT_EQ(m_provider->m_firstN, 3);
  ASSERT_EQ(m_provider->m_levels.size(), 2u);
  EXPECT_EQ(m_provider->m_levels[0].field, 21597u);
  EXPECT_EQ(m_provider->m_levels[1].field, 9126u);
  EXPECT_TRUE(m_provider->IsGrouping());
  page->Choice(COptionMensuellleArticle::IDC_CUSTOM)->click();
  EXPECT_FALSE(page->GetCountEdit()->isEnabled());
  Apply(EDate(2024, 1, 1), EDate(2024, 12, 31));
  EXPECT_FALSE(m_provider->IsRanking());
  EXPECT_EQ(m_provider->m_firstN, 0);
  EXPECT_FALSE(m_provider->IsGrouping());
}

TEST_F(StatArticleDialog, TheRegisterHasNoSuppliers) {
  Open();
  EXPECT_NE(m_dialog->GetSupplierPage(), nullptr);
  EXPECT_TRUE(m_dialog->IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
  Open(false);
  EXPECT_EQ(m_dialog->GetSupplierPage(), nullptr);
  EXPECT_FALSE(m_dialog->IsCommandEnabled(CPrintDlg::ID_ADVANCED_EXPORT));
  Apply(EDate(2024, 1, 1), EDate(2024, 12, 31));
  EXPECT_FALSE(m_provider->m_supplierFilter);
}

TEST_F(StatArticleDialog, TheDepotsPageGivesTheDepotsOfTheRun) {
  m_dossier.AddDepot("2", "Annexe");
  m_dossier.AddDepot("3", "Réserve");
  Open();
  COptionPrintDepots* depots = m_dialog->GetDepotsPage();
  ASSERT_NE(depots, nullptr);
  // Saved choice by default: every depot together.
  Apply(EDate(2024, 1, 1), EDate(2024, 12, 31));
  EXPECT_TRUE(m_provider->m_depotFrom.IsEmpty());
  EXPECT_TRUE(m_provider->m_depotTo.IsEmpty());
}

// The model that comes with the program prints each article's figures and
// the total, read back from the PDF.
TEST_F(StatArticleDialog, TheProgramsModelPrintsTheFigures) {
  m_dossier.Article("A1", {{"Designation", "Pommes"}});
  m_dossier.Statistic("A1", "1", 2024, 3,
                      {{"VentesMois", 4}, {"MontantVentesNet", 120}, {"Marge", 30}, {"MontantVentes", 2}});
  auto* provider = new SPrintStatArticle;
  provider->SetPeriod(EDate(2024, 1, 1), EDate(2024, 12, 31));
  const QString text = report_bench::PlayProgramModel(provider, &SPrintStatArticle::Callback,
                                                      m_dir.filePath(QStringLiteral("stat.pdf")));
  for (const QString& expected : {QStringLiteral("Statistiques mensuelles du 01/01/2024 au 31/12/2024"),
                                  QStringLiteral("A1 Pommes 4,00 120,00 30,00 2"),
                                  QStringLiteral("Total 4,00 120,00 30,00 2")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in " << text.toStdString();
}

}  // namespace

}  // namespace stat_article_dialog_test
