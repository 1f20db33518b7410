// The article record window's web-shop pages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <algorithm>

#include "business/catalogue/CDescArt.h"
#include "business/catalogue/CJlEnvoiOxatis.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CArtTexteRiche.h"
#include "management/recordviews/CArtWeb.h"
#include "management/referenceviews/CFamWeb.h"
#include "management/referenceviews/RecordPageControls.h"
#include <QRadioButton>
#include <QSpinBox>
#include "tests/management/recordviews/ArticleViewFixture.h"
#include "ui/views/EPropertySheet.h"

namespace {

using ArticleWeb = ArticleView;

bool Shown(CArticleView* view, int page) {
  const std::vector<int> pages = view->GetPagesShown();
  return std::find(pages.begin(), pages.end(), page) != pages.end();
}

TEST_F(ArticleWeb, TickingTheBoxAddsTheWebPagesAndUntickingLeavesWebActive) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtWebPresentation* web = view->GetWebPage();
  view->GetSheet()->setCurrentWidget(web);
  // Never sent to the web shop: no date.
  EXPECT_FALSE(web->GetDateEnvoi().GetDate()->isVisibleTo(web));
  EXPECT_FALSE(Shown(view, CArticleFiche::pageWebPrincipal));
  web->GetWeb()->click();
  EXPECT_EQ(view->GetBuffer()[dict::Article::OptionGroupe1.offset], 1);
  EXPECT_TRUE(Shown(view, CArticleFiche::pageWebPrincipal));
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(view->GetSheet()->currentWidget(), web);

  CArtWebPrincipal* principal = view->GetWebPrincipalPage();
  view->GetSheet()->setCurrentWidget(principal);
  principal->GetTexte()->setPlainText(ToQString("En ligne"));
  web->GetWeb()->click();
  EXPECT_FALSE(Shown(view, CArticleFiche::pageWebPrincipal));
  EXPECT_EQ(view->GetSheet()->currentWidget(), web);
  // The web description loaded is stored with the article.
  view->SaveFiche();
  CDescArt textes;
  EXPECT_GE(textes.Find(CDescArt::texteArticleWeb, Chaine("ART")), 0);
}

TEST_F(ArticleWeb, AnArticleSentToTheWebShopShowsTheDate) {
  CJlEnvoiOxatis journal;
  journal.InitBuffer();
  auto* j = static_cast<uint8_t*>(journal.GetBuffer());
  j[CJlEnvoiOxatis::kType] = CJlEnvoiOxatis::typeArticle;
  RecordPutText(j, CJlEnvoiOxatis::kCode, CJlEnvoiOxatis::kCodeSize, "ART");
  EDate date(2026, 3, 14);
  RecordPut(j, CJlEnvoiOxatis::kDateEnvoi, date);
  ASSERT_GE(journal.Insert(), 0);
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtWebPresentation* web = view->GetWebPage();
  view->GetSheet()->setCurrentWidget(web);
  EXPECT_TRUE(web->GetDateEnvoi().GetDate()->isVisibleTo(web));
  EXPECT_EQ(web->GetDateEnvoi().GetDate()->text(), ToQString(date.DateToString()));
}

}  // namespace

namespace {

// "Web::Stock / Disponibilité" of an article edits the article's own
// settings, which its family gave it.
TEST_F(ArticleWeb, TheStockAndAvailabilityPageEditsTheArticlesWebSettings) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  view->GetSheet()->setCurrentWidget(view->GetWebPage());
  EXPECT_FALSE(Shown(view, CArticleFiche::pageWebStock));
  view->GetWebPage()->GetWeb()->click();
  ASSERT_TRUE(Shown(view, CArticleFiche::pageWebStock));
  CFamWebStockDispo* page = view->GetWebStockPage();
  uint8_t* r = view->GetBuffer();
  r[dict::Article::OptionGroupe7.offset] = 2;
  RecordPut<uint16_t>(r, dict::Article::OptionGroupeValeur.offset, 4);
  view->GetSheet()->setCurrentWidget(page);
  EXPECT_EQ(page->GetDelai()->value(), 4);
  EXPECT_TRUE(page->GetCause()->Buttons()[2]->isChecked());
  page->findChild<QCheckBox*>(QStringLiteral("ctl%1").arg(CFamWebStockDispo::IDC_MONTRER))->click();
  EXPECT_EQ(r[dict::Article::OptionGroupe2.offset], 1);
  page->GetDelai()->setValue(12);
  EXPECT_EQ(RecordGet<uint16_t>(r, dict::Article::OptionGroupeValeur.offset), 12);
  page->GetCause()->Buttons()[1]->click();
  EXPECT_EQ(r[dict::Article::OptionGroupe7.offset], 1);
  view->SaveFiche();
  CArticle stored;
  ASSERT_EQ(stored.RePos(m_position, true), m_position);
  EXPECT_EQ(RecordGet<uint16_t>(static_cast<const uint8_t*>(stored.GetBuffer()), dict::Article::OptionGroupeValeur.offset),
            12);
}

}  // namespace
