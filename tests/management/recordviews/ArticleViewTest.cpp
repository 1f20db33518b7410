// The article record window offscreen, opened through the record-window
// template on a test dossier: its pages, the prices grid computing on
// showing and refusing a margin rate above 100, the landed-cost and
// formula pages working in the window's record.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <memory>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "management/recordviews/CArtFormuleCalcul.h"
#include "management/recordviews/CArtTarifs.h"
#include "management/recordviews/CArticleView.h"
#include "management/recordviews/CMessageCalculTarif.h"
#include <QRadioButton>
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/EPropertySheet.h"

namespace {

namespace A = dict::Article;

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CArticle::kTableId) return std::make_unique<CArticle>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

class ArticleView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    m_dossier.SetTauxTVA(1, 20);
    CArticle articles;
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(r, A::CodeArt.offset, A::CodeArt.width, "ART");
    RecordPut(r, A::PxAchat.offset, 10.0);
    RecordPut(r, A::PxRevient.offset, 10.0);
    r[A::bCalculTTCAchatCoef.offset] = 0;
    for (int i = 0; i < 5; ++i) {
      RecordPut(r, A::Coeff0.offset + 8 * i, i == 0 ? 2.0 : 0.0);
      r[A::CodeTVA0.offset + i] = 1;
      r[A::Arrondi0.offset + i] = 0;
      RecordPut<int16_t>(r, A::MethodeArrondi0.offset + 2 * i, 0);
    }
    m_position = articles.Insert();
    ASSERT_GE(m_position, 0);
    m_area.resize(900, 700);
    m_area.show();
  }
  CArticleView* Open(long position) {
    CFichiersDoc* document =
        m_template.OpenFiche(CArticle::kTableId, [] { return new CArticleView; }, position);
    if (!document || document->GetViews().empty()) return nullptr;
    return dynamic_cast<CArticleView*>(document->GetViews().back());
  }
  static void TypeInCell(EGrid& grid, int row, uint32_t column, const char* text) {
    ASSERT_TRUE(grid.SetFocus(row, column));
    ASSERT_TRUE(grid.EditCurrent());
    auto* edit = qobject_cast<QLineEdit*>(grid.GetEditor());
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    grid.SaveCurrent(true);
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  CatalogueDossier m_dossier;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable, CViewFactory()};
  long m_position = -1;
};

TEST_F(ArticleView, AStoredArticleShowsItsPricesComputedFromTheCoefficient) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetPagesShown(), (std::vector<int>{CArticleFiche::pageTarifs, CArticleFiche::pageNouveauxTarifs,
                                                     CArticleFiche::pageFormule}));
  EXPECT_EQ(view->GetSheet()->currentWidget(), view->GetTarifsPage());
  EXPECT_FALSE(view->IsModified());
  CArtTarifs* page = view->GetTarifsPage();
  EXPECT_EQ(page->GetGrid().GetCellText(0, 1), Chaine("20"));
  EXPECT_EQ(page->GetGrid().GetCellText(0, 2), Chaine("24"));
  EXPECT_EQ(page->GetGrid().GetCellText(0, 3), Chaine("10"));
  EXPECT_EQ(page->GetGrid().GetCellText(0, 4), Chaine("50"));
  EXPECT_EQ(page->GetRevient()->text(), "10.00");
}

TEST_F(ArticleView, TheGridRefusesAMarginRateAbove100AndKeepsTheCost) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtTarifs* page = view->GetTarifsPage();
  EMessageRecorder recorder;
  TypeInCell(page->GetGrid(), 0, CArtTarifsCalc::colPourcMarge, "100.01");
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Le pourcentage de marge doit être inférieur ou égal à 100.00")));
  EXPECT_EQ(page->GetGrid().GetCellText(0, 4), Chaine("50"));
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::PxRevient.offset), 10);

  TypeInCell(page->GetGrid(), 0, CArtTarifsCalc::colPourcMarge, "100");
  EXPECT_EQ(recorder.Messages().size(), 1u);
  EXPECT_DOUBLE_EQ(RecordGet<double>(view->GetBuffer(), A::PxRevient.offset), 0);
  EXPECT_TRUE(view->IsModified());
}

TEST_F(ArticleView, TheFormulaPageEvaluatesTheArticlesDimensionsAndModifiesIt) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  uint8_t* r = view->GetBuffer();
  RecordPut(r, A::Dimension2.offset, 2.0f);
  RecordPut(r, A::Dimension1.offset, 3.0f);
  RecordPut(r, A::Dimension3.offset, 4.0f);
  RecordPutText(r, A::Formule.offset, A::Formule.width, "A*B+C");
  CArtFormuleCalcul* page = view->GetFormulePage();
  view->GetSheet()->setCurrentWidget(page);
  page->Refresh();
  EXPECT_EQ(page->GetMessage()->text(), "10.000");
  EXPECT_FALSE(view->IsModified());
  page->GetVariableEdit(2)->setFocus();
  page->GetVariableEdit(2)->selectAll();
  QTest::keyClicks(page->GetVariableEdit(2), "5");
  EXPECT_EQ(page->GetMessage()->text(), "11.000");
  EXPECT_TRUE(view->IsModified());
}

TEST_F(ArticleView, TheTTCQuestionChangesTheModeOnlyWhenConfirmed) {
  CArticleView* view = Open(m_position);
  ASSERT_NE(view, nullptr);
  CArtTarifs* page = view->GetTarifsPage();
  uint8_t* r = view->GetBuffer();
  // Cancel: nothing changes, the window is not modified.
  OnNextModal([](QWidget* modal) {
    static_cast<CMessageCalculTarif*>(modal)->GetRadio(2)->click();
    static_cast<CMessageCalculTarif*>(modal)->reject();
  });
  page->GetCalculTTCButton()->click();
  EXPECT_EQ(r[A::bCalculTTCAchatCoef.offset], 0);
  EXPECT_FALSE(view->IsModified());
  // The mode already set: nothing either.
  OnNextModal([](QWidget* modal) { static_cast<CMessageCalculTarif*>(modal)->accept(); });
  page->GetCalculTTCButton()->click();
  EXPECT_FALSE(view->IsModified());
  // TTC confirmed: every tariff rounded on TTC, the window modified.
  OnNextModal([](QWidget* modal) {
    static_cast<CMessageCalculTarif*>(modal)->GetRadio(2)->click();
    static_cast<CMessageCalculTarif*>(modal)->accept();
  });
  page->GetCalculTTCButton()->click();
  EXPECT_EQ(r[A::bCalculTTCAchatCoef.offset], 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r[A::Arrondi0.offset + i], 1) << i;
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, A::PxVenteTTC0.offset), 20);
  EXPECT_TRUE(view->IsModified());
}

}  // namespace
