// The delivery-conditions record view offscreen: a new condition needs a
// code, a saved one keeps its code, and changes need the right.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/CondLiv.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CCondLivView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace cond_liv_view_test {

namespace {

namespace L = dict::CondLiv;

std::unique_ptr<GDataTable> NewTable(uint32_t id) { return std::make_unique<GDataTable>(static_cast<int>(id)); }

class CondLivView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    m_area.resize(600, 400);
    m_area.show();
  }
  void TearDown() override {
    m_area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EWistral::ResetCurrentUser();
  }
  CCondLivView* Open(long position) {
    CFichiersDoc* document = m_template.OpenFiche(L::kTableId, [] { return new CCondLivView; }, position);
    if (!document || document->GetViews().empty()) return nullptr;
    return dynamic_cast<CCondLivView*>(document->GetViews().back());
  }
  static QLineEdit* Edit(CCondLivView* view, int id) {
    return view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(id));
  }
  static void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  static long Count() {
    GDataTable table(static_cast<int>(L::kTableId));
    long count = 0;
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) ++count;
    return count;
  }

  struct QtFirst {
    QtFirst() { EnsureQt(); }
  } m_qt;
  QTemporaryDir m_settings;
  ScopedEnv m_settingsRoot{"TRALON_SETTINGS_ROOT", m_settings.path().toUtf8().constData()};
  CatalogueDossier m_dossier;
  QMdiArea m_area;
  CFichiersDocTemplate m_template{CFichiersDocTemplate::IDR_FICHES, &m_area, &NewTable, CViewFactory()};
};

TEST_F(CondLivView, ANewConditionNeedsACodeAndKeepsItOnceSaved) {
  const long before = Count();
  CCondLivView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->GetCodeEdit()->isReadOnly());
  Type(Edit(view, CCondLivView::IDC_LIBELLE), "Franco");
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Vous devez saisir un code...")));
  EXPECT_EQ(Count(), before);
  EXPECT_TRUE(view->IsModified());

  Type(view->GetCodeEdit(), "FRAN");
  Type(Edit(view, CCondLivView::IDC_FORFAIT), "12.5");
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Count(), before + 1);
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());
  GDataTable table(static_cast<int>(L::kTableId));
  char key[L::CodeConditionLivraison.width] = "FRAN";
  ASSERT_GE(table.GetEqual(0, key, sizeof key), 0);
  const auto* r = static_cast<const char*>(table.GetBuffer());
  EXPECT_EQ(Chaine(r + L::Libelle.offset, L::Libelle.width, true), Chaine("Franco"));
  float amount = 0;
  std::memcpy(&amount, r + L::CoeffStat.offset, sizeof amount);
  EXPECT_FLOAT_EQ(amount, 12.5f);
}

// A copy made from the list keeps the label and amount and takes a code
// of its own: an empty one is refused with 5652, a new one is saved.
TEST_F(CondLivView, ACopyTakesACodeOfItsOwn) {
  GDataTable table(static_cast<int>(L::kTableId));
  table.InitBuffer();
  auto* r = static_cast<uint8_t*>(table.GetBuffer());
  RecordPutText(r, L::CodeConditionLivraison.offset, L::CodeConditionLivraison.width, "C1");
  RecordPutText(r, L::Libelle.offset, L::Libelle.width, "Franco");
  const long original = table.Insert();
  ASSERT_GE(original, 0);
  CCondLivView* first = Open(original);
  ASSERT_NE(first, nullptr);
  CFichiersDoc* document = first->GetDocument();
  document->m_bDuplicate = true;
  auto* view = dynamic_cast<CCondLivView*>(m_template.OpenView(document, [] { return new CCondLivView; }));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetPosition(), -1);
  EXPECT_TRUE(view->GetCodeEdit()->text().isEmpty());
  EXPECT_FALSE(view->GetCodeEdit()->isReadOnly());
  EXPECT_EQ(Edit(view, CCondLivView::IDC_LIBELLE)->text(), "Franco");
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Vous devez saisir un code...")));
  EXPECT_EQ(Count(), 1);
  recorder.Clear();
  Type(view->GetCodeEdit(), "C2");
  EXPECT_TRUE(view->Save());
  EXPECT_TRUE(recorder.Messages().empty());
  EXPECT_EQ(Count(), 2);
}

TEST_F(CondLivView, WithoutRight98NothingChanges) {
  EWistral::SetCurrentUser("USER", {}, false);
  CCondLivView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EMessageRecorder recorder;
  Type(view->GetCodeEdit(), "X");
  EXPECT_FALSE(view->IsModified());
  ASSERT_FALSE(recorder.Messages().empty());
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
  EWistral::SetCurrentUser("USER", {CCondLivView::kRightConditions}, false);
  recorder.Clear();
  Type(view->GetCodeEdit(), "X");
  EXPECT_TRUE(view->IsModified());
  EXPECT_TRUE(recorder.Messages().empty());
  view->SetModified(false);
}

}  // namespace

}  // namespace cond_liv_view_test
