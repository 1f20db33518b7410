// Descriptive texts: stored, replaced and deleted by kind and owner, with
// their plain text.
#include <gtest/gtest.h>

#include <cstring>

#include "business/catalogue/CDescArt.h"
#include "tests/business/catalogue/CatalogueDossier.h"

TEST(CDescArt, SaveReplaceDeleteAndPlainText) {
  CatalogueDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CDescArt textes;
  // An empty text of an owner that has none: nothing.
  textes.InitBuffer();
  EXPECT_LT(textes.Enregistrer(CDescArt::texteArticle, "A1", false), 0);
  EXPECT_EQ(textes.GetNbTotalDatas(true), 0);
  textes.InitBuffer();
  ASSERT_TRUE(textes.SetTexte("{\\rtf1 Pull en laine\\par }"));
  ASSERT_GE(textes.Enregistrer(CDescArt::texteArticle, "A1", true), 0);
  textes.InitBuffer();
  ASSERT_TRUE(textes.SetTexte("{\\rtf1 Pull en coton\\par }"));
  ASSERT_GE(textes.Enregistrer(CDescArt::texteArticle, "A1", true), 0);
  EXPECT_EQ(textes.GetNbTotalDatas(true), 1);
  ASSERT_GE(textes.Find(CDescArt::texteArticle, "A1"), 0);
  const char* brut = static_cast<const char*>(textes.GetBuffer()) + CDescArt::kTexteBrut;
  EXPECT_NE(std::strstr(brut, "Pull en coton"), nullptr);
  EXPECT_LT(textes.Find(CDescArt::texteArticleWeb, "A1"), 0);
  // A long text is cut to 1023 characters.
  textes.InitBuffer();
  ASSERT_TRUE(textes.SetTexte(Chaine("{\\rtf1 ") + Chaine('x', 3000) + "\\par }"));
  ASSERT_GE(textes.Enregistrer(CDescArt::texteFamille1, "F", true), 0);
  ASSERT_GE(textes.Find(CDescArt::texteFamille1, "F"), 0);
  brut = static_cast<const char*>(textes.GetBuffer()) + CDescArt::kTexteBrut;
  EXPECT_EQ(std::strlen(brut), 1023u);
  // An empty text of an owner that has one deletes it.
  textes.InitBuffer();
  EXPECT_GE(textes.Enregistrer(CDescArt::texteArticle, "A1", false), 0);
  EXPECT_LT(textes.Find(CDescArt::texteArticle, "A1"), 0);
  EXPECT_FALSE(textes.IsInTransaction());
}
