#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "dict/Article.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/stock/CDlgPrintInventaire.h"
#include "reports/stock/SPrintInventaire.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/controls/CDateEdit.h"

namespace {

namespace A = dict::Article;

class StockStateDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    m_provider = std::make_unique<SPrintInventaire>();
    m_provider->m_exclusive = [this](bool on) {
      m_events.push_back(on ? (m_refuse ? "refused" : "exclusive") : "released");
      return !on || !m_refuse;
    };
    m_dialog = std::make_unique<CDlgPrintInventaire>(m_provider.get());
    m_dialog->show();
    QCoreApplication::processEvents();
  }
  // Sets the period of the monthly page and applies the dialog.
  void Apply(const EDate& start, const EDate& end) {
    auto* page = static_cast<COptionPeriodeMensuelle*>(m_dialog->GetPeriodPage());
    page->GetStartEdit()->SetDate(start);
    page->GetEndEdit()->SetDate(end);
    m_dialog->OnCommand(ID_REPORT_PREVIEW);
  }

  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  std::unique_ptr<SPrintInventaire> m_provider;
  std::unique_ptr<CDlgPrintInventaire> m_dialog;
  std::vector<std::string> m_events;
  bool m_refuse = false;
};

TEST_F(StockStateDialog, MonthlyPeriodIsAppliedInWholeMonthsWithItsModelFamily) {
  EXPECT_EQ(ToQString(m_dialog->GetReportName()), ToQString(Chaine("Impression Etat de stock")));
  EXPECT_TRUE(m_dialog->IsMonthly());
  Apply(EDate(2024, 2, 15), EDate(2025, 1, 3));
  EXPECT_EQ(m_provider->GetStart(), EDate(2024, 2, 1));
  EXPECT_EQ(m_provider->GetEnd(), EDate(2025, 1, 31));
  EXPECT_EQ(ToQString(m_provider->GetModelFamily()), QStringLiteral("EtatdeStock!sur 12 Mois"));
  EXPECT_EQ(m_provider->m_options.sur12Mois, 1);
  EXPECT_FALSE(m_provider->m_advanced);
  Apply(EDate(2024, 1, 1), EDate(2024, 11, 30));
  EXPECT_EQ(ToQString(m_provider->GetModelFamily()), ToQString(Chaine("EtatdeStock!Périodique")));
  EXPECT_EQ(m_provider->m_options.sur12Mois, 0);
}

TEST_F(StockStateDialog, BarcodeSortCoversEveryBarcode) {
  const EIxIndex byBarcode(A::Key5.number, {A::CodeSecondaire.id});
  ASSERT_NE(m_dialog->GetPeriodPage()->GetSortCombo(), nullptr);
  m_dialog->GetPeriodPage()->GetSortCombo()->SelectIndex(byBarcode, false);
  Apply(EDate(2024, 1, 1), EDate(2024, 12, 31));
  const sKeyRange& range = m_provider->KeyRange();
  ASSERT_EQ(range.lowLength, A::CodeSecondaire.width);
  EXPECT_EQ(m_provider->m_bounded, 1);
  EXPECT_EQ(m_provider->m_sortFieldId, static_cast<int>(A::CodeSecondaire.id));
  // "0…" (EAN, UPC) lies within: the low bound is the lowest there is.
  for (int i = 0; i < range.lowLength; ++i) {
    EXPECT_EQ(range.low[i], 0) << i;
    EXPECT_EQ(range.high[i], 0xFF) << i;
  }
}

TEST_F(StockStateDialog, AdvancedFormNeedsExclusiveUseAndGivesItBack) {
  m_refuse = true;
  EXPECT_FALSE(m_dialog->SwitchToAdvanced());
  EXPECT_TRUE(m_dialog->IsMonthly());
  EXPECT_EQ(m_events, (std::vector<std::string>{"refused"}));

  m_refuse = false;
  m_events.clear();
  ASSERT_TRUE(m_dialog->SwitchToAdvanced());
  EXPECT_EQ(m_events, (std::vector<std::string>{"exclusive", "released"}));
  EXPECT_FALSE(m_dialog->IsMonthly());
  EXPECT_EQ(m_dialog->GetOptionPage(0), m_dialog->GetPeriodPage());
  EXPECT_NE(dynamic_cast<COptionPeriodeEtatStock*>(m_dialog->GetOptionPage(0)), nullptr);
  EXPECT_NE(dynamic_cast<COptionArticle*>(m_dialog->GetOptionPage(1)), nullptr);
  auto* page = static_cast<COptionPeriode*>(m_dialog->GetPeriodPage());
  page->GetStartEdit()->SetDate(EDate(2024, 2, 15));
  page->GetEndEdit()->SetDate(EDate(2024, 3, 10));
  m_dialog->OnCommand(ID_REPORT_PREVIEW);
  // Any two dates; the run will hold exclusive use.
  EXPECT_EQ(m_provider->GetStart(), EDate(2024, 2, 15));
  EXPECT_EQ(m_provider->GetEnd(), EDate(2024, 3, 10));
  EXPECT_TRUE(m_provider->m_advanced);
}

}  // namespace
