// The unit record view offscreen: the code is required and fixed once the
// unit is stored, a copy takes a code of its own, changes need their right.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <cstring>

#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Unite.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CUniteView.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/views/CFichiersDoc.h"

namespace unite_view_test {

namespace {

namespace U = dict::Unite;

struct Unites : GDataTable {
  static constexpr int kTableId = U::kTableId;
  Unites() : GDataTable(kTableId) {}
};

class UniteView : public RecordViewFixture<CUniteView, Unites> {
 protected:
  static Chaine StoredLabel(const char* code) {
    Unites unites;
    char key[U::CodeUnite.width] = {};
    std::strncpy(key, code, sizeof key - 1);
    if (unites.GetEqual(0, key, sizeof key) < 0) return Chaine("(none)");
    return Chaine(static_cast<const char*>(unites.GetBuffer()) + U::NomUnite.offset, U::NomUnite.width, true);
  }
  static void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
  }
  QLineEdit* Libelle(CUniteView* view) {
    return view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CUniteView::IDC_LIBELLE));
  }
};

TEST_F(UniteView, TheCodeIsRequiredThenFixedAndACopyTakesItsOwn) {
  CUniteView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(Libelle(view), "Kilogramme");
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Vous devez saisir un code...")));
  EXPECT_EQ(view->focusWidget(), view->GetCodeEdit());
  EXPECT_EQ(StoredLabel(""), Chaine("(none)"));
  Type(view->GetCodeEdit(), "KG");
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(StoredLabel("KG"), Chaine("Kilogramme"));
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());
  // The label of a stored unit can be changed.
  Type(Libelle(view), "Kilo");
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(StoredLabel("KG"), Chaine("Kilo"));
  Type(Libelle(view), "Kilogramme");
  ASSERT_TRUE(view->Save());
  QAction del(nullptr);
  view->OnUpdateDelete(&del);
  EXPECT_FALSE(del.isEnabled());

  CFichiersDoc* document = view->GetDocument();
  document->m_bDuplicate = true;
  auto* copy = dynamic_cast<CUniteView*>(m_template.OpenView(document, [] { return new CUniteView; }));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->GetCodeEdit()->text().isEmpty());
  EXPECT_FALSE(copy->GetCodeEdit()->isReadOnly());
  Type(copy->GetCodeEdit(), "KGS");
  ASSERT_TRUE(copy->Save());
  EXPECT_EQ(StoredLabel("KGS"), Chaine("Kilogramme"));
}

TEST_F(UniteView, WithoutTheRightNothingChanges) {
  EWistral::SetCurrentUser("USER", {}, false);
  CUniteView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EMessageRecorder recorder;
  Type(view->GetCodeEdit(), "L");
  ASSERT_FALSE(recorder.Messages().empty());
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
  EXPECT_FALSE(view->IsModified());
  EXPECT_TRUE(view->Save());
  EXPECT_EQ(StoredLabel("L"), Chaine("(none)"));
}

}  // namespace

}  // namespace unite_view_test
