// Stock effects of document lines: the quantity each line moves, the
// delivered quantity of the order line a delivery came from, and the
// all-or-nothing preparation of a document's lines.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "business/catalogue/ArticleStockTables.h"
#include "business/catalogue/CComposant.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CReservArt.h"
#include "business/documents/PartyEffects.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ERecordLocks.h"
#include "business/catalogue/CArtDepot.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/LigneStock.h"
#include "tests/business/catalogue/StationBeside.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace {

using Dossier = DocumentsDossier;

long NewArticle(CArticle& articles, const char* code, const char* autresDepots = nullptr) {
  articles.InitBuffer();
  auto* r = static_cast<uint8_t*>(articles.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(r), code);
  RecordPut(r, CArticle::kPxAchat, 4.0);
  // Depots the article is already followed in, one character each.
  for (int k = 0; autresDepots && autresDepots[k]; ++k)
    r[CArticle::kDepots + CArticle::kTailleDepot * k] = static_cast<uint8_t>(autresDepots[k]);
  return articles.Insert();
}

double Figure(const char* code, int offset) {
  CArticle articles;
  char key[CArticle::kCodeArtSize] = {};
  std::strcpy(key, code);
  if (articles.GetEqual(0, key, sizeof key) < 0) return -999;
  return RecordGet<double>(static_cast<const uint8_t*>(articles.GetBuffer()), offset);
}

long NewPiece(CPiece& pieces, uint8_t type, int32_t numero) {
  Dossier::NouvellePiece(pieces, type, "A", numero);
  return pieces.Insert();
}

// An article line of the document in `pieces`' buffer, left current.
long NewLigne(CPiece& pieces, const char* article, double quantite, double livree = 0, double soldee = 0) {
  CLigne& lignes = *pieces.GetLignes();
  pieces.SetKeyRangeLignes();
  lignes.InitBuffer();
  uint8_t* l = Dossier::Record(lignes);
  std::memcpy(l, pieces.GetBuffer(), CPiece::kTailleIdentite);
  lignes.NouveauGroupe();
  l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
  std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeArticle), article);
  std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeDepot), "1");
  RecordPut(l, CLigne::kQuantite, quantite);
  RecordPut(l, CLigne::kQteLivree, livree);
  RecordPut(l, CLigne::kQteSoldee, soldee);
  RecordPut(l, CLigne::kPxUnitHT, 10.0);
  RecordPut(l, CLigne::kDatePiece, EDate(2024, 6, 12));
  const long pos = lignes.Insert();
  if (pos >= 0) lignes.RePos(pos);
  return pos;
}

}  // namespace

// What each kind and state of line moves, and that removing the effect
// takes exactly that back.
TEST(CPieceStock, QuantityMovedByEachKindOfLine) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  struct Cas {
    const char* nom;
    uint8_t type;
    double quantite, livree, soldee;
    int figure;
    double attendu;
    uint8_t avecComposants = 0, ligneTicket = 0;
  };
  const Cas cas[] = {
      {"ordered, nothing delivered", 21, 10, 0, 0, CArticle::kQteCdeClient, 10},
      {"ordered, 4 delivered", 21, 10, 4, 0, CArticle::kQteCdeClient, 6},
      {"closed above what remains", 21, 10, 4, 8, CArticle::kQteCdeClient, 6},
      {"closed below what remains", 21, 10, 4, 3, CArticle::kQteCdeClient, 3},
      {"delivered beyond the order", 21, 10, 12, 0, CArticle::kQteCdeClient, 0},
      {"supplier order, 4 received", 10, 10, 4, 0, CArticle::kQteCdeFourn, 6},
      {"delivered", 22, 5, 0, 0, CArticle::kQteSorties, 5},
      {"returned", 22, -2, 0, 0, CArticle::kQteSorties, -2},
      {"received", 11, 7, 0, 0, CArticle::kQteEntrees, 7},
      {"stock entry", 13, 3, 0, 0, CArticle::kQteEntrees, 3},
      {"components carry it", 22, 5, 0, 0, CArticle::kQteSorties, 0, 1, 0},
      {"manufactured despite components", 26, 2, 0, 0, CArticle::kQteSorties, -2, 1, 0},
      {"special ticket line", 24, 5, 0, 0, CArticle::kQteSorties, 0, 0, 3},
  };
  ArticleStockTables t;
  int32_t numero = 1;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string code = "C" + std::to_string(numero);
    CArticle articles;
    ASSERT_GE(NewArticle(articles, code.c_str()), 0);
    CPiece pieces;
    ASSERT_GE(NewPiece(pieces, c.type, numero++), 0);
    ASSERT_GE(NewLigne(pieces, code.c_str(), c.quantite, c.livree, c.soldee), 0);
    uint8_t* l = Dossier::Record(*pieces.GetLignes());
    l[CLigne::kAvecComposants] = c.avecComposants;
    l[CLigne::kTypeLigneTicket] = c.ligneTicket;
    ASSERT_TRUE(pieces.MajStockLigne(t, true, false)) << pieces.GetErreurStock().GetString();
    EXPECT_DOUBLE_EQ(Figure(code.c_str(), c.figure), c.attendu);
    ASSERT_TRUE(pieces.MajStockLigne(t, false, false));
    EXPECT_DOUBLE_EQ(Figure(code.c_str(), c.figure), 0);
    EXPECT_FALSE(pieces.IsInTransaction());
  }
}

TEST(CPieceStock, ALineWhoseArticleIsGoneChangesNothing) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CPiece pieces;
  ASSERT_GE(NewPiece(pieces, 22, 1), 0);
  ASSERT_GE(NewLigne(pieces, "PARTI", 3), 0);
  ArticleStockTables t;
  EXPECT_FALSE(pieces.MajStockLigne(t, true, true));
  EXPECT_TRUE(pieces.GetErreurStock().IsEmpty());
}

// Delivering 4 of an order line of 10, then removing the delivery.
TEST(CPieceStock, DeliveryMovesTheOrderLinesDeliveredQuantityBothWays) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "LIV"), 0);
  ArticleStockTables t;
  CPiece commande;
  ASSERT_GE(NewPiece(commande, 21, 1), 0);
  const long posCommande = NewLigne(commande, "LIV", 10);
  ASSERT_GE(posCommande, 0);
  ASSERT_TRUE(commande.MajStockLigne(t, true, false));
  const int32_t id = RecordGet<int32_t>(Dossier::Record(*commande.GetLignes()), CLigne::kIdLigne);
  ASSERT_NE(id, 0);

  CPiece livraison;
  ASSERT_GE(NewPiece(livraison, 22, 1), 0);
  ASSERT_GE(NewLigne(livraison, "LIV", 4), 0);
  CLigne& lignes = *livraison.GetLignes();
  RecordPut(Dossier::Record(lignes), CLigne::kIdLigneOrigine, id);
  ASSERT_GE(lignes.Update(), 0);
  CPiece origine;
  ASSERT_TRUE(livraison.MajStockLigne(t, true, false));
  ASSERT_TRUE(livraison.MajQteLivreeOrigine(t, origine, true)) << livraison.GetErreurStock().GetString();

  auto livree = [&] {
    CLigne relue;
    EXPECT_GE(relue.RePos(posCommande), 0);
    return RecordGet<double>(Dossier::Record(relue), CLigne::kQteLivree);
  };
  EXPECT_DOUBLE_EQ(livree(), 4);
  EXPECT_DOUBLE_EQ(Figure("LIV", CArticle::kQteCdeClient), 6);
  EXPECT_DOUBLE_EQ(Figure("LIV", CArticle::kQteSorties), 4);

  // Taking the delivery back also takes it off its customer's figures: when
  // they cannot be updated, nothing is taken back.
  int retraits = 0;
  bool tiersAccepte = false;
  PartyEffects::SetMajCumulsClient([&](uint8_t*, bool ajout, double, bool majSolde) {
    retraits += !ajout && majSolde;
    return tiersAccepte;
  });
  EXPECT_FALSE(livraison.AnnulerEffetsPiece());
  EXPECT_DOUBLE_EQ(livree(), 4);
  EXPECT_DOUBLE_EQ(Figure("LIV", CArticle::kQteCdeClient), 6);
  EXPECT_DOUBLE_EQ(Figure("LIV", CArticle::kQteSorties), 4);
  EXPECT_FALSE(livraison.IsInTransaction());

  tiersAccepte = true;
  ASSERT_TRUE(livraison.AnnulerEffetsPiece()) << livraison.GetErreurStock().GetString();
  PartyEffects::SetMajCumulsClient({});
  EXPECT_DOUBLE_EQ(livree(), 0);
  EXPECT_DOUBLE_EQ(Figure("LIV", CArticle::kQteCdeClient), 10);
  EXPECT_DOUBLE_EQ(Figure("LIV", CArticle::kQteSorties), 0);
  EXPECT_EQ(retraits, 2);
  EXPECT_FALSE(livraison.IsInTransaction());
}

TEST(CPieceStock, PreparedLinesMoveStockAndDropUnknownTaxCodes) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "PREP"), 0);
  CPiece pieces;
  ASSERT_GE(NewPiece(pieces, 23, 1), 0);
  const long pos = NewLigne(pieces, "PREP", 2);
  ASSERT_GE(pos, 0);
  Dossier::Record(*pieces.GetLignes())[CLigne::kCodeTVA] = 12;
  ASSERT_GE(pieces.GetLignes()->Update(), 0);
  ASSERT_TRUE(pieces.PreparerLignes(true, nullptr)) << pieces.GetErreurStock().GetString();
  EXPECT_DOUBLE_EQ(Figure("PREP", CArticle::kQteSorties), 2);
  CLigne relue;
  ASSERT_GE(relue.RePos(pos), 0);
  EXPECT_EQ(Dossier::Record(relue)[CLigne::kCodeTVA], 0);
  EXPECT_FALSE(pieces.IsInTransaction());
}

// The second line's depot cannot be followed by its article (five others
// already): nothing of the first line's movement stays.
TEST(CPieceStock, AFailedLineLeavesStockAndLinesAsTheyWere) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "BON"), 0);
  ASSERT_GE(NewArticle(articles, "PLEIN"), 0);
  // Another article already holds the quantity received 1.0, which a
  // unique index prepared here keeps to one article: PLEIN cannot take it.
  ASSERT_GE(NewArticle(articles, "AUTRE"), 0);
  RecordPut(static_cast<uint8_t*>(articles.GetBuffer()), CArticle::kQteEntrees, 1.0);
  ASSERT_GE(articles.Update(), 0);
  const std::string o = std::to_string(CArticle::kQteEntrees + 1);
  ASSERT_TRUE(dossier.Sql("CREATE UNIQUE INDEX essai_refus ON \"" +
                          std::string(articles.GetRubric()->GetName().GetString()) + "\"(substr(rec, " + o +
                          ", 8)) WHERE substr(rec, " + o + ", 8) != zeroblob(8)"));
  CPiece pieces;
  ASSERT_GE(NewPiece(pieces, 13, 1), 0);
  RecordPut(Dossier::Record(pieces), CPiece::kTotalMarge, 7.5);
  const long premiere = NewLigne(pieces, "BON", 3);
  ASSERT_GE(premiere, 0);
  CLigne avant;
  ASSERT_GE(avant.RePos(premiere), 0);
  const std::vector<uint8_t> image(Dossier::Record(avant), Dossier::Record(avant) + CLigne::kTailleDonnees);
  const long seconde = NewLigne(pieces, "PLEIN", 1);
  ASSERT_GE(seconde, 0);
  Dossier::Record(*pieces.GetLignes())[CLigne::kCodeTVA] = 12;
  ASSERT_GE(pieces.GetLignes()->Update(), 0);

  EXPECT_FALSE(pieces.PreparerLignes(true, nullptr));
  EXPECT_FALSE(pieces.GetErreurStock().IsEmpty());
  EXPECT_FALSE(pieces.IsInTransaction());
  EXPECT_DOUBLE_EQ(RecordGet<double>(Dossier::Record(pieces), CPiece::kTotalMarge), 7.5);
  EXPECT_DOUBLE_EQ(Figure("BON", CArticle::kQteEntrees), 0);
  EXPECT_DOUBLE_EQ(Figure("PLEIN", CArticle::kQteEntrees), 0);
  CLigne apres;
  ASSERT_GE(apres.RePos(premiere), 0);
  EXPECT_EQ(std::memcmp(image.data(), Dossier::Record(apres), CLigne::kTailleDonnees), 0);
  // Nothing stays locked, the line that failed included: another holder,
  // as another station would be, takes both lines.
  ERecordLocks autre(Chaine(dossier.Folder().c_str()));
  const Chaine fichier = apres.GetRubric()->GetFileName();
  for (const long ligne : {premiere, seconde}) {
    EXPECT_TRUE(autre.Lock(fichier, ligne, false)) << ligne;
    autre.Unlock(fichier, ligne);
  }
}

// An invoice line of a package article (kind 2) moves its components, not
// itself, and takes its cost from them.
TEST(CPieceStock, ComponentLinesCarryThePackagesMovement) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "LOT"), 0);
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  a[CArticle::kTypeArt] = 2;
  ASSERT_GE(articles.Update(), 0);
  ASSERT_GE(NewArticle(articles, "PIECE"), 0);
  CPiece pieces;
  ASSERT_GE(NewPiece(pieces, 23, 1), 0);
  std::strcpy(reinterpret_cast<char*>(Dossier::Record(pieces) + CPiece::kCodeDepot), "1");
  ASSERT_GE(pieces.Update(), 0);
  ASSERT_GE(NewLigne(pieces, "LOT", -2), 0);
  CLigne& lignes = *pieces.GetLignes();
  uint8_t* l = Dossier::Record(lignes);
  l[CLigne::kAvecComposants] = 1;
  ASSERT_GE(lignes.Update(), 0);
  CLigneComp& comps = *pieces.GetLignesComp();
  comps.InitBuffer();
  uint8_t* c = Dossier::Record(comps);
  std::memcpy(c, l, CLigneComp::kTailleCleLigne);
  RecordPut<int16_t>(c, CLigneComp::kNumComposant, 1);
  std::strcpy(reinterpret_cast<char*>(c + CLigneComp::kCodeArticle), "PIECE");
  std::memset(c + CLigneComp::kCodeDepot, 0, CLigneComp::kTailleCodeDepot);
  RecordPut(c, CLigneComp::kQuantite, 3.0);  // per package: a return takes it negative
  RecordPut(c, CLigneComp::kDatePiece, EDate(2024, 6, 12));
  const long posComp = comps.Insert();
  ASSERT_GE(posComp, 0);
  ASSERT_GE(lignes.RePos(lignes.GetCurrent()), 0);

  ArticleStockTables t;
  ASSERT_TRUE(pieces.MajStockLigne(t, true, false)) << pieces.GetErreurStock().GetString();
  EXPECT_DOUBLE_EQ(Figure("PIECE", CArticle::kQteSorties), -3);
  EXPECT_DOUBLE_EQ(Figure("LOT", CArticle::kQteSorties), 0);
  CLigneComp relue;
  ASSERT_GE(relue.RePos(posComp), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(Dossier::Record(relue), CLigneComp::kQuantite), -3);
  EXPECT_STREQ(reinterpret_cast<const char*>(Dossier::Record(relue) + CLigneComp::kCodeDepot), "1");
  ASSERT_TRUE(pieces.MajStockLigne(t, false, false));
  EXPECT_DOUBLE_EQ(Figure("PIECE", CArticle::kQteSorties), 0);
}

// A ticket's reservation line adds its reservation's amount excl. tax to
// the ticket's margin; without a matching reservation it adds nothing.
TEST(CPieceStock, ReservationLineAddsItsReservationToTheMargin) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "RESA"), 0);
  CPiece pieces;
  ASSERT_GE(NewPiece(pieces, 24, 1), 0);
  ASSERT_GE(NewLigne(pieces, "RESA", 2), 0);
  CLigne& lignes = *pieces.GetLignes();
  uint8_t* l = Dossier::Record(lignes);
  l[CLigne::kTypeLigneTicket] = 4;
  std::strcpy(reinterpret_cast<char*>(l + CLigne::kCodeTiers), "C1");
  ASSERT_GE(lignes.Update(), 0);
  uint8_t* h = Dossier::Record(pieces);
  ArticleStockTables t;
  auto marge = [&] {
    RecordPut(h, CPiece::kTotalMarge, 0.0);
    EXPECT_TRUE(pieces.MajStockLigne(t, true, true)) << pieces.GetErreurStock().GetString();
    EXPECT_TRUE(pieces.MajStockLigne(t, false, false));
    return RecordGet<double>(h, CPiece::kTotalMarge);
  };
  const double sansReservation = marge();
  // The reservation of another quantity does not match.
  std::vector<uint8_t> reserve(l, l + CLigne::kTailleRecord);
  RecordPut(reserve.data(), CLigne::kQteSoldee, RecordGet<double>(l, CLigne::kMontantTTC));
  RecordPut(reserve.data(), CLigne::kMontantHT, 7.5);
  RecordPut(reserve.data(), CLigne::kQuantite, 3.0);
  RecordPut<int32_t>(reserve.data(), CLigne::kNumPiece, 99);
  CReservArt reservations;
  ASSERT_TRUE(reservations.CreerReservation(reserve.data()));
  EXPECT_DOUBLE_EQ(marge(), sansReservation);
  RecordPut(reserve.data(), CLigne::kQuantite, 2.0);
  RecordPut<int32_t>(reserve.data(), CLigne::kNumPiece, 1);
  ASSERT_TRUE(reservations.CreerReservation(reserve.data()));
  EXPECT_DOUBLE_EQ(marge(), sansReservation + 7.5);
  // Any other ticket line kind leaves it out.
  l[CLigne::kTypeLigneTicket] = 0;
  EXPECT_DOUBLE_EQ(marge(), sansReservation);
}

// While the data are upgraded, component prices that miss the package
// line's amount by more than 1.0 take their share of the line's price for
// the document's tariff; within 1.0, or outside an upgrade, they stay.
TEST(CPieceStock, UpgradeRedistributesComponentPricesBeyondOneUnit) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "LOT"), 0);
  static_cast<uint8_t*>(articles.GetBuffer())[CArticle::kTypeArt] = 2;
  ASSERT_GE(articles.Update(), 0);
  ASSERT_GE(NewArticle(articles, "PIECE"), 0);
  CComposant composants;
  composants.InitBuffer();
  auto* k = static_cast<uint8_t*>(composants.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(k + CComposant::kCodeCompose), "LOT");
  std::strcpy(reinterpret_cast<char*>(k + CComposant::kCodeComposant), "PIECE");
  RecordPut(k, CComposant::kQuantite, 1.0);
  RecordPut(k, CComposant::kPourcVentilation + 8, 60.0);  // second tariff
  ASSERT_GE(composants.Insert(), 0);

  struct Cas {
    double prix;
    bool upgrade;
    double attendu;
  } const cas[] = {{9.0, true, 9.0}, {8.99, true, 6.0}, {8.99, false, 8.99}};
  int32_t numero = 1;
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.prix << (c.upgrade ? " upgrade" : ""));
    CPiece pieces;
    ASSERT_GE(NewPiece(pieces, 23, numero++), 0);
    Dossier::Record(pieces)[CPiece::kNumTarif] = 1;
    ASSERT_GE(pieces.Update(), 0);
    ASSERT_GE(NewLigne(pieces, "LOT", 1), 0);  // 1 x 10.0
    CLigne& lignes = *pieces.GetLignes();
    Dossier::Record(lignes)[CLigne::kAvecComposants] = 1;
    ASSERT_GE(lignes.Update(), 0);
    CLigneComp& comps = *pieces.GetLignesComp();
    comps.InitBuffer();
    uint8_t* comp = Dossier::Record(comps);
    std::memcpy(comp, Dossier::Record(lignes), CLigneComp::kTailleCleLigne);
    RecordPut<int16_t>(comp, CLigneComp::kNumComposant, 1);
    std::strcpy(reinterpret_cast<char*>(comp + CLigneComp::kCodeArticle), "PIECE");
    RecordPut(comp, CLigneComp::kQuantite, 1.0);
    RecordPut(comp, CLigneComp::kPxUnitHT, c.prix);
    RecordPut(comp, CLigneComp::kDatePiece, EDate(2024, 6, 12));
    const long posComp = comps.Insert();
    ASSERT_GE(posComp, 0);
    ASSERT_GE(lignes.RePos(lignes.GetCurrent()), 0);

    dossier.App().SetMajDonneesEnCours(c.upgrade);
    ArticleStockTables t;
    const bool ok = pieces.MajStockLigne(t, true, false);
    dossier.App().SetMajDonneesEnCours(false);
    ASSERT_TRUE(ok) << pieces.GetErreurStock().GetString();
    CLigneComp relue;
    ASSERT_GE(relue.RePos(posComp), 0);
    EXPECT_DOUBLE_EQ(RecordGet<double>(Dossier::Record(relue), CLigneComp::kPxUnitHT), c.attendu);
  }
}

namespace {

// An article whose landed costs (2.7 on a purchase price of 4.0) come from
// the formula x 1.5 + 0.7, with pending coefficients 2 and 3 on its first
// two tariffs (which give its pending prices from its pending cost); in
// family `famille` when given.
void NewArticleFrais(CArticle& articles, const char* code, const char* famille = nullptr) {
  ASSERT_GE(NewArticle(articles, code), 0);
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  a[CArticle::kOperateur] = 2;
  RecordPut(a, CArticle::kOperande, 1.5);
  RecordPut(a, CArticle::kOperande + 24, 0.7);
  RecordPut(a, CArticle::kNouveauCoeff, 2.0);
  RecordPut(a, CArticle::kNouveauCoeff + 8, 3.0);
  if (famille) std::strcpy(reinterpret_cast<char*>(a + CArticle::kCodeFam), famille);
  ASSERT_GE(articles.Update(), 0);
  ASSERT_NEAR(Figure(code, CArticle::kFraisApproche), 2.7, 1e-9);
}

std::vector<uint8_t> ArticleRecord(const char* code) {
  CArticle articles;
  char key[CArticle::kCodeArtSize] = {};
  std::strcpy(key, code);
  if (articles.GetEqual(0, key, sizeof key) < 0) return {};
  const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
  return {a, a + articles.GetSizeBuffer()};
}

}  // namespace

// While the data are upgraded, with the company's cost-price flag off, a
// purchase line still carrying its article's landed costs folds them into
// the article's pending prices; either way the line then moves its unit
// price as its cost, through the article's formula.
TEST(CPieceStock, UpgradeFoldsAPurchaseLinesLandedCostsIntoTheArticle) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  {
    CFamille familles;
    familles.InitBuffer();
    auto* f = static_cast<uint8_t*>(familles.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(f), "PRIX");
    f[CFamille::kRecalculCoeff] = 1;
    ASSERT_GE(familles.Insert(), 0);
  }
  struct Cas {
    const char* nom;
    double frais;
    bool upgrade, flagPrixRevient;
    const char* famille;
    bool replie;
    double valeur;  // of 3 received at 10.0
  } const cas[] = {
      {"same landed costs", 2.7, true, false, nullptr, true, 30},
      {"same landed costs, family keeps the prices", 2.7, true, false, "PRIX", true, 30},
      // The line is reset all the same: the article's formula values it.
      {"other landed costs", 2.69, true, false, nullptr, false, 3 * 15.7},
      {"outside an upgrade", 2.7, false, false, nullptr, false, 30},
      {"cost-price flag on", 2.7, true, true, nullptr, false, 30},
  };
  auto* societe = static_cast<uint8_t*>(dossier.Societe().GetBuffer());
  int32_t numero = 1;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string code = "FA" + std::to_string(numero);
    CArticle articles;
    NewArticleFrais(articles, code.c_str(), c.famille);
    const std::vector<uint8_t> avant = ArticleRecord(code.c_str());
    CPiece pieces;
    ASSERT_GE(NewPiece(pieces, 11, numero++), 0);
    const long pos = NewLigne(pieces, code.c_str(), 3);
    ASSERT_GE(pos, 0);
    CLigne& lignes = *pieces.GetLignes();
    RecordPut(Dossier::Record(lignes), CLigne::kFraisApproche, c.frais);
    ASSERT_GE(lignes.Update(), 0);

    societe[2776] = c.flagPrixRevient;
    dossier.App().SetMajDonneesEnCours(c.upgrade);
    ArticleStockTables t;
    const bool ok = pieces.MajStockLigne(t, true, false);
    dossier.App().SetMajDonneesEnCours(false);
    societe[2776] = 0;
    ASSERT_TRUE(ok) << pieces.GetErreurStock().GetString();
    EXPECT_FALSE(pieces.IsInTransaction());
    EXPECT_NEAR(Figure(code.c_str(), CArticle::kValEntrees), c.valeur, 1e-9);

    const std::vector<uint8_t> apres = ArticleRecord(code.c_str());
    ASSERT_FALSE(apres.empty());
    const uint8_t* a = apres.data();
    if (!c.replie) {
      for (int offset : {CArticle::kOperande, CArticle::kOperande + 24, CArticle::kNouveauPrixAchat,
                         CArticle::kNouveauPrixRevient, CArticle::kNouveauPxVenteHT, CArticle::kNouveauPxVenteHT + 8})
        EXPECT_EQ(RecordGet<double>(a, offset), RecordGet<double>(avant.data(), offset)) << offset;
      continue;
    }
    EXPECT_EQ(RecordGet<double>(a, CArticle::kOperande), 1.0);
    for (int k = 1; k < 4; ++k) EXPECT_EQ(RecordGet<double>(a, CArticle::kOperande + 8 * k), 0.0);
    EXPECT_DOUBLE_EQ(RecordGet<double>(a, CArticle::kNouveauPrixAchat), 10.0);
    EXPECT_DOUBLE_EQ(RecordGet<double>(a, CArticle::kNouveauPrixRevient), 10.0);
    if (c.famille) {
      // The sale price stays, the coefficient follows it.
      const double prix = RecordGet<double>(avant.data(), CArticle::kNouveauPxVenteHT + 8);
      ASSERT_NE(prix, 0);
      EXPECT_DOUBLE_EQ(RecordGet<double>(a, CArticle::kNouveauPxVenteHT + 8), prix);
      EXPECT_DOUBLE_EQ(RecordGet<double>(a, CArticle::kNouveauCoeff + 8), prix / 10);
    } else {
      EXPECT_DOUBLE_EQ(RecordGet<double>(a, CArticle::kNouveauPxVenteHT), 20.0);
      EXPECT_DOUBLE_EQ(RecordGet<double>(a, CArticle::kNouveauPxVenteHT + 8), 30.0);
    }
  }
}

// Received lines of articles with and without a landed-cost formula, one
// after another through the same tables: each line is valued by its own
// article's formula, none by the one read before it.
TEST(CPieceStock, EachReceivedLineIsValuedByItsOwnArticlesFormula) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  NewArticleFrais(articles, "FX1");  // 10.0 received costs 10 x 1.5 + 0.7
  ASSERT_GE(NewArticle(articles, "FX2"), 0);
  ArticleStockTables t;
  CPiece pieces;
  ASSERT_GE(NewPiece(pieces, 11, 1), 0);
  for (const auto& [code, quantite] : {std::pair{"FX1", 3.0}, std::pair{"FX2", 2.0}, std::pair{"FX1", 1.0}}) {
    SCOPED_TRACE(code);
    ASSERT_GE(NewLigne(pieces, code, quantite), 0);
    ASSERT_TRUE(pieces.MajStockLigne(t, true, false)) << pieces.GetErreurStock().GetString();
  }
  EXPECT_NEAR(Figure("FX1", CArticle::kValEntrees), 4 * 15.7, 1e-9);
  EXPECT_NEAR(Figure("FX2", CArticle::kValEntrees), 2 * 10.0, 1e-9);
  EXPECT_FALSE(pieces.IsInTransaction());
}

// The folded article cannot be written: the line fails and the article,
// the line and the stock stay as they were.
TEST(CPieceStock, ARefusedFoldLeavesArticleAndLineAsTheyWere) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  NewArticleFrais(articles, "FOLD");
  // Another article already holds the pending purchase price 10.0, which a
  // unique index prepared here keeps to one article.
  ASSERT_GE(NewArticle(articles, "AUTRE"), 0);
  RecordPut(static_cast<uint8_t*>(articles.GetBuffer()), CArticle::kNouveauPrixAchat, 10.0);
  ASSERT_GE(articles.Update(), 0);
  const std::string table = articles.GetRubric()->GetName().GetString();
  const int o = CArticle::kNouveauPrixAchat + 1;
  ASSERT_TRUE(dossier.Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(rec, " + std::to_string(o) +
                          ", 8)) WHERE substr(rec, " + std::to_string(o) + ", 8) != zeroblob(8)"));
  const std::vector<uint8_t> article = ArticleRecord("FOLD");

  CPiece pieces;
  ASSERT_GE(NewPiece(pieces, 11, 1), 0);
  const long pos = NewLigne(pieces, "FOLD", 3);
  ASSERT_GE(pos, 0);
  CLigne& lignes = *pieces.GetLignes();
  RecordPut(Dossier::Record(lignes), CLigne::kFraisApproche, 2.7);
  ASSERT_GE(lignes.Update(), 0);
  CLigne lue;
  ASSERT_GE(lue.RePos(pos), 0);
  const std::vector<uint8_t> ligne(Dossier::Record(lue), Dossier::Record(lue) + CLigne::kTailleDonnees);

  dossier.App().SetMajDonneesEnCours(true);
  ArticleStockTables t;
  const bool ok = pieces.MajStockLigne(t, true, true);
  dossier.App().SetMajDonneesEnCours(false);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(pieces.GetErreurStock().IsEmpty());
  EXPECT_FALSE(pieces.IsInTransaction());
  EXPECT_FALSE(articles.IsInTransaction());
  EXPECT_EQ(ArticleRecord("FOLD"), article);
  ASSERT_GE(lue.RePos(pos), 0);
  EXPECT_EQ(std::memcmp(ligne.data(), Dossier::Record(lue), CLigne::kTailleDonnees), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(Dossier::Record(lignes), CLigne::kFraisApproche), 2.7);
  // Nothing stays locked: the article is written again once allowed.
  ASSERT_TRUE(dossier.Sql("DROP INDEX essai_refus"));
  dossier.App().SetMajDonneesEnCours(true);
  EXPECT_TRUE(pieces.MajStockLigne(t, true, false)) << pieces.GetErreurStock().GetString();
  dossier.App().SetMajDonneesEnCours(false);
  EXPECT_DOUBLE_EQ(Figure("FOLD", CArticle::kNouveauPrixAchat), 10.0);
}

namespace {

// The stock movements of the lines of delivery `numero` as its save makes
// them inside a transaction beside others: its articles and depot records
// read first, then the lines one by one. The tables are opened by the
// first step, in the process of the station that runs it.
struct MouvementsBeside {
  explicit MouvementsBeside(int32_t n) : numero(n) {}
  int32_t numero;
  std::unique_ptr<CPiece> pieces;
  std::unique_ptr<ArticleStockTables> t;
  std::vector<long> lignes;
  size_t faites = 0;

  // The transaction begun, the articles read, the first line moved.
  bool Commencer() {
    pieces = std::make_unique<CPiece>();
    t = std::make_unique<ArticleStockTables>();
    if (!pieces->StartConcurrentTransaction() || pieces->GetPiece(22, "A", numero) < 0) return false;
    pieces->SetKeyRangeLignes();
    CLigne& l = *pieces->GetLignes();
    std::vector<std::vector<uint8_t>> records;
    for (long pos = l.GetFirst(CLigne::kCleLigne); pos >= 0; pos = l.GetNext()) {
      lignes.push_back(pos);
      records.emplace_back(Dossier::Record(l), Dossier::Record(l) + l.GetSizeBuffer());
    }
    std::vector<const uint8_t*> vues;
    for (const auto& r : records) vues.push_back(r.data());
    return t->LireMouvements(vues, {}) && Suivante();
  }
  bool Suivante() {
    CLigne& l = *pieces->GetLignes();
    return faites < lignes.size() && l.RePos(lignes[faites++]) >= 0 && pieces->MajStockLigne(*t, true, false);
  }
  bool Finir() {
    while (faites < lignes.size())
      if (!Suivante()) return false;
    return pieces->CloseTransaction();
  }
};

long DepotRecords() {
  CArtDepot presences;
  return presences.GetNbTotalDatas(true);
}

constexpr std::chrono::milliseconds kAttend{300};

}  // namespace

// Two stations delivering the same articles beside each other, their lines
// listing them in other orders: with the articles' depot records made
// before, made by both at once, or the second delivering from another
// depot. The second waits for the first's articles before it moves any,
// so that neither holds what the other waits for; both commit, each
// movement counted, each depot record made once.
TEST(CPieceStock, StationsMovingTheSameArticlesBesideEachOtherInOtherOrdersBothCommitAndLoseNone) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(dossier.AddDepot("2", "Annexe"), 0);
  struct Cas {
    const char* nom;
    const char* a;
    const char* b;
    bool depotsFaits;
    const char* depotSecond;
  };
  const Cas cas[] = {{"depot records made before", "A", "B", true, "1"},
                     {"depot records made by both", "C", "D", false, "1"},
                     {"the second from another depot", "E", "F", true, "2"}};
  int32_t numero = 1;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    CArticle articles;
    ASSERT_GE(NewArticle(articles, c.a), 0);
    ASSERT_GE(NewArticle(articles, c.b), 0);
    CArtDepot presences;
    if (c.depotsFaits) {
      ASSERT_TRUE(presences.GetOrCreateAll({{c.a, "1"}, {c.b, "1"}, {c.a, "2"}, {c.b, "2"}}));
    }
    CPiece pieces;
    MouvementsBeside mine(numero), theirs(numero + 1);
    ASSERT_GE(NewPiece(pieces, 22, numero++), 0);
    ASSERT_GE(NewLigne(pieces, c.a, 1), 0);
    ASSERT_GE(NewLigne(pieces, c.b, 2), 0);
    ASSERT_GE(NewPiece(pieces, 22, numero++), 0);
    for (const auto& [article, quantite] : {std::pair{c.b, 4.0}, std::pair{c.a, 8.0}}) {
      ASSERT_GE(NewLigne(pieces, article, quantite), 0);
      std::strcpy(reinterpret_cast<char*>(Dossier::Record(*pieces.GetLignes()) + CLigne::kCodeDepot), c.depotSecond);
      ASSERT_GE(pieces.GetLignes()->Update(), 0);
    }
    const long avant = DepotRecords();
    StationBeside other(dossier.Folder(), {[&] { return theirs.Commencer(); }, [&] { return theirs.Finir(); }});
    ASSERT_TRUE(other.IsReady());
    ASSERT_TRUE(mine.Commencer()) << pieces.GetErreurStock().GetString();
    other.Next();
    EXPECT_FALSE(other.Done(1, kAttend));
    other.Next();
    ASSERT_TRUE(mine.Finir());
    EXPECT_TRUE(other.Done(2));
    EXPECT_DOUBLE_EQ(Figure(c.a, CArticle::kQteSorties), 9);
    EXPECT_DOUBLE_EQ(Figure(c.b, CArticle::kQteSorties), 6);
    EXPECT_DOUBLE_EQ(Figure(c.a, CArticle::kStockReel), -9);
    EXPECT_DOUBLE_EQ(Figure(c.b, CArticle::kDepots + CArticle::kDepotQteSorties), c.depotSecond[0] == '1' ? 6 : 2);
    EXPECT_EQ(DepotRecords(), c.depotsFaits ? avant : avant + 2);
  }
}

// A station whose document is refused at its second line rolls back what
// its first moved and holds nothing: the station waiting beside it for the
// article moves it from the stock as it was, makes the depot record the
// refused one had made, and takes the article's record lock at once.
TEST(CPieceStock, ARefusedMovementBesideAnotherLeavesTheStockAsItWasAndNothingHeld) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "A"), 0);
  CPiece pieces;
  ASSERT_GE(NewPiece(pieces, 22, 1), 0);
  ASSERT_GE(NewLigne(pieces, "A", 1), 0);
  ASSERT_GE(NewLigne(pieces, "PARTI", 1), 0);
  ASSERT_GE(NewPiece(pieces, 22, 2), 0);
  ASSERT_GE(NewLigne(pieces, "A", 8), 0);
  MouvementsBeside mine(1), theirs(2);
  StationBeside other(dossier.Folder(), {[&] { return theirs.Commencer() && theirs.Finir(); },
                                         [&] {
                                           CArticle lock;
                                           const char key[CArticle::kCodeArtSize] = "A";
                                           const long pos = lock.GetEqual(0, key, sizeof key);
                                           return pos >= 0 && lock.Lock(pos, false) >= 0;
                                         }});
  ASSERT_TRUE(other.IsReady());
  ASSERT_TRUE(mine.Commencer());
  other.Next();
  EXPECT_FALSE(other.Done(1, kAttend));
  EXPECT_FALSE(mine.Suivante());
  ASSERT_TRUE(mine.pieces->AbortTransaction());
  EXPECT_FALSE(mine.pieces->IsInTransaction());
  EXPECT_TRUE(other.Done(1));
  other.Next();
  EXPECT_TRUE(other.Done(2));
  EXPECT_DOUBLE_EQ(Figure("A", CArticle::kQteSorties), 8);
  EXPECT_DOUBLE_EQ(Figure("A", CArticle::kStockReel), -8);
  EXPECT_EQ(DepotRecords(), 1);
}

// A station whose delivery lists B before A, waiting for A that another
// station holds, holds neither meanwhile: it takes its articles in code
// order. A third station moving B goes through at once.
TEST(CPieceStock, AStationWaitingForAnArticleHoldsNoneOfThoseAfterIt) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "A"), 0);
  ASSERT_GE(NewArticle(articles, "B"), 0);
  CArtDepot presences;
  ASSERT_TRUE(presences.GetOrCreateAll({{"A", "1"}, {"B", "1"}}));
  CPiece pieces;
  ASSERT_GE(NewPiece(pieces, 22, 1), 0);
  ASSERT_GE(NewLigne(pieces, "A", 1), 0);
  ASSERT_GE(NewPiece(pieces, 22, 2), 0);
  ASSERT_GE(NewLigne(pieces, "B", 2), 0);
  ASSERT_GE(NewLigne(pieces, "A", 4), 0);
  ASSERT_GE(NewPiece(pieces, 22, 3), 0);
  ASSERT_GE(NewLigne(pieces, "B", 8), 0);
  MouvementsBeside mine(1), waiting(2), third(3);
  StationBeside second(dossier.Folder(), {[&] { return waiting.Commencer() && waiting.Finir(); }});
  StationBeside other(dossier.Folder(), {[&] { return third.Commencer() && third.Finir(); }});
  ASSERT_TRUE(second.IsReady());
  ASSERT_TRUE(other.IsReady());
  ASSERT_TRUE(mine.Commencer());
  second.Next();
  EXPECT_FALSE(second.Done(1, kAttend));
  other.Next();
  EXPECT_TRUE(other.Done(1, std::chrono::seconds(3)));
  ASSERT_TRUE(mine.Finir());
  EXPECT_TRUE(second.Done(1));
  EXPECT_TRUE(other.Done(1));
  EXPECT_DOUBLE_EQ(Figure("A", CArticle::kQteSorties), 5);
  EXPECT_DOUBLE_EQ(Figure("B", CArticle::kQteSorties), 10);
}

// The articles a document's components move and the generic article of a
// variant line are taken with the lines' articles, before any moves: a
// station reading either to move it waits for the document's end.
TEST(CPieceStock, ComponentArticlesAndGenericArticlesAreTakenBeforeAnyMoves) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "A"), 0);
  ASSERT_GE(NewArticle(articles, "K"), 0);
  GDataTable generiques(CArtMaster::kTableId);
  generiques.InitBuffer();
  std::strcpy(static_cast<char*>(generiques.GetBuffer()) + CArtMaster::kCode, "G");
  ASSERT_GE(generiques.Insert(), 0);
  CLigne lignes;
  std::vector<uint8_t> variante(lignes.GetSizeBuffer());
  std::strcpy(reinterpret_cast<char*>(variante.data() + CLigne::kCodeArticle), "A");
  std::strcpy(reinterpret_cast<char*>(variante.data() + CLigne::kCodeDepot), "1");
  std::strcpy(reinterpret_cast<char*>(variante.data() + LigneStock::kCodeArtMaster), "G");
  std::strcpy(reinterpret_cast<char*>(variante.data() + LigneStock::kGamme1), "ROUGE");
  const auto attendre = [](const std::function<bool(ArticleStockTables&)>& lire) {
    return [lire] {
      ArticleStockTables t;
      const bool ok = t.articles.StartConcurrentTransaction() && lire(t);
      return t.articles.CloseTransaction() && ok;
    };
  };
  StationBeside composant(dossier.Folder(), {attendre([](ArticleStockTables& t) {
                            const char key[CArticle::kCodeArtSize] = "K";
                            return t.articles.GetEqual(0, key, sizeof key) >= 0;
                          })});
  StationBeside generique(dossier.Folder(), {attendre([](ArticleStockTables&) {
                            CArtMaster theirs;
                            theirs.LockRowsRead(true);
                            const char key[CArtMaster::kCodeSize] = "G";
                            return theirs.GetEqual(0, key, sizeof key) >= 0;
                          })});
  ASSERT_TRUE(composant.IsReady());
  ASSERT_TRUE(generique.IsReady());
  ArticleStockTables t;
  ASSERT_TRUE(t.articles.StartConcurrentTransaction());
  ASSERT_TRUE(t.LireMouvements({variante.data()}, {"K"}));
  composant.Next();
  generique.Next();
  EXPECT_FALSE(composant.Done(1, kAttend));
  EXPECT_FALSE(generique.Done(1, kAttend));
  ASSERT_TRUE(t.articles.CloseTransaction());
  EXPECT_TRUE(composant.Done(1));
  EXPECT_TRUE(generique.Done(1));
}

// Two stations delivering from one order line beside each other, the
// second's delivery read before the first's: the second waits for the
// order line the first rewrote, then adds to it. Both quantities count.
TEST(CPieceStock, DeliveriesFromOneOrderLineBesideEachOtherBothCount) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "LIV"), 0);
  CPiece commande;
  ASSERT_GE(NewPiece(commande, 21, 1), 0);
  const long posCommande = NewLigne(commande, "LIV", 10);
  ASSERT_GE(posCommande, 0);
  const int32_t id = RecordGet<int32_t>(Dossier::Record(*commande.GetLignes()), CLigne::kIdLigne);
  for (const auto& [numero, quantite] : {std::pair{1, 4.0}, std::pair{2, 3.0}}) {
    CPiece livraison;
    ASSERT_GE(NewPiece(livraison, 22, numero), 0);
    ASSERT_GE(NewLigne(livraison, "LIV", quantite), 0);
    CLigne& lignes = *livraison.GetLignes();
    RecordPut(Dossier::Record(lignes), CLigne::kIdLigneOrigine, id);
    ASSERT_GE(lignes.Update(), 0);
  }
  // Delivery `numero` read, then taken off its order line; the tables are
  // opened by Lire, in the process of the station that runs it.
  struct Livraison {
    int32_t numero;
    std::unique_ptr<CPiece> pieces, origine;
    std::unique_ptr<ArticleStockTables> t;
    bool Lire() {
      pieces = std::make_unique<CPiece>();
      origine = std::make_unique<CPiece>();
      t = std::make_unique<ArticleStockTables>();
      if (!pieces->StartConcurrentTransaction() || pieces->GetPiece(22, "A", numero) < 0) return false;
      pieces->SetKeyRangeLignes();
      return pieces->GetLignes()->GetFirst(CLigne::kCleLigne) >= 0;
    }
    bool Livrer() { return pieces->MajQteLivreeOrigine(*t, *origine, true); }
  };
  Livraison mine{1, nullptr, nullptr, nullptr}, theirs{2, nullptr, nullptr, nullptr};
  StationBeside other(dossier.Folder(), {[&] { return theirs.Lire(); },
                                         [&] { return theirs.Livrer() && theirs.pieces->CloseTransaction(); }});
  ASSERT_TRUE(other.IsReady());
  ASSERT_TRUE(mine.Lire());
  other.Next();
  ASSERT_TRUE(other.Done(1));
  ASSERT_TRUE(mine.Livrer()) << mine.pieces->GetErreurStock().GetString();
  other.Next();
  EXPECT_FALSE(other.Done(2, kAttend));
  ASSERT_TRUE(mine.pieces->CloseTransaction());
  EXPECT_TRUE(other.Done(2));
  CLigne relue;
  ASSERT_GE(relue.RePos(posCommande), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(Dossier::Record(relue), CLigne::kQteLivree), 7);
}
