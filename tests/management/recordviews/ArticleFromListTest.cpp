// A new article opened from the article list offscreen: it takes the
// list's search text as its code and designation, unless an article has
// that code already.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <memory>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CArticleView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace article_from_list_test {

namespace {

namespace A = dict::Article;

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CArticle::kTableId) return std::make_unique<CArticle>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

class ArticleFromList : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    CBrowseViewTralon::RegisterRecordView(CArticle::kTableId, [] { return new CArticleView; });
    m_area.resize(900, 700);
    m_area.show();
  }
  void TearDown() override {
    m_template.CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EWistral::ResetCurrentUser();
  }
  // A new article from the list whose search box holds `text`.
  CArticleView* NewFromList(const char* text) {
    CFichiersDoc* document = m_template.OpenDocumentFile(NewTable(CArticle::kTableId)->GetRubric()->GetDDFName());
    auto* list = document ? document->FindView<CBrowseViewTralon>() : nullptr;
    if (!list) return nullptr;
    auto* box = qobject_cast<QLineEdit*>(list->GetSearchBox());
    if (!box) return nullptr;
    box->setText(ToQString(text));
    list->NewFiche();
    return document->FindView<CArticleView>();
  }
  static Chaine Text(const uint8_t* record, const DFieldLayout& field) {
    return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  CatalogueDossier m_dossier;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable,
                                  [] { return new CBrowseViewTralon; }};
};

TEST_F(ArticleFromList, ANewArticleTakesTheSearchTextUnlessItsCodeExists) {
  CArticleView* view = NewFromList("ABC");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ToQString(Text(view->GetBuffer(), A::CodeArt)), "ABC");
  EXPECT_EQ(ToQString(Text(view->GetBuffer(), A::Designation)), "ABC");
  EXPECT_EQ(view->GetCodeEdit()->text(), "ABC");
  EXPECT_TRUE(view->IsModified());
  view->SetModified(false);
  TearDown();

  CArticle articles;
  articles.InitBuffer();
  RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), A::CodeArt.offset, A::CodeArt.width, "ABC");
  ASSERT_GE(articles.Insert(), 0);
  EWistral::SetCurrentUser("ADMIN", {}, true);
  view = NewFromList("ABC");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Text(view->GetBuffer(), A::CodeArt).IsEmpty());
  EXPECT_TRUE(Text(view->GetBuffer(), A::Designation).IsEmpty());
  EXPECT_FALSE(view->IsModified());
}

}  // namespace

}  // namespace article_from_list_test
