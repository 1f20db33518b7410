#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <memory>

#include "reports/framework/COptionStatClassement.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

class RankingPages : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
  }
  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
};

TEST_F(RankingPages, EachPageOffersItsRankings) {
  using P = COptionStatClassement;
  COptionStatCollArt collections;
  COptionStatFamArt families;
  COptionStatFamTiers customers;
  COptionStatFamFrn suppliers;
  struct Case {
    COptionStatClassement* page;
    bool quantity, turnover, margin;
  };
  for (const Case& c : {Case{&collections, true, true, true}, Case{&families, true, true, true},
                        Case{&customers, false, true, true}, Case{&suppliers, false, true, false}}) {
    EXPECT_NE(c.page->Choice(P::IDC_NONE), nullptr);
    EXPECT_EQ(c.page->Choice(P::IDC_QUANTITY) != nullptr, c.quantity) << c.page->GetTemplateId();
    EXPECT_EQ(c.page->Choice(P::IDC_TURNOVER) != nullptr, c.turnover) << c.page->GetTemplateId();
    EXPECT_EQ(c.page->Choice(P::IDC_MARGIN) != nullptr, c.margin) << c.page->GetTemplateId();
  }
}

TEST_F(RankingPages, RankingTurnsTheSortOffAndKeepsTheCount) {
  using P = COptionStatClassement;
  SPrintOption provider;
  CPrintDlg dialog(1116, &provider);
  dialog.SetReportName("Statistiques par familles d'articles");
  auto* page = new COptionStatFamArt;
  dialog.AddOptionPage(page);
  dialog.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(page->Choice(P::IDC_NONE)->isChecked());
  EXPECT_FALSE(page->GetCountEdit()->isEnabled());
  ASSERT_NE(page->GetSortCombo(), nullptr);
  EXPECT_TRUE(page->GetSortCombo()->isEnabled());
  EXPECT_EQ(page->GetCountEdit()->minimum(), 0);
  EXPECT_EQ(page->GetCountEdit()->maximum(), 1000);

  page->Choice(P::IDC_QUANTITY)->click();
  EXPECT_TRUE(page->TriQuantite);
  page->Choice(P::IDC_MARGIN)->click();
  EXPECT_FALSE(page->TriQuantite);
  EXPECT_TRUE(page->TriMarge);
  EXPECT_FALSE(page->TriChiffreAffaires);
  EXPECT_FALSE(page->GetSortCombo()->isEnabled());
  EXPECT_TRUE(page->GetCountEdit()->isEnabled());
  page->GetCountEdit()->setValue(25);
  EXPECT_EQ(page->NombrePremiers, 25);
  page->GetCountEdit()->stepUp();
  EXPECT_EQ(page->NombrePremiers, 26);
  page->GetCountEdit()->setValue(5000);  // the arrows stop at 1000
  page->GetCountEdit()->stepUp();
  EXPECT_EQ(page->NombrePremiers, 1000);
  page->GetCountEdit()->setValue(25);

  page->Choice(P::IDC_NONE)->click();
  EXPECT_FALSE(page->TriMarge);
  EXPECT_FALSE(page->TriChiffreAffaires);
  EXPECT_FALSE(page->TriQuantite);
  EXPECT_FALSE(page->GetCountEdit()->isEnabled());
  EXPECT_TRUE(page->GetSortCombo()->isEnabled());
  EXPECT_EQ(page->NombrePremiers, 25);
}

TEST_F(RankingPages, CustomerFamiliesSortOnTheFirstTwoKeys) {
  SPrintOption provider;
  CPrintDlg dialog(1190, &provider);
  auto* page = new COptionStatFamTiers;
  dialog.AddOptionPage(page);
  page->InitSortKeys();
  EXPECT_EQ(page->GetUsableKeys(), (std::vector<int>{0, 1}));
}

}  // namespace
