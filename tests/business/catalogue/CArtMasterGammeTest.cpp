// Generic articles (stock figures, deletion, duplication, codes, import
// limits, axis values of the variants), variant axes and collections.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CGamme.h"
#include "business/catalogue/LigneStock.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/EAuxImport.h"
#include "data/ErBuffer.h"
#include "data/ErFieldComposite.h"
#include "data/ErFieldLocal.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace c_art_master_gamme_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
void Put(EDataTable& t, int offset, const char* text) { std::strcpy(reinterpret_cast<char*>(R(t) + offset), text); }
Chaine Get(EDataTable& t, int offset, int size) {
  return Chaine(reinterpret_cast<const char*>(R(t) + offset), size, true);
}
double D(EDataTable& t, int offset) { return RecordGet<double>(R(t), offset); }

void SetAxes(CatalogueDossier& d, int16_t nb, int16_t l1, int16_t l2 = 0, int16_t l3 = 0) {
  auto* s = static_cast<uint8_t*>(d.Societe().GetBuffer());
  RecordPut(s, CSociete::kNbGammes, nb);
  RecordPut(s, CSociete::kLgGamme, l1);
  RecordPut(s, CSociete::kLgGamme + 2, l2);
  RecordPut(s, CSociete::kLgGamme + 4, l3);
}

long NewGeneric(CArtMaster& g, const char* code, const char* ordre = "") {
  g.InitBuffer();
  Put(g, CArtMaster::kCode, code);
  Put(g, CArtMaster::kOrdreGammes, ordre);
  return g.Insert();
}

long NewVariant(CArticle& a, const char* generique, const char* g1, const char* g2 = "", bool horsStock = false) {
  a.InitBuffer();
  Put(a, CArticle::kCodeArtMaster, generique);
  Put(a, CArticle::kCodeGamme1, g1);
  Put(a, CArticle::kCodeGamme1 + 10, g2);
  R(a)[CArticle::kHorsStock] = horsStock;
  if (!a.CalcCodeArticleGamme()) return -1;
  return a.Insert();
}

long FindGeneric(CArtMaster& g, const char* code) {
  char key[8] = {};
  std::strcpy(key, code);
  return g.GetEqual(0, key, 8);
}

// A document line of a variant, as the line table stores it.
std::vector<uint8_t> Ligne(uint8_t type, const char* article, const char* generique, const char* g1, double q) {
  using namespace LigneStock;
  std::vector<uint8_t> r(GDataTable(kTableLigne).GetSizeBuffer(), 0);
  r[kType] = type;
  std::memcpy(r.data() + kPrefixe, "A", 1);
  RecordPut<int32_t>(r.data(), kNumero, 1);
  std::strcpy(reinterpret_cast<char*>(r.data() + kCodeArticle), article);
  std::strcpy(reinterpret_cast<char*>(r.data() + kCodeArtMaster), generique);
  std::strcpy(reinterpret_cast<char*>(r.data() + kGamme1), g1);
  RecordPut(r.data(), kDate, EDate(2024, 6, 12));
  RecordPut(r.data(), kQuantite, q);
  std::strcpy(reinterpret_cast<char*>(r.data() + kCodeDepot), "1");
  RecordPut(r.data(), kPxUnitaire, 2.0);
  RecordPut(r.data(), kMontantNet, q * 3);
  return r;
}

ErFieldLocal Texte(const char* name, const char* value, int width) {
  ErFieldLocal f(0, width, 0);
  f.SetName(name);
  f.GetBuffer()->SetText(value);
  return f;
}

}  // namespace

TEST(CArtMaster, NewRecordAndCodes) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CArtMaster generiques;
  generiques.InitBuffer();
  EXPECT_EQ(RecordGet<int32_t>(R(generiques), CArtMaster::kMasqueGammes), -1);
  EXPECT_EQ(RecordGet<int32_t>(R(generiques), CArtMaster::kAffichageArbre), 1);
  Put(generiques, 0, "abc");
  ASSERT_GE(generiques.Insert(), 0);
  EXPECT_GE(FindGeneric(generiques, "ABC0000"), 0);
  ASSERT_GE(NewGeneric(generiques, "T0S0041"), 0);
  generiques.InitBuffer();
  Put(generiques, CArtMaster::kDesignation, "t-shirt");
  generiques.GenererCodeAuto();
  EXPECT_EQ(Get(generiques, 0, 8), Chaine("T0S0042"));
  generiques.InitBuffer();
  generiques.GenererCodeAuto();
  EXPECT_EQ(Get(generiques, 0, 8), Chaine("0000001"));
}

// The stock figures of the generic article follow its variants' lines, and
// removing a line takes back exactly what adding it put, for stock and
// non-stock variants alike.
TEST(CArtMaster, StockFollowsTheVariantsSymmetrically) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  SetAxes(dossier, 1, 2);
  CArtMaster generiques;
  ASSERT_GE(NewGeneric(generiques, "PULL"), 0);
  CArticle articles;
  ASSERT_GE(NewVariant(articles, "PULL000", "RO"), 0);
  ASSERT_GE(NewVariant(articles, "PULL000", "HS", "", true), 0);
  struct Case {
    uint8_t type;
    const char* article;
    int champ;
    double attendu;
  } cases[] = {{13, "PULL000RO", CArtMaster::kQteEntrees, 5}, {22, "PULL000RO", CArtMaster::kQteSorties, 5},
               {24, "PULL000RO", CArtMaster::kQteVenteCaisse, 5}, {25, "PULL000HS", CArtMaster::kQteSorties, 0},
               {23, "PULL000HS", CArtMaster::kQteSorties, 5}, {24, "PULL000HS", CArtMaster::kValVenteCaisse, 15},
               {21, "PULL000RO", CArtMaster::kQteCdeClient, 5}};
  for (const Case& c : cases) {
    std::vector<uint8_t> ligne = Ligne(c.type, c.article, "PULL000", c.article + 7, 5);
    ASSERT_TRUE(articles.MAJStockLigne(ligne.data(), true)) << int(c.type);
    ASSERT_GE(FindGeneric(generiques, "PULL000"), 0);
    EXPECT_EQ(D(generiques, c.champ), c.attendu) << int(c.type) << c.article;
    ASSERT_TRUE(articles.MAJStockLigne(ligne.data(), false)) << int(c.type);
    ASSERT_GE(FindGeneric(generiques, "PULL000"), 0);
    for (int f = CArtMaster::kQteEntrees; f <= CArtMaster::kValInventaire; f += 8)
      EXPECT_EQ(D(generiques, f), 0) << int(c.type) << c.article << " field " << f;
  }
  // The computed figures.
  std::vector<uint8_t> entree = Ligne(13, "PULL000RO", "PULL000", "RO", 4);
  RecordPut(entree.data(), LigneStock::kPxUnitaire, 2.5);
  ASSERT_TRUE(articles.MAJStockLigne(entree.data(), true));
  ASSERT_GE(FindGeneric(generiques, "PULL000"), 0);
  EXPECT_EQ(D(generiques, CArtMaster::kStockReel), 4);
  EXPECT_EQ(D(generiques, CArtMaster::kValStock), 10);
  EXPECT_EQ(D(generiques, CArtMaster::kPMP), 2.5);
  generiques.SimulerMvtStock(25, 1);
  EXPECT_EQ(D(generiques, CArtMaster::kStockReel), 3);
  ASSERT_GE(FindGeneric(generiques, "PULL000"), 0);
  EXPECT_EQ(D(generiques, CArtMaster::kStockReel), 4);
}

// A variant that cannot be deleted keeps every variant and the generic
// article: the cascade is all or nothing.
TEST(CArtMaster, DeletionCascadeIsAllOrNothing) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  SetAxes(dossier, 1, 2);
  CArtMaster generiques;
  ASSERT_GE(NewGeneric(generiques, "ROBE"), 0);
  CArticle articles;
  for (const char* v : {"AA", "BB", "CC"}) ASSERT_GE(NewVariant(articles, "ROBE000", v), 0);
  GDataTable descriptions(14497);
  descriptions.InitBuffer();
  R(descriptions)[0] = 1;
  Put(descriptions, 1, "ROBE000");
  ASSERT_GE(descriptions.Insert(), 0);
  {
    OtherStation other(dossier.Folder(), [] {
      static EDataTable* held = new EDataTable(CArticle::kTableId, nullptr);
      const char key[17] = "ROBE000BB";
      const long pos = held->GetEqual(0, key, 17);
      return pos >= 0 && held->MultipleLock(pos, false) >= 0;
    });
    ASSERT_TRUE(other.IsReady());
    ASSERT_GE(FindGeneric(generiques, "ROBE000"), 0);
    EXPECT_FALSE(generiques.DeleteOne(generiques.GetCurrent()));
    EXPECT_FALSE(generiques.IsInTransaction());
    EXPECT_EQ(articles.GetNbTotalDatas(true), 3);
    EXPECT_GE(FindGeneric(generiques, "ROBE000"), 0);
    EXPECT_EQ(descriptions.GetNbTotalDatas(true), 1);
  }
  ASSERT_GE(FindGeneric(generiques, "ROBE000"), 0);
  EXPECT_TRUE(generiques.VerifierSuppression(nullptr, false));
  EXPECT_TRUE(generiques.DeleteOne(generiques.GetCurrent()));
  EXPECT_EQ(articles.GetNbTotalDatas(true), 0);
  EXPECT_EQ(generiques.GetNbTotalDatas(true), 0);
  EXPECT_EQ(descriptions.GetNbTotalDatas(true), 0);
}

TEST(CArtMaster, DuplicationCopiesEveryVariantOrNothing) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  SetAxes(dossier, 1, 2);
  CArtMaster generiques;
  ASSERT_GE(NewGeneric(generiques, "JUPE"), 0);
  RecordPut(R(generiques), CArtMaster::kQteEntrees, 9.0);
  ASSERT_GE(generiques.Update(), 0);
  CArticle articles;
  for (const char* v : {"S", "M"}) ASSERT_GE(NewVariant(articles, "JUPE000", v), 0);
  const long pos = generiques.Dupliquer(nullptr, "JUPE000", "short", nullptr);
  ASSERT_GE(pos, 0);
  EXPECT_EQ(Get(generiques, 0, 8), Chaine("SHORT00"));
  EXPECT_EQ(D(generiques, CArtMaster::kQteEntrees), 0);
  std::string codes;
  for (long p = articles.GetFirst(0); p >= 0; p = articles.GetNext()) codes += Get(articles, 0, 17).GetString() + std::string(" ");
  EXPECT_EQ(codes, "JUPE000M0 JUPE000S0 SHORT00M0 SHORT00S0 ");
  // A variant code that no longer fits refuses the whole duplication.
  SetAxes(dossier, 1, 10);
  EXPECT_LT(generiques.Dupliquer(nullptr, "JUPE000", "ROBE", nullptr), 0);
  EXPECT_FALSE(generiques.IsInTransaction());
  EXPECT_LT(FindGeneric(generiques, "ROBE000"), 0);
  EXPECT_EQ(articles.GetNbTotalDatas(true), 4);
}

TEST(CArtMaster, ImportLimitsTheGenericCode) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  SetAxes(dossier, 3, 4, 4, 4);
  CArtMaster generiques;
  const struct {
    const char* code;
    bool accepte;
  } cases[] = {{"ABCDE", true}, {"ABCDEF", false}, {"", false}};
  for (const auto& c : cases) {
    EAuxImport aux;
    ErFieldComposite fields;
    fields.AddField(Texte("CodeArtMaster", c.code, 8));
    ASSERT_TRUE(generiques.InitImporte(fields, &aux));
    EXPECT_EQ(generiques.OnImporte(fields, &aux), c.accepte) << c.code;
    generiques.EndImporte(&aux);
  }
  EXPECT_EQ(generiques.GetNbTotalDatas(true), 1);
}

TEST(CArtMaster, ListsTheAxisValuesOfTheVariants) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  SetAxes(dossier, 2, 2, 2);
  CArtMaster generiques;
  ASSERT_GE(NewGeneric(generiques, "VESTE", "2;1"), 0);
  ASSERT_GE(NewGeneric(generiques, "AUTRE"), 0);
  CArticle articles;
  for (auto v : std::vector<std::pair<const char*, const char*>>{{"RO", "XL"}, {"RO", "LL"}, {"BL", "XL"}, {"BL", "SS"}})
    ASSERT_GE(NewVariant(articles, "VESTE00", v.first, v.second), 0);
  ASSERT_GE(NewVariant(articles, "VESTE00", "VE"), 0);  // no axis-2 value
  ASSERT_GE(NewVariant(articles, "AUTRE00", "RO", "ZZ"), 0);
  auto join = [](const std::vector<Chaine>& v) {
    std::string out;
    for (const Chaine& c : v) out += c.GetString() + std::string(" ");
    return out;
  };
  const Chaine aucune[3] = {"", "", ""};
  const Chaine rouge[3] = {"RO", "", ""};
  EXPECT_EQ(join(CArtMaster::ListerValeursGamme(articles, "VESTE00", 2, {Chaine()}, aucune)), "LL SS XL ");
  EXPECT_EQ(join(CArtMaster::ListerValeursGamme(articles, "VESTE00", 2, {Chaine()}, rouge)), "LL XL ");
  EXPECT_EQ(join(CArtMaster::ListerValeursGamme(articles, "VESTE00", 1, {Chaine()}, aucune)), "BL RO VE ");
  // The generic article's order puts axis 2 first: the first value filters it.
  const Chaine xl[3] = {"XL", "", ""};
  EXPECT_EQ(join(CArtMaster::ListerValeursGamme(articles, "VESTE00", 1, {}, xl)), "BL RO ");
}

TEST(CGamme, CodesAreNormalisedAndImportsBounded) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  SetAxes(dossier, 2, 5, 3);
  CGamme1 tailles;
  tailles.InitBuffer();
  Put(tailles, 0, "s");
  ASSERT_GE(tailles.Insert(), 0);
  tailles.InitBuffer();
  Put(tailles, 0, "LONGUE");
  ASSERT_GE(tailles.Insert(), 0);
  std::string codes;
  for (long p = tailles.GetFirst(0); p >= 0; p = tailles.GetNext()) {
    codes += Get(tailles, 0, 10).GetString() + std::string("/") + Get(tailles, CGamme1::kCodeImage, 20).GetString() + " ";
    EXPECT_EQ(R(tailles)[CGamme1::kTypeImage], 7);
  }
  EXPECT_EQ(codes, "LONGUE/1LONGUE S0000/1S0000 ");
  CGamme2 couleurs;
  const struct {
    const char* code;
    bool accepte;
  } cases[] = {{"ABC", true}, {"ABCD", false}};
  for (const auto& c : cases) {
    EAuxImport aux;
    ErFieldComposite fields;
    fields.AddField(Texte("Code", c.code, 10));
    ASSERT_TRUE(couleurs.InitImporte(fields, &aux));
    EXPECT_EQ(couleurs.OnImporte(fields, &aux), c.accepte) << c.code;
    couleurs.EndImporte(&aux);
  }
  std::vector<Chaine> liste = {"abc"};
  couleurs.SetFilter(&liste, CGamme1::kFiltreListe);
  EXPECT_GE(couleurs.GetFirst(0), 0);
  liste.clear();
  EXPECT_LT(couleurs.GetFirst(0), 0);
}

TEST(CGamme, DeletionRefusedWhileAnArticleOrACombinationUsesTheValue) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  SetAxes(dossier, 2, 2, 2);
  CGamme1 axe1;
  CGamme2 axe2;
  for (CGamme1* t : {&axe1, static_cast<CGamme1*>(&axe2)}) {
    t->InitBuffer();
    Put(*t, 0, "RO");
    ASSERT_GE(t->Insert(), 0);
  }
  CArticle articles;
  ASSERT_GE(NewVariant(articles, "PULL000", "RO"), 0);
  CCombiGammes combinaisons;
  combinaisons.InitBuffer();
  Put(combinaisons, 0, "T1");
  Put(combinaisons, CCombiGammes::kGamme1 + 10, "RO");
  ASSERT_GE(combinaisons.Insert(), 0);
  EMessageRecorder messages;
  QWidget* parent = reinterpret_cast<QWidget*>(1);
  ASSERT_GE(axe1.GetFirst(0), 0);
  EXPECT_FALSE(axe1.CanDelete(parent, true));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].instruction, Chaine("Suppression impossible"));
  EXPECT_NE(messages.Messages()[0].content.Find("RO est rattaché à l'article collectif PULL000"), -1);
  ASSERT_GE(axe2.GetFirst(0), 0);
  EXPECT_FALSE(axe2.CanDelete(parent, true));
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_TRUE(messages.Messages()[1].instruction.IsEmpty());
  EXPECT_NE(messages.Messages()[1].content.Find("RO est rattaché au code Combinaison : "), -1);
  EXPECT_EQ(messages.Messages()[1].icon, EAppServices::kTaskIconError);
  ASSERT_TRUE(combinaisons.DeleteOne(combinaisons.GetFirst(0)));
  ASSERT_GE(axe2.GetFirst(0), 0);
  EXPECT_TRUE(axe2.CanDelete(parent, true));
  // The value's picture goes with it.
  GDataTable images(7966);
  images.InitBuffer();
  Put(images, 0, "2RO");
  R(images)[32] = 7;
  ASSERT_GE(images.Insert(), 0);
  EXPECT_TRUE(axe2.DeleteOne(axe2.GetCurrent()));
  EXPECT_EQ(images.GetNbTotalDatas(true), 0);
}

TEST(CGamme, CaptionsOfTheAxes) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  DDicoHandler* dico = ESchema::GetCurrent()->GetDico();
  dico->GetItem(CGamme1::kTableId)->SetNativeHeader("Taille");
  dico->GetItem(CGamme2::kTableId)->SetNativeHeader("Couleur");
  dico->GetItem(CCombiGammes::kTableId)->SetNativeHeader("Combinaisons");
  SetAxes(dossier, 1, 2);
  EXPECT_EQ(CGamme1::GetLibellesGammes(), Chaine("Taille"));
  SetAxes(dossier, 2, 2, 2);
  EXPECT_EQ(CGamme1::GetLibellesGammes(), Chaine("Taille, Couleur"));
  EXPECT_EQ(CGamme1::GetLibellesGammesMasque(6), Chaine(" Taille Couleur"));
  EXPECT_EQ(CGamme1::GetLibellesGammesMasque(1 | 4), Chaine(" Couleur"));
  EXPECT_EQ(CGamme1::GetLibelleCombinaison(2), Chaine("Combinaisons: Taille"));
  EXPECT_EQ(CGamme1::GetAcceleratorGamme(3), CGamme3::kTableId);
  EXPECT_EQ(CGamme1::GetAcceleratorCodeGamme(1), 21372);
  EXPECT_EQ(CGamme1::GetAcceleratorGamme(4), 0);
}

TEST(CCollection, FilterDeletionAndRenaming) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CCollection collections;
  for (const char* code : {"AB", "CD"}) {
    collections.InitBuffer();
    Put(collections, 0, code);
    ASSERT_GE(collections.Insert(), 0);
  }
  uint8_t sel[80] = {};
  std::strcpy(reinterpret_cast<char*>(sel + CCollection::kSelCodeDe), "ab");
  std::strcpy(reinterpret_cast<char*>(sel + CCollection::kSelCodeA), "ab");
  collections.SetSelection(sel);
  EXPECT_EQ(collections.GetNbDatas(true), 1);
  collections.SetSelection(nullptr);
  CArtMaster generiques;
  generiques.InitBuffer();
  Put(generiques, 0, "GEN");
  Put(generiques, CArtMaster::kCodeCollection, "CD");
  ASSERT_GE(generiques.Insert(), 0);
  EMessageRecorder messages;
  QWidget* parent = reinterpret_cast<QWidget*>(1);
  ASSERT_GE(collections.GetFirst(0), 0);
  EXPECT_TRUE(collections.CanDelete(parent, true));
  ASSERT_GE(collections.GetNext(), 0);
  EXPECT_FALSE(collections.CanDelete(parent, true));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].content.Find("Premier article collectif trouvé : GEN0000"), -1);

  DDicoHandler* dico = ESchema::GetCurrent()->GetDico();
  CCollection::Renommer("Saisons", "");
  EXPECT_NE(dico->GetItem(CCollection::kTableId)->GetNativeHeader(), Chaine("Saisons"));
  CCollection::Renommer("Sous-familles", "Sous-famille");
  EXPECT_EQ(dico->GetItem(CCollection::kTableId)->GetNativeHeader(), Chaine("Sous-familles"));
  EXPECT_EQ(dico->GetItem(CCollection::kTableId)->GetNativeDescription(), Chaine("Sous-famille"));
  EXPECT_TRUE(dico->GetItem(CCollection::kTableId)->GetInternalFlag(DDicoBase::internalModified));
  // The article table keeps its name; its collection key takes the new one.
  EXPECT_NE(dico->GetItem(CArticle::kTableId)->GetNativeHeader(), Chaine("Sous-familles"));
}

// The generic article's virtual stock adds what its variants have on order
// from suppliers and takes off what customers ordered.
TEST(CArtMaster, VirtualStockAddsSupplierOrdersAndTakesCustomerOrders) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  SetAxes(dossier, 1, 2);
  CArtMaster generiques;
  ASSERT_GE(NewGeneric(generiques, "PULL"), 0);
  CArticle articles;
  ASSERT_GE(NewVariant(articles, "PULL000", "RO"), 0);
  const struct {
    uint8_t type;
    double quantite;
  } lignes[] = {{13, 10}, {10, 4}, {21, 1}};
  for (const auto& l : lignes) {
    std::vector<uint8_t> ligne = Ligne(l.type, "PULL000RO", "PULL000", "RO", l.quantite);
    ASSERT_TRUE(articles.MAJStockLigne(ligne.data(), true)) << int(l.type);
  }
  ASSERT_GE(FindGeneric(generiques, "PULL000"), 0);
  EXPECT_EQ(D(generiques, CArtMaster::kStockReel), 10);
  EXPECT_EQ(D(generiques, CArtMaster::kStockVirtuel), 13);
}

}  // namespace c_art_master_gamme_test
