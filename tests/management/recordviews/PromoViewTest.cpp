// The promotion record view offscreen: its period (a last day before the
// first refused, month and year ends), the kind and value, the value
// applied to every item of the three grids, items chosen at once in a
// list, the generic-article items kept in a dossier without variants, the
// promotion and its items in one transaction, the register's read-only
// window and the right to change promotions.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CPromo.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/ArtMaster.h"
#include "dict/Article.h"
#include "dict/Famille.h"
#include "dict/PromItem.h"
#include "dict/Promo.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/orvasse/grid/EGridMsg.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CGridCodeMsg.h"
#include "management/recordviews/CPromoView.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/controls/CDateEdit.h"
#include "ui/views/CFichiersView.h"

namespace promo_view_test {

namespace {

namespace P = dict::Promo;
namespace I = dict::PromItem;
using V = CPromoView;

Chaine Text(unsigned id) {
  Chaine text;
  text.LoadString(id);
  return text;
}

class PromoView : public RecordViewFixture<CPromoView, CPromo> {
 protected:
  void SetUp() override {
    RecordViewFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const char* code : {"A1", "A2", "A3"}) {
      GDataTable articles(dict::Article::kTableId);
      articles.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), dict::Article::CodeArt.offset,
                    dict::Article::CodeArt.width, code);
      ASSERT_GE(articles.GDataTable::Insert(), 0);
    }
    GDataTable familles(dict::Famille::kTableId);
    familles.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(familles.GetBuffer()), dict::Famille::Code.offset, dict::Famille::Code.width, "F1");
    ASSERT_GE(familles.Insert(), 0);
    GDataTable generiques(dict::ArtMaster::kTableId);
    generiques.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(generiques.GetBuffer()), dict::ArtMaster::CodeArtMaster.offset,
                  dict::ArtMaster::CodeArtMaster.width, "M1");
    ASSERT_GE(generiques.Insert(), 0);
  }
  // A stored promotion with items {kind, code, value}.
  struct Item {
    int genre;
    const char* code;
    double valeur;
  };
  static long Promo(const char* code, const std::vector<Item>& items) {
    CPromo promos;
    promos.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(promos.GetBuffer()), P::CodePromo.offset, P::CodePromo.width, code);
    const long position = promos.Insert();
    for (const Item& item : items) {
      GDataTable rows(I::kTableId);
      rows.InitBuffer();
      auto* r = static_cast<uint8_t*>(rows.GetBuffer());
      RecordPutText(r, I::CodePromo.offset, I::CodePromo.width, code);
      r[I::TypeItem.offset] = static_cast<uint8_t>(item.genre);
      RecordPutText(r, I::CodeItem.offset, I::CodeItem.width, item.code);
      RecordPut<double>(r, I::ValeurItem.offset, item.valeur);
      if (rows.Insert() < 0) return -1;
    }
    return position;
  }
  // The stored items of `code` as "kind:code:value".
  static std::vector<std::string> Items(const char* code) {
    std::vector<std::string> out;
    GDataTable rows(I::kTableId);
    for (long p = rows.GetFirst(0); p >= 0; p = rows.GetNext()) {
      const auto* r = static_cast<const uint8_t*>(rows.GetBuffer());
      if (std::strncmp(reinterpret_cast<const char*>(r), code, I::CodePromo.width) != 0) continue;
      out.push_back(std::to_string(r[I::TypeItem.offset]) + ":" + reinterpret_cast<const char*>(r + I::CodeItem.offset) +
                    ":" + std::to_string(static_cast<int>(RecordGet<double>(r, I::ValeurItem.offset))));
    }
    return out;
  }
  static bool Stored(const char* code) {
    CPromo promos;
    char key[P::CodePromo.width] = {};
    std::strncpy(key, code, sizeof key - 1);
    return promos.GetEqual(0, key, sizeof key) >= 0;
  }
  static void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
  }
  static void Dates(V* view, const EDate& debut, const EDate& fin) {
    view->GetDebut()->setDate(QDate(debut.GetYear(), debut.GetMonth(), debut.GetDay()));
    view->GetFin()->setDate(QDate(fin.GetYear(), fin.GetMonth(), fin.GetDay()));
  }
  static int32_t Position(uint32_t table, const char* code, int width) {
    GDataTable rows(static_cast<int>(table));
    std::vector<char> key(static_cast<size_t>(width), '\0');
    std::strncpy(key.data(), code, key.size() - 1);
    return static_cast<int32_t>(rows.GetEqual(0, key.data(), width));
  }
  static CGridCodeMsg& Msg(V* view, V::Genre genre) {
    return *static_cast<CGridCodeMsg*>(view->GetGrid(genre).GetMsg());
  }
  static int Lines(EGrid& grid) {
    int n = 0;
    for (int row = 0; row < grid.GetNbRows(); ++row)
      if (grid.GetLine(row) >= 0) ++n;
    return n;
  }
};

// The period's last day may be its first, not before it; at a month's and
// a year's end too. A refusal stores nothing.
TEST_F(PromoView, TheLastDayIsNotBeforeTheFirst) {
  const struct {
    EDate debut, fin;
    bool accepte;
  } kCas[] = {{EDate(2027, 3, 10), EDate(2027, 3, 8), false},  {EDate(2027, 3, 10), EDate(2027, 3, 11), true},
              {EDate(2027, 3, 10), EDate(2027, 3, 10), true},  {EDate(2027, 3, 31), EDate(2027, 4, 1), true},
              {EDate(2027, 4, 1), EDate(2027, 3, 31), false},  {EDate(2026, 12, 31), EDate(2027, 1, 1), true},
              {EDate(2027, 1, 1), EDate(2026, 12, 31), false}};
  int n = 0;
  for (const auto& cas : kCas) {
    const std::string code = "P" + std::to_string(n++);
    V* view = Open(-1);
    ASSERT_NE(view, nullptr);
    Type(view->GetCode(), code.c_str());
    Dates(view, cas.debut, cas.fin);
    EMessageRecorder recorder;
    EXPECT_EQ(view->Save(), cas.accepte) << code;
    EXPECT_EQ(Stored(code.c_str()), cas.accepte) << code;
    if (!cas.accepte) {
      ASSERT_FALSE(recorder.Messages().empty());
      EXPECT_EQ(ToQString(recorder.Messages().back().content), ToQString(Text(V::kFinAvantDebut)));
      EXPECT_TRUE(view->IsModified());
      view->SetModified(false);
    }
    CPromo promos;
    EXPECT_FALSE(promos.IsInTransaction());
    m_area.closeAllSubWindows();
  }
}

// The kind resets the value; the value applied to every item of the three
// grids, unavailable at 0; three articles chosen at once.
TEST_F(PromoView, TheValueGoesToEveryItem) {
  const long position = Promo("PV", {{1, "F1", 3}, {2, "M1", 4}});
  ASSERT_GE(position, 0);
  V* view = Open(position);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Lines(view->GetGrid(V::genreFamilles)), 1);
  EXPECT_EQ(Lines(view->GetGrid(V::genreGeneriques)), 1);
  // A dossier with variants shows the generic articles' grid.
  EXPECT_TRUE(view->GetGroupe(V::genreGeneriques)->isVisibleTo(view));
  view->SetModified(true);
  EXPECT_EQ(Msg(view, V::genreArticles)
                .AjouterChoisis({Position(dict::Article::kTableId, "A3", dict::Article::Key0.length),
                                 Position(dict::Article::kTableId, "A1", dict::Article::Key0.length),
                                 Position(dict::Article::kTableId, "A2", dict::Article::Key0.length)}),
            3);
  EXPECT_EQ(Lines(view->GetGrid(V::genreArticles)), 3);
  EXPECT_FALSE(view->CanAppliquer());
  view->GetRadio(V::IDC_VALEUR)->click();
  Type(view->GetMontant(), "7");
  EXPECT_TRUE(view->CanAppliquer());
  view->GetRadio(V::IDC_POURCENTAGE)->click();
  EXPECT_EQ(RecordGet<double>(view->GetBuffer(), P::ValeurPromo.offset), 0.0);
  EXPECT_FALSE(view->CanAppliquer());
  Type(view->GetMontant(), "15");
  ASSERT_TRUE(view->CanAppliquer());
  EXPECT_TRUE(view->OnFrameCommand(V::ID_APPLIQUER));
  EXPECT_EQ(view->GetGrid(V::genreArticles).GetMsg()->GetTitleCol(I::ValeurItem.id), Chaine("Valeur (%)"));
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Items("PV"),
            (std::vector<std::string>{"0:A1:15", "0:A2:15", "0:A3:15", "1:F1:15", "2:M1:15"}));
}

// Without variants the generic-article grid is hidden, but its items are
// loaded, saved and deleted with the promotion.
TEST_F(PromoView, HiddenGenericItemsAreKept) {
  static_cast<uint8_t*>(m_dossier.Societe().GetBuffer())[CSociete::kNbGammes] = 0;
  ASSERT_EQ(EAppServices::CurrentSocieteRecord()[CSociete::kNbGammes], 0);
  const long position = Promo("PG", {{0, "A1", 2}, {2, "M1", 5}});
  ASSERT_GE(position, 0);
  V* view = Open(position);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->GetGroupe(V::genreGeneriques)->isVisibleTo(view));
  EXPECT_TRUE(view->GetGroupe(V::genreArticles)->isVisibleTo(view));
  Type(view->GetCode(), "X");  // read-only: the code stays
  EXPECT_FALSE(view->IsModified());
  view->SetModified(true);
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Items("PG"), (std::vector<std::string>{"0:A1:2", "2:M1:5"}));
  m_area.closeAllSubWindows();
  CPromo promos;
  ASSERT_GE(promos.RePos(position), 0);
  ASSERT_TRUE(promos.DeleteOne(position));
  EXPECT_TRUE(Items("PG").empty());
}

// A failed item write undoes the whole save; the register shows a
// promotion read-only; a user without right 176 changes nothing.
TEST_F(PromoView, FailuresAndRights) {
  const long position = Promo("PF", {{0, "A1", 2}});
  ASSERT_GE(position, 0);
  {
    OtherStation other(m_dossier.Folder(), [] {
      EDataTable items(I::kTableId, nullptr);
      const long p = items.GetFirst(0);
      return p >= 0 && items.MultipleLock(p, false) >= 0;
    });
    ASSERT_TRUE(other.IsReady());
    V* view = Open(position);
    ASSERT_NE(view, nullptr);
    view->SetModified(true);
    EXPECT_EQ(Msg(view, V::genreArticles).AjouterChoisis({Position(dict::Article::kTableId, "A2", dict::Article::Key0.length)}), 1);
    EMessageRecorder recorder;
    EXPECT_FALSE(view->Save());
    ASSERT_FALSE(recorder.Messages().empty());
    EXPECT_EQ(ToQString(recorder.Messages().back().content), ToQString(Text(CFichiersView::IDS_UPDATE_FAILED)));
    EXPECT_EQ(Items("PF"), (std::vector<std::string>{"0:A1:2"}));
    EXPECT_TRUE(view->IsModified());
    EXPECT_EQ(Lines(view->GetGrid(V::genreArticles)), 2);
    view->SetModified(false);
    m_area.closeAllSubWindows();
  }

  m_dossier.App().SetFrontOffice(true);
  {
    V* view = Open(position);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetCode()->isReadOnly());
    EXPECT_FALSE(view->GetMontant()->isEnabled());
    EXPECT_FALSE(view->GetDebut()->isEnabled());
    EXPECT_FALSE(view->GetRadio(V::IDC_VALEUR)->isEnabled());
    for (int g = 0; g < V::kNbGenres; ++g) EXPECT_FALSE(view->GetGrid(static_cast<V::Genre>(g)).IsModeEdit());
    EMessageRecorder recorder;
    EXPECT_FALSE(view->CanModify());
    EXPECT_TRUE(recorder.Messages().empty());
    EXPECT_FALSE(view->CanAppliquer());
    m_area.closeAllSubWindows();
  }
  m_dossier.App().SetFrontOffice(false);

  EWistral::SetCurrentUser("VENDEUR", {}, false);
  V* view = Open(position);
  ASSERT_NE(view, nullptr);
  EMessageRecorder recorder;
  view->GetRadio(V::IDC_VALEUR)->click();
  EXPECT_FALSE(view->IsModified());
  EXPECT_TRUE(view->GetRadio(V::IDC_POURCENTAGE)->isChecked());
  ASSERT_FALSE(recorder.Messages().empty());
  EXPECT_EQ(ToQString(recorder.Messages().back().content), ToQString(Text(V::kNoRight)));
}

// A promotion copied from its list opens without a code; once it has one
// it has no items, and the original keeps its own.
TEST_F(PromoView, ACopyHasNoCodeAndNoItems) {
  const long original = Promo("PO", {{0, "A1", 2}, {2, "M1", 3}});
  ASSERT_GE(original, 0);
  V* first = Open(original);
  ASSERT_NE(first, nullptr);
  CFichiersDoc* document = first->GetDocument();
  document->m_bDuplicate = true;
  auto* copy = dynamic_cast<V*>(m_template.OpenView(document, [] { return new V; }));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->GetCode()->text().isEmpty());
  Type(copy->GetCode(), "PC");
  for (int g = 0; g < V::kNbGenres; ++g) EXPECT_EQ(Lines(copy->GetGrid(static_cast<V::Genre>(g))), 0);
  EXPECT_TRUE(copy->Save());
  EXPECT_TRUE(Items("PC").empty());
  EXPECT_EQ(Items("PO"), (std::vector<std::string>{"0:A1:2", "2:M1:3"}));
}

}  // namespace

}  // namespace promo_view_test
