// Printed coupons: which coupons a ticket prints, in which order, and the
// conditions a coupon takes with it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/parties/CCouponSupp.h"
#include "framework/orvasse/EDate.h"
#include "tests/business/parties/PartiesDossier.h"

namespace coupons_test {

namespace {

const EDate kJour(2026, 3, 10);

class CouponsFixe : public CCouponSupp {
 protected:
  EDate GetAujourdhui() const override { return EDate(2024, 2, 12); }
};

class CouponsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    pieces.InitBuffer();
    auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
    p[CPiece::kTypePiece] = 24;
    std::strcpy(reinterpret_cast<char*>(p + CPiece::kPrefixePiece), "T");
    RecordPut<int32_t>(p, CPiece::kNumeroPiece, 7);
    RecordPut(p, CPiece::kDatePiece, kJour);
  }

  long Coupon(const char* code, int debut, int fin, bool tous, const char* texte = "Merci") {
    coupons.InitBuffer();
    auto* r = static_cast<uint8_t*>(coupons.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(r + CCouponSupp::kCodeCoupon), code);
    RecordPut(r, CCouponSupp::kDateDebut, kJour + debut);
    RecordPut(r, CCouponSupp::kDateFin, kJour + fin);
    r[CCouponSupp::kTousTickets] = tous ? 1 : 0;
    std::strcpy(reinterpret_cast<char*>(r + CCouponSupp::kTexte2), texte);
    return coupons.Insert();
  }
  void Condition(CCouponArtFam& table, const char* coupon, uint8_t kind, const char* code) {
    table.InitBuffer();
    auto* r = static_cast<uint8_t*>(table.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(r + CCouponArtFam::kCodeCoupon), coupon);
    r[CCouponArtFam::kTypeCondition] = kind;
    std::strcpy(reinterpret_cast<char*>(r + CCouponArtFam::kCodeArtFam), code);
    ASSERT_GE(table.Insert(), 0);
  }
  void Article(const char* code, const char* famille) {
    GDataTable articles(CArticle::kTableId);
    articles.InitBuffer();
    auto* r = static_cast<char*>(articles.GetBuffer());
    std::strcpy(r, code);
    std::strcpy(r + CArticle::kCodeFam, famille);
    ASSERT_GE(articles.Insert(), 0);
  }
  void Ligne(int table, int offset, const char* article, int32_t groupe) {
    GDataTable lignes(table);
    lignes.InitBuffer();
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    std::memcpy(l, pieces.GetBuffer(), CPiece::kTailleIdentite);
    RecordPut(l, CLigne::kGroupe, groupe);
    std::strcpy(reinterpret_cast<char*>(l + offset), article);
    ASSERT_GE(lignes.Insert(), 0);
  }
  std::vector<int32_t> Coupons() {
    std::vector<int32_t> positions;
    coupons.GetCouponsPiece(pieces, positions);
    return positions;
  }

  PartiesDossier dossier;
  CCouponSupp coupons;
  CCouponArtFam conditions;
  CPiece pieces;
};

TEST_F(CouponsTest, NewCouponRunsToTheEndOfTheMonth) {
  CouponsFixe fixe;
  fixe.InitBuffer();
  const auto* r = static_cast<const uint8_t*>(fixe.GetBuffer());
  EXPECT_EQ(RecordGet<EDate>(r, CCouponSupp::kDateDebut), EDate(2024, 2, 12));
  EXPECT_EQ(RecordGet<EDate>(r, CCouponSupp::kDateFin), EDate(2024, 2, 29));
  EXPECT_EQ(r[CCouponSupp::kTousTickets], 1);
  EXPECT_EQ(r[CCouponSupp::kNbCarLigne], 30);
}

// Coupons come in the order of their end dates from the ticket's date; the
// first one not begun yet ends the examination.
TEST_F(CouponsTest, CouponOrderAndPeriod) {
  ASSERT_GE(Coupon("PASSE", -3, -1, true), 0);
  const long jour = Coupon("JOUR", -3, 0, true);
  ASSERT_GE(Coupon("VIDE", -3, 1, true, ""), 0);
  const long famille = Coupon("FAM", -3, 2, false);
  const long article = Coupon("ART", 0, 3, false);
  ASSERT_GE(Coupon("FUTUR", 1, 4, true), 0);
  ASSERT_GE(Coupon("APRES", -3, 5, true), 0);
  Condition(conditions, "FAM", CCouponArtFam::kFamille, "F1");
  Condition(conditions, "ART", CCouponArtFam::kArticle, "A9");
  Condition(conditions, "ART", CCouponArtFam::kFamille, "F2");
  // A1 and A2 share family F1, which has a condition of FAM only.
  Article("A1", "F1");
  Article("A2", "F1");
  Ligne(CLigne::kTableId, CLigne::kCodeArticle, "A1", 1);
  Ligne(CLigne::kTableId, CLigne::kCodeArticle, "A2", 2);
  EXPECT_EQ(Coupons(), (std::vector<int32_t>{static_cast<int32_t>(jour), static_cast<int32_t>(famille)}));

  // A component line counts too, its article one byte further.
  Ligne(CLigneComp::kTableId, CLigneComp::kCodeArticle, "A9", 2);
  EXPECT_EQ(Coupons(), (std::vector<int32_t>{static_cast<int32_t>(jour), static_cast<int32_t>(famille),
                                              static_cast<int32_t>(article)}));

  struct Cas {
    int jour;
    bool enCours;
  } cas[] = {{-5, false}, {-3, true}, {0, true}, {3, true}, {5, true}, {6, false}};
  for (const Cas& c : cas) EXPECT_EQ(coupons.IsCouponEnCours(kJour + c.jour), c.enCours) << c.jour;
}

TEST_F(CouponsTest, DeletingACouponTakesItsConditions) {
  const long un = Coupon("UN", 0, 1, false);
  ASSERT_GE(Coupon("DEUX", 0, 1, false), 0);
  Condition(conditions, "UN", CCouponArtFam::kArticle, "A1");
  Condition(conditions, "UN", CCouponArtFam::kFamille, "F1");
  Condition(conditions, "DEUX", CCouponArtFam::kArticle, "A1");

  ASSERT_GE(coupons.RePos(un), 0);
  const auto* r = static_cast<const uint8_t*>(coupons.GetBuffer());
  conditions.SetRangeArticles(r);
  EXPECT_EQ(conditions.GetNbDatas(true), 1);
  conditions.SetRangeFamilles(r);
  EXPECT_EQ(conditions.GetNbDatas(true), 1);
  conditions.SetKeyRange(0, nullptr, 0, nullptr, 0);

  EXPECT_FALSE(coupons.DeleteOne(un + 1000));
  EXPECT_FALSE(coupons.IsInTransaction());
  ASSERT_TRUE(coupons.DeleteOne(un));
  EXPECT_FALSE(coupons.IsInTransaction());
  EXPECT_EQ(conditions.GetNbDatas(true), 1);
  EXPECT_TRUE(conditions.Existe("DEUX", CCouponArtFam::kArticle, "A1"));

  CCouponArtFamTemp temporaire;
  EXPECT_TRUE(temporaire.IsTemporaire());
  Condition(temporaire, "X", CCouponArtFam::kArticle, "A1");
  EXPECT_EQ(conditions.GetNbDatas(true), 1);
}

}  // namespace

}  // namespace coupons_test
