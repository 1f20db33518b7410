// The discount-code record view offscreen: the tiers typed on both pages
// reach the record with their basis and kind, thresholds that go down are
// refused on either page, and changes need their right.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Remise.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CRemisesView.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/views/EPropertySheet.h"

namespace remises_view_test {

namespace {

namespace RM = dict::Remise;
using V = CRemisesView;

struct Remises : GDataTable {
  static constexpr int kTableId = RM::kTableId;
  Remises() : GDataTable(kTableId) {}
};

class RemisesView : public RecordViewFixture<CRemisesView, Remises> {
 protected:
  static bool Stored(const char* code, std::vector<uint8_t>& stored) {
    Remises remises;
    char key[RM::CodeRemise.width] = {};
    std::strncpy(key, code, sizeof key - 1);
    if (remises.GetEqual(0, key, sizeof key) < 0) return false;
    const auto* r = static_cast<const uint8_t*>(remises.GetBuffer());
    stored.assign(r, r + RM::kSize);
    return true;
  }
  static void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
  }
};

TEST_F(RemisesView, BothPagesReachTheRecord) {
  CRemisesView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->GetCodeEdit(), "PRO");
  view->GetRadio(V::pageVentes, V::IDC_CA)->click();
  view->GetRadio(V::pageVentes, V::IDC_VALEUR)->click();
  Type(view->GetVente(0, 0), "100");
  Type(view->GetVente(0, 1), "500");
  Type(view->GetVente(3, 1), "7.5");
  view->ShowPage(V::pageAchats);
  view->GetRadio(V::pageAchats, V::IDC_QUANTITE)->click();
  Type(view->GetSeuilAchat(0), "10");
  Type(view->GetTauxAchat(0), "4");
  ASSERT_TRUE(view->Save());
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored("PRO", r));
  EXPECT_EQ(r[RM::BaseVente.offset], 1);
  EXPECT_EQ(r[RM::TypeRemiseVente.offset], 0);
  EXPECT_EQ(r[RM::BaseAchat.offset], 0);
  EXPECT_EQ(RecordGet<double>(r.data(), RM::SeuilVente0.offset + 8), 500.0);
  EXPECT_EQ(RecordGet<double>(r.data(), RM::SeuilVente0.offset + (3 * 5 + 1) * 8), 7.5);
  EXPECT_EQ(RecordGet<double>(r.data(), RM::SeuilAchat5.offset), 10.0);
  EXPECT_EQ(RecordGet<double>(r.data(), RM::TauxAchat5.offset), 4.0);

  CRemisesView* again = Open(view->GetPosition());
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->GetRadio(V::pageVentes, V::IDC_CA)->isChecked());
  EXPECT_TRUE(again->GetRadio(V::pageVentes, V::IDC_VALEUR)->isChecked());
  EXPECT_TRUE(again->GetRadio(V::pageAchats, V::IDC_QUANTITE)->isChecked());
  EXPECT_TRUE(again->GetCodeEdit()->isReadOnly());
}

// A zero threshold is skipped, and the next compares with it.
TEST_F(RemisesView, ThresholdsThatGoDownAreRefusedOnEitherPage) {
  CRemisesView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  Type(view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(V::IDC_LIBELLE)), "Tiers");
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Vous devez saisir un code...")));
  Type(view->GetCodeEdit(), "T");
  const struct {
    bool vente;
    const char* seuils[3];
    bool accepte;
  } cas[] = {{true, {"10", "5", "0"}, false}, {true, {"10", "0", "5"}, true},
             {false, {"10", "5", "0"}, false}, {false, {"10", "10", "20"}, true}};
  for (const auto& c : cas) {
    for (int tier = 0; tier < 3; ++tier) {
      Type(view->GetVente(0, tier), c.vente ? c.seuils[tier] : "0");
      Type(view->GetSeuilAchat(tier), c.vente ? "0" : c.seuils[tier]);
    }
    view->ShowPage(c.vente ? V::pageAchats : V::pageVentes);
    recorder.Clear();
    EXPECT_EQ(view->Save(), c.accepte) << c.vente << c.seuils[1];
    if (c.accepte) {
      EXPECT_TRUE(recorder.Messages().empty());
      continue;
    }
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_TRUE(ToQString(recorder.Messages()[0].content).startsWith(u"La valeur de la colonne renfermant"_qs));
    EXPECT_EQ(view->focusWidget(), c.vente ? view->GetVente(0, 1) : view->GetSeuilAchat(1));
    std::vector<uint8_t> r;
    if (Stored("T", r)) {
      EXPECT_EQ(RecordGet<double>(r.data(), (c.vente ? RM::SeuilVente0 : RM::SeuilAchat5).offset + 8), 0.0)
          << "a refused threshold was stored";
    }
  }
}

TEST_F(RemisesView, WithoutTheRightNothingChanges) {
  EWistral::SetCurrentUser("USER", {}, false);
  CRemisesView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EMessageRecorder recorder;
  view->GetRadio(V::pageVentes, V::IDC_CA)->click();
  ASSERT_FALSE(recorder.Messages().empty());
  EXPECT_FALSE(view->IsModified());
  EXPECT_EQ(view->GetBuffer()[RM::BaseVente.offset], 0);
  EXPECT_TRUE(view->GetRadio(V::pageVentes, V::IDC_QUANTITE)->isChecked());
}

}  // namespace

}  // namespace remises_view_test
