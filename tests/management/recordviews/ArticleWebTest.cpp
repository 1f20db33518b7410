// The article record window's web-shop pages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

#include "business/catalogue/CDescArt.h"
#include "business/catalogue/CJlEnvoiOxatis.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/CArtTexteRiche.h"
#include "management/recordviews/CArtWeb.h"
#include "management/referenceviews/CFamWeb.h"
#include "management/referenceviews/RecordPageControls.h"
#include <QRadioButton>
#include <QSpinBox>
#include "tests/management/recordviews/ArticleViewFixture.h"
#include "ui/views/EPropertySheet.h"

namespace article_web_test {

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
  EXPECT_EQ(view->GetBuffer()[dict::Article::bWeb.offset], 1);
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

namespace {

// "Web::Référencement": the brand, the delivery charge and the page's
// title and meta texts, on the article's own fields.
class ArticleWebReferencement : public ArticleView {
 protected:
  // The article `position` opened on its referencing page, sold on the web.
  CArtWebReferencement* OpenPage(long position) {
    m_view = Open(position);
    if (!m_view) return nullptr;
    m_view->GetSheet()->setCurrentWidget(m_view->GetWebPage());
    if (!m_view->GetBuffer()[A::bWeb.offset]) m_view->GetWebPage()->GetWeb()->click();
    CArtWebReferencement* page = m_view->GetWebReferencementPage();
    if (page) m_view->GetSheet()->setCurrentWidget(page);
    return page;
  }
  static QLineEdit* Edit(QWidget* page, int id) { return page->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(id)); }
  static void Type(QLineEdit* edit, const std::string& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
  }
  static Chaine Text(const uint8_t* r, const DFieldLayout& field) {
    return Chaine(reinterpret_cast<const char*>(r) + field.offset, field.width, true);
  }
  std::vector<uint8_t> Stored() const {
    CArticle stored;
    if (stored.RePos(m_position, true) != m_position) return {};
    const auto* s = static_cast<const uint8_t*>(stored.GetBuffer());
    return std::vector<uint8_t>(s, s + A::kSize);
  }
  CArticleView* m_view = nullptr;
};

TEST_F(ArticleWebReferencement, TheFieldsAreSavedWithTheArticleAndShownAgain) {
  CArtWebReferencement* page = OpenPage(m_position);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Shown(m_view, CArticleFiche::pageWebReferencement));
  EXPECT_EQ(m_view->GetSheet()->currentWidget(), page);
  const struct {
    int id;
    const DFieldLayout& field;
    const char* text;
  } textes[] = {{CArtWebReferencement::IDC_TITRE, A::TexteWeb1, "Perceuse sans fil"},
                {CArtWebReferencement::IDC_DESCRIPTION, A::TexteWeb2, "Perceuse 18 V, deux batteries"},
                {CArtWebReferencement::IDC_MOTS_CLES, A::TexteWeb3, "perceuse, visseuse"},
                {CArtWebReferencement::IDC_MARQUE, A::Marque, "Forgex"}};
  for (const auto& t : textes) {
    QLineEdit* edit = Edit(page, t.id);
    ASSERT_NE(edit, nullptr) << t.id;
    Type(edit, t.text);
  }
  Type(Edit(page, CArtWebReferencement::IDC_FRAIS_LIVRAISON), "7.5");
  page->GetCollection()->Box()->click();
  EXPECT_TRUE(m_view->IsModified());
  m_view->SaveFiche();
  EXPECT_FALSE(m_view->IsModified());
  const std::vector<uint8_t> stored = Stored();
  ASSERT_EQ(stored.size(), static_cast<size_t>(A::kSize));
  for (const auto& t : textes) EXPECT_EQ(Text(stored.data(), t.field), Chaine(t.text)) << t.id;
  EXPECT_EQ(RecordGet<double>(stored.data(), A::FraisLivraisonTTC.offset), 7.5);
  EXPECT_EQ(stored[A::bCollectionMarque.offset], 1);

  m_area.closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  page = OpenPage(m_position);
  ASSERT_NE(page, nullptr);
  for (const auto& t : textes) EXPECT_EQ(Edit(page, t.id)->text(), ToQString(t.text)) << t.id;
  EXPECT_EQ(Edit(page, CArtWebReferencement::IDC_FRAIS_LIVRAISON)->text().toDouble(), 7.5);
  EXPECT_TRUE(page->GetCollection()->Box()->isChecked());
  EXPECT_FALSE(m_view->IsModified());
}

TEST_F(ArticleWebReferencement, TheBrandIsTypedOnlyWhileTheCollectionDoesNotStandForIt) {
  // "ART" sold on the web, and a second article with the collection as its
  // brand.
  CArticle articles;
  ASSERT_EQ(articles.RePos(m_position, true), m_position);
  static_cast<uint8_t*>(articles.GetBuffer())[A::bWeb.offset] = 1;
  ASSERT_TRUE(articles.Update());
  articles.InitBuffer();
  auto* r = static_cast<uint8_t*>(articles.GetBuffer());
  RecordPutText(r, A::CodeArt.offset, A::CodeArt.width, "COLL");
  r[A::bWeb.offset] = 1;
  r[A::bCollectionMarque.offset] = 1;
  const long collection = articles.Insert();
  ASSERT_GE(collection, 0);

  CArtWebReferencement* page = OpenPage(collection);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->GetCollection()->Box()->isChecked());
  EXPECT_FALSE(page->GetMarque()->isEnabled());
  EXPECT_FALSE(m_view->IsModified());
  page->GetCollection()->Box()->click();
  EXPECT_EQ(m_view->GetBuffer()[A::bCollectionMarque.offset], 0);
  EXPECT_TRUE(page->GetMarque()->isEnabled());
  EXPECT_TRUE(m_view->IsModified());
  page->GetCollection()->Box()->click();
  EXPECT_EQ(m_view->GetBuffer()[A::bCollectionMarque.offset], 1);
  EXPECT_FALSE(page->GetMarque()->isEnabled());
  page->GetCollection()->Box()->click();
  // Given up: the stored article is shown again.
  m_view->RestoreFiche();
  EXPECT_TRUE(page->GetCollection()->Box()->isChecked());
  EXPECT_FALSE(page->GetMarque()->isEnabled());

  // "ART": its own byte, clear.
  m_area.closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  page = OpenPage(m_position);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->GetCollection()->Box()->isChecked());
  EXPECT_TRUE(page->GetMarque()->isEnabled());

  // Unticking the web flag from here removes the page and leaves "Web"
  // active.
  m_view->GetWebPage()->GetWeb()->click();
  EXPECT_FALSE(Shown(m_view, CArticleFiche::pageWebReferencement));
  EXPECT_EQ(m_view->GetSheet()->currentWidget(), m_view->GetWebPage());
}

TEST_F(ArticleWebReferencement, TextsLongerThanTheirFieldsAreCut) {
  CArtWebReferencement* page = OpenPage(m_position);
  ASSERT_NE(page, nullptr);
  const struct {
    int id;
    const DFieldLayout& field;
    size_t typed;
    size_t kept;
  } cases[] = {{CArtWebReferencement::IDC_TITRE, A::TexteWeb1, 101, 101},
               {CArtWebReferencement::IDC_TITRE, A::TexteWeb1, 102, 101},
               {CArtWebReferencement::IDC_DESCRIPTION, A::TexteWeb2, 202, 201},
               {CArtWebReferencement::IDC_MARQUE, A::Marque, 34, 33}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.typed));
    std::string text;
    for (size_t i = 0; i < c.typed; ++i) text += static_cast<char>('a' + i % 26);
    QLineEdit* edit = Edit(page, c.id);
    Type(edit, text);
    EXPECT_EQ(static_cast<size_t>(edit->text().size()), c.kept);
    EXPECT_EQ(Text(m_view->GetBuffer(), c.field), Chaine(text.substr(0, c.kept).c_str()));
  }
  // Nothing spills over the field that follows each.
  EXPECT_EQ(m_view->GetBuffer()[A::bCollectionMarque.offset], 0);
  EXPECT_EQ(Text(m_view->GetBuffer(), A::TexteWeb3), Chaine());
}

}  // namespace

}  // namespace article_web_test
