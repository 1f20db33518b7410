// Recalculating a document from its lines: the kinds of line it mends, the
// sub-totals it rebuilds and counts, the self-assessed VAT it reports.
#include <gtest/gtest.h>

#include <cstring>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace recalcul_piece_test {

namespace {

using Dossier = DocumentsDossier;
uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// A line of kind `genre` in the document in `p`'s buffer.
long Ligne(CPiece& p, double position, uint8_t genre, const char* article, double quantite, double netHT = 0,
           uint8_t codeTVAOrigine = 0) {
  CLigne& lignes = *p.GetLignes();
  lignes.InitBuffer();
  uint8_t* l = R(lignes);
  std::memcpy(l, p.GetBuffer(), CPiece::kTailleIdentite);
  RecordPut<double>(l, CLigne::kPosition, position);
  l[CLigne::kTypeLigne] = genre;
  std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), article);
  RecordPut<double>(l, CLigne::kQuantite, quantite);
  RecordPut<double>(l, CLigne::kMontantHTNet, netHT);
  l[CLigne::kCodeTVAOrigine] = codeTVAOrigine;
  // A sub-total that sums the quantities.
  if (genre == CLigne::kLigneSousTotal) l[CLigne::kCumulQuantite] = 1;
  return lignes.Insert();
}

std::vector<std::pair<int, double>> Lignes(CPiece& p) {
  std::vector<std::pair<int, double>> liste;
  p.SetKeyRangeLignes();
  CLigne& lignes = *p.GetLignes();
  for (long pos = lignes.GetFirst(CLigne::kCleLigne); pos >= 0; pos = lignes.GetNext())
    liste.emplace_back(R(lignes)[CLigne::kTypeLigne], RecordGet<double>(R(lignes), CLigne::kQuantite));
  return liste;
}

}  // namespace

TEST(RecalculPiece, TextLinesWithAnArticleAndSubTotalsAreRebuilt) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CPiece bl;
  Dossier::NouvellePiece(bl, TypePiece::kBonLivraison, "BL", 1);
  const long pos = bl.Insert();
  ASSERT_GE(pos, 0);
  ASSERT_GE(Ligne(bl, 1, CLigne::kLigneArticle, "A1", 2), 0);
  ASSERT_GE(Ligne(bl, 2, CLigne::kLigneTexte, "A2", 3), 0);   // an article on a text line
  ASSERT_GE(Ligne(bl, 3, CLigne::kLigneTexte, "", 0), 0);     // a plain text stays
  ASSERT_GE(Ligne(bl, 4, CLigne::kLigneSousTotal, "", 99), 0);
  ASSERT_GE(Ligne(bl, 5, CLigne::kLigneArticle, "A1", 7), 0);
  ASSERT_GE(Ligne(bl, 6, CLigne::kLigneSousTotal, "", 0), 0);
  ASSERT_TRUE(bl.RePos(pos) >= 0);
  RecordPut<int16_t>(R(bl), CPiece::kCompteurTotaux, 9);  // left from an earlier run

  ASSERT_TRUE(bl.RecalculLignes(nullptr, nullptr, false, false, 0, false));
  EXPECT_EQ(RecordGet<int16_t>(R(bl), CPiece::kCompteurTotaux), 2);
  // Each sub-total holds the lines since the previous one.
  EXPECT_EQ(Lignes(bl), (std::vector<std::pair<int, double>>{
                            {1, 2}, {1, 3}, {2, 0}, {3, 5}, {1, 7}, {3, 7}}));
  EXPECT_FALSE(bl.IsInTransaction());
}

TEST(RecalculPiece, SelfAssessedVatTakesEachLinesOwnValues) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CPiece facture;
  Dossier::NouvellePiece(facture, TypePiece::kFactureFournisseur, "FF", 1);
  uint8_t* e = R(facture);
  e[CPiece::kAutoLiquidation] = 1;
  RecordPut<double>(e, CPiece::kTauxTVA + 8 * 1, 20.0);
  RecordPut<double>(e, CPiece::kTauxTVA + 8 * 2, 5.5);
  ASSERT_GE(facture.Insert(), 0);
  ASSERT_GE(Ligne(facture, 1, CLigne::kLigneArticle, "A1", 1, 100, 1), 0);
  ASSERT_GE(Ligne(facture, 2, CLigne::kLigneArticle, "A2", 1, 50, 2), 0);
  ASSERT_GE(Ligne(facture, 3, CLigne::kLigneArticle, "A3", 1, 10, 1), 0);
  ASSERT_GE(Ligne(facture, 4, CLigne::kLigneTexte, "", 0, 1000, 1), 0);  // not an article line

  double detail[CPiece::kNbCodesTaxe][CPiece::kTailleDetailTaux];
  facture.GetDetailTVASaisie(detail);
  EXPECT_DOUBLE_EQ(detail[1][0], 20);
  EXPECT_DOUBLE_EQ(detail[1][1], 110);
  EXPECT_DOUBLE_EQ(detail[1][2], 22);
  EXPECT_DOUBLE_EQ(detail[2][0], 5.5);
  EXPECT_DOUBLE_EQ(detail[2][1], 50);
  EXPECT_DOUBLE_EQ(detail[2][2], 2.75);
  EXPECT_DOUBLE_EQ(detail[0][1], 0);

  // Without reverse charge nothing is self-assessed.
  R(facture)[CPiece::kAutoLiquidation] = 0;
  facture.GetDetailTVASaisie(detail);
  EXPECT_DOUBLE_EQ(detail[1][1], 0);
}

// An order keeps what it delivered unless it is open: not closed, not
// transferred and not marked partly delivered. Saved, a partly
// delivered order commits only what is left.
TEST(RecalculPiece, OnlyAnOpenOrderForgetsWhatItDelivered) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  {
    CArticle articles;
    articles.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(R(articles)), "A1");
    ASSERT_GE(articles.Insert(), 0);
  }
  auto commis = [] {
    CArticle articles;
    char cle[CArticle::kCodeArtSize] = "A1";
    EXPECT_GE(articles.GetEqual(0, cle, sizeof cle), 0);
    return RecordGet<double>(R(articles), CArticle::kQteCdeClient);
  };
  struct Cas {
    const char* nom;
    int offset;  // the header byte set, 0: none
    double livree;
  };
  const Cas cas[] = {
      {"open order", 0, 0},
      {"partly delivered", CPiece::kEtatLivraisonPartielle, 5},
      {"closed", CPiece::kCloture, 5},
      {"transferred", CPiece::kTypeTransfert, 5},
  };
  int32_t numero = 1;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    CPiece commande;
    Dossier::NouvellePiece(commande, TypePiece::kCommandeClient, "C", numero++);
    if (c.offset) R(commande)[c.offset] = 1;
    const long pos = commande.Insert();
    ASSERT_GE(pos, 0);
    ASSERT_GE(Ligne(commande, 1, CLigne::kLigneArticle, "A1", 20), 0);
    RecordPut<double>(R(*commande.GetLignes()), CLigne::kQteLivree, 5);
    ASSERT_GE(commande.GetLignes()->Update(commande.GetLignes()->GetCurrent()), 0);
    ASSERT_GE(commande.RePos(pos), 0);
    ASSERT_TRUE(commande.RecalculLignes(nullptr, nullptr, false, false, 0, false));
    commande.SetKeyRangeLignes();
    ASSERT_GE(commande.GetLignes()->GetFirst(CLigne::kCleLigne), 0);
    EXPECT_DOUBLE_EQ(RecordGet<double>(R(*commande.GetLignes()), CLigne::kQteLivree), c.livree);
  }

  // Ordered 20, 5 delivered: the save commits the 15 left.
  struct SansCumuls {
    SansCumuls() { PartyEffects::SetMajCumulsClient([](uint8_t*, bool, double, bool) { return true; }); }
    ~SansCumuls() { PartyEffects::SetMajCumulsClient({}); }
  } sansCumuls;
  CPiece commande;
  Dossier::NouvellePiece(commande, TypePiece::kCommandeClient, "C", numero);
  R(commande)[CPiece::kEtatLivraisonPartielle] = 1;
  const long pos = commande.Insert();
  ASSERT_GE(pos, 0);
  const double avant = commis();
  ASSERT_GE(Ligne(commande, 1, CLigne::kLigneArticle, "A1", 20), 0);
  RecordPut<double>(R(*commande.GetLignes()), CLigne::kQteLivree, 5);
  std::strcpy(reinterpret_cast<char*>(R(*commande.GetLignes()) + CLigne::kCodeDepot), "1");
  ASSERT_GE(commande.GetLignes()->Update(commande.GetLignes()->GetCurrent()), 0);
  ASSERT_GE(commande.RePos(pos), 0);
  ASSERT_GE(commande.EnregistrerPiece(false, 0, nullptr, 0), 0) << commande.GetErreurEnregistrement().GetString();
  EXPECT_DOUBLE_EQ(commis() - avant, 15);
}

// A recalculation writes back only the lines it changed: a document
// recalculated again (each print does it) writes none; a new header date
// writes each line with it. Each line write is a transaction of its own,
// beside the one of the due dates.
TEST(RecalculPiece, LinesThatStayAsTheyWereAreNotWrittenAgain) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CPiece facture;
  Dossier::NouvellePiece(facture, TypePiece::kFacture, "FA", 1);
  RecordPut<EDate>(R(facture), CPiece::kDatePiece, EDate(2026, 3, 2));
  const long pos = facture.Insert();
  ASSERT_GE(pos, 0);
  ASSERT_GE(Ligne(facture, 1, CLigne::kLigneArticle, "A1", 2), 0);
  ASSERT_GE(Ligne(facture, 2, CLigne::kLigneArticle, "A2", 3), 0);
  ASSERT_GE(facture.RePos(pos), 0);
  facture.RecalcPiece(false);

  struct Counting : TestAppServices {
    int writes = 0;
    void TransactionStarted() override { ++writes; }
  } counting;
  counting.SetDossierOpen(true);
  counting.SetSociete(&dossier.Societe());
  EAppServices::Register(&counting);
  ASSERT_GE(facture.RePos(pos), 0);
  facture.RecalcPiece(false);
  const int dueDates = counting.writes;
  EXPECT_LE(dueDates, 1);
  counting.writes = 0;

  ASSERT_GE(facture.RePos(pos), 0);
  RecordPut<EDate>(R(facture), CPiece::kDatePiece, EDate(2026, 3, 9));
  facture.RecalcPiece(false);
  EXPECT_EQ(counting.writes, dueDates + 2);
  EAppServices::Register(&dossier.App());
  facture.SetKeyRangeLignes();
  CLigne& lignes = *facture.GetLignes();
  int count = 0;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext(), ++count)
    EXPECT_EQ(RecordGet<EDate>(R(lignes), CLigne::kDatePiece), EDate(2026, 3, 9));
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(facture.IsInTransaction());
}

}  // namespace recalcul_piece_test
