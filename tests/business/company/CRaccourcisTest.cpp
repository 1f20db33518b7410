#include "business/company/CRaccourcis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/business/company/CompanyDossier.h"

namespace {

std::string Label(const CRaccourcis& r) { return static_cast<const char*>(r.GetBuffer()) + CRaccourcis::kLibelle; }
std::string KeyName(const CRaccourcis& r) { return static_cast<const char*>(r.GetBuffer()) + CRaccourcis::kNomCle; }

int32_t Key(int flags, int code) { return flags << 8 | code; }

TEST(CRaccourcis, CreatesTheThirtyTwoRegisterShortcuts) {
  CompanyDossier dossier;
  CRaccourcis raccourcis;
  ASSERT_TRUE(raccourcis.CreerRaccourcisParDefaut());
  EXPECT_EQ(raccourcis.GetNbDatas(true), 32);
  const struct {
    uint8_t kind;
    const char* label;
  } labels[] = {
      {1, "La mise en attente d'une vente"}, {17, "Changement de tarif"}, {26, "Bon d'achat"}, {27, ""}, {28, ""},
      {29, "Modifier la quantité d'un article"}, {32, "Saisir une remise en ligne en valeur"},
  };
  for (const auto& l : labels) {
    ASSERT_GE(raccourcis.GetEqual(2, &l.kind, 1), 0) << int(l.kind);
    EXPECT_EQ(Label(raccourcis), l.label);
    EXPECT_EQ(KeyName(raccourcis), "");
  }
  // Every kind once, in order.
  uint8_t expected = 1;
  for (long p = raccourcis.GetFirst(2); p >= 0; p = raccourcis.GetNext(), ++expected)
    EXPECT_EQ(static_cast<const uint8_t*>(raccourcis.GetBuffer())[CRaccourcis::kType], expected);
  EXPECT_EQ(expected, 33);
  // Again: nothing more.
  ASSERT_TRUE(raccourcis.CreerRaccourcisParDefaut());
  EXPECT_EQ(raccourcis.GetNbDatas(true), 32);
  EXPECT_FALSE(raccourcis.IsInTransaction());
}

TEST(CRaccourcis, AssignsKeysToActionsAndArticles) {
  CompanyDossier dossier;
  CRaccourcis raccourcis;
  ASSERT_TRUE(raccourcis.CreerRaccourcisParDefaut());
  ASSERT_TRUE(raccourcis.SetRaccourciAction(12, Key(CRaccourcis::kCtrl | CRaccourcis::kShift, 'T')));
  EXPECT_EQ(raccourcis.GetNbDatas(true), 32);
  const uint8_t kind = 12;
  ASSERT_GE(raccourcis.GetEqual(2, &kind, 1), 0);
  EXPECT_EQ(KeyName(raccourcis), "Ctrl+Maj+T");
  EXPECT_EQ(Label(raccourcis), "Ouverture du tiroir");

  EXPECT_LT(raccourcis.FindArticle("ART01"), 0);
  ASSERT_TRUE(raccourcis.SetRaccourciArticle(Key(0, 0x74), "ART01"));
  EXPECT_EQ(raccourcis.GetNbDatas(true), 33);
  ASSERT_GE(raccourcis.FindArticle("ART01"), 0);
  EXPECT_EQ(Label(raccourcis), "Article : ART01");
  EXPECT_EQ(KeyName(raccourcis), "F5");
  ASSERT_TRUE(raccourcis.SetRaccourciArticle(Key(CRaccourcis::kAlt, '7'), "ART01"));
  EXPECT_EQ(raccourcis.GetNbDatas(true), 33);
  ASSERT_GE(raccourcis.FindArticle("ART01"), 0);
  EXPECT_EQ(KeyName(raccourcis), "Alt+7");

  // A key another shortcut holds is refused, and the stored one stays.
  EXPECT_FALSE(raccourcis.SetRaccourciAction(3, Key(CRaccourcis::kAlt, '7')));
  const uint8_t three = 3;
  ASSERT_GE(raccourcis.GetEqual(2, &three, 1), 0);
  EXPECT_EQ(KeyName(raccourcis), "");
  EXPECT_FALSE(raccourcis.SetRaccourciAction(33, Key(0, 'A')));
  EXPECT_FALSE(raccourcis.IsInTransaction());
}

TEST(CRaccourcis, NamesTheKeys) {
  const struct {
    int32_t key;
    const char* name;
  } cases[] = {
      {0, ""},
      {Key(0, 'A'), "A"},
      {Key(CRaccourcis::kShift | CRaccourcis::kCtrl, 'A'), "Ctrl+Maj+A"},
      {Key(CRaccourcis::kShift | CRaccourcis::kCtrl | CRaccourcis::kAlt, 0x70), "Ctrl+Alt+Maj+F1"},
      {Key(0, 0x87), "F24"},
      {Key(0, 0x60), "0 (pavé num.)"},
      {Key(0, 0x0D), "Entrée"},
      {Key(CRaccourcis::kEtendue, 0x2E), "Suppr"},
  };
  for (const auto& c : cases) EXPECT_STREQ(CRaccourcis::GetNomCle(c.key).GetString(), c.name) << c.key;
}

}  // namespace
