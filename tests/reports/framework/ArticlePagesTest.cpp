#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Collection.h"
#include "dict/Famille.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionListePieces.h"
#include "reports/framework/COptionMensuelleArticle.h"
#include "reports/framework/COptionMvtStk.h"
#include "ui/controls/COptionsCumulListBox.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/ReportKeys.h"
#include "reports/framework/SPrintOption.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace {

class ArticlePages : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsOpen());
    ASSERT_TRUE(m_dir.isValid());
    m_settings = std::make_unique<ScopedEnv>("TRALON_SETTINGS_ROOT", m_dir.filePath(QStringLiteral("reglages")).toUtf8());
    m_company.InitBuffer();
    m_dossier.App().SetSociete(&m_company);
    SetAxes(1);
    Insert(dict::Article::kTableId, {{"A2", "Bol"}, {"A1", "Zinc"}, {"A3", "Assiette"}}, dict::Article::Designation.offset);
    Insert(dict::Famille::kTableId, {{"F1", ""}, {"F7", ""}}, 9);
    Insert(dict::ArtMaster::kTableId, {{"G1", "Gilet"}, {"G2", "Anorak"}}, dict::ArtMaster::Designation.offset);
    Insert(dict::Gamme1::kTableId, {{"S", "Petit"}, {"XL", "Grand"}}, 10);
    Insert(dict::Gamme2::kTableId, {{"BL", "Bleu"}, {"RO", "Rouge"}}, 10);
    Insert(dict::Collection::kTableId, {{"E24", "Eté"}, {"H24", "Hiver"}}, dict::Collection::Libelle.offset);
  }
  void TearDown() override { m_dossier.App().SetSociete(nullptr); }

  void SetAxes(int16_t axes) {
    RecordPut<int16_t>(static_cast<uint8_t*>(m_company.GetBuffer()), CSociete::kNbGammes, axes);
  }
  static void Insert(uint32_t table, std::initializer_list<std::pair<const char*, const char*>> rows, int nameOffset) {
    EDataTable data(table, nullptr);
    for (const auto& [code, name] : rows) {
      data.InitBuffer();
      std::strcpy(static_cast<char*>(data.GetBuffer()), code);
      std::strcpy(static_cast<char*>(data.GetBuffer()) + nameOffset, name);
      ASSERT_GE(data.Insert(), 0) << code;
    }
  }
  std::unique_ptr<CPrintDlg> Open(int table, std::initializer_list<CPrintDefaultPage*> pages, const char* name) {
    m_provider = std::make_unique<SPrintOption>();
    auto dialog = std::make_unique<CPrintDlg>(table, m_provider.get());
    dialog->SetReportName(name);
    for (CPrintDefaultPage* page : pages) dialog->AddOptionPage(page);
    dialog->show();
    QCoreApplication::processEvents();
    return dialog;
  }

  CompanyDossier m_dossier;
  QTemporaryDir m_dir;
  std::unique_ptr<ScopedEnv> m_settings;
  CSociete m_company;
  std::unique_ptr<SPrintOption> m_provider;
};

TEST_F(ArticlePages, UntouchedArticlePageRestrictsNothingAndStateSteersTheSort) {
  auto* first = new COptionPeriode;
  auto* articles = new COptionArticle;
  auto dialog = Open(dict::Article::kTableId, {first, articles}, "Impression Etat de stock");
  dialog->ActivatePage(articles);
  struct Case {
    COptionArticle::Range range;
    const char* to;
  };
  for (const Case& c : {Case{COptionArticle::rangeCode, "A3"}, Case{COptionArticle::rangeDesignation, "Zinc"},
                        Case{COptionArticle::rangeFamily, "F7"}}) {
    EXPECT_EQ(ToQString(articles->GetBound(c.range, false)), QString()) << c.range;
    EXPECT_EQ(ToQString(articles->GetBound(c.range, true)), ToQString(Chaine(c.to))) << c.range;
  }
  QComboBox* state = articles->GetStateCombo();
  ASSERT_EQ(state->count(), 4);
  EXPECT_EQ(state->currentText(), QStringLiteral("Tous"));
  EXPECT_EQ(articles->GetEtat(), -1);
  ASSERT_NE(first->GetSortCombo(), nullptr);
  EXPECT_TRUE(first->GetSortCombo()->GetPrefix().Fields().empty());

  state->setCurrentIndex(state->findText(QStringLiteral("En sommeil")));
  articles->OnSelchangeEtat();
  EXPECT_EQ(first->GetSortCombo()->GetPrefix().Fields(), (std::vector<uint32_t>{16472}));
  EXPECT_EQ(articles->GetEtat(), 2);
  dialog->OnCommand(ID_REPORT_PREVIEW);
  EXPECT_EQ(articles->GetEtat(), 2);

  state->setCurrentIndex(0);
  articles->OnSelchangeEtat();
  EXPECT_TRUE(first->GetSortCombo()->GetPrefix().Fields().empty());
}

TEST_F(ArticlePages, GenericAndCollectionPagesShowWhatTheCompanyUses) {
  {
    COptionArticleGenerique page;
    page.OnInitDialog();
    EXPECT_EQ(page.windowTitle(), QStringLiteral(" Gamme1"));
    EXPECT_TRUE(page.GetRange(COptionArticleGenerique::rangeCode).IsShown());
    EXPECT_TRUE(page.GetRange(COptionArticleGenerique::rangeAxis1).IsShown());
    EXPECT_FALSE(page.GetRange(COptionArticleGenerique::rangeAxis2).IsShown());
    EXPECT_FALSE(page.GetRange(COptionArticleGenerique::rangeAxis3).IsShown());
    EXPECT_FALSE(page.GetRange(COptionArticleGenerique::rangeLabel).IsShown());
    for (int axis = 0; axis < 4; ++axis) EXPECT_TRUE(page.GetBreakBox(axis)->isHidden()) << axis;
    EXPECT_EQ(ToQString(page.GetBound(COptionArticleGenerique::rangeAxis1, true)), QStringLiteral("XL"));
    EXPECT_EQ(ToQString(page.GetBound(COptionArticleGenerique::rangeCode, true)), QStringLiteral("G2"));
  }
  SetAxes(2);
  {
    COptionArticleGenerique page;
    page.OnInitDialog();
    EXPECT_TRUE(page.GetRange(COptionArticleGenerique::rangeAxis2).IsShown());
    EXPECT_FALSE(page.GetRange(COptionArticleGenerique::rangeAxis3).IsShown());
    EXPECT_EQ(ToQString(page.GetBound(COptionArticleGenerique::rangeAxis2, true)), QStringLiteral("RO"));
  }
  {
    COptionCollection page;
    page.m_hideLabels = true;
    page.OnInitDialog();
    EXPECT_TRUE(page.GetRange(COptionCollection::rangeCode).IsShown());
    EXPECT_FALSE(page.GetRange(COptionCollection::rangeLabel).IsShown());
    EXPECT_EQ(ToQString(page.GetBound(COptionCollection::rangeCode, true)), QStringLiteral("H24"));
    COptionCollection labelled;
    labelled.OnInitDialog();
    EXPECT_TRUE(labelled.GetRange(COptionCollection::rangeLabel).IsShown());
    EXPECT_EQ(ToQString(labelled.GetBound(COptionCollection::rangeLabel, true)), QStringLiteral("Hiver"));
  }
  COptionArticleMaster master;
  master.OnInitDialog();
  EXPECT_EQ(master.windowTitle(), QStringLiteral("Articles génériques"));
  EXPECT_TRUE(master.GetSubtotalBox()->isHidden());
  EXPECT_EQ(ToQString(master.GetBound(COptionArticleMaster::rangeLabel, true)), QStringLiteral("Gilet"));
}

TEST_F(ArticlePages, MovementBoxesStartFromTheOptionsUntilTheirStateIsSaved) {
  MouvementsOptions options{};
  options.entrees = options.ventes = options.sorties = options.achats = options.receptions = 1;
  options.bl = options.of = options.inventaires = options.tickets = options.horsStock = options.transferts = 1;
  options.tickets = 0;
  const char* name = "Impression Mouvements de stock";
  {
    auto* page = new COptionMvtStk(&options);
    auto dialog = Open(1818, {page}, name);
    dialog->OnTimerRestore();
    EXPECT_TRUE(page->AreDefaultsTaken());
    for (int id : COptionMvtStk::kBoxIds) {
      const bool expected = id != COptionMvtStk::IDC_TICKETS && id != COptionMvtStk::IDC_RUPTURE_ARTICLE;
      EXPECT_EQ(page->GetBox(id)->isChecked(), expected) << id;
    }
    // The user's choice is saved with the report's values.
    page->GetBox(COptionMvtStk::IDC_ENTREES)->setChecked(false);
    page->GetBox(COptionMvtStk::IDC_RUPTURE_ARTICLE)->setChecked(true);
    dialog->SetSavingParameters(true);
    dialog->OnCommand(CPrintDlg::ID_SAVE_PARAMS);
    MouvementsOptions read{};
    EXPECT_TRUE(page->ReadBoxes(read));
    EXPECT_EQ(read.entrees, 0);
    EXPECT_EQ(read.ventes, 1);
    EXPECT_EQ(read.tickets, 0);
  }
  ASSERT_TRUE(ReportKeyExists(name));
  auto* page = new COptionMvtStk(&options);
  auto dialog = Open(1818, {page}, name);
  dialog->OnTimerRestore();
  EXPECT_FALSE(page->AreDefaultsTaken());
  EXPECT_FALSE(page->GetBox(COptionMvtStk::IDC_ENTREES)->isChecked());
  EXPECT_TRUE(page->GetBox(COptionMvtStk::IDC_RUPTURE_ARTICLE)->isChecked());
}

}  // namespace

namespace {

TEST_F(ArticlePages, MonthlyArticleRankingAndGroupingLevels) {
  auto* page = new COptionMensuellleArticle;
  auto dialog = Open(dict::Article::kTableId, {page}, "Impression Statistiques mensuelles par article");
  EXPECT_TRUE(page->Choice(COptionMensuellleArticle::IDC_CUSTOM)->isChecked());
  // One variant axis: generic articles, axis 1, suppliers.
  COptionsCumulListBox* levels = page->GetLevels();
  ASSERT_EQ(levels->count(), 3);
  EXPECT_EQ(levels->GetOption(0)->groupId, 21597);
  EXPECT_EQ(levels->GetOption(1)->groupId, 22427);
  EXPECT_EQ(levels->GetOption(2)->groupId, 9126);
  EXPECT_FALSE(levels->isEnabled());
  EXPECT_FALSE(page->GetGroupBox()->isEnabled());

  page->Choice(COptionMensuellleArticle::IDC_QUANTITY)->click();
  EXPECT_TRUE(page->TriQuantite);
  EXPECT_FALSE(page->GetSortCombo()->isEnabled());
  EXPECT_TRUE(page->GetCountEdit()->isEnabled());
  EXPECT_FALSE(levels->isEnabled());  // until "Regrouper par :" is ticked
  page->GetGroupBox()->click();
  EXPECT_TRUE(levels->isEnabled());
  EXPECT_FALSE(page->IsGrouping());  // no level ticked
  levels->item(2)->setCheckState(Qt::Checked);
  EXPECT_TRUE(page->IsGrouping());
  levels->setCurrentRow(2);
  page->OnUp();
  EXPECT_EQ(levels->GetOption(levels->currentRow())->groupId, 9126);
  EXPECT_EQ(levels->currentRow(), 1);
  page->GetCountEdit()->setValue(25);
  EXPECT_EQ(page->NombrePremiers, 25);
  page->GetCountEdit()->setValue(5000);
  EXPECT_EQ(page->NombrePremiers, 1000);

  page->Choice(COptionMensuellleArticle::IDC_CUSTOM)->click();
  EXPECT_FALSE(page->TriQuantite || page->TriChiffreAffaires || page->TriMarge);
  EXPECT_FALSE(levels->isEnabled());
  EXPECT_TRUE(page->GetSortCombo()->isEnabled());
}

TEST_F(ArticlePages, ListStateBoxesFollowTheDocumentType) {
  struct Case {
    bool sales;
    uint8_t type;
    bool partial, credit;
  };
  for (const Case& c : {Case{false, 11, false, false}, Case{false, 12, false, true}, Case{false, 10, true, false},
                        Case{true, 21, true, false}, Case{true, 23, false, true}}) {
    SCOPED_TRACE(int(c.type));
    SListePiecesEtats states;
    states.typePiece = c.type;
    states.avoirs = 1;
    COptionListePiecesVente* page = c.sales ? new COptionListePiecesVente : new COptionListePiecesAchat;
    page->SetListProvider(&states);
    auto dialog = Open(2005, {page}, "Impression Liste");
    dialog->ActivatePage(page);
    page->OnSetActive();
    const int partial = c.sales ? int(COptionListePiecesVente::IDC_PARTIAL) : int(COptionListePiecesAchat::IDC_PARTIAL_RECEIPT);
    EXPECT_EQ(page->StateBox(partial)->isEnabled(), c.partial);
    EXPECT_EQ(page->StateBox(COptionListePiecesVente::IDC_CREDIT_NOTES)->isEnabled(), c.credit);
    EXPECT_EQ(page->StateBox(COptionListePiecesVente::IDC_CREDIT_NOTES)->checkState(), Qt::Checked);
    EXPECT_EQ(page->StateBox(COptionListePiecesVente::IDC_PRINTED)->checkState(), Qt::PartiallyChecked);
    // A click moves a box to its next state, which the provider keeps.
    page->StateBox(COptionListePiecesVente::IDC_PRINTED)->click();
    EXPECT_NE(states.imprimees, 2);
  }
}

}  // namespace
