// Coupon texts wrapped at the register's line width, headless and in the
// coupon record view offscreen; a text that would pass 255 characters is
// refused and kept as it was.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>
#include <cstring>

#include "business/parties/CCouponSupp.h"
#include "dict/Article.h"
#include "dict/CouponArtFam.h"
#include "dict/Famille.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/grid/EGrid.h"
#include "management/recordviews/CGridCodeMsg.h"
#include "ui/layout/GGridWnd.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/CouponSupp.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CCouponFiche.h"
#include "management/recordviews/CCouponSuppView.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/management/recordviews/RecordViewFixture.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace coupon_supp_view_test {

namespace {

namespace C = dict::CouponSupp;
namespace K = dict::CouponArtFam;

std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

TEST(CouponFiche, WrappingCutsLongLinesAndCarriesTheirRestForward) {
  const std::string a30 = Repeat('a', 30), b30 = Repeat('b', 30), c10 = Repeat('c', 10);
  const struct {
    const char* name;
    std::string text;
    int width;
    bool changed;
    std::string result;
  } cases[] = {
      {"one line of 70 at 30", a30 + b30 + c10, 30, true, a30 + "\r\n" + b30 + "\r\n" + c10},
      {"free width", a30 + b30 + c10, 0, false, a30 + b30 + c10},
      {"nothing longer than the width", "abc\r\ndef", 30, false, "abc\r\ndef"},
      {"the rest flows to the next line", Repeat('x', 35) + "\r\nyy", 30,
       true, Repeat('x', 30) + "\r\nxxxxxyy"},
      {"LF alone counts as a line end", Repeat('x', 32) + "\nz", 30, true, Repeat('x', 30) + "\r\nxxz"},
      {"a long rest after the last line is cut once", Repeat('x', 100), 30, true,
       Repeat('x', 30) + "\r\n" + Repeat('x', 30) + "\r\n" + Repeat('x', 40)},
  };
  for (const auto& c : cases) {
    Chaine text(c.text.c_str());
    EXPECT_EQ(CCouponFiche::Couper(text, c.width), c.changed) << c.name;
    EXPECT_EQ(std::string(text.GetString()), c.result) << c.name;
  }
}

class CouponSuppView : public RecordViewFixture<CCouponSuppView, CCouponSupp> {
 protected:
  // Adds an article or a family of that code.
  static void AddCode(uint32_t table, const DFieldLayout& field, const char* code) {
    GDataTable records(static_cast<int>(table));
    records.InitBuffer();
    std::strcpy(static_cast<char*>(records.GetBuffer()) + field.offset, code);
    ASSERT_GE(records.Insert(), 0);
  }
  static long Position(uint32_t table, const char* code, int length) {
    GDataTable records(static_cast<int>(table));
    char key[17] = {};
    std::strcpy(key, code);
    return records.GetEqual(0, key, length);
  }
  // The stored conditions of `coupon`: kind and code.
  static std::vector<std::string> Stored(const char* coupon) {
    CCouponArtFam conditions;
    char key[7] = {};
    std::strcpy(key, coupon);
    conditions.SetKeyRange(0, key, sizeof key, key, sizeof key);
    std::vector<std::string> rows;
    for (long p = conditions.GetFirst(0); p >= 0; p = conditions.GetNext()) {
      const auto* r = static_cast<const char*>(conditions.GetBuffer());
      rows.push_back(std::to_string(r[K::TypeCondition.offset]) + ":" + (r + K::CodeArtFam.offset));
    }
    return rows;
  }
  static uint8_t* Row(uint8_t* row, const char* coupon, uint8_t kind, const char* code) {
    std::memset(row, 0, K::kSize);
    std::strcpy(reinterpret_cast<char*>(row) + K::BelongsConditionCoupon.offset, coupon);
    row[K::TypeCondition.offset] = kind;
    std::strcpy(reinterpret_cast<char*>(row) + K::CodeArtFam.offset, code);
    return row;
  }
  static std::string Texte(CCouponSuppView* view, int i) {
    const int offset = i == 0 ? C::Texte1.offset : C::Texte2.offset;
    return std::string(Chaine(reinterpret_cast<const char*>(view->GetBuffer() + offset), C::Texte1.width, true)
                           .GetString());
  }
};

TEST_F(CouponSuppView, TextsFollowTheLineWidthAndNeverJoinBack) {
  CCouponSuppView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  // A new coupon: 30 characters a line.
  EXPECT_TRUE(view->GetLargeur(1)->isChecked());
  const std::string a30 = Repeat('a', 30), b30 = Repeat('b', 30), c10 = Repeat('c', 10);
  view->GetTexte(0)->setPlainText(ToQString(Chaine((a30 + b30 + c10).c_str())));
  EXPECT_EQ(Texte(view, 0), a30 + "\r\n" + b30 + "\r\n" + c10);
  EXPECT_EQ(view->GetTexte(0)->toPlainText(), ToQString(Chaine((a30 + "\n" + b30 + "\n" + c10).c_str())));

  // Free width: nothing is rewrapped, the record is modified.
  view->ChoisirLargeur(0);
  EXPECT_EQ(view->GetBuffer()[C::NbCarLigne.offset], 0);
  const std::string long48 = Repeat('d', 48) + "\r\n" + Repeat('e', 40);
  view->GetTexte(1)->setPlainText(ToQString(Chaine(long48.c_str())));
  EXPECT_EQ(Texte(view, 1), long48);

  // 48, then 30: lines cut at 30; 48 again does not join them.
  view->ChoisirLargeur(3);
  EXPECT_EQ(Texte(view, 1), long48);
  view->ChoisirLargeur(1);
  const std::string at30 = Repeat('d', 30) + "\r\n" + Repeat('d', 18) + Repeat('e', 12) + "\r\n" + Repeat('e', 28);
  EXPECT_EQ(Texte(view, 1), at30);
  view->ChoisirLargeur(3);
  EXPECT_EQ(Texte(view, 1), at30);
  EXPECT_EQ(Texte(view, 0), a30 + "\r\n" + b30 + "\r\n" + c10);
  EXPECT_TRUE(view->IsModified());
  view->SetModified(false);
}

TEST_F(CouponSuppView, ATextOver255CharactersIsRefusedAndKept) {
  CCouponSuppView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  view->ChoisirLargeur(0);
  const std::string fits = Repeat('f', 255);
  view->GetTexte(0)->setPlainText(ToQString(Chaine(fits.c_str())));
  EXPECT_EQ(Texte(view, 0), fits);
  EMessageRecorder recorder;
  view->GetTexte(0)->setPlainText(ToQString(Chaine((fits + "g").c_str())));
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content),
            ToQString(Chaine("Le texte d'un coupon ne peut dépasser 255 caractères.")));
  EXPECT_EQ(Texte(view, 0), fits);
  EXPECT_EQ(view->GetTexte(0)->toPlainText(), ToQString(Chaine(fits.c_str())));
  // Wrapping that would pass the limit is refused the same way.
  recorder.Clear();
  view->ChoisirLargeur(1);
  EXPECT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(Texte(view, 0), fits);
  view->SetModified(false);
}

TEST_F(CouponSuppView, ACouponNeedsACodeAndRight312) {
  CCouponSuppView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  view->ChoisirLargeur(2);
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Vous devez saisir un code...")));
  CCouponSupp coupons;
  EXPECT_LT(coupons.GetFirst(0), 0);
  view->GetCodeEdit()->setFocus();
  QTest::keyClicks(view->GetCodeEdit(), "NOEL");
  ASSERT_TRUE(view->Save());
  ASSERT_GE(coupons.GetFirst(0), 0);
  EXPECT_EQ(static_cast<const uint8_t*>(coupons.GetBuffer())[C::NbCarLigne.offset], 40);
  EXPECT_TRUE(view->GetCodeEdit()->isReadOnly());

  EWistral::SetCurrentUser("USER", {}, false);
  recorder.Clear();
  view->GetTexte(0)->setPlainText(QStringLiteral("x"));
  EXPECT_FALSE(view->IsModified());
  EXPECT_TRUE(view->GetTexte(0)->toPlainText().isEmpty());
  EXPECT_EQ(recorder.Messages().size(), 1u);
}

TEST_F(CouponSuppView, ConditionsAreWrittenWithTheCouponAndOnlyForKnownCodes) {
  AddCode(dict::Article::kTableId, dict::Article::CodeArt, "A1");
  AddCode(dict::Article::kTableId, dict::Article::CodeArt, "A2");
  AddCode(dict::Famille::kTableId, dict::Famille::Code, "F1");
  CCouponSuppView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  uint8_t row[K::kSize];
  // Before the coupon has a code no condition is taken.
  {
    EMessageRecorder recorder;
    EXPECT_LT(view->GetGrid(CCouponSuppView::kArticles).NewData(Row(row, "", 0, "A1"), true), 0);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(ToQString(recorder.Messages()[0].content),
              ToQString(Chaine("Validez la fiche avant de continuer la saisie...")));
  }
  view->GetCodeEdit()->setFocus();
  QTest::keyClicks(view->GetCodeEdit(), "PAQ");
  {
    // Articles chosen at once come in the list's order; a family code that
    // is not one is refused, an empty code silently.
    EMessageRecorder recorder;
    const std::vector<int32_t> chosen = {static_cast<int32_t>(Position(dict::Article::kTableId, "A2", 17)),
                                         static_cast<int32_t>(Position(dict::Article::kTableId, "A1", 17))};
    EXPECT_EQ(view->GetGridMsg(CCouponSuppView::kArticles).AjouterChoisis(chosen), 2);
    EXPECT_GE(view->GetGrid(CCouponSuppView::kFamilles).NewData(Row(row, "PAQ", 1, "F1"), true), 0);
    EXPECT_LT(view->GetGrid(CCouponSuppView::kFamilles).NewData(Row(row, "PAQ", 1, "A1"), true), 0);
    EXPECT_LT(view->GetGrid(CCouponSuppView::kFamilles).NewData(Row(row, "PAQ", 1, ""), true), 0);
    ASSERT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("Code famille incorrect !")));
  }
  EXPECT_EQ(view->GetGrid(CCouponSuppView::kArticles).GetCellText(0, 0), Chaine("A2"));
  EXPECT_EQ(view->GetGrid(CCouponSuppView::kArticles).GetCellText(1, 0), Chaine("A1"));
  EXPECT_TRUE(Stored("PAQ").empty());
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Stored("PAQ"), (std::vector<std::string>{"0:A1", "0:A2", "1:F1"}));

  // Every ticket: the grids are disabled and the conditions stay stored.
  view->GetTousTickets()->setChecked(false);
  EXPECT_TRUE(view->GetGridWnd(CCouponSuppView::kArticles)->isEnabled());
  view->GetTousTickets()->setChecked(true);
  EXPECT_FALSE(view->GetGridWnd(CCouponSuppView::kArticles)->isEnabled());
  EXPECT_FALSE(view->GetGridWnd(CCouponSuppView::kFamilles)->isEnabled());
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Stored("PAQ").size(), 3u);

  // Deleting a condition makes the coupon modified; the save removes it.
  EGrid& familles = view->GetGrid(CCouponSuppView::kFamilles);
  ASSERT_TRUE(familles.SetFocus(0));
  ASSERT_TRUE(familles.OnDelete());
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(view->IsModified());
  ASSERT_TRUE(view->Save());
  EXPECT_EQ(Stored("PAQ"), (std::vector<std::string>{"0:A1", "0:A2"}));
}

TEST_F(CouponSuppView, ConditionsThatCannotBeWrittenUndoTheCouponsSave) {
  AddCode(dict::Article::kTableId, dict::Article::CodeArt, "A1");
  AddCode(dict::Article::kTableId, dict::Article::CodeArt, "A2");
  CCouponSuppView* view = Open(-1);
  ASSERT_NE(view, nullptr);
  view->GetCodeEdit()->setFocus();
  QTest::keyClicks(view->GetCodeEdit(), "VERR");
  uint8_t row[K::kSize];
  ASSERT_GE(view->GetGrid(CCouponSuppView::kArticles).NewData(Row(row, "VERR", 0, "A1"), true), 0);
  ASSERT_TRUE(view->Save());
  CCouponSupp coupons;
  const long position = coupons.GetFirst(0);
  ASSERT_GE(position, 0);
  TearDown();

  // Another workstation holds the stored condition: it cannot be replaced.
  OtherStation other(m_dossier.Folder(), [] {
    EDataTable conditions(CCouponArtFam::kTableId, nullptr);
    const long pos = conditions.GetFirst(0);
    return pos >= 0 && conditions.MultipleLock(pos, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  EWistral::SetCurrentUser("ADMIN", {}, true);
  view = Open(position);
  ASSERT_NE(view, nullptr);
  ASSERT_GE(view->GetGrid(CCouponSuppView::kArticles).NewData(Row(row, "VERR", 0, "A2"), true), 0);
  auto* libelle = view->findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(CCouponSuppView::IDC_LIBELLE));
  ASSERT_NE(libelle, nullptr);
  libelle->setFocus();
  QTest::keyClicks(libelle, "Verres");
  EMessageRecorder recorder;
  EXPECT_FALSE(view->Save());
  ASSERT_EQ(recorder.Messages().size(), 1u);
  EXPECT_EQ(ToQString(recorder.Messages()[0].content), ToQString(Chaine("La Mise à jour a échoué")));
  EXPECT_FALSE(coupons.IsInTransaction());
  EXPECT_EQ(Stored("VERR"), (std::vector<std::string>{"0:A1"}));
  ASSERT_GE(coupons.RePos(position), 0);
  EXPECT_EQ(Chaine(static_cast<const char*>(coupons.GetBuffer()) + C::Libelle.offset, C::Libelle.width, true), Chaine());
  // What was typed is still there, to save again.
  EXPECT_TRUE(view->IsModified());
  EXPECT_EQ(view->GetGrid(CCouponSuppView::kArticles).GetNbRows() >= 2, true);
  view->SetModified(false);
}

}  // namespace

}  // namespace coupon_supp_view_test
