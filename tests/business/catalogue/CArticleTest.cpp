#include "business/catalogue/CArticle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArtReappro.h"
#include "business/catalogue/CDepotUser.h"
#include "business/catalogue/CFamille.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace c_article_test {

namespace {

const EDate kJour(2024, 6, 12);

// An article table whose dossier lives on kJour.
template <typename Base = CArticle>
class ArticlesDuJour : public Base {
 protected:
  EDate GetAujourdhui() const override { return kJour; }
};

template <typename T>
T Get(const EDataTable& t, int offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(t.GetBuffer()) + offset, sizeof v);
  return v;
}

template <typename T>
void Put(EDataTable& t, int offset, T v) {
  std::memcpy(static_cast<char*>(t.GetBuffer()) + offset, &v, sizeof v);
}

std::string Text(const EDataTable& t, int offset) { return static_cast<const char*>(t.GetBuffer()) + offset; }

void SetCode(EDataTable& t, const char* code) {
  std::memset(static_cast<char*>(t.GetBuffer()), 0, CArticle::kCodeArtSize);
  std::strcpy(static_cast<char*>(t.GetBuffer()), code);
}

long NewArticle(CArticle& articles, const char* code, double achat = 10) {
  articles.InitBuffer();
  SetCode(articles, code);
  Put(articles, CArticle::kPxAchat, achat);
  return articles.Insert();
}

// The article of `code`, current; -1 when none.
long Find(CArticle& articles, const char* code) {
  char key[CArticle::kCodeArtSize] = {};
  std::strcpy(key, code);
  return articles.GetEqual(0, key, sizeof key);
}

long Count(int table) {
  GDataTable t(table);
  return t.GetNbTotalDatas(true);
}

void PutRecord(int table, std::initializer_list<std::pair<int, const char*>> texts, int byteOffset = -1,
               uint8_t byte = 0) {
  GDataTable t(table);
  t.InitBuffer();
  for (const auto& [offset, text] : texts) std::strcpy(static_cast<char*>(t.GetBuffer()) + offset, text);
  if (byteOffset >= 0) static_cast<uint8_t*>(t.GetBuffer())[byteOffset] = byte;
  ASSERT_GE(t.Insert(), 0);
}

}  // namespace

TEST(CArticle, NewArticleTakesItsDefaultsAndItsCostEqualsItsPurchasePrice) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ArticlesDuJour<> articles;
  articles.InitBuffer();
  EXPECT_EQ(Get<int16_t>(articles, CArticle::kStatut), CArticle::statutActif);
  EXPECT_EQ(Get<float>(articles, CArticle::kColisage), 1.0f);
  EXPECT_EQ(Text(articles, CArticle::kFormule), "1");
  EXPECT_EQ(Get<double>(articles, CArticle::kOperande), 1.0);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Get<uint8_t>(articles, CArticle::kOperateur + k), k % 2 ? 0 : 2) << k;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Get<uint8_t>(articles, CArticle::kOption1 + k), 1) << k;
  const auto* s = static_cast<const char*>(dossier.Societe().GetBuffer());
  for (int i = 0; i < CArticle::kNbTarifs; ++i) {
    double coeff;
    std::memcpy(&coeff, s + CSociete::kCoeffDefaut + 8 * i, 8);
    EXPECT_EQ(Get<double>(articles, CArticle::kCoeff + 8 * i), coeff) << i;
  }
  EXPECT_EQ(Text(articles, CArticle::kParamA), std::string(s + 1813));
  EXPECT_EQ(Text(articles, CArticle::kParamB + 32 * 9), std::string(s + 1829));

  SetCode(articles, "ART1");
  Put(articles, CArticle::kPxAchat, 12.5);
  const long pos = articles.Insert();
  ASSERT_GE(pos, 0);
  ASSERT_EQ(articles.RePos(pos), pos);
  EXPECT_EQ(Get<EDate>(articles, CArticle::kDateCreation), kJour);
  EXPECT_DOUBLE_EQ(Get<double>(articles, CArticle::kPxRevient), 12.5);
  EXPECT_EQ(Text(articles, CArticle::kLibelleTypeArt), "Simple");
  EXPECT_EQ(Get<double>(articles, CArticle::kQteFormule), 1.0);
}

TEST(CArticle, PendingPricesTakeEffectOnTheirDate) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ArticlesDuJour<> articles;
  struct Case {
    int daysFromToday;
    bool apply;
    bool applied;
  } cases[] = {{0, true, true}, {-3, true, true}, {1, true, false}, {0, false, false}};
  for (const Case& c : cases) {
    articles.InitBuffer();
    SetCode(articles, ("P" + std::to_string(c.daysFromToday) + (c.apply ? "a" : "n")).c_str());
    // Each price is its coefficient times the cost, as every write stores it.
    Put(articles, CArticle::kPxAchat, 10.0);
    Put(articles, CArticle::kPxVenteHT, 20.0);
    Put(articles, CArticle::kCoeff, 2.0);
    Put(articles, CArticle::kPxVenteHT + 8, 30.0);
    Put(articles, CArticle::kCoeff + 8, 3.0);
    Put(articles, CArticle::kNouveauPrixAchat, 11.0);
    Put(articles, CArticle::kNouveauPrixRevient, 0.0);
    Put(articles, CArticle::kNouveauPxVenteHT, 22.0);
    Put(articles, CArticle::kNouveauCoeff, 2.0);
    Put(articles, CArticle::kNouveauPxVenteHT + 8, 0.0);  // tariff 1 keeps its price
    Put<uint8_t>(articles, CArticle::kNouveauCodeTVA + 1, 2);
    Put(articles, CArticle::kDateChangementPrix, kJour + c.daysFromToday);
    articles.bSansCalcExtensions = true;
    const long pos = articles.Insert();
    ASSERT_GE(pos, 0);
    articles.bSansCalcExtensions = false;
    articles.bSansRecalcul = true;  // the stored prices as they are
    articles.bAppliquerNouveauxPrix = c.apply;
    ASSERT_EQ(articles.RePos(pos), pos);
    const std::string label = std::to_string(c.daysFromToday) + (c.apply ? " applied" : " switched off");
    if (c.applied) {
      EXPECT_EQ(Get<double>(articles, CArticle::kPxAchat), 11.0) << label;
      EXPECT_EQ(Get<double>(articles, CArticle::kPxRevient), 0.0) << label;
      EXPECT_EQ(Get<double>(articles, CArticle::kPxVenteHT), 22.0) << label;
      EXPECT_EQ(Get<double>(articles, CArticle::kCoeff), 2.0) << label;
      EXPECT_EQ(Get<double>(articles, CArticle::kPxVenteHT + 8), 30.0) << label;
      EXPECT_EQ(Get<double>(articles, CArticle::kCoeff + 8), 3.0) << label;
      EXPECT_EQ(Get<uint8_t>(articles, CArticle::kCodeTVA + 1), 2) << label;
      EXPECT_FALSE(Get<EDate>(articles, CArticle::kDateChangementPrix).IsValid()) << label;
      EXPECT_EQ(Get<EDate>(articles, CArticle::kDateDernierChangementPrix), kJour + c.daysFromToday) << label;
      EXPECT_EQ(Get<EDate>(articles, CArticle::kDateApplicationPrix), kJour) << label;
      // Stored by the next write.
      ASSERT_GE(articles.Update(), 0);
      articles.bAppliquerNouveauxPrix = false;
      ASSERT_EQ(articles.RePos(pos), pos);
      EXPECT_EQ(Get<double>(articles, CArticle::kPxVenteHT), 22.0) << label;
    } else {
      EXPECT_EQ(Get<double>(articles, CArticle::kPxAchat), 10.0) << label;
      EXPECT_EQ(Get<double>(articles, CArticle::kPxVenteHT), 20.0) << label;
      EXPECT_EQ(Get<EDate>(articles, CArticle::kDateChangementPrix), kJour + c.daysFromToday) << label;
    }
    articles.bSansRecalcul = false;
    articles.bAppliquerNouveauxPrix = true;
  }
}

TEST(CArticle, StatusKindAndStockOptionFlags) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ArticlesDuJour<> articles;
  struct Case {
    int16_t statut;
    uint8_t actif, nonFacturable;
  } statuts[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 0}, {-1, 1, 0}};
  int n = 0;
  for (const Case& c : statuts) {
    articles.InitBuffer();
    SetCode(articles, ("S" + std::to_string(n++)).c_str());
    Put(articles, CArticle::kStatut, c.statut);
    const long pos = articles.Insert();
    ASSERT_GE(pos, 0);
    ASSERT_EQ(articles.RePos(pos), pos);
    EXPECT_EQ(Get<uint8_t>(articles, CArticle::kActif), c.actif) << c.statut;
    EXPECT_EQ(Get<uint8_t>(articles, CArticle::kNonFacturable), c.nonFacturable) << c.statut;
  }
  // Kinds: a package and a non-stock kind show no stock; a stock article
  // loses the non-stock option.
  struct Kind {
    uint8_t type;
    const char* label;
    bool zeroStock;
  } kinds[] = {{0, "Simple", false}, {1, "Composé", false}, {2, "Forfait", true}, {3, "Simple", true}};
  for (const Kind& k : kinds) {
    articles.InitBuffer();
    SetCode(articles, ("K" + std::to_string(k.type)).c_str());
    Put(articles, CArticle::kTypeArt, k.type);
    Put(articles, CArticle::kQteEntrees, 5.0);
    Put<uint8_t>(articles, CArticle::kOptionHorsStock, 1);
    articles.bSansCalcExtensions = true;
    const long pos = articles.Insert();
    articles.bSansCalcExtensions = false;
    ASSERT_GE(pos, 0);
    ASSERT_EQ(articles.RePos(pos), pos);
    EXPECT_EQ(Text(articles, CArticle::kLibelleTypeArt), k.label);
    EXPECT_EQ(Get<double>(articles, CArticle::kStockReel), k.zeroStock ? 0.0 : 5.0) << int(k.type);
    EXPECT_EQ(Get<uint8_t>(articles, CArticle::kOptionHorsStock), 0);
  }
}

TEST(CArticle, EcoAmountsFromTheArticleTheScaleOrTheComponents) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  // VAT code 1 at 20 %.
  const double vingt = 20;
  std::memcpy(static_cast<char*>(dossier.Societe().GetBuffer()) + CSociete::kTableTVA + CSociete::kTailleTaux, &vingt, 8);
  // Scale "B1" of organisation 1: 2.50 per kilogram; code "MEUBLE" on it.
  {
    GDataTable baremes(28045);
    baremes.InitBuffer();
    auto* b = static_cast<uint8_t*>(baremes.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(b), "B1");
    b[4] = 1;
    const double montant = 2.5;
    std::memcpy(b + 5, &montant, 8);
    b[13] = 1;
    ASSERT_GE(baremes.Insert(), 0);
    GDataTable codes(27941);
    codes.InitBuffer();
    auto* c = static_cast<uint8_t*>(codes.GetBuffer());
    const int16_t id = 7;
    std::memcpy(c, &id, 2);
    std::strcpy(reinterpret_cast<char*>(c + 2), "MEUBLE");
    c[14] = 1;
    std::strcpy(reinterpret_cast<char*>(c + 15), "B1");
    ASSERT_GE(codes.Insert(), 0);
  }
  ArticlesDuJour<> articles;
  articles.bCalculEco = true;
  auto eco = [&](const char* code, double entered, float kilos, uint8_t type) {
    articles.InitBuffer();
    SetCode(articles, code);
    Put(articles, CArticle::kEcoMontant, entered);
    Put(articles, CArticle::kPoidsNet, kilos);
    Put<uint8_t>(articles, CArticle::kUnitePoids, 1);
    Put<uint8_t>(articles, CArticle::kTypeArt, type);
    Put<uint8_t>(articles, CArticle::kCodeTVA, 1);
    std::strcpy(static_cast<char*>(articles.GetBuffer()) + CArticle::kCodeEcoMobilier, "MEUBLE");
    Put<uint8_t>(articles, CArticle::kTypeEcoMobilier, 1);
    const long pos = articles.Insert();
    EXPECT_GE(pos, 0);
    articles.RePos(pos);
    return std::make_pair(Get<double>(articles, CArticle::kEcoMontantHT), Get<double>(articles, CArticle::kEcoMontantTTC));
  };
  // Entered on the article.
  EXPECT_EQ(eco("E1", 3.0, 4, 0), std::make_pair(3.0, 3.6));
  EXPECT_EQ(Get<int16_t>(articles, CArticle::kIdEcoMobilier), 7);
  // From the scale, by weight: 4 kg x 2.50.
  EXPECT_EQ(eco("E2", 0, 4, 0), std::make_pair(10.0, 12.0));
  // A composed article: each component once, whatever its quantity.
  PutRecord(1324, {{12, "KIT"}, {29, "E1"}});
  PutRecord(1324, {{12, "KIT"}, {29, "E2"}});
  EXPECT_EQ(eco("KIT", 0, 0, 1), std::make_pair(13.0, 15.6));
}

TEST(CArticle, DeletionRefusedWhileUsedAndCascadeOtherwise) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ArticlesDuJour<> articles;
  ASSERT_GE(NewArticle(articles, "VIS"), 0);
  ASSERT_GE(NewArticle(articles, "KIT"), 0);
  ASSERT_GE(NewArticle(articles, "SEUL"), 0);
  QWidget* window = reinterpret_cast<QWidget*>(&dossier);

  // A component, even one that never moved: the component reason first.
  PutRecord(1324, {{12, "KIT"}, {29, "VIS"}});
  PutRecord(1818, {{22, "VIS"}});
  ASSERT_GE(Find(articles, "VIS"), 0);
  EXPECT_FALSE(articles.VerifierSuppression(window, true, 1));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_EQ(dossier.Messages().Messages()[0].instruction, Chaine("Suppression impossible"));
  EXPECT_EQ(dossier.Messages().Messages()[0].content, Chaine("L'article VIS figure comme composant de l'article KIT"));
  // A moved article, reasons collected.
  PutRecord(10628, {{23, "SEUL"}});  // a complementary line
  ASSERT_GE(Find(articles, "SEUL"), 0);
  EXPECT_FALSE(articles.VerifierSuppression(window, true, 0));
  EXPECT_EQ(articles.MessagesSuppression, Chaine("L'article SEUL a été mouvementé...\n"));
  EXPECT_EQ(dossier.Messages().Messages().size(), 1u);

  // KIT is free: it goes with what hangs on it, in every depot.
  ASSERT_GE(dossier.AddDepot("2", "Réserve"), 0);
  ASSERT_GE(Find(articles, "KIT"), 0);
  EXPECT_TRUE(articles.VerifierSuppression(window, true, 1));
  PutRecord(2419, {{0, "KIT"}, {17, "1"}});
  PutRecord(2419, {{0, "KIT"}, {17, "2"}});
  PutRecord(2419, {{0, "VIS"}, {17, "2"}});
  PutRecord(827, {{0, "KIT"}, {17, "2"}});
  PutRecord(25619, {{0, "KIT"}, {17, "2"}});
  PutRecord(26712, {{0, "KIT"}, {17, "1"}});
  PutRecord(24445, {{0, "KIT"}});
  PutRecord(1097, {{0, "KIT"}});
  PutRecord(15037, {{0, "PROMO"}, {12, "KIT"}});
  PutRecord(7966, {{0, "KIT"}}, 32, 4);
  PutRecord(14497, {{1, "KIT"}}, 0, 2);
  ASSERT_GE(Find(articles, "KIT"), 0);
  ASSERT_TRUE(articles.DeleteOne(articles.GetCurrent()));
  EXPECT_LT(Find(articles, "KIT"), 0);
  for (int table : {1324, 827, 25619, 26712, 24445, 1097, 15037, 7966, 14497}) EXPECT_EQ(Count(table), 0) << table;
  EXPECT_EQ(Count(2419), 1);  // VIS's statistics stay
  EXPECT_FALSE(articles.IsInTransaction());
}

TEST(CArticle, DeletionThatFailsHalfwayLeavesTheArticleAndItsRecords) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ArticlesDuJour<> articles;
  ASSERT_GE(NewArticle(articles, "KIT"), 0);
  PutRecord(2419, {{0, "KIT"}, {17, "1"}});
  PutRecord(26712, {{0, "KIT"}, {17, "1"}});
  // Another workstation holds the reorder record, the last to go.
  OtherStation other(dossier.Folder(), [] {
    EDataTable reappro(26712, nullptr);
    const long pos = reappro.GetFirst(0);
    return pos >= 0 && reappro.MultipleLock(pos, false) >= 0;
  });
  ASSERT_TRUE(other.IsReady());
  ASSERT_GE(Find(articles, "KIT"), 0);
  EXPECT_FALSE(articles.DeleteOne(articles.GetCurrent()));
  EXPECT_FALSE(articles.IsInTransaction());
  EXPECT_GE(Find(articles, "KIT"), 0);
  EXPECT_EQ(Count(2419), 1);
  EXPECT_EQ(Count(26712), 1);
}

TEST(CArticle, RegisterHidesPurchasePricesWithoutTheRightAndNeverStoresThem) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  long pos;
  {
    ArticlesDuJour<> articles;
    articles.InitBuffer();
    SetCode(articles, "ART");
    Put(articles, CArticle::kPxAchat, 10.0);
    Put(articles, CArticle::kCoeff, 2.0);
    Put(articles, CArticle::kOperande, 1.5);
    pos = articles.Insert();
    ASSERT_GE(pos, 0);
  }
  dossier.App().SetFrontOffice(true);
  EWistral::SetCurrentUser("CAISSE", {});
  ArticlesDuJour<CArticleMasquePxAchat> masked;
  ASSERT_EQ(masked.RePos(pos), pos);
  EXPECT_EQ(Get<double>(masked, CArticle::kPxAchat), 0.0);
  EXPECT_EQ(Get<double>(masked, CArticle::kPxRevient), 0.0);
  EXPECT_EQ(Get<double>(masked, CArticle::kCoeff), 0.0);
  EXPECT_EQ(Get<double>(masked, CArticle::kOperande), 1.0);
  // A change of the designation stores the purchase data as they were.
  std::strcpy(static_cast<char*>(masked.GetBuffer()) + CArticle::kDesignation, "Nouvelle");
  ASSERT_GE(masked.Update(), 0);
  EXPECT_EQ(Get<double>(masked, CArticle::kPxAchat), 0.0);  // still hidden
  EWistral::SetCurrentUser("GERANT", {CArticleMasquePxAchat::kDroitPxAchat});
  ArticlesDuJour<CArticleMasquePxAchat> open;
  ASSERT_EQ(open.RePos(pos), pos);
  EXPECT_EQ(Text(open, CArticle::kDesignation), "Nouvelle");
  EXPECT_EQ(Get<double>(open, CArticle::kPxAchat), 10.0);
  EXPECT_EQ(Get<double>(open, CArticle::kCoeff), 2.0);
  EXPECT_EQ(Get<double>(open, CArticle::kOperande), 1.5);
  // The back office never hides them.
  dossier.App().SetFrontOffice(false);
  EWistral::SetCurrentUser("CAISSE", {});
  ArticlesDuJour<CArticleMasquePxAchat> backOffice;
  ASSERT_EQ(backOffice.RePos(pos), pos);
  EXPECT_EQ(Get<double>(backOffice, CArticle::kPxAchat), 10.0);
  EWistral::ResetCurrentUser();
}

TEST(CArticle, NewArticleGetsItsReorderQuantitiesInTheWorkstationsDepot) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ArticlesDuJour<> articles;
  ASSERT_GE(NewArticle(articles, "SANS"), 0);  // no quantities, no record
  EXPECT_EQ(Count(CArtReappro::kTableId), 0);
  articles.InitBuffer();
  SetCode(articles, "AVEC");
  Put(articles, CArticle::kStockMaxi, 40.0f);
  Put(articles, CArticle::kSeuilReappro, 10.0f);
  ASSERT_GE(articles.Insert(), 0);
  CArtReappro reappro;
  float maxi, seuil, multiple;
  reappro.GetQtes("AVEC", "1", maxi, seuil, multiple);
  EXPECT_EQ(maxi, 40.0f);
  EXPECT_EQ(seuil, 10.0f);
  EXPECT_EQ(multiple, 0.0f);
  // With several depots, the user's depot.
  ASSERT_GE(dossier.AddDepot("2", "Réserve"), 0);
  EWistral::SetCurrentUser("MARIE", {});
  ASSERT_TRUE(CDepotUser().SetDepotUser("MARIE", "2"));
  SetCode(articles, "AVEC2");
  ASSERT_GE(articles.Insert(), 0);
  EXPECT_GE(reappro.Find("AVEC2", "2"), 0);
  EXPECT_LT(reappro.Find("AVEC2", "1"), 0);
  EWistral::ResetCurrentUser();
  // Quantities all back to zero take the record away.
  ASSERT_TRUE(reappro.Enregistrer("AVEC", "1", 0, 0, 0, false));
  EXPECT_LT(reappro.Find("AVEC", "1"), 0);
  EXPECT_FALSE(articles.IsInTransaction());
}

// Read for all its depots at once, an article's reorder quantities follow
// a write made through another table, and stay apart from another
// article's.
TEST(CArtReappro, QuantitiesReadByArticleFollowTheWritesOfTheDossier) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  ASSERT_GE(dossier.AddDepot("2", "Réserve"), 0);
  CArtReappro ecrit;
  ASSERT_TRUE(ecrit.Enregistrer("ART", "1", 40, 10, 0, false));
  ASSERT_TRUE(ecrit.Enregistrer("ART", "2", 20, 5, 6, false));
  ASSERT_TRUE(ecrit.Enregistrer("ART2", "2", 7, 1, 0, false));
  CArtReappro lu;
  lu.LireParArticle(true);
  float maxi, seuil, multiple;
  const auto qtes = [&](const char* article, const char* depot) {
    lu.GetQtes(article, depot, maxi, seuil, multiple);
    return std::vector<float>{maxi, seuil, multiple};
  };
  EXPECT_EQ(qtes("ART", "1"), (std::vector<float>{40, 10, 0}));
  EXPECT_EQ(qtes("ART", "2"), (std::vector<float>{20, 5, 6}));
  EXPECT_EQ(qtes("ART", "3"), (std::vector<float>{0, 0, 0}));
  ASSERT_TRUE(ecrit.Enregistrer("ART", "2", 25, 5, 6, false));
  EXPECT_EQ(qtes("ART", "2"), (std::vector<float>{25, 5, 6}));
  EXPECT_EQ(qtes("ART2", "1"), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(qtes("ART2", "2"), (std::vector<float>{7, 1, 0}));
}

TEST(CArticle, InsertWhoseReorderQuantitiesCannotBeWrittenStoresNothing) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  // Another workstation uses the reorder table alone.
  OtherStation other(dossier.Folder(), [] {
    static EDataTable* held = new EDataTable(CArtReappro::kTableId, nullptr);
    return held->GetExclusiveCursor(false);
  });
  ASSERT_TRUE(other.IsReady());
  ArticlesDuJour<> articles;
  articles.InitBuffer();
  SetCode(articles, "AVEC");
  Put(articles, CArticle::kStockMaxi, 40.0f);
  EXPECT_LT(articles.Insert(), 0);
  EXPECT_FALSE(articles.IsInTransaction());
  EXPECT_LT(Find(articles, "AVEC"), 0);
}

TEST(CArticle, CostPriceFollowsTheFamilyAsItIsWhenTheArticleIsRead) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  // "LAST" values the stock at the last purchase price, "AVG" does not.
  PutRecord(CFamille::kTableId, {{0, "LAST"}}, CFamille::kValoDernierPxAchat, 1);
  PutRecord(CFamille::kTableId, {{0, "AVG"}});
  ArticlesDuJour<> articles;
  for (const auto& [code, famille] : {std::pair{"A1", "LAST"}, {"A2", "AVG"}, {"A3", "NONE"}, {"A4", ""}}) {
    articles.InitBuffer();
    SetCode(articles, code);
    std::strcpy(static_cast<char*>(articles.GetBuffer()) + CArticle::kCodeFam, famille);
    Put(articles, CArticle::kPxAchat, 10.0);
    Put(articles, CArticle::kDernierPxAchat, 7.0);
    ASSERT_GE(articles.Insert(), 0);
  }
  auto pmp = [&](const char* code) {
    EXPECT_GE(Find(articles, code), 0);
    return Get<double>(articles, CArticle::kPMP);
  };
  EXPECT_EQ(pmp("A1"), 7.0);
  EXPECT_EQ(pmp("A2"), 10.0);
  EXPECT_EQ(pmp("A3"), 10.0);  // a family that does not exist
  EXPECT_EQ(pmp("A4"), 10.0);  // none
  EXPECT_EQ(pmp("A1"), 7.0);

  // The family changed through another table: the next read sees it, in a
  // transaction and after it.
  GDataTable familles(CFamille::kTableId);
  char cle[CFamille::kCodeSize] = "LAST";
  ASSERT_TRUE(familles.StartTransaction());
  ASSERT_GE(familles.GetEqual(0, cle, sizeof cle), 0);
  static_cast<uint8_t*>(familles.GetBuffer())[CFamille::kValoDernierPxAchat] = 0;
  ASSERT_GE(familles.Update(-1), 0);
  EXPECT_EQ(pmp("A1"), 10.0);
  ASSERT_TRUE(familles.AbortTransaction());
  EXPECT_EQ(pmp("A1"), 7.0);
  ASSERT_GE(familles.GetEqual(0, cle, sizeof cle), 0);
  static_cast<uint8_t*>(familles.GetBuffer())[CFamille::kValoDernierPxAchat] = 0;
  ASSERT_GE(familles.Update(-1), 0);
  EXPECT_EQ(pmp("A1"), 10.0);
  PutRecord(CFamille::kTableId, {{0, "NONE"}}, CFamille::kValoDernierPxAchat, 1);
  EXPECT_EQ(pmp("A3"), 7.0);
}

}  // namespace c_article_test
