#pragma once
// The article record window offscreen, opened through the record-window
// template on a test dossier holding the article "ART" (purchase price 10,
// tariff 1 at coefficient 2, VAT code 1 at 20 %).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "framework/orvasse/grid/EGrid.h"
#include "management/recordviews/CArticleView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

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
  void TearDown() override {
    m_area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
  // The grids' layouts go to a settings store of the test's own.
  QTemporaryDir m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.path().toUtf8().constData()};
  CatalogueDossier m_dossier;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable, CViewFactory()};
  long m_position = -1;
};

}  // namespace
