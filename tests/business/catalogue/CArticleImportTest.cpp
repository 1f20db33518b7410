// The conversion of imported article rows, driven row by row as the import
// engine drives a table: InitImporte, OnImporte per row, EndImporte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDescArt.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CArticleAuxImport.h"
#include "business/company/CMemos.h"
#include "business/company/CSociete.h"
#include "dict/EcoMobilier.h"
#include "data/ErBuffer.h"
#include "data/GDataTable.h"
#include "data/ErFieldComposite.h"
#include "data/ErFieldLocal.h"
#include "framework/ketrine/DRubricTable.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace c_article_import_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
Chaine T(EDataTable& t, int offset, int size) { return Chaine(reinterpret_cast<const char*>(R(t) + offset), size, true); }
double D(EDataTable& t, int offset) { return RecordGet<double>(R(t), offset); }

// One column of an imported row: a text, or a number (type 2 double, 14 byte).
struct Col {
  std::string name;
  std::string text;
  double value = 0;
  int type = 0;
};
Col Txt(std::string name, std::string text) { return {std::move(name), std::move(text), 0, 0}; }
Col Num(std::string name, double value) { return {std::move(name), "", value, 2}; }
Col Byte(std::string name, double value) { return {std::move(name), "", value, 14}; }

ErFieldComposite Row(const std::vector<Col>& cols) {
  ErFieldComposite row;
  for (const Col& c : cols) {
    ErFieldLocal f(c.type, c.type == 0 ? 120 : c.type == 2 ? 8 : 1, 0);
    f.SetName(c.name.c_str());
    if (c.type == 0) f.GetBuffer()->SetText(c.text.c_str());
    else f.GetBuffer()->SetDouble(c.value);
    row.AddField(f);
  }
  return row;
}

// The import engine's run over a few rows: the result of each row.
std::vector<bool> Importer(CArticle& articles, EArticleAuxImport& options, const std::vector<ErFieldComposite>& rows) {
  std::vector<bool> results;
  for (ErFieldComposite row : rows) {
    if (!articles.InitImporte(row, &options)) return {};
    results.push_back(articles.OnImporte(row, &options));
    articles.EndImporte(&options);
  }
  return results;
}

void SetTaux(CatalogueDossier& d, int code, double taux) {
  RecordPut(R(d.Societe()), CSociete::kTableTVA + CSociete::kTailleTaux * code + CSociete::kTaux, taux);
}

void SetAxes(CatalogueDossier& d, int16_t nb, int16_t l1, int16_t l2 = 0) {
  RecordPut(R(d.Societe()), CSociete::kNbGammes, nb);
  RecordPut(R(d.Societe()), CSociete::kLgGamme, l1);
  RecordPut(R(d.Societe()), CSociete::kLgGamme + 2, l2);
}

long Find(CArticle& a, const char* code) {
  char cle[CArticle::kCodeArtSize] = {};
  std::strncpy(cle, code, sizeof cle - 1);
  return a.GetEqual(0, cle, sizeof cle);
}

Chaine Colonne(unsigned id) {
  Chaine t;
  t.LoadString(id);
  return t;
}

}  // namespace

TEST(CArticleImport, AcceptsAndRefusesRowsWithTheirReasons) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  SetAxes(dossier, 1, 3);
  const struct {
    const char* raison;
    std::vector<Col> cols;
    bool accepte;
  } cases[] = {
      {"plain article", {Txt("CodeArt", "A1"), Txt("Designation", "Vis")}, true},
      {"VAT code 9 is the last one", {Txt("CodeArt", "A2"), Byte("CodeTVA0", 9)}, true},
      {"VAT code 10", {Txt("CodeArt", "R1"), Byte("CodeTVA0", 10)}, false},
      {"VAT code 10 on tariff 4", {Txt("CodeArt", "R2"), Byte("CodeTVA4", 10)}, false},
      {"parafiscal-tax code 10", {Txt("CodeArt", "R3"), Byte("CodeTPF", 10)}, false},
      {"operator 3 is the last one", {Txt("CodeArt", "A3"), Byte("Operateur5", 3)}, true},
      {"operator 4", {Txt("CodeArt", "R4"), Byte("Operateur0", 4)}, false},
      {"empty code", {Txt("CodeArt", ""), Txt("Designation", "Sans code")}, false},
      {"eco-furniture code unknown to the organisation", {Txt("CodeArt", "R5"), Txt("CodeEcoMobilier", "XX")}, false},
      {"quotes and SQL in texts stay texts",
       {Txt("CodeArt", "Q'1\"; DROP"), Txt("Designation", "l'article'); DELETE FROM Article; --")},
       true},
      {"axis value too long: a plain article",
       {Txt("CodeArt", "P1"), Txt("CodeGamme1", "ABCD"), Txt("CodeArtMaster", "ROBE")},
       true},
      {"variant of a new generic article", {Txt("CodeGamme1", "b"), Txt("CodeArtMaster", "Robe")}, true},
  };
  CArticle articles;
  CArticleAuxImport options;
  options.OrganismeEcoMobilier = 0;
  for (const auto& c : cases) {
    const std::vector<bool> r = Importer(articles, options, {Row(c.cols)});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], c.accepte) << c.raison;
    EXPECT_FALSE(articles.IsInTransaction()) << c.raison;
  }
  EXPECT_EQ(articles.GetNbTotalDatas(true), 6);
  ASSERT_GE(Find(articles, "Q'1\"; DROP"), 0);
  EXPECT_EQ(T(articles, CArticle::kDesignation, CArticle::kDesignationSize),
            Chaine("l'article'); DELETE FROM Article; --"));
  ASSERT_GE(Find(articles, "P1"), 0);
  EXPECT_EQ(T(articles, CArticle::kCodeGamme1, CArticle::kCodeGammeSize), Chaine(""));
  EXPECT_EQ(T(articles, CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize), Chaine(""));
  // Refused rows created nothing around them.
  EXPECT_EQ(CGamme1().GetNbTotalDatas(true), 1);
  EXPECT_EQ(CArtMaster().GetNbTotalDatas(true), 1);
  EXPECT_EQ(options.nbValeursGammeCrees, 1);
  EXPECT_EQ(options.nbGeneriquesCrees, 1);
}

TEST(CArticleImport, VariantsCreateTheirAxisValuesAndGenericArticles) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  SetAxes(dossier, 2, 3, 2);
  Chaine libelle1, designation;
  libelle1.Format(Colonne(6607).GetString(), CGamme1::GetDescriptionGamme(1).GetString());
  CArtMaster generiques;
  designation.Format(Colonne(6609).GetString(), generiques.GetRubric()->GetNativeDescription().GetString());
  CArticle articles;
  CArticleAuxImport options;
  const std::vector<bool> r = Importer(
      articles, options,
      {Row({Txt("CodeGamme1", "bl"), Txt("CodeGamme2", "s"), Txt("CodeArtMaster", "robe"), Txt(libelle1.GetString(), "Bleu"),
            Txt(designation.GetString(), "Robe d'été"), Txt("Designation", "Robe bleue S")}),
       Row({Txt("CodeGamme1", "ro"), Txt("CodeGamme2", "s"), Txt("CodeArtMaster", "robe")})});
  ASSERT_EQ(r, (std::vector<bool>{true, true}));
  // The code keeps the letters as the file gives them.
  ASSERT_GE(Find(articles, "robe000bl0s0"), 0);
  EXPECT_EQ(T(articles, CArticle::kCodeGamme1, CArticle::kCodeGammeSize), Chaine("BL0"));
  EXPECT_EQ(T(articles, CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize), Chaine("ROBE000"));
  CGamme1 axe1;
  ASSERT_GE(axe1.GetEqual(0, "BL0\0\0\0\0\0\0", 10), 0);
  EXPECT_EQ(T(axe1, CGamme1::kLibelle, CGamme1::kLibelleSize), Chaine("Bleu"));
  ASSERT_GE(axe1.GetEqual(0, "RO0\0\0\0\0\0\0", 10), 0);
  EXPECT_EQ(T(axe1, CGamme1::kLibelle, CGamme1::kLibelleSize), Chaine("RO0"));
  ASSERT_GE(generiques.GetEqual(0, "ROBE000", 8), 0);
  EXPECT_EQ(T(generiques, CArtMaster::kDesignation, CArtMaster::kDesignationSize), Chaine("Robe d'été"));
  EXPECT_EQ(RecordGet<int32_t>(R(generiques), CArtMaster::kMasqueGammes), 2 | 4);
  EXPECT_EQ(options.nbValeursGammeCrees, 3);  // BL0, RO0, S0
  EXPECT_EQ(options.nbGeneriquesCrees, 1);
  EXPECT_EQ(options.RapportCreations(),
            Chaine("0 fournisseur(s), 3 valeur(s) de gamme, 1 article(s) générique(s) créé(s)"));
}

TEST(CArticleImport, NewArticlesLinkTheirSupplierAndKeepTheirTexts) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArticle articles;
  CArticleAuxImport options;
  ASSERT_EQ(Importer(articles, options,
                     {Row({Txt("CodeArt", "A1"), Txt("CodeFourn", "F1"), Num("PxAchat", 4),
                           Txt(Colonne(5395).GetString(), "REF-1234567890123456"), Txt("Infos.", "Fragile"),
                           Txt(Colonne(5346).GetString(), "Texte long"), Txt(Colonne(7083).GetString(), "Court"),
                           Num(Colonne(5361).GetString(), 1.5)})}),
            std::vector<bool>{true});
  ASSERT_GE(Find(articles, "A1"), 0);
  EXPECT_EQ(T(articles, CArticle::kRefFourn, 17), Chaine("REF-123456789012"));  // cut to 16
  EXPECT_DOUBLE_EQ(D(articles, CArticle::kFraisApproche), 1.5);
  EXPECT_DOUBLE_EQ(D(articles, CArticle::kOperande + 24), 1.5);
  GDataTable paires(CArtFourn::kTableId);
  ASSERT_EQ(paires.GetNbTotalDatas(true), 1);
  ASSERT_GE(paires.GetFirst(0), 0);
  EXPECT_EQ(R(paires)[CArtFourn::kPrincipal], 1);
  EXPECT_DOUBLE_EQ(D(paires, CArtFourn::kPrixAchat), 4);
  EXPECT_EQ(GDataTable(1427).GetNbTotalDatas(true), 1);
  EXPECT_EQ(options.nbFournisseursCrees, 1);
  CMemos memos;
  EXPECT_GE(memos.Find(CMemos::memoArticle, "A1"), 0);
  CDescArt textes;
  EXPECT_GE(textes.Find(CDescArt::texteArticle, "A1"), 0);
  EXPECT_GE(textes.Find(CDescArt::texteArticleWeb, "A1"), 0);
  EXPECT_EQ(options.nbMemos, 1);
  EXPECT_EQ(options.nbTextes, 2);
  // An existing article: its supplier prices are not the import's, and an
  // empty memo column stores nothing.
  ASSERT_EQ(Importer(articles, options, {Row({Txt("CodeArt", "A1"), Txt("CodeFourn", "F2"), Txt("Infos.", "")})}),
            std::vector<bool>{true});
  EXPECT_EQ(paires.GetNbTotalDatas(true), 1);
  EXPECT_EQ(GDataTable(1427).GetNbTotalDatas(true), 1);
  EXPECT_EQ(options.nbMemos, 1);
}

TEST(CArticleImport, CompletesAndKeepsPrices) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  SetTaux(dossier, 1, 20.0);
  SetTaux(dossier, 2, 5.5);
  CArticle articles;
  CArticleAuxImport options;
  ASSERT_EQ(Importer(articles, options,
                     {Row({Txt("CodeArt", "HT"), Num("PxAchat", 10), Num("PxVenteHT0", 25), Num("Coeff0", 0),
                           Num("TauxTVA0", 5.5)}),
                      Row({Txt("CodeArt", "CO"), Num("PxAchat", 10), Num("PxVenteHT0", 99), Num("Coeff0", 3),
                           Num("TauxTVA0", 19.6)})}),
            (std::vector<bool>{true, true}));
  ASSERT_GE(Find(articles, "HT"), 0);
  EXPECT_NEAR(D(articles, CArticle::kCoeff), 2.5, 1e-9);
  EXPECT_EQ(R(articles)[CArticle::kCodeTVA], 2);
  ASSERT_GE(Find(articles, "CO"), 0);
  EXPECT_NEAR(D(articles, CArticle::kPxVenteHT), 30, 1e-9);
  const uint8_t codeAvant = R(articles)[CArticle::kCodeTVA];
  EXPECT_NE(codeAvant, 2);  // 19.6 is no rate of the company: unchanged
  // An existing article without price update keeps its prices.
  ASSERT_EQ(Importer(articles, options,
                     {Row({Txt("CodeArt", "CO"), Num("PxAchat", 50), Num("PxVenteHT0", 1), Num("Coeff0", 9),
                           Byte("CodeTVA0", 2), Num("FraisApproche", 2)})}),
            std::vector<bool>{true});
  // As stored, before the computed block.
  articles.bSansCalcExtensions = true;
  ASSERT_GE(Find(articles, "CO"), 0);
  articles.bSansCalcExtensions = false;
  EXPECT_DOUBLE_EQ(D(articles, CArticle::kPxAchat), 10);
  EXPECT_NEAR(D(articles, CArticle::kPxVenteHT), 30, 1e-9);
  EXPECT_DOUBLE_EQ(D(articles, CArticle::kCoeff), 3);
  EXPECT_EQ(R(articles)[CArticle::kCodeTVA], codeAvant);
  EXPECT_DOUBLE_EQ(D(articles, CArticle::kPxRevient), 12);
  // With the price update, imported HT prices give the coefficients.
  options.MajTarifs = 1;
  options.ImportPxVenteHT = 1;
  options.RecalculCoeff = 1;
  options.TarifChoisi = 1;
  ASSERT_EQ(Importer(articles, options, {Row({Txt("CodeArt", "CO"), Num("PxVenteHT0", 40), Num("PxVenteHT1", 77)})}),
            std::vector<bool>{true});
  ASSERT_GE(Find(articles, "CO"), 0);
  EXPECT_NEAR(D(articles, CArticle::kPxVenteHT), 40, 1e-9);
  EXPECT_NEAR(D(articles, CArticle::kCoeff), 40.0 / D(articles, CArticle::kPxRevient), 1e-9);
}

TEST(CArticleImport, AnUnknownFamilyLeavesTheArticlesFamily) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CFamille familles;
  familles.InitBuffer();
  std::strcpy(reinterpret_cast<char*>(R(familles) + CFamille::kCode), "FA");
  ASSERT_GE(familles.Insert(), 0);
  CArticle articles;
  CArticleAuxImport options;
  // Created in family FA, then imported again with a family nobody knows;
  // a new article with an unknown family gets none.
  EXPECT_EQ(Importer(articles, options,
                     {Row({Txt("CodeArt", "A1"), Txt("CodeFam", "FA")}),
                      Row({Txt("CodeArt", "A1"), Txt("CodeFam", "ZZ"), Txt("Designation", "Vis")}),
                      Row({Txt("CodeArt", "A2"), Txt("CodeFam", "ZZ")})}),
            std::vector<bool>({true, true, true}));
  ASSERT_GE(Find(articles, "A1"), 0);
  EXPECT_EQ(T(articles, CArticle::kCodeFam, CArticle::kCodeFamSize), Chaine("FA"));
  EXPECT_EQ(T(articles, CArticle::kDesignation, CArticle::kDesignationSize), Chaine("Vis"));
  ASSERT_GE(Find(articles, "A2"), 0);
  EXPECT_EQ(T(articles, CArticle::kCodeFam, CArticle::kCodeFamSize), Chaine(""));
}

// The eco-furniture code is looked up by the scale table's key 1, the code
// then the organisation: a code known to the organisation chosen goes in
// with its entry's identifier; the same code under another is refused.
TEST(CArticleImport, AnEcoFurnitureCodeIsFoundUnderItsOrganisation) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  GDataTable codes(static_cast<int>(dict::EcoMobilier::kTableId));
  codes.InitBuffer();
  RecordPut<int16_t>(R(codes), dict::EcoMobilier::Ident.offset, 7);
  std::strcpy(reinterpret_cast<char*>(R(codes) + dict::EcoMobilier::CodeEcoMobilier.offset), "EC1");
  R(codes)[dict::EcoMobilier::Organisme.offset] = 1;
  ASSERT_GE(codes.Insert(), 0);
  CArticle articles;
  CArticleAuxImport options;
  options.OrganismeEcoMobilier = 1;
  EXPECT_EQ(Importer(articles, options, {Row({Txt("CodeArt", "E1"), Txt("CodeEcoMobilier", "EC1")})}),
            std::vector<bool>({true}));
  ASSERT_GE(Find(articles, "E1"), 0);
  EXPECT_EQ(T(articles, CArticle::kCodeEcoMobilier, CArticle::kCodeEcoMobilierSize), Chaine("EC1"));
  EXPECT_EQ(R(articles)[CArticle::kTypeEcoMobilier], 1);
  EXPECT_EQ(RecordGet<int16_t>(R(articles), CArticle::kIdEcoMobilier), 7);
  options.OrganismeEcoMobilier = 0;
  EXPECT_EQ(Importer(articles, options, {Row({Txt("CodeArt", "E2"), Txt("CodeEcoMobilier", "EC1")})}),
            std::vector<bool>({false}));
  EXPECT_LT(Find(articles, "E2"), 0);
}

}  // namespace c_article_import_test
