// The collection record view offscreen: a new collection from the list
// takes the search text unless its code exists; an empty code and a user
// without right 68 are refused; the stock-state page exists only with two
// depots, and the delete command stays disabled.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Collection.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CCollectionView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/EPropertySheet.h"

namespace collection_view_test {

namespace {

namespace C = dict::Collection;

std::unique_ptr<GDataTable> NewTable(uint32_t id) { return std::make_unique<GDataTable>(static_cast<int>(id)); }

class CollectionView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    CBrowseViewTralon::RegisterRecordView(C::kTableId, [] { return new CCollectionView; });
    m_area.resize(900, 700);
    m_area.show();
  }
  void TearDown() override {
    m_template.CloseAllDocuments(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EWistral::ResetCurrentUser();
  }
  CCollectionView* NewFromList(const char* text) {
    CFichiersDoc* document = m_template.OpenDocumentFile(NewTable(C::kTableId)->GetRubric()->GetDDFName());
    auto* list = document ? document->FindView<CBrowseViewTralon>() : nullptr;
    if (!list) return nullptr;
    // Sorted by label, the search box takes a label.
    list->SortByField(C::Libelle.id);
    auto* box = qobject_cast<QLineEdit*>(list->GetSearchBox());
    if (!box) return nullptr;
    box->setText(ToQString(text));
    list->NewFiche();
    return document->FindView<CCollectionView>();
  }
  static long Store(const char* code, const char* label) {
    GDataTable table(C::kTableId);
    table.InitBuffer();
    auto* r = static_cast<char*>(table.GetBuffer());
    std::strcpy(r + C::Code.offset, code);
    std::strcpy(r + C::Libelle.offset, label);
    return table.Insert();
  }
  static Chaine Text(const uint8_t* record, const DFieldLayout& field) {
    return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QTemporaryDir m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.path().toUtf8().constData()};
  CatalogueDossier m_dossier;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable,
                                  [] { return new CBrowseViewTralon; }};
};

TEST_F(CollectionView, ANewCollectionTakesTheSearchTextUnlessItsCodeExists) {
  CCollectionView* view = NewFromList("ETE2024");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ToQString(Text(view->GetBuffer(), C::Code)), "ETE202");
  EXPECT_EQ(ToQString(Text(view->GetBuffer(), C::Libelle)), "ETE2024");
  EXPECT_TRUE(view->IsModified());
  EXPECT_FALSE(view->GetCodeEdit()->isReadOnly());
  ASSERT_TRUE(view->Save());
  m_template.CloseAllDocuments(true);

  CCollectionView* second = NewFromList("ETE2024");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ToQString(Text(second->GetBuffer(), C::Code)), "");
  EXPECT_EQ(ToQString(Text(second->GetBuffer(), C::Libelle)), "");
  EXPECT_FALSE(second->IsModified());
}

// A collection copied from its list keeps its label and has an empty code.
TEST_F(CollectionView, ACopyKeepsTheLabelAndTakesACodeOfItsOwn) {
  const long original = Store("HIV", "Hiver");
  ASSERT_GE(original, 0);
  CFichiersDoc* document = m_template.OpenFiche(C::kTableId, [] { return new CCollectionView; }, original);
  ASSERT_NE(document, nullptr);
  document->m_bDuplicate = true;
  auto* copy = dynamic_cast<CCollectionView*>(m_template.OpenView(document, [] { return new CCollectionView; }));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPosition(), -1);
  EXPECT_EQ(ToQString(Text(copy->GetBuffer(), C::Code)), "");
  EXPECT_EQ(ToQString(Text(copy->GetBuffer(), C::Libelle)), "Hiver");
  EXPECT_TRUE(copy->GetCodeEdit()->text().isEmpty());
  EXPECT_FALSE(copy->GetCodeEdit()->isReadOnly());
}

TEST_F(CollectionView, AnEmptyCodeOrAMissingRightIsRefusedAndNothingIsStored) {
  CCollectionView* view = NewFromList("");
  ASSERT_NE(view, nullptr);
  std::strcpy(reinterpret_cast<char*>(view->GetBuffer() + C::Libelle.offset), "Hiver");
  view->SetModified(true);
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  Chaine expected;
  expected.LoadString(CCollectionView::kCodeVide);
  EXPECT_EQ(recorder.Messages()[0].content, expected);
  GDataTable table(C::kTableId);
  EXPECT_LT(table.GetFirst(0), 0);

  EWistral::SetCurrentUser("VENDEUR", {}, false);
  recorder.Clear();
  EXPECT_FALSE(view->CanModify());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  expected.LoadString(5805);
  EXPECT_EQ(recorder.Messages()[0].content, expected);
  QAction remove;
  view->OnUpdateDelete(&remove);
  EXPECT_FALSE(remove.isEnabled());
}

TEST_F(CollectionView, TheStockStatePageNeedsTwoDepots) {
  CCollectionView* single = NewFromList("A");
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->GetSheet()->count(), 1);
  EXPECT_EQ(single->GetEtatStockPage(), nullptr);
  m_template.CloseAllDocuments(true);
  ASSERT_GE(m_dossier.AddDepot("D2", "Second"), 0);
  ASSERT_GE(Store("HIV", "Hiver"), 0);
  CCollectionView* view = NewFromList("B");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetSheet()->count(), 2);
  EXPECT_NE(view->GetEtatStockPage(), nullptr);
}

}  // namespace

}  // namespace collection_view_test
