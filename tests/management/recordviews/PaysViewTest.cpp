// The country record view offscreen: a new country takes the next number,
// its typed ISO code and its European flag are stored as typed, the list
// of codes offers the European countries only, and a copy is a new country.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CPays.h"
#include "data/EAppServices.h"
#include "dict/Pays.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CPaysView.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/views/CFichiersDoc.h"

namespace pays_view_test {

namespace {

namespace P = dict::Pays;

class PaysView : public RecordViewFixture<CPaysView, CPays> {
 protected:
  static long Insert(int16_t id, const char* nom, const char* iso, bool ue) {
    CPays pays;
    pays.InitBuffer();
    auto* r = static_cast<uint8_t*>(pays.GetBuffer());
    RecordPut<int16_t>(r, P::IDPays.offset, id);
    RecordPutText(r, P::Nom.offset, P::Nom.width, nom);
    RecordPutText(r, P::CodeISO.offset, P::CodeISO.width, iso);
    r[P::UE.offset] = ue ? 1 : 0;
    return pays.Insert();
  }
  // The stored country named `nom`: its number, ISO code and flag.
  static bool Stored(const char* nom, int16_t& id, Chaine& iso, bool& ue) {
    CPays pays;
    char key[P::Nom.width] = {};
    std::strncpy(key, nom, sizeof key - 1);
    if (pays.GetEqual(1, key, sizeof key) < 0) return false;
    const auto* r = static_cast<const uint8_t*>(pays.GetBuffer());
    id = RecordGet<int16_t>(r, P::IDPays.offset);
    iso = Chaine(reinterpret_cast<const char*>(r + P::CodeISO.offset), P::CodeISO.width, true);
    ue = r[P::UE.offset] != 0;
    return true;
  }
};

TEST_F(PaysView, NewCountriesTakeTheNextNumberAndTheirCodeAsTyped) {
  ASSERT_GE(Insert(7, "ALLEMAGNE", "DE", true), 0);
  ASSERT_GE(Insert(3, "SUISSE", "CH", false), 0);
  CPaysView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  // The European countries only, by code.
  ASSERT_EQ(view->GetCode()->count(), 1);
  EXPECT_EQ(view->GetCode()->itemData(0).toString(), u"DE"_qs);
  view->GetNomEdit()->setFocus();
  QTest::keyClicks(view->GetNomEdit(), u"ITALIE"_qs);
  // Any two characters may be typed; a third is not taken.
  view->GetCode()->lineEdit()->setFocus();
  QTest::keyClicks(view->GetCode()->lineEdit(), u"ITA"_qs);
  view->GetUE()->click();
  ASSERT_TRUE(view->Save());
  int16_t id = 0;
  Chaine iso;
  bool ue = false;
  ASSERT_TRUE(Stored("ITALIE", id, iso, ue));
  EXPECT_EQ(id, 8);
  EXPECT_EQ(iso, Chaine("IT"));
  EXPECT_TRUE(ue);

  // A copy is a new country with a number of its own.
  CFichiersDoc* document = view->GetDocument();
  document->m_bDuplicate = true;
  auto* copy = dynamic_cast<CPaysView*>(m_template.OpenView(document, [] { return new CPaysView; }));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPosition(), -1);
  copy->GetNomEdit()->selectAll();
  QTest::keyClicks(copy->GetNomEdit(), u"SAINT-MARIN"_qs);
  ASSERT_TRUE(copy->Save());
  ASSERT_TRUE(Stored("SAINT-MARIN", id, iso, ue));
  EXPECT_EQ(id, 9);
  EXPECT_EQ(iso, Chaine("IT"));
  ASSERT_TRUE(Stored("ITALIE", id, iso, ue));
  EXPECT_EQ(id, 8);
}

TEST_F(PaysView, WithoutTheRightNothingIsSaved) {
  const long position = Insert(1, "FRANCE", "FR", true);
  ASSERT_GE(position, 0);
  EWistral::SetCurrentUser("USER", {}, false);
  CPaysView* view = Open(position);
  ASSERT_NE(view, nullptr);
  EMessageRecorder recorder;
  view->GetUE()->click();
  ASSERT_FALSE(recorder.Messages().empty());
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Vous n'avez pas le droit d'utiliser cette fonctionnalité !")));
  EXPECT_FALSE(view->IsModified());
  EXPECT_TRUE(view->GetUE()->isChecked());
  QAction del(nullptr);
  view->OnUpdateDelete(&del);
  EXPECT_FALSE(del.isEnabled());
}

}  // namespace

}  // namespace pays_view_test
