// The purchase prices of a saved receipt note carried into its articles
// and their main supplier prices: when the dialog is offered, its
// choices, what each choice writes, and a failed write that leaves
// everything as it was.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/documents/MajPrixAchatPiece.h"
#include "business/documents/TypePiece.h"
#include "business/company/CSociete.h"
#include "dict/Societe.h"
#include "framework/orvasse/ERecordLocks.h"
#include "management/editor/CMajTarifsAchatDlg.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/fixtures/QtWindows.h"

namespace purchase_price_update_test {

namespace {

using D = DocumentsDossier;

struct LigneAchat {
  const char* article;
  double brut, frais, net;
  bool ttc = false;
  uint8_t type = CLigne::kLigneArticle;
};

class PurchasePriceUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(dossier.IsReady());
    ASSERT_GE(Article("A", 10.0, 2.0), 0);
    ASSERT_GE(Article("B", 5.0, 0.0), 0);
    ASSERT_GE(Fournisseur("A", "F1", true, 9.0), 0);
    ASSERT_GE(Fournisseur("A", "F2", false, 9.5), 0);
  }

  // An article with its purchase price, landed costs (the last operand of
  // its cost formula) and a coefficient of
  // 2 on its first tariff.
  long Article(const char* code, double achat, double frais) {
    CArticle articles;
    articles.InitBuffer();
    uint8_t* a = D::Record(articles);
    std::strcpy(reinterpret_cast<char*>(a + CArticle::kCodeArt), code);
    RecordPut(a, CArticle::kPxAchat, achat);
    RecordPut(a, CArticle::kOperande + 24, frais);
    RecordPut(a, CArticle::kCoeff, 2.0);
    return articles.Insert();
  }
  long Fournisseur(const char* article, const char* fournisseur, bool principal, double prix) {
    CArtFourn paires;
    paires.InitBuffer();
    uint8_t* r = D::Record(paires);
    std::strcpy(reinterpret_cast<char*>(r + CArtFourn::kCodeArticle), article);
    std::strcpy(reinterpret_cast<char*>(r + CArtFourn::kCodeFournisseur), fournisseur);
    r[CArtFourn::kPrincipal] = principal ? 1 : 0;
    RecordPut(r, CArtFourn::kPrixAchat, prix);
    return paires.Insert();
  }
  // A stored receipt note BR 1 of 1 March 2031 with those lines.
  // In the currency `devise` at `taux` when given.
  void Bon(std::initializer_list<LigneAchat> lignes, const char* devise = nullptr, double taux = 0) {
    CPiece pieces;
    D::NouvellePiece(pieces, TypePiece::kBonReception, "BR", 1);
    RecordPut(D::Record(pieces), CPiece::kDatePiece, EDate(2031, 3, 1));
    if (devise) {
      std::strcpy(reinterpret_cast<char*>(D::Record(pieces) + CPiece::kCodeDevise), devise);
      RecordPut(D::Record(pieces), CPiece::kTauxDevise, taux);
    }
    ASSERT_GE(pieces.Insert(), 0);
    double position = 1;
    for (const LigneAchat& l : lignes) {
      CLigne table;
      table.InitBuffer();
      uint8_t* r = D::Record(table);
      std::memcpy(r, pieces.GetBuffer(), CPiece::kTailleIdentite);
      RecordPut<int32_t>(r, CLigne::kGroupe, 1);
      RecordPut(r, CLigne::kPosition, position++);
      r[CLigne::kTypeLigne] = l.type;
      std::strcpy(reinterpret_cast<char*>(r + CLigne::kCodeArticle), l.article);
      RecordPut(r, CLigne::kDatePiece, EDate(2031, 3, 1));
      RecordPut(r, CLigne::kPxUnitHT, l.brut);
      RecordPut(r, CLigne::kFraisApproche, l.frais);
      RecordPut(r, CLigne::kPxAchat, l.net);
      r[CLigne::kSaisieTTC] = l.ttc ? 1 : 0;
      ASSERT_GE(table.Insert(), 0);
    }
    std::memcpy(cle, pieces.GetBuffer(), sizeof cle);
  }
  double Figure(const char* code, int offset) {
    CArticle articles;
    char k[CArticle::kCodeArtSize] = {};
    std::strcpy(k, code);
    if (articles.GetEqual(0, k, sizeof k) < 0) return -999;
    return RecordGet<double>(D::Record(articles), offset);
  }
  double PrixFournisseur(const char* fournisseur) {
    CArtFourn paires;
    paires.SetRangeArticle(Chaine("A"));
    for (long p = paires.GetFirst(CArtFourn::kClePaire); p >= 0; p = paires.GetNext())
      if (std::strcmp(reinterpret_cast<const char*>(D::Record(paires) + CArtFourn::kCodeFournisseur),
                      fournisseur) == 0)
        return RecordGet<double>(D::Record(paires), CArtFourn::kPrixAchat);
    return -999;
  }
  QPushButton* Ok(CMajTarifsAchatDlg& d) { return d.findChild<QPushButton*>("ctl1"); }
  template <typename W>
  W* Ctl(CMajTarifsAchatDlg& d, int id) {
    return d.findChild<W*>(QStringLiteral("ctl%1").arg(id));
  }

  D dossier;
  uint8_t cle[MajPrixAchatPiece::kTailleCle] = {};
};

TEST(PurchasePrice, ALineGivesItsNetPriceItsGrossPriceOrTheGrossLessTheLandedCosts) {
  const struct {
    double brut, frais, net;
    bool ttc, devise;
    double taux, attendu;
  } cas[] = {
      {15, 2, 12, false, false, 0, 12},    // the net price
      {15, 2, 0, false, false, 0, 15},     // no net price: the gross one
      {15, 2, 12, true, false, 0, 13},     // prices including tax: gross less landed costs
      {30, 4, 24, false, true, 2, 12},     // a foreign currency: brought back by the rate
      {30, 4, 24, false, true, 0, 24},     // a rate of 0 leaves the value
      {10, 0, 3.333, false, false, 0, 3.33},  // rounded to the price decimals
  };
  for (const auto& c : cas) {
    uint8_t l[CLigne::kTailleRecord] = {};
    RecordPut(l, CLigne::kPxUnitHT, c.brut);
    RecordPut(l, CLigne::kFraisApproche, c.frais);
    RecordPut(l, CLigne::kPxAchat, c.net);
    l[CLigne::kSaisieTTC] = c.ttc ? 1 : 0;
    EXPECT_DOUBLE_EQ(MajPrixAchatPiece::NouveauPrixAchat(l, c.devise, c.taux), c.attendu) << c.brut << " " << c.net;
  }
}

TEST_F(PurchasePriceUpdate, OnlyADocumentThatChangesAnArticleOffersTheUpdate) {
  // Lines with the articles' own prices and landed costs, and a text line.
  Bon({{"A", 12, 2, 10}, {"B", 5, 0, 0}, {"Z", 99, 0, 99, false, CLigne::kLigneTexte}, {"A", 0, 0, 0}});
  EXPECT_FALSE(MajPrixAchatPiece(cle).IsMajNecessaire());
  std::memset(cle, 0, sizeof cle);
  EXPECT_FALSE(MajPrixAchatPiece(cle).IsMajNecessaire());
}

TEST_F(PurchasePriceUpdate, OtherLandedCostsAloneOfferTheUpdate) {
  Bon({{"A", 13, 3, 10}});
  EXPECT_TRUE(MajPrixAchatPiece(cle).IsMajNecessaire());
}

TEST_F(PurchasePriceUpdate, OkNeedsAChoiceAndTheSupplierChoiceAloneChangesOnlyTheMainSupplier) {
  Bon({{"A", 14, 2, 12}});
  CMajTarifsAchatDlg dialogue(cle);
  ASSERT_TRUE(dialogue.IsMajNecessaire());
  dialogue.show();
  EXPECT_TRUE(Ctl<QRadioButton>(dialogue, CMajTarifsAchatDlg::IDC_NON)->isChecked());
  EXPECT_FALSE(Ok(dialogue)->isEnabled());
  Ctl<QCheckBox>(dialogue, CMajTarifsAchatDlg::IDC_FOURNISSEUR)->click();
  EXPECT_TRUE(Ok(dialogue)->isEnabled());
  Ctl<QRadioButton>(dialogue, CMajTarifsAchatDlg::IDC_NON)->click();
  EXPECT_TRUE(Ok(dialogue)->isEnabled());
  Ok(dialogue)->click();
  EXPECT_EQ(dialogue.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(PrixFournisseur("F1"), 12);
  EXPECT_DOUBLE_EQ(PrixFournisseur("F2"), 9.5);
  EXPECT_DOUBLE_EQ(Figure("A", CArticle::kNouveauPrixAchat), 0);
  EXPECT_TRUE(dossier.Messages().Messages().empty());
}

TEST_F(PurchasePriceUpdate, YesGivesTheArticlesTheirPendingPricesAndCountsThem) {
  Bon({{"A", 14, 2, 12}, {"B", 6, 0, 0}, {"ABSENT", 1, 0, 1}});
  CMajTarifsAchatDlg dialogue(cle);
  dialogue.show();
  Ctl<QRadioButton>(dialogue, CMajTarifsAchatDlg::IDC_OUI)->click();
  ASSERT_TRUE(Ok(dialogue)->isEnabled());
  Ok(dialogue)->click();
  EXPECT_EQ(dialogue.GetNbArticles(), 2);
  EXPECT_DOUBLE_EQ(Figure("A", CArticle::kNouveauPrixAchat), 12);
  EXPECT_DOUBLE_EQ(Figure("B", CArticle::kNouveauPrixAchat), 6);
  // The current price waits for the change date; the pending tariff
  // follows the coefficient.
  EXPECT_DOUBLE_EQ(Figure("A", CArticle::kPxAchat), 10);
  EXPECT_DOUBLE_EQ(Figure("B", CArticle::kNouveauCoeff), 2);
  EXPECT_GT(Figure("B", CArticle::kNouveauPxVenteHT), 0);
  CArticle articles;
  char k[CArticle::kCodeArtSize] = "A";
  ASSERT_GE(articles.GetEqual(0, k, sizeof k), 0);
  EXPECT_EQ(RecordGet<EDate>(D::Record(articles), CArticle::kDateChangementPrix), EDate(2031, 3, 1));
  // The supplier prices were not chosen.
  EXPECT_DOUBLE_EQ(PrixFournisseur("F1"), 9);
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(dossier.Messages().Messages()[0].content, Chaine("2 Fiche(s) Article modifiée(s)\n"));
}

TEST_F(PurchasePriceUpdate, AForeignCurrencyIsBroughtBackAndLandedCostsBecomeTheArticlesFormula) {
  uint8_t* societe = D::Record(dossier.Societe());
  std::strcpy(reinterpret_cast<char*>(societe + CSociete::kCodeDevise), "EUR");
  societe[dict::Societe::PxCout.offset] = 1;
  Bon({{"A", 30, 6, 24}}, "USD", 2);
  MajPrixAchatPiece maj(cle);
  int n = 0;
  ASSERT_TRUE(maj.Appliquer(true, true, n));
  EXPECT_EQ(n, 1);
  EXPECT_DOUBLE_EQ(Figure("A", CArticle::kNouveauPrixAchat), 12);
  EXPECT_DOUBLE_EQ(Figure("A", CArticle::kOperande + 24), 3);
  EXPECT_DOUBLE_EQ(PrixFournisseur("F1"), 12);
}

// Only what the user chose changes: the saved lines stay as written and
// a line without any price leaves the supplier's price alone.
TEST_F(PurchasePriceUpdate, TheLinesStayAsSavedAndNoPriceIsSetToZero) {
  Bon({{"A", 14, 2, 0, true}, {"A", 0, 0, 0}});
  int n = 0;
  ASSERT_TRUE(MajPrixAchatPiece(cle).Appliquer(true, true, n));
  EXPECT_EQ(n, 1);
  EXPECT_DOUBLE_EQ(Figure("A", CArticle::kNouveauPrixAchat), 12);  // gross less landed costs
  EXPECT_DOUBLE_EQ(PrixFournisseur("F1"), 14);                     // the gross price, no net one
  CLigne lignes;
  ASSERT_GE(lignes.GetFirst(0), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(D::Record(lignes), CLigne::kPxAchat), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(D::Record(lignes), CLigne::kPxUnitHT), 14);
}

TEST_F(PurchasePriceUpdate, AnArticleHeldByAnotherStationLeavesEverythingAsItWas) {
  Bon({{"A", 14, 2, 12}, {"B", 6, 0, 0}});
  OtherStation autre(dossier.Folder(), [] {
    static CArticle* tenus = new CArticle;
    char k[CArticle::kCodeArtSize] = "B";
    const long pos = tenus->GetEqual(0, k, sizeof k);
    return pos >= 0 && tenus->Lock(pos, false) >= 0;
  });
  ASSERT_TRUE(autre.IsReady());
  CMajTarifsAchatDlg dialogue(cle);
  dialogue.show();
  Ctl<QRadioButton>(dialogue, CMajTarifsAchatDlg::IDC_OUI)->click();
  Ctl<QCheckBox>(dialogue, CMajTarifsAchatDlg::IDC_FOURNISSEUR)->click();
  Ok(dialogue)->click();
  EXPECT_NE(dialogue.result(), QDialog::Accepted);
  EXPECT_TRUE(dialogue.isVisible());
  EXPECT_EQ(dialogue.GetNbArticles(), 0);
  // A, written before B was refused, is rolled back with the supplier price.
  EXPECT_DOUBLE_EQ(Figure("A", CArticle::kNouveauPrixAchat), 0);
  EXPECT_DOUBLE_EQ(PrixFournisseur("F1"), 9);
  CArticle articles;
  EXPECT_FALSE(articles.IsInTransaction());
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(dossier.Messages().Messages()[0].content, Texte(CMajTarifsAchatDlg::kMajImpossible));
}

}  // namespace

}  // namespace purchase_price_update_test
