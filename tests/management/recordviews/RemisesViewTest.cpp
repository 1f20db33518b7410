// The discount-code record view offscreen: the tiers typed on both pages
// reach the record with their basis and kind, thresholds that go down are
// refused on either page, and changes need their right. The price-grid
// lines are written with the discount, in its transaction, and follow the
// code of a new discount.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/GrilleTarifs.h"
#include "dict/Remise.h"
#include "dict/RemiseGrille.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/grid/EGrid.h"
#include "management/recordviews/CGridCodeMsg.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CRemisesView.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/views/CFichiersView.h"
#include "ui/views/EPropertySheet.h"

namespace remises_view_test {

namespace {

namespace RM = dict::Remise;
using V = CRemisesView;

struct Remises : GDataTable {
  static constexpr int kTableId = RM::kTableId;
  Remises() : GDataTable(kTableId) {}
};

namespace L = dict::RemiseGrille;
namespace G = dict::GrilleTarifs;

Chaine Text(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return text;
}

class RemisesView : public RecordViewFixture<CRemisesView, Remises> {
 protected:
  void SetUp() override {
    RecordViewFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const char* code : {"G1", "G2", "G3"}) {
      GDataTable grilles(G::kTableId);
      grilles.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(grilles.GetBuffer()), G::CodeGrille.offset, G::CodeGrille.width, code);
      ASSERT_GE(grilles.Insert(), 0);
    }
  }
  static int32_t GrillePosition(const char* code) {
    GDataTable grilles(G::kTableId);
    char key[G::CodeGrille.width] = {};
    std::strcpy(key, code);
    return static_cast<int32_t>(grilles.GetEqual(0, key, sizeof key));
  }
  // The stored lines of `code` as "grid:tier1:flag".
  static std::vector<std::string> Lignes(const char* code) {
    std::vector<std::string> out;
    GDataTable lignes(L::kTableId);
    for (long p = lignes.GetFirst(0); p >= 0; p = lignes.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
      if (std::strncmp(reinterpret_cast<const char*>(l), code, L::CodeRemise.width) != 0) continue;
      out.push_back(std::string(reinterpret_cast<const char*>(l + L::CodeGrille.offset)) + ":" +
                    std::to_string(static_cast<int>(RecordGet<double>(l, L::TauxGrille5.offset))) + ":" +
                    std::to_string(l[L::TypeRemiseGrille.offset]));
    }
    return out;
  }
  // The lines the grid shows, by their price grid, sorted.
  static std::vector<std::string> Shown(CRemisesView* view) {
    std::vector<std::string> shown;
    EGrid& grid = view->GetGrilles();
    for (int row = 0; row < grid.GetNbRows(); ++row)
      if (grid.GetLine(row) >= 0) shown.push_back(grid.GetCellText(row, 0).GetString());
    std::sort(shown.begin(), shown.end());
    return shown;
  }
  static CGridCodeMsg& Msg(CRemisesView* view) { return *static_cast<CGridCodeMsg*>(view->GetGrilles().GetMsg()); }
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

TEST_F(RemisesView, PriceGridLinesAreWrittenWithTheDiscountAndFollowItsCode) {
  CRemisesView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  // Without a code no line can be made.
  view->SetModified(true);
  EXPECT_EQ(Msg(view).AjouterChoisis({GrillePosition("G1")}), 0);
  Type(view->GetCodeEdit(), "PR");
  // Two grids chosen at once: one line each.
  EXPECT_EQ(Msg(view).AjouterChoisis({GrillePosition("G2"), GrillePosition("G1")}), 2);
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"G1", "G2"}));
  // The code changed before the first save: the lines follow it.
  Type(view->GetCodeEdit(), "PRO");
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"G1", "G2"}));
  // A line without a price grid is not written; an unknown grid is said.
  {
    EMessageRecorder recorder;
    uint8_t row[L::kSize] = {};
    RecordPutText(row, L::CodeRemise.offset, L::CodeRemise.width, "PRO");
    EXPECT_LT(view->GetGrilles().NewData(row, true), 0);
    EXPECT_TRUE(recorder.Messages().empty());
    RecordPutText(row, L::CodeGrille.offset, L::CodeGrille.width, "ZZ");
    EXPECT_LT(view->GetGrilles().NewData(row, true), 0);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(ToQString(recorder.Messages()[0].content), u"Code grille incorrect !"_qs);
  }
  view->GetRadio(V::pageVentes, V::IDC_VALEUR)->click();
  ASSERT_TRUE(view->Save());
  // Written under the code, with the discount's kind (a value).
  EXPECT_EQ(Lignes("PRO"), (std::vector<std::string>{"G1:0:0", "G2:0:0"}));
  EXPECT_TRUE(Lignes("PR").empty());

  // Opened again: the stored lines, one replaced and one added.
  CRemisesView* again = Open(view->GetPosition());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Shown(again), (std::vector<std::string>{"G1", "G2"}));
  again->SetModified(true);
  EXPECT_EQ(Msg(again).AjouterChoisis({GrillePosition("G3")}), 1);
  again->GetRadio(V::pageVentes, V::IDC_POURCENTAGE)->click();
  ASSERT_TRUE(again->Save());
  EXPECT_EQ(Lignes("PRO"), (std::vector<std::string>{"G1:0:1", "G2:0:1", "G3:0:1"}));
}

TEST_F(RemisesView, TheTierColumnsTakeThePercentSignOnce) {
  CRemisesView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  EGrid& grid = view->GetGrilles();
  ASSERT_EQ(grid.GetNbCols(), 6);
  const auto titres = [&grid] {
    std::vector<std::string> out;
    for (int col = 1; col < grid.GetNbCols(); ++col) out.push_back(grid.GetColTitle(col).GetString());
    return out;
  };
  const std::vector<std::string> pourcentage = {"Remise 1 (%)", "Remise 2 (%)", "Remise 3 (%)", "Remise 4 (%)",
                                                "Remise 5 (%)"};
  view->GetRadio(V::pageVentes, V::IDC_POURCENTAGE)->click();
  EXPECT_EQ(titres(), pourcentage);
  view->GetRadio(V::pageVentes, V::IDC_VALEUR)->click();
  EXPECT_EQ(titres()[0], "Remise 1");
  EXPECT_EQ(titres()[4], "Remise 5");
  for (int i = 0; i < 3; ++i) view->GetRadio(V::pageVentes, V::IDC_POURCENTAGE)->click();
  EXPECT_EQ(titres(), pourcentage);
  view->SetModified(false);
}

// A stored line held by another station: the save fails whole.
TEST_F(RemisesView, LinesThatCannotBeWrittenUndoTheWholeSave) {
  {
    Remises remises;
    remises.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(remises.GetBuffer()), RM::CodeRemise.offset, RM::CodeRemise.width, "VER");
    ASSERT_GE(remises.Insert(), 0);
    GDataTable lignes(L::kTableId);
    lignes.InitBuffer();
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    RecordPutText(l, L::CodeRemise.offset, L::CodeRemise.width, "VER");
    RecordPutText(l, L::CodeGrille.offset, L::CodeGrille.width, "G1");
    RecordPut<double>(l, L::TauxGrille5.offset, 3);
    ASSERT_GE(lignes.Insert(), 0);
  }
  Remises remises;
  char key[RM::CodeRemise.width] = "VER";
  const long position = remises.GetEqual(0, key, sizeof key);
  ASSERT_GE(position, 0);
  OtherStation other(m_dossier.Folder(), [] {
    EDataTable lignes(L::kTableId, nullptr);
    const long p = lignes.GetFirst(0);
    return p >= 0 && lignes.MultipleLock(p, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  CRemisesView* view = Open(position);
  ASSERT_NE(view, nullptr);
  view->SetModified(true);
  EXPECT_EQ(Msg(view).AjouterChoisis({GrillePosition("G2")}), 1);
  Type(view->GetVente(0, 0), "25");
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_FALSE(recorder.Messages().empty());
  EXPECT_EQ(ToQString(recorder.Messages().back().content), ToQString(Text(CFichiersView::IDS_UPDATE_FAILED)));
  std::vector<uint8_t> r;
  ASSERT_TRUE(Stored("VER", r));
  EXPECT_EQ(RecordGet<double>(r.data(), RM::SeuilVente0.offset), 0.0);
  EXPECT_EQ(Lignes("VER"), (std::vector<std::string>{"G1:3:0"}));
  // The window keeps what was typed.
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(Shown(view), (std::vector<std::string>{"G1", "G2"}));
  EXPECT_FALSE(remises.IsInTransaction());
  view->SetModified(false);
}

}  // namespace

}  // namespace remises_view_test
