// Supplier prices and families.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/RecordBytes.h"
#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace {

const EDate kJour(2024, 6, 12);

class ArtFournDuJour : public CArtFourn {
 protected:
  EDate GetAujourdhui() const override { return kJour; }
};

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

long Paire(CArtFourn& t, const char* article, const char* fourn, double prix, bool principal = false,
           const char* ref = "") {
  t.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(t)), article);
  std::strcpy(reinterpret_cast<char*>(R(t) + CArtFourn::kCodeFournisseur), fourn);
  std::strcpy(reinterpret_cast<char*>(R(t) + CArtFourn::kRefFournisseur), ref);
  RecordPut(R(t), CArtFourn::kPrixAchat, prix);
  R(t)[CArtFourn::kPrincipal] = principal;
  return t.Insert();
}

ErFieldLocal Texte(const char* name, const char* value, int width) {
  ErFieldLocal f(0, width, 0);
  f.SetName(name);
  f.GetBuffer()->SetText(value);
  return f;
}
ErFieldLocal Nombre(const char* name, int type, int width, double value) {
  ErFieldLocal f(type, width, 0);
  f.SetName(name);
  f.GetBuffer()->SetDouble(value);
  return f;
}

}  // namespace

TEST(CArtFourn, PurchasePriceWithTheDocumentsConversionFactor) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  articles.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(articles)), "ART");
  RecordPut(R(articles), CArticle::kPxAchat, 8.0);
  R(articles)[CArticle::kTVAAchat] = 12;
  ASSERT_GE(articles.Insert(), 0);
  char key[17] = "ART";
  ASSERT_GE(articles.GetEqual(0, key, 17), 0);
  R(articles)[CArticle::kTVAAchat] = 12;
  CArtFourn paires;
  ASSERT_GE(Paire(paires, "ART", "F1", 0), 0);
  std::vector<uint8_t> piece(LigneStock::kPieceTournant + 1, 0);
  struct Case {
    double facteur, attendu;
  } cases[] = {{0, 8}, {1.5, 12}, {0.333, 2.66}};
  for (const Case& c : cases) {
    RecordPut(piece.data(), LigneStock::kPieceTauxConversion, c.facteur);
    double prix = 0, ttc = 0, frais = 0, ligne = 0, base = 0;
    paires.CalcPrixAchat(articles, piece.data(), prix, ttc, frais, ligne, base);
    EXPECT_DOUBLE_EQ(prix, c.attendu) << c.facteur;
    EXPECT_DOUBLE_EQ(ttc, c.attendu) << c.facteur;  // VAT code 12: exempt
    EXPECT_DOUBLE_EQ(ligne, c.attendu) << c.facteur;
    EXPECT_EQ(R(articles)[CArticle::kTVAAchat], 0);
  }
}

TEST(CArtFourn, AnnouncedPriceAppliesFromItsDate) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ArtFournDuJour paires;
  for (const auto& [fourn, date, attendu] :
       {std::tuple{"AUJ", kJour, 7.0}, std::tuple{"DEMAIN", kJour + 1, 5.0}}) {
    Paire(paires, "ART", fourn, 5);
    RecordPut(R(paires), CArtFourn::kNouveauPrixAchat, 7.0);
    RecordPut(R(paires), CArtFourn::kDateNouveauPrix, date);
    const long pos = paires.Update();
    ASSERT_GE(paires.RePos(pos), 0);
    EXPECT_EQ(RecordGet<double>(R(paires), CArtFourn::kPrixAchat), attendu) << fourn;
  }
}

// The import keeps one main supplier per article and one supplier per
// reference; a refused row changes nothing.
TEST(CArtFourn, ImportKeepsOneMainSupplier) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  articles.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(articles)), "ART");
  ASSERT_GE(articles.Insert(), 0);
  CArtFourn paires;
  ASSERT_GE(Paire(paires, "ART", "F1", 3, true, "REF1"), 0);
  CArtFournImport aux;
  aux.bMajPxAchat = true;
  auto row = [](const char* fourn, const char* ref) {
    ErFieldComposite fields;
    fields.AddField(Texte("CodeArticle", "ART", 17));
    fields.AddField(Texte("CodeFournisseur", fourn, 11));
    fields.AddField(Texte("RefFournisseur", ref, 17));
    fields.AddField(Nombre("PrixAchat", 2, 8, 9.5));
    fields.AddField(Nombre("Principal", 14, 1, 1));
    return fields;
  };
  ErFieldComposite first = row("F2", "REF2");
  ASSERT_TRUE(paires.InitImporte(first, &aux));
  EXPECT_TRUE(paires.OnImporte(first, &aux));
  ErFieldComposite refused = row("F3", "REF2");
  EXPECT_FALSE(paires.OnImporte(refused, &aux));
  EXPECT_FALSE(paires.IsInTransaction());
  paires.EndImporte(&aux);

  char key[28] = "ART";
  std::strcpy(key + 17, "F1");
  ASSERT_GE(paires.GetEqual(0, key, 28), 0);
  EXPECT_EQ(R(paires)[CArtFourn::kPrincipal], 0);
  std::strcpy(key + 17, "F3");
  EXPECT_LT(paires.GetEqual(0, key, 28), 0);
  char art[17] = "ART";
  ASSERT_GE(articles.GetEqual(0, art, 17), 0);
  EXPECT_STREQ(reinterpret_cast<char*>(R(articles) + CArticle::kCodeFourn), "F2");
  EXPECT_EQ(RecordGet<double>(R(articles), CArticle::kPxAchat), 9.5);
}

TEST(CFamille, DefaultsChecksAndCascadeOverEveryDepot) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CFamille familles;
  familles.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(familles)), "FAM");
  EXPECT_EQ(RecordGet<int16_t>(R(familles), CFamille::kStatut), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(R(familles) + CFamille::kFormule), "1");
  EXPECT_EQ(R(familles)[CFamille::kOperateur], 2);
  R(familles)[CFamille::kCodeTVA + 1] = 10;
  RecordPut(R(familles), CFamille::kTauxTVA + 8, 99.0);
  const long pos = familles.Insert();
  ASSERT_GE(pos, 0);
  ASSERT_GE(familles.RePos(pos), 0);
  EXPECT_EQ(RecordGet<double>(R(familles), CFamille::kTauxTVA + 8), 99.0);  // code 10: rate left

  // An article of the family forbids the deletion.
  CArticle articles;
  articles.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(articles)), "A1");
  std::strcpy(reinterpret_cast<char*>(R(articles) + CArticle::kCodeFam), "FAM");
  const long art = articles.Insert();
  ASSERT_GE(art, 0);
  ASSERT_GE(familles.RePos(pos), 0);
  EXPECT_FALSE(familles.CanDelete(nullptr, false));
  ASSERT_TRUE(articles.DeleteOne(art));
  EXPECT_TRUE(familles.CanDelete(nullptr, false));

  // Statistics of two depots and a picture of another kind.
  for (const char* depot : {"1", "2"}) {
    GDataTable stats(11246);
    stats.InitBuffer();
    std::strcpy(static_cast<char*>(stats.GetBuffer()), "FAM");
    std::strcpy(static_cast<char*>(stats.GetBuffer()) + 9, depot);
    ASSERT_GE(stats.Insert(), 0);
  }
  for (uint8_t kind : {uint8_t{11}, uint8_t{3}}) {
    GDataTable images(7966);
    images.InitBuffer();
    std::strcpy(static_cast<char*>(images.GetBuffer()), "FAM");
    R(images)[32] = kind;
    ASSERT_GE(images.Insert(), 0);
  }
  ASSERT_TRUE(familles.DeleteOne(pos));
  EXPECT_EQ(GDataTable(11246).GetNbTotalDatas(true), 0);
  EXPECT_EQ(GDataTable(7966).GetNbTotalDatas(true), 1);
  EXPECT_EQ(familles.GetNbTotalDatas(true), 0);
}

TEST(CFamille, ImportRefusesOutOfRangeCodes) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CFamille familles;
  struct Case {
    const char* champ;
    double valeur;
    bool accepte;
  } cases[] = {{"CodeTVA0", 9, true}, {"CodeTVA0", 10, false}, {"Operateur0", 3, true},
               {"Operateur0", 4, false}, {"CodeTPF", 10, false}};
  int n = 0;
  for (const Case& c : cases) {
    EAuxImport aux;
    ErFieldComposite fields;
    const std::string code = "F" + std::to_string(n++);
    fields.AddField(Texte("Code", code.c_str(), 9));
    fields.AddField(Nombre(c.champ, 14, 1, c.valeur));
    ASSERT_TRUE(familles.InitImporte(fields, &aux));
    EXPECT_EQ(familles.OnImporte(fields, &aux), c.accepte) << c.champ << " " << c.valeur;
    familles.EndImporte(&aux);
  }
}

TEST(CFamilleFourn, RegimeNames) {
  EXPECT_EQ(CFamilleFourn::GetLibelleRegime(1), Chaine("U.E."));
  EXPECT_EQ(CFamilleFourn::GetLibelleRegime(0), Chaine("National"));
  EXPECT_EQ(CFamilleFourn::GetLibelleRegime(7), Chaine("National"));
  // The computed field holds the whole name.
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CFamilleFourn familles;
  familles.InitBuffer();
  for (const auto& [regime, nom] : {std::pair{0, "National"}, std::pair{1, "U.E."}}) {
    R(familles)[CFamilleFourn::kRegime] = static_cast<uint8_t>(regime);
    familles.CalcExtensions();
    EXPECT_STREQ(reinterpret_cast<const char*>(R(familles) + CFamilleFourn::kLibelleRegime), nom);
  }
}
