#include "business/company/CTextes.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/business/company/CompanyDossier.h"

namespace {

TEST(CTextes, CreatesTheMissingDefaultTextsOnce) {
  CompanyDossier dossier;
  CTextes textes;
  textes.CreerTextesParDefaut();
  const int32_t pied = textes.GetIdTextePied();
  const int32_t autoLiquidation = textes.GetIdTexteAutoLiquidation();
  EXPECT_EQ(pied, 1);
  EXPECT_EQ(autoLiquidation, 2);
  EXPECT_EQ(textes.GetNbDatas(true), 2);
  EXPECT_EQ(std::string(textes.GetTexteParTitre(CTextes::kTitreAutoLiquidation).GetString()), "Auto-liquidation");
  const std::string footer = textes.GetTexteParTitre(CTextes::kTitrePied).GetString();
  EXPECT_EQ(footer.rfind("Escompte pour règlement anticipé : 0%\r\nEn cas de retard", 0), 0u) << "[" << footer << "]";
  EXPECT_NE(footer.find("ainsi qu’une indemnité forfaitaire"), std::string::npos);

  // Stored as RTF.
  ASSERT_GE(textes.FindByTitle(CTextes::kTitrePied), 0);
  std::string rtf;
  ASSERT_TRUE(textes.GetBlobValue(CTextes::kVariableTexte, rtf));
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);

  // Another object finds them: it creates nothing and remembers no id.
  CTextes again;
  EXPECT_EQ(again.GetIdTextePied(), 0);
  EXPECT_EQ(again.GetIdTexteAutoLiquidation(), 0);
  EXPECT_EQ(again.GetNbDatas(true), 2);
  EXPECT_STREQ(again.GetTexteParId(autoLiquidation).GetString(), "Auto-liquidation");
  EXPECT_STREQ(again.GetTexteParId(99).GetString(), "");
}

TEST(CTextes, ANewTextTakesTheNextId) {
  CompanyDossier dossier;
  CTextes textes;
  EXPECT_EQ(textes.CreerTexte(CTextes::kTitreAutoLiquidation, CTextes::kTexteAutoLiquidation), 1);
  EXPECT_EQ(textes.CreerTexte(CTextes::kTitrePied, CTextes::kTexteAutoLiquidation), 2);
  // Both titles exist: nothing is created.
  textes.CreerTextesParDefaut();
  EXPECT_EQ(textes.GetNbDatas(true), 2);
  EXPECT_FALSE(textes.IsInTransaction());
}

}  // namespace
