// Eco-furniture scales and codes, and the records that name the codes.
#include "business/catalogue/CEcoMobilier.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/CArticle.h"
#include "business/catalogue/ListeChoix.h"
#include "business/catalogue/RecordBytes.h"
#include "tests/business/catalogue/CatalogueDossier.h"

namespace c_eco_mobilier_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

long Bareme(const char* code, int organisme, double montant) {
  CBaremeEcoMobilier baremes;
  baremes.InitBuffer();
  RecordPutText(R(baremes), CBaremeEcoMobilier::kCodeBareme, CBaremeEcoMobilier::kCodeBaremeSize, code);
  R(baremes)[CBaremeEcoMobilier::kOrganisme] = static_cast<uint8_t>(organisme);
  RecordPut(R(baremes), CBaremeEcoMobilier::kMontantBareme, montant);
  return baremes.Insert();
}

long Code(int16_t id, const char* code, int organisme, const char* bareme) {
  CEcoMobilier codes;
  codes.InitBuffer();
  RecordPut(R(codes), CEcoMobilier::kIdent, id);
  RecordPutText(R(codes), CEcoMobilier::kCodeEcoMobilier, CEcoMobilier::kCodeEcoMobilierSize, code);
  R(codes)[CEcoMobilier::kOrganisme] = static_cast<uint8_t>(organisme);
  RecordPutText(R(codes), CEcoMobilier::kCodeBareme, 4, bareme);
  return codes.Insert();
}

// A record of `table` naming the furniture code at the given offsets.
long Referant(int table, int offsetCode, int offsetOrganisme, const char* code, int organisme,
              const char* cle = nullptr, int offsetCle = 0) {
  GDataTable t(table);
  t.InitBuffer();
  RecordPutText(R(t), offsetCode, 12, code);
  R(t)[offsetOrganisme] = static_cast<uint8_t>(organisme);
  if (cle) RecordPutText(R(t), offsetCle, 17, cle);
  return t.Insert();
}

int Organisme(int table, long position, int offset) {
  GDataTable t(table);
  return t.RePos(position) >= 0 ? R(t)[offset] : -1;
}

double EcoArticle(const char* code) {
  CArticle articles;
  articles.bCalculEco = true;
  char key[17] = {};
  std::strncpy(key, code, 16);
  if (articles.GetEqual(0, key, 17) < 0) return -1;
  return RecordGet<double>(R(articles), CArticle::kEcoMontantHT);
}

int OrganismeCode(const char* code, int16_t id) {
  CEcoMobilier codes;
  if (codes.GetEqual(0, &id, 2) < 0) return -1;
  EXPECT_STREQ(reinterpret_cast<const char*>(R(codes) + CEcoMobilier::kCodeEcoMobilier), code);
  return R(codes)[CEcoMobilier::kOrganisme];
}

struct Choix : ListeChoix {
  std::vector<std::string> items;
  int selection = -1;
  void Vider() override { items.clear(); }
  void Ajouter(const Chaine& texte, int) override { items.emplace_back(texte.GetString()); }
  void Selectionner(int index) override { selection = index; }
};

class EcoMobilier : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dossier.IsReady());
    ASSERT_GE(Bareme("B1", 0, 3), 0);
    ASSERT_GE(Bareme("B2", 0, 7), 0);
    ASSERT_GE(Code(1, "CHAISE", 0, "B1"), 0);
    ASSERT_GE(Code(2, "TABLE", 0, "B1"), 0);
    ASSERT_GE(Code(3, "LIT", 0, "B2"), 0);
    // COMP names CHAISE; the kit KIT is made of COMP.
    CArticle articles;
    articles.InitBuffer();
    RecordPutText(R(articles), 0, 17, "COMP");
    RecordPutText(R(articles), CArticle::kCodeEcoMobilier, 12, "CHAISE");
    RecordPut<int16_t>(R(articles), CArticle::kIdEcoMobilier, 1);
    ASSERT_GE(m_comp = articles.Insert(), 0);
    articles.InitBuffer();
    RecordPutText(R(articles), 0, 17, "KIT");
    R(articles)[CArticle::kTypeArt] = CArticle::typeCompose;
    ASSERT_GE(articles.Insert(), 0);
    GDataTable composants(1324);
    composants.InitBuffer();
    RecordPutText(R(composants), 12, 17, "KIT");
    RecordPutText(R(composants), 29, 17, "COMP");
    ASSERT_GE(composants.Insert(), 0);
    ASSERT_GE(m_fourn = Referant(1097, 79, 91, "CHAISE", 0, "COMP", 0), 0);
    ASSERT_GE(m_ligne = Referant(1818, 797, 809, "CHAISE", 0), 0);
    ASSERT_GE(m_comp2 = Referant(10628, 404, 416, "TABLE", 0), 0);
  }

  CatalogueDossier m_dossier;
  long m_comp = -1, m_fourn = -1, m_ligne = -1, m_comp2 = -1;
};

}  // namespace

TEST_F(EcoMobilier, ChangingAScalesOrganisationMovesItsCodesAndEveryReference) {
  EXPECT_DOUBLE_EQ(EcoArticle("KIT"), 3);
  CBaremeEcoMobilier baremes;
  char cle[5] = {0, 'B', '1', 0, 0};
  ASSERT_GE(baremes.GetEqual(0, cle, 5), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(R(baremes) + CBaremeEcoMobilier::kLibOrganisme), "Valdelia");
  R(baremes)[CBaremeEcoMobilier::kOrganisme] = 1;
  ASSERT_GE(baremes.Update(), 0);
  EXPECT_FALSE(baremes.IsInTransaction());
  EXPECT_EQ(OrganismeCode("CHAISE", 1), 1);
  EXPECT_EQ(OrganismeCode("TABLE", 2), 1);
  EXPECT_EQ(OrganismeCode("LIT", 3), 0);  // another scale's code
  EXPECT_EQ(Organisme(CArticle::kTableId, m_comp, CArticle::kTypeEcoMobilier), 1);
  EXPECT_EQ(Organisme(1097, m_fourn, 91), 1);
  EXPECT_EQ(Organisme(1818, m_ligne, 809), 1);
  EXPECT_EQ(Organisme(10628, m_comp2, 416), 1);
  // The kit still finds its component's code, and so its amount.
  EXPECT_DOUBLE_EQ(EcoArticle("KIT"), 3);
  CEcoMobilier codes;
  int16_t id = 1;
  ASSERT_GE(codes.GetEqual(0, &id, 2), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(R(codes) + CEcoMobilier::kLibOrganisme), "Eco-Mobilier");
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(codes), CEcoMobilier::kMontantBareme), 3);
}

// An article object keeps the scales it read from one read to the next
// only while nothing is written: a scale changed meanwhile gives its new
// amount at the next read, to the article and to the kit made of it.
TEST_F(EcoMobilier, AScaleChangedBetweenTwoReadsOfTheSameObjectGivesItsNewAmount) {
  CArticle articles;
  articles.bCalculEco = true;
  auto amountOf = [&](const char* code) {
    char key[17] = {};
    std::strncpy(key, code, 16);
    return articles.GetEqual(0, key, 17) >= 0 ? RecordGet<double>(R(articles), CArticle::kEcoMontantHT) : -1;
  };
  EXPECT_DOUBLE_EQ(amountOf("COMP"), 3);
  EXPECT_DOUBLE_EQ(amountOf("KIT"), 3);
  EXPECT_DOUBLE_EQ(amountOf("COMP"), 3);
  CBaremeEcoMobilier baremes;
  char cle[5] = {0, 'B', '1', 0, 0};
  ASSERT_GE(baremes.GetEqual(0, cle, 5), 0);
  RecordPut(R(baremes), CBaremeEcoMobilier::kMontantBareme, 4.5);
  ASSERT_GE(baremes.Update(), 0);
  EXPECT_DOUBLE_EQ(amountOf("COMP"), 4.5);
  EXPECT_DOUBLE_EQ(amountOf("KIT"), 4.5);
}

TEST_F(EcoMobilier, AChangeThatWouldMergeTwoCodesWritesNothing) {
  // TABLE already exists under the other organisation, in scale B3.
  ASSERT_GE(Bareme("B3", 1, 1), 0);
  ASSERT_GE(Code(4, "TABLE", 1, "B3"), 0);
  CBaremeEcoMobilier baremes;
  char cle[5] = {0, 'B', '1', 0, 0};
  ASSERT_GE(baremes.GetEqual(0, cle, 5), 0);
  R(baremes)[CBaremeEcoMobilier::kOrganisme] = 1;
  EXPECT_LT(baremes.Update(), 0);
  EXPECT_FALSE(baremes.IsInTransaction());
  EXPECT_GE(baremes.GetEqual(0, cle, 5), 0);  // still under Valdelia
  EXPECT_EQ(OrganismeCode("CHAISE", 1), 0);
  EXPECT_EQ(Organisme(CArticle::kTableId, m_comp, CArticle::kTypeEcoMobilier), 0);
  EXPECT_EQ(Organisme(1818, m_ligne, 809), 0);
}

TEST_F(EcoMobilier, AnUnchangedOrganisationLeavesTheOtherScaleOfTheSameCode) {
  // B1 exists under both organisations: updating one leaves the other's codes.
  ASSERT_GE(Bareme("B1", 1, 9), 0);
  EXPECT_EQ(OrganismeCode("CHAISE", 1), 0);
  CBaremeEcoMobilier baremes;
  char cle[5] = {1, 'B', '1', 0, 0};
  ASSERT_GE(baremes.GetEqual(0, cle, 5), 0);
  RecordPut(R(baremes), CBaremeEcoMobilier::kMontantBareme, 10.0);
  ASSERT_GE(baremes.Update(), 0);
  EXPECT_EQ(OrganismeCode("CHAISE", 1), 0);
  EXPECT_EQ(OrganismeCode("TABLE", 2), 0);
}

TEST_F(EcoMobilier, ACodeInUseCannotBeDeleted) {
  ASSERT_GE(Code(5, "BUREAU", 0, "B2"), 0);
  struct Case {
    int16_t id;
    bool supprimable;
  } cases[] = {{1, false}, {2, false} /* one component line only */, {3, true}, {5, true}};
  CEcoMobilier codes;
  for (const Case& c : cases) {
    ASSERT_GE(codes.GetEqual(0, &c.id, 2), 0);
    EXPECT_EQ(codes.IsSupprimable(nullptr, true), c.supprimable) << c.id;
  }
  EXPECT_TRUE(m_dossier.Messages().Messages().empty());  // no window: nothing shown
  int16_t id = 2;
  ASSERT_GE(codes.GetEqual(0, &id, 2), 0);
  EXPECT_FALSE(codes.IsSupprimable(reinterpret_cast<QWidget*>(&codes), true));
  ASSERT_EQ(m_dossier.Messages().Messages().size(), 1u);
  EXPECT_STREQ(m_dossier.Messages().Messages()[0].instruction.GetString(), "Suppression impossible");
  EXPECT_STREQ(m_dossier.Messages().Messages()[0].content.GetString(),
               "Le barème de l'éco-participation sur mobilier TABLE est utilisé...");
  Choix choix;
  CBaremeEcoMobilier::RemplirComboOrganisme(&choix);
  EXPECT_EQ(choix.items, (std::vector<std::string>{"Valdelia", "Eco-Mobilier"}));
  EXPECT_EQ(choix.selection, 0);
}

}  // namespace c_eco_mobilier_test
