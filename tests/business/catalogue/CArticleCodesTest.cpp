// In-store bar codes, the article selection and filter modes, generated
// codes, the copy of a family's settings and the duplication of articles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace c_article_codes_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
void Put(EDataTable& t, int offset, const char* text) { std::strcpy(reinterpret_cast<char*>(R(t) + offset), text); }
Chaine Get(EDataTable& t, int offset, int size) {
  return Chaine(reinterpret_cast<const char*>(R(t) + offset), size, true);
}

long NewArticle(CArticle& a, const char* code, const char* designation = "", const char* secondaire = "") {
  a.InitBuffer();
  Put(a, CArticle::kCodeArt, code);
  Put(a, CArticle::kDesignation, designation);
  Put(a, CArticle::kCodeSecondaire, secondaire);
  return a.Insert();
}

long Find(CArticle& a, const char* code) {
  char key[CArticle::kCodeArtSize] = {};
  std::strcpy(key, code);
  return a.GetEqual(0, key, sizeof key);
}

void SetAxes(CatalogueDossier& d, int16_t nb, int16_t l1, int16_t l2 = 0, int16_t l3 = 0) {
  auto* s = static_cast<uint8_t*>(d.Societe().GetBuffer());
  RecordPut(s, CSociete::kNbGammes, nb);
  RecordPut(s, CSociete::kLgGamme, l1);
  RecordPut(s, CSociete::kLgGamme + 2, l2);
  RecordPut(s, CSociete::kLgGamme + 4, l3);
}

}  // namespace

TEST(ArticleBarCode, Ean13CheckDigit) {
  const struct {
    const char* code;
    bool valide;
  } cases[] = {{"4006381333931", true},  {"4006381333932", false}, {"4006381333930", false},
               {"400638133393", false},  {"40063813339310", false}, {"400638133393A", false},
               {"4006381333 31", false}, {"0000000000000", true},  {"", false}};
  for (const auto& c : cases) EXPECT_EQ(CArticle::IsEAN13Valide(c.code), c.valide) << c.code;
}

// A valid label from its first twelve digits.
static Chaine Label(const std::string& douze) {
  int somme = 0;
  for (int i = 0; i < 12; ++i) somme += (douze[i] - '0') * (i % 2 ? 3 : 1);
  return Chaine((douze + char('0' + (10 - somme % 10) % 10)).c_str());
}

TEST(ArticleBarCode, DecodesEachPrefixTableInOrder) {
  const struct {
    std::string douze;
    int type;
    const char* prefixe;
    const char* partie;
    double prix, quantite;
  } cases[] = {
      {"020123401234", 2, "020", "1234", 1.88, 0},     // never the "02" entry
      {"290123401500", 4, "290", "1234", 0, 1500},     // never the "29" entry
      {"021234501234", 2, "02", "12345", 1.88, 0},
      {"281234501234", 3, "28", "12345", 1.88, 0},
      {"231234500250", 4, "23", "12345", 0, 250},
      {"251234500250", 5, "25", "12345", 0, 250},
      {"378123451234", 1, "378", "12345", 12.34, 0},
      {"201234501234", 6, "20", "12345", 12.34, 0},
      {"021234500000", 0, "", "", 0, 0},               // a zero price decodes to nothing
      {"501234501234", 0, "", "", 0, 0},               // no prefix
  };
  for (const auto& c : cases) {
    Chaine prefixe, partie;
    double prix = -1, quantite = -1;
    char cle = 'x';
    const Chaine code = Label(c.douze);
    EXPECT_EQ(CArticle::DecodeCodeBarre(code, prefixe, partie, prix, quantite, cle), c.type) << c.douze;
    EXPECT_EQ(prefixe, Chaine(c.prefixe)) << c.douze;
    EXPECT_EQ(partie, Chaine(c.partie)) << c.douze;
    EXPECT_DOUBLE_EQ(prix, c.prix) << c.douze;
    EXPECT_DOUBLE_EQ(quantite, c.quantite) << c.douze;
    EXPECT_EQ(cle, c.type ? code[12] : 0) << c.douze;
  }
  Chaine prefixe = "x", partie = "y";
  double prix = 1, quantite = 1;
  char cle = 'z';
  EXPECT_EQ(CArticle::DecodeCodeBarre("0212345012340", prefixe, partie, prix, quantite, cle), 0);  // bad check digit
  EXPECT_TRUE(prefixe.IsEmpty() && partie.IsEmpty() && prix == 0 && quantite == 0 && cle == 0);
}

TEST(ArticleBarCode, FindsTheArticleOfAWeightLabel) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  ASSERT_GE(NewArticle(articles, "POMMES", "Pommes", "12345"), 0);
  ASSERT_GE(NewArticle(articles, "RIZ", "Riz", "54321"), 0);
  R(articles)[CArticle::kQteEnGrammes] = 1;
  ASSERT_GE(articles.Update(), 0);
  double prix = -1, quantite = -1;
  Chaine texte = Label("211234501500");
  EXPECT_EQ(articles.RechercherCodeBarre(texte, prix, quantite), Chaine("POMMES"));
  EXPECT_EQ(texte, Chaine("12345"));
  EXPECT_EQ(quantite, 1500);
  texte = Label("215432101500");
  EXPECT_EQ(articles.RechercherCodeBarre(texte, prix, quantite), Chaine("RIZ"));
  EXPECT_DOUBLE_EQ(quantite, 1.5);
  texte = Label("219999901500");  // no such article
  EXPECT_TRUE(articles.RechercherCodeBarre(texte, prix, quantite).IsEmpty());
  EXPECT_EQ(quantite, 0);
  texte = "2112345015009";  // invalid
  EXPECT_TRUE(articles.RechercherCodeBarre(texte, prix, quantite).IsEmpty());
}

TEST(ArticleSelection, BoundsAndFilterModes) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  struct Art {
    const char* code;
    uint8_t type;
    bool horsStock;
    int16_t statut;
    const char* famille;
    const char* generique;
  } arts[] = {{"A1", 0, false, 1, "FA", ""}, {"B1", 1, false, 0, "FB", "GEN"}, {"C1", 2, false, 2, "fc", ""},
              {"D1", 0, true, 1, "FD", "ZZZ"}};
  for (const Art& a : arts) {
    articles.InitBuffer();
    Put(articles, CArticle::kCodeArt, a.code);
    Put(articles, CArticle::kCodeFam, a.famille);
    Put(articles, CArticle::kCodeArtMaster, a.generique);
    R(articles)[CArticle::kTypeArt] = a.type;
    R(articles)[CArticle::kHorsStock] = a.horsStock;
    RecordPut(R(articles), CArticle::kStatut, a.statut);
    ASSERT_GE(articles.Insert(), 0);
  }
  auto codes = [&] {
    std::string out;
    for (long p = articles.GetFirst(0); p >= 0; p = articles.GetNext()) out += Get(articles, 0, 17).GetString() + std::string(" ");
    return out;
  };
  EXPECT_EQ(codes(), "A1 B1 C1 D1 ");
  const char simple[17] = "A1";
  const struct {
    int mode;
    const char* param;
    const char* attendu;
  } modes[] = {{CArticle::filtreTypeArt, "\x01", "B1 "},   {CArticle::filtreAutreCode, simple, "B1 C1 D1 "},
               {CArticle::filtreActif, nullptr, "A1 D1 "},   {CArticle::filtreSimpleAutreCode, simple, "D1 "},
               {CArticle::filtreStock, nullptr, "A1 B1 "},   {CArticle::filtreNonSommeil, nullptr, "A1 C1 D1 "},
               {CArticle::filtreCompose, nullptr, "B1 "},    {99, nullptr, "A1 B1 C1 D1 "}};
  for (const auto& m : modes) {
    articles.SetFilter(const_cast<char*>(m.param), m.mode);
    EXPECT_EQ(codes(), m.attendu) << m.mode;
  }
  articles.SetFilter(nullptr, 0);
  CArticle::Selection sel;
  sel.familleDe = "fb";  // case does not count
  sel.familleA = "FC";
  articles.SetSelection(&sel);
  EXPECT_EQ(codes(), "B1 C1 ");
  sel = CArticle::Selection();
  sel.statut = 1;
  EXPECT_EQ(codes(), "A1 D1 ");
  sel = CArticle::Selection();
  sel.genericA = "MMM";
  EXPECT_EQ(codes(), "A1 B1 C1 ");
  articles.bExclureSansGenerique = true;
  EXPECT_EQ(codes(), "B1 ");
  articles.SetSelection(nullptr);
  Chaine premier, dernier;
  articles.GetBornesCode(premier, dernier);
  EXPECT_EQ(premier, Chaine("A1"));
  EXPECT_EQ(dernier, Chaine("D1"));
  articles.SetPlage(0, "B", "C1");
  EXPECT_EQ(codes(), "B1 C1 ");
  articles.SetPlage(0, "C", "");
  EXPECT_EQ(codes(), "C1 D1 ");
}

TEST(ArticleCode, GeneratedFromTheDesignation) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  auto* s = static_cast<uint8_t*>(dossier.Societe().GetBuffer());
  CArticle articles;
  s[2403] = 8;
  articles.InitBuffer();
  Put(articles, CArticle::kDesignation, "ab cd");
  articles.GenererCodeAuto();
  EXPECT_EQ(Get(articles, 0, 17), Chaine("AB0C0001"));
  ASSERT_GE(articles.Insert(), 0);
  ASSERT_GE(NewArticle(articles, "AB0C0007"), 0);
  articles.InitBuffer();
  Put(articles, CArticle::kDesignation, "Ab-c");
  articles.GenererCodeAuto();
  EXPECT_EQ(Get(articles, 0, 17), Chaine("AB0C0008"));
  s[2403] = 0;  // 0 means 16
  articles.InitBuffer();
  Put(articles, CArticle::kDesignation, "x");
  articles.GenererCodeAuto();
  EXPECT_EQ(Get(articles, 0, 17), Chaine("X000000000000001"));
}

TEST(ArticleCode, VariantCodeIsBoundedAndUnique) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  SetAxes(dossier, 1, 3);
  articles.InitBuffer();
  Put(articles, CArticle::kCodeArtMaster, "12");
  Put(articles, CArticle::kCodeGamme1, "R");
  ASSERT_TRUE(articles.CalcCodeArticleGamme());
  EXPECT_EQ(Get(articles, 0, 17), Chaine("1200000R00"));
  ASSERT_GE(articles.Insert(), 0);
  // The same code for another record is refused.
  articles.InitBuffer();
  Put(articles, CArticle::kCodeArt, "AUTRE");
  Put(articles, CArticle::kCodeArtMaster, "12");
  Put(articles, CArticle::kCodeGamme1, "R");
  EXPECT_FALSE(articles.CalcCodeArticleGamme());
  EXPECT_EQ(Get(articles, 0, 17), Chaine("AUTRE"));
  // 7 + 3 + 3 + 3 = 16 fits; 7 + 3 + 3 + 4 does not.
  SetAxes(dossier, 3, 3, 3, 3);
  Put(articles, CArticle::kCodeGamme1 + 10, "V");
  Put(articles, CArticle::kCodeGamme1 + 20, "W");
  ASSERT_TRUE(articles.CalcCodeArticleGamme());
  EXPECT_EQ(Get(articles, 0, 17), Chaine("1200000R00V00W00"));
  SetAxes(dossier, 3, 3, 3, 4);
  EXPECT_FALSE(articles.CalcCodeArticleGamme());
  EXPECT_EQ(Get(articles, 0, 17), Chaine("1200000R00V00W00"));
  EXPECT_EQ(articles.AssemblerCodeGamme().GetLength(), 17);
}

TEST(ArticleFamily, EveryGroupCopiesItsFields) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CFamille familles;
  familles.InitBuffer();
  uint8_t* f = R(familles);
  // A distinct byte at every family offset the copy reads.
  const int size = familles.GetSizeBuffer();
  for (int i = 9; i < size; ++i) f[i] = static_cast<uint8_t>(1 + i % 97);
  std::strcpy(reinterpret_cast<char*>(f), "FAM");
  // Texts the copy reads are zero-terminated within their widths.
  for (int o : {43, 59, 75, 91, 479, 489, 675, 684, 693}) f[o + 5] = 0;
  f[684 + 4] = 0;  // the five-byte discount code holds four characters
  for (int k = 0; k < 20; ++k) f[107 + 16 * k + 5] = 0;
  f[489] = 0;  // no supplier
  f[673] = 1;  // the option group's own byte
  f[427] = 0;  // tariff 0 takes the default TTC flag at 727
  f[504] = 0;  // a stock article: bOptionHorsStock is cleared
  std::vector<uint8_t> famille(f, f + size);
  CArticle articles;
  articles.InitBuffer();
  Put(articles, 0, "ART");
  Put(articles, CArticle::kCodeFam, "FAM");
  Put(articles, dict::Article::UniteVente.offset, "KG");
  CArticle::GroupesFamille tous;
  tous.set();
  articles.AppliquerParamFamille(famille.data(), nullptr, nullptr, tous);
  const uint8_t* a = R(articles);
  // The discount code copied beside it leaves the article's sale unit alone.
  EXPECT_EQ(Get(articles, dict::Article::UniteVente.offset, dict::Article::UniteVente.width), Chaine("KG"));
  const struct {
    int article, famille, taille;
  } champs[] = {
      {1090, 673, 1}, {1095, 739, 1}, {1094, 738, 1}, {1093, 742, 1}, {1091, 743, 1}, {1092, 744, 1},
      {1173, 740, 2}, {1750, 745, 1}, {2257, 1249, 1}, {266, 432, 5}, {412, 550, 1}, {2686, 438, 1},
      {271, 437, 1}, {332, 506, 2}, {331, 508, 1}, {1175, 682, 2}, {494, 107, 5}, {510, 123, 5},
      {862, 91, 5}, {814, 43, 5}, {272, 500, 4}, {226, 439, 40}, {1721, 728, 10}, {1731, 727, 1},
      {2688, 428, 4}, {2687, 727, 1}, {354, 675, 5}, {321, 479, 5}, {311, 684, 5}, {1177, 689, 4},
      {1089, 672, 1}, {394, 512, 6}, {362, 518, 32}, {1181, 693, 5}, {1213, 725, 2}, {3628, 1262, 2},
      {2416, 1264, 1}, {1749, 504, 1}, {334, 509, 3}, {2258, 1250, 1}, {2404, 1259, 1}};
  for (const auto& c : champs)
    EXPECT_EQ(std::memcmp(a + c.article, famille.data() + c.famille, c.taille), 0) << c.article;
  EXPECT_EQ(a[CArticle::kOptionHorsStock], 0);
  EXPECT_EQ(a[2405], 0);  // group 29 only with the company option
  // A single group leaves the others alone.
  articles.InitBuffer();
  CArticle::GroupesFamille seul;
  seul.set(11);
  articles.AppliquerParamFamille(famille.data(), nullptr, nullptr, seul);
  EXPECT_EQ(RecordGet<float>(R(articles), CArticle::kColisage), RecordGet<float>(famille.data(), 500));
  EXPECT_EQ(RecordGet<int16_t>(R(articles), CArticle::kStatut), CArticle::statutActif);
}

TEST(ArticleFamily, SupplierGroupAddsThePriceRecordOnce) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  GDataTable fournisseurs(1427);
  fournisseurs.InitBuffer();
  Put(fournisseurs, 0, "F01");
  RecordPut<int16_t>(R(fournisseurs), 907, 6);
  ASSERT_GE(fournisseurs.Insert(), 0);
  std::vector<uint8_t> famille(CFamille().GetSizeBuffer(), 0);
  std::strcpy(reinterpret_cast<char*>(famille.data() + 489), "F01");
  CArticle articles;
  articles.InitBuffer();
  Put(articles, 0, "ART");
  RecordPut(R(articles), CArticle::kPxAchat, 7.5);
  RecordPut(R(articles), CArticle::kMultipleReappro, 12.0f);
  CArtFourn prix;
  CArticle::GroupesFamille g;
  g.set(7);
  articles.AppliquerParamFamille(famille.data(), &prix, nullptr, g);
  articles.AppliquerParamFamille(famille.data(), &prix, nullptr, g);
  EXPECT_EQ(prix.GetNbTotalDatas(true), 1);
  ASSERT_GE(prix.GetFirst(0), 0);
  EXPECT_EQ(RecordGet<double>(R(prix), CArtFourn::kPrixAchat), 7.5);
  EXPECT_EQ(RecordGet<float>(R(prix), CArtFourn::kMultipleReappro), 12.0f);
  EXPECT_EQ(RecordGet<int16_t>(R(prix), CArtFourn::kDelaiFournisseur), 6);
  // Read back through the family table.
  CFamille familles;
  familles.InitBuffer();
  Put(familles, 0, "FAM");
  R(familles)[438] = 1;
  R(familles)[427] = 0;
  R(familles)[428] = 1;
  ASSERT_GE(familles.Insert(), 0);
  Put(articles, CArticle::kCodeFam, "FAM");
  R(articles)[CArticle::kCalculTTCAchatCoef] = 1;
  R(articles)[CArticle::kArrondi] = 0;
  ASSERT_TRUE(articles.LireParamFamille());
  EXPECT_EQ(R(articles)[CArticle::kCalculTPF], 1);
  EXPECT_EQ(R(articles)[CArticle::kArrondi], 1);
  Put(articles, CArticle::kCodeFam, "AUCUNE");
  EXPECT_FALSE(articles.LireParamFamille());
}

TEST(ArticleDuplication, CopiesTheRecordsThatHangOnIt) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  articles.InitBuffer();
  Put(articles, 0, "SRC");
  Put(articles, CArticle::kDesignation, "Source");
  Put(articles, CArticle::kCodeSecondaire, "999");
  RecordPut(R(articles), CArticle::kQteEntrees, 5.0);
  RecordPut(R(articles), CArticle::kPxAchat, 3.0);
  Put(articles, CArticle::kDepots, "1");
  ASSERT_GE(articles.Insert(), 0);
  CArtFourn prix;
  prix.InitBuffer();
  Put(prix, 0, "SRC");
  Put(prix, CArtFourn::kCodeFournisseur, "F1");
  ASSERT_GE(prix.Insert(), 0);
  GDataTable images(7966);
  images.ReadBlobs(true);
  images.InitBuffer();
  Put(images, 0, "SRC");
  R(images)[32] = 4;
  ASSERT_TRUE(images.SetBlobValue(1001690, "BM-bytes", 8));
  ASSERT_GE(images.Insert(), 0);
  images.InitBuffer();
  Put(images, 0, "SRC");
  R(images)[32] = 3;  // a family picture of the same code is not the article's
  ASSERT_GE(images.Insert(), 0);

  const long pos = articles.Dupliquer(nullptr, "SRC", "COPIE", "Copie", 0, EDate(), true);
  ASSERT_GE(pos, 0);
  EXPECT_FALSE(articles.IsInTransaction());
  ASSERT_GE(Find(articles, "COPIE"), 0);
  EXPECT_EQ(Get(articles, CArticle::kDesignation, 81), Chaine("Copie"));
  EXPECT_TRUE(Get(articles, CArticle::kCodeSecondaire, 17).IsEmpty());
  EXPECT_EQ(RecordGet<double>(R(articles), CArticle::kQteEntrees), 0);
  EXPECT_EQ(R(articles)[CArticle::kDepots], 0);
  EXPECT_EQ(RecordGet<double>(R(articles), CArticle::kPxAchat), 3.0);
  char cle[28] = "COPIE";
  std::strcpy(cle + 17, "F1");
  EXPECT_GE(prix.GetEqual(0, cle, 28), 0);
  char image[33] = "COPIE";
  image[32] = 4;
  ASSERT_GE(images.GetEqual(0, image, 33), 0);
  std::string bytes;
  ASSERT_TRUE(images.GetBlobValue(1001690, bytes));
  EXPECT_EQ(bytes, "BM-bytes");
  image[32] = 3;
  EXPECT_LT(images.GetEqual(0, image, 33), 0);
  // A code already taken: nothing is written.
  EXPECT_LT(articles.Dupliquer(nullptr, "SRC", "COPIE", "", 0, EDate(), true), 0);
  EXPECT_FALSE(articles.IsInTransaction());
  EXPECT_EQ(articles.GetNbTotalDatas(true), 2);
  EXPECT_EQ(prix.GetNbTotalDatas(true), 2);
}

}  // namespace c_article_codes_test
