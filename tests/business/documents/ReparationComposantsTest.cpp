// The repair of component lines: leftovers under a simple article go,
// those of a composed article take their line's sign, currency, quantity
// and prices; a refused write changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/ReparationComposants.h"
#include "business/documents/TypePiece.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace reparation_composants_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

void Article(const char* code, uint8_t genre) {
  CArticle articles;
  articles.InitBuffer();
  RecordPutText(R(articles), CArticle::kCodeArt, CArticle::kCodeArtSize, code);
  R(articles)[CArticle::kTypeArt] = genre;
  ASSERT_GE(articles.Insert(), 0);
}

struct Composant {
  const char* article;
  double quantite, prix;
  const char* devise;
};

// A simple article S, a package F, a composed K (2 x A at 40 % of its price, 3 x B at
// 60 %), and invoice FA 7 in euros whose lines get component lines as
// given, however wrong.
struct Dossier : DocumentsDossier {
  CPiece pieces;
  Dossier() {
    for (const char* code : {"S", "A", "B"}) Article(code, CArticle::typeSimple);
    Article("K", CArticle::typeCompose);
    Article("F", CArticle::typeForfait);
    EXPECT_GE(AjouterComposant("K", "A", 2, 40, 1), 0);
    EXPECT_GE(AjouterComposant("K", "B", 3, 60, 2), 0);
    NouvellePiece(pieces, TypePiece::kFacture, "FA", 7);
    RecordPutText(R(pieces), CPiece::kCodeDevise, 9, "EUR");
    RecordPut<EDate>(R(pieces), CPiece::kDatePiece, EDate(2024, 12, 31));
    EXPECT_GE(pieces.Insert(), 0);
  }
  // A line of `article` at group `groupe` (no line written when `article`
  // is null) with the component lines `composants`.
  void Ligne(int32_t groupe, const char* article, double quantite, double prix, std::vector<Composant> composants) {
    CLigne lignes;
    if (article) {
      ASSERT_GE(AjouterLigne(lignes, pieces, groupe, 1, quantite), 0);
      RecordPutText(R(lignes), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, article);
      RecordPut<double>(R(lignes), CLigne::kPxUnitHT, prix);
      RecordPutText(R(lignes), CLigne::kCodeDevise, CLigne::kTailleCodeDevise, "EUR");
      ASSERT_GE(lignes.Update(), 0);
    }
    CLigneComp table;
    int16_t numero = 0;
    for (const Composant& c : composants) {
      table.InitBuffer();
      uint8_t* r = R(table);
      std::memcpy(r, pieces.GetBuffer(), CPiece::kTailleIdentite);
      RecordPut<int32_t>(r, CLigneComp::kGroupe, groupe);
      RecordPut<double>(r, CLigneComp::kPosition, 1);
      RecordPut<int16_t>(r, CLigneComp::kNumComposant, ++numero);
      RecordPutText(r, CLigneComp::kCodeArticle, CLigneComp::kTailleCodeArticle, c.article);
      RecordPut<double>(r, CLigneComp::kQuantite, c.quantite);
      RecordPut<double>(r, CLigneComp::kPxUnitHT, c.prix);
      RecordPutText(r, CLigneComp::kCodeDevise, CLigneComp::kTailleCodeDevise, c.devise);
      ASSERT_GE(table.Insert(), 0);
    }
  }
  void Remplir() {
    Ligne(1, "S", 1, 5, {{"A", 1, 2, "EUR"}, {"B", 1, 3, "EUR"}});
    // Quantity 0 under 3 kits, a wrong currency, amounts that no longer
    // add up to 3 x 50.
    Ligne(2, "K", 3, 50, {{"A", 0, 20, "USD"}, {"B", 9, 10, "EUR"}});
    // A returned kit: the signs follow; the amounts add up to -1 x 50.
    Ligne(3, "K", -1, 50, {{"A", 2, 10, "EUR"}, {"B", 3, 10, "EUR"}});
    // A package's components are not repaired.
    Ligne(4, "F", 1, 5, {{"A", 0, 1, "USD"}});
    // No line above it: left alone.
    Ligne(9, nullptr, 0, 0, {{"A", 0, 1, "USD"}});
  }
};

// Every component line as "group/index article quantity price currency".
std::vector<std::string> Etat() {
  std::vector<std::string> etat;
  CLigneComp table;
  for (long p = table.GetFirst(CLigneComp::kCleComposant); p >= 0; p = table.GetNext()) {
    const uint8_t* r = R(table);
    etat.push_back(std::to_string(RecordGet<int32_t>(r, CLigneComp::kGroupe)) + "/" +
                   std::to_string(RecordGet<int16_t>(r, CLigneComp::kNumComposant)) + " " +
                   reinterpret_cast<const char*>(r + CLigneComp::kCodeArticle) + " " +
                   std::to_string(RecordGet<double>(r, CLigneComp::kQuantite)) + " " +
                   std::to_string(RecordGet<double>(r, CLigneComp::kPxUnitHT)) + " " +
                   reinterpret_cast<const char*>(r + CLigneComp::kCodeDevise));
  }
  return etat;
}

std::vector<std::string> Liste(const std::vector<CorrectionComposant>& corrections) {
  std::vector<std::string> liste;
  for (const CorrectionComposant& k : corrections) {
    Chaine t;
    t.Format("%d %s %d %d/%d %s %s: %s -> %s", k.typePiece, k.prefixe, k.numero, k.groupe, k.composant, k.article,
             k.champ, k.ancienne, k.nouvelle);
    liste.push_back(t.GetString());
  }
  return liste;
}

}  // namespace

TEST(ReparationComposants, RepairsListsEachChangeAndASecondRunFindsNothing) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  dossier.Remplir();
  std::vector<CorrectionComposant> corrections;
  ASSERT_TRUE(ReparerLignesComposants(corrections));
  EXPECT_EQ(Liste(corrections), (std::vector<std::string>{
                                    "23 FA 7 1/1 A Ligne: A -> supprimée",
                                    "23 FA 7 1/2 B Ligne: B -> supprimée",
                                    "23 FA 7 2/1 A Devise: USD -> EUR",
                                    "23 FA 7 2/1 A Quantité: 0 -> 6",
                                    "23 FA 7 2/2 B Prix unitaire HT: 10 -> 30",
                                    "23 FA 7 3/1 A Quantité: 2 -> -2",
                                    "23 FA 7 3/2 B Quantité: 3 -> -3",
                                }));
  EXPECT_EQ(Etat(), (std::vector<std::string>{
                        "2/1 A 6.000000 20.000000 EUR",
                        "2/2 B 9.000000 30.000000 EUR",
                        "3/1 A -2.000000 10.000000 EUR",
                        "3/2 B -3.000000 10.000000 EUR",
                        "4/1 A 0.000000 1.000000 USD",
                        "9/1 A 0.000000 1.000000 USD",
                    }));
  EXPECT_FALSE(CLigneComp().IsInTransaction());
  ASSERT_TRUE(ReparerLignesComposants(corrections));
  EXPECT_TRUE(corrections.empty()) << Liste(corrections).front();
}

TEST(ReparationComposants, ALineHeldElsewhereChangesNothing) {
  Dossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  dossier.Remplir();
  const std::vector<std::string> avant = Etat();
  // Another workstation holds the last component of the returned kit,
  // after the deletions and the other repairs were written.
  OtherStation other(dossier.Folder(), [] {
    EDataTable table(CLigneComp::kTableId, nullptr);
    long pos = table.GetFirst(0);
    for (int i = 0; pos >= 0 && i < 5; ++i) pos = table.GetNext();
    return pos >= 0 && table.MultipleLock(pos, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  std::vector<CorrectionComposant> corrections;
  EXPECT_FALSE(ReparerLignesComposants(corrections));
  EXPECT_TRUE(corrections.empty());
  EXPECT_EQ(Etat(), avant);
  EXPECT_FALSE(CLigneComp().IsInTransaction());
}

}  // namespace reparation_composants_test
