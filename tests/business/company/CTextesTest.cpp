#include "business/company/CTextes.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <cstring>
#include <string>

#include "ui/controls/CMajTextePieceDlg.h"
#include "business/company/CSociete.h"
#include "framework/qt/QtText.h"
#include "tests/business/company/CompanyDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"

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

// Answers the footer-text dialog: the proposal becomes `texte` (null:
// "Ignorer"); an empty proposal is tried first and must keep it open.
void RepondrePied(const char* texte) {
  OnNextModal([texte](QWidget* modal) {
    auto* proposition = modal->findChild<ERichEditCtrl*>("ctl26018");
    auto* actuel = modal->findChild<ERichEditCtrl*>("ctl26367");
    ASSERT_NE(proposition, nullptr);
    ASSERT_NE(actuel, nullptr);
    EXPECT_TRUE(actuel->isReadOnly());
    EXPECT_TRUE(proposition->toPlainText().startsWith("Escompte pour"));
    if (!texte) return modal->findChild<QPushButton*>("ctl2")->click();
    proposition->clear();
    modal->findChild<QPushButton*>("ctl1")->click();
    EXPECT_TRUE(modal->isVisible()) << "an empty proposal is refused";
    proposition->setPlainText(ToQString(Chaine(texte)));
    modal->findChild<QPushButton*>("ctl1")->click();
  });
}

int32_t IdPied(const CSociete& societe) {
  int32_t id;
  std::memcpy(&id, static_cast<const uint8_t*>(societe.GetBuffer()) + CSociete::kIdTextePied, sizeof id);
  return id;
}

// The footer text is rewritten in place; without a stored text a new one
// is made and named by the company record in the same write; "Ignorer"
// writes nothing.
TEST(CTextes, TheFooterTextIsEditedAndKept) {
  EnsureQt();
  CompanyDossier dossier;
  CSociete societe;
  ASSERT_GE(societe.InitSociete(), 0);
  dossier.App().SetSociete(&societe);
  const int32_t id = IdPied(societe);
  ASSERT_NE(id, 0);
  CTextes textes;
  const int nombre = textes.GetNbDatas(true);

  RepondrePied(nullptr);
  EXPECT_EQ(CMajTextePieceDlg::ModifierTextePied(textes), -1);
  EXPECT_EQ(textes.GetNbDatas(true), nombre);

  RepondrePied("Pied modifié");
  EXPECT_GE(CMajTextePieceDlg::ModifierTextePied(textes), 0);
  EXPECT_STREQ(textes.GetTexteParId(id).GetString(), "Pied modifié");
  EXPECT_EQ(textes.GetNbDatas(true), nombre);

  // The company names a text that is gone.
  const int32_t perdu = 99;
  std::memcpy(static_cast<uint8_t*>(societe.GetBuffer()) + CSociete::kIdTextePied, &perdu, sizeof perdu);
  RepondrePied("Nouveau pied");
  EXPECT_GE(CMajTextePieceDlg::ModifierTextePied(textes), 0);
  EXPECT_EQ(textes.GetNbDatas(true), nombre + 1);
  CSociete relue;
  ASSERT_GE(relue.GetEqual(0, &CSociete::kNumero, sizeof CSociete::kNumero), 0);
  const int32_t nouveau = IdPied(relue);
  EXPECT_NE(nouveau, id);
  EXPECT_STREQ(textes.GetTexteParId(nouveau).GetString(), "Nouveau pied");
  EXPECT_FALSE(textes.IsInTransaction());
  dossier.App().SetSociete(nullptr);
}

}  // namespace
