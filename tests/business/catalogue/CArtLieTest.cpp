// The document lines of the automatic linked articles of an article.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArtLie.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/RecordBytes.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace c_art_lie_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

void Lien(CArtLie& liens, double position, const char* lie, float qte, bool parUnite, bool offert, bool automatique) {
  liens.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(liens)), "PRINC");
  RecordPut(R(liens), 21, position);
  std::strcpy(reinterpret_cast<char*>(R(liens) + CArtLie::kCodeArtLie), lie);
  RecordPut(R(liens), CArtLie::kQteLiee, qte);
  R(liens)[CArtLie::kParUnite] = parUnite;
  R(liens)[CArtLie::kOffert] = offert;
  R(liens)[CArtLie::kAutomatique] = automatique;
  ASSERT_GE(liens.Insert(), 0);
}

}  // namespace

TEST(CArtLie, GeneratesTheLinesOfTheAutomaticLinkedArticles) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  for (const char* code : {"PRINC", "CONSIGNE", "CADEAU", "MANUEL"}) {
    articles.InitBuffer();
    std::strcpy(reinterpret_cast<char*>(R(articles)), code);
    RecordPut(R(articles), CArticle::kPxVenteHT, 4.0);
    ASSERT_GE(articles.Insert(), 0);
  }
  CArtLie liens;
  Lien(liens, 1, "CONSIGNE", 2, true, false, true);
  Lien(liens, 2, "MANUEL", 1, false, false, false);  // proposed only
  Lien(liens, 3, "FANTOME", 1, false, false, true);  // no such article
  Lien(liens, 4, "CADEAU", 1.5f, false, true, true);

  using namespace LigneStock;
  std::vector<uint8_t> piece(GDataTable(kTablePiece).GetSizeBuffer(), 0);
  piece[kPieceType] = typeFacture;
  std::memcpy(piece.data() + kPiecePrefixe, "FA", 2);
  RecordPut<int32_t>(piece.data(), kPieceNumero, 7);
  RecordPut(piece.data(), kPieceDate, EDate(2024, 6, 12));
  piece[kPieceSaisieTTC] = 1;

  std::vector<std::string> remplis;
  auto remplir = [&](uint8_t* ligne, CArticle& article, const uint8_t* p) {
    EXPECT_EQ(p, piece.data());
    const auto* a = static_cast<const uint8_t*>(article.GetBuffer());
    remplis.emplace_back(reinterpret_cast<const char*>(a));
    // The article is read with its computed block.
    EXPECT_EQ(a[CArticle::kActif], 1);
    std::memcpy(ligne + kCodeArticle, a, kCodeArticleSize);
    RecordPut(ligne, kPxUnitaire, RecordGet<double>(a, CArticle::kPxVenteHT));
    RecordPut(ligne, kQuantite, 99.0);  // the link's quantity wins
  };
  const auto lignes = liens.GenererLignes("PRINC", piece.data(), 3, remplir);
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(remplis, (std::vector<std::string>{"CONSIGNE", "CADEAU"}));
  const struct {
    const char* article;
    double quantite, remise;
  } attendues[] = {{"CONSIGNE", 6, 0}, {"CADEAU", 1.5, 100}};
  for (size_t i = 0; i < lignes.size(); ++i) {
    const uint8_t* l = lignes[i].data();
    EXPECT_STREQ(reinterpret_cast<const char*>(l + kCodeArticle), attendues[i].article);
    EXPECT_EQ(std::memcmp(l + kType, piece.data() + kPieceType, kIdentiteSize), 0);
    EXPECT_EQ(std::memcmp(l + kDate, piece.data() + kPieceDate, 4), 0);
    EXPECT_EQ(l[CArtLie::kLigneSaisieTTC], 1);
    EXPECT_DOUBLE_EQ(RecordGet<double>(l, kQuantite), attendues[i].quantite);
    EXPECT_EQ(RecordGet<double>(l, CArtLie::kLigneRemise), attendues[i].remise);
    EXPECT_EQ(RecordGet<double>(l, kPxUnitaire), 4.0);
  }
  // Without a document, or for an article without links: no line.
  EXPECT_TRUE(liens.GenererLignes("PRINC", nullptr, 3, remplir).empty());
  EXPECT_TRUE(liens.GenererLignes("CADEAU", piece.data(), 3, remplir).empty());
}

}  // namespace c_art_lie_test
