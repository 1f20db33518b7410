// The register choice at a dossier's opening (what is offered, what a
// choice writes, the right to take a register bound elsewhere) and the
// start of the template editor with its arguments.
#include "register/till/CSelectCaisseDlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "business/catalogue/CDepot.h"
#include "business/company/CIDCaisse.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/wistral/EWistral.h"
#include "register/till/EditeurModeles.h"
#include "tests/business/catalogue/CatalogueDossier.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"

namespace select_caisse_test {

std::string Texte(const CIDCaisse& t, int offset, int taille) {
  return std::string(static_cast<const char*>(t.GetBuffer()) + offset, taille).c_str();
}

class SelectCaisse : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQt();
    ASSERT_TRUE(m_dossier.IsReady());
    ERegValue(ERegKey("Settings"), "PCKEY_CAISSE").Set(Chaine("ICI"));
    CDepot depots;
    depots.InitBuffer();
    std::strcpy(static_cast<char*>(depots.GetBuffer()) + CDepot::kCode, "D2");
    std::strcpy(static_cast<char*>(depots.GetBuffer()) + CDepot::kLibelle, "Réserve");
    ASSERT_GE(depots.Insert(), 0);
    depots.ChargerCache();
  }
  void TearDown() override {
    EWistral::ResetCurrentUser();
    std::filesystem::remove_all(m_root);
  }
  long Caisse(const char* nom, uint8_t active, const char* station, const char* depot = "") {
    CIDCaisse t;
    t.InitBuffer();
    auto* r = static_cast<char*>(t.GetBuffer());
    std::strcpy(r + CIDCaisse::kNom, nom);
    r[CIDCaisse::kActive] = static_cast<char>(active);
    std::strncpy(r + CIDCaisse::kCleStation, station, CIDCaisse::kCleStationSize);
    std::strcpy(r + CIDCaisse::kDepot, depot);
    return t.Insert();
  }
  static QStringList Offertes(CSelectCaisseDlg& dialogue) {
    QStringList noms;
    for (int i = 0; i < dialogue.GetCaisses()->count(); ++i) noms << dialogue.GetCaisses()->itemText(i);
    return noms;
  }

  std::string m_root = [] {
    char name[] = "/tmp/select-caisse-XXXXXX";
    return std::string(mkdtemp(name));
  }();
  ScopedEnv m_settings{"TRALON_SETTINGS_ROOT", m_root.c_str()};
  CatalogueDossier m_dossier;
};

TEST_F(SelectCaisse, ARegisterHeldByAnotherWorkstationIsNotOfferedAndAChoiceBindsItWithItsDepot) {
  const long tenue = Caisse("Caisse 1", 1, "AILLEURS");
  const long libre = Caisse("Caisse 2", 1, "");
  Caisse("Caisse 3", 0, "");  // inactive
  OtherStation autre(m_dossier.Folder(), [tenue] {
    CIDCaisse caisses;
    return caisses.LockCaisse(tenue) >= 0;
  });
  ASSERT_TRUE(autre.IsReady());

  CIDCaisse caisses;
  ASSERT_EQ(caisses.GetOrCreatePoste(), -1) << "no register of this workstation";
  CSelectCaisseDlg dialogue(caisses, -1);
  dialogue.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
  EXPECT_EQ(Offertes(dialogue), QStringList{QStringLiteral("Caisse 2")});
  EXPECT_EQ(dialogue.GetCaisses()->currentIndex(), -1);
  EXPECT_FALSE(dialogue.GetOK()->isEnabled());
  dialogue.GetCaisses()->setCurrentIndex(0);
  EXPECT_FALSE(dialogue.GetOK()->isEnabled()) << "no depot yet";
  dialogue.GetDepots()->setCurrentIndex(dialogue.GetDepots()->findText(QStringLiteral("D2 - R\u00E9serve")));
  ASSERT_TRUE(dialogue.GetOK()->isEnabled());
  QTest::mouseClick(dialogue.GetOK(), Qt::LeftButton);
  EXPECT_EQ(dialogue.result(), QDialog::Accepted);

  CIDCaisse lue;
  ASSERT_GE(lue.RePos(libre), 0);
  EXPECT_EQ(Texte(lue, CIDCaisse::kCleStation, CIDCaisse::kCleStationSize), "ICI");
  EXPECT_EQ(Texte(lue, CIDCaisse::kDepot, CIDCaisse::kDepotSize), "D2");
}

TEST_F(SelectCaisse, WithoutTheAccessRightARegisterBoundElsewhereStaysAsItWas) {
  const long ailleurs = Caisse("Caisse 1", 1, "LA-BAS", "1");
  EWistral::SetCurrentUser("VENDEUR", {1, 2}, false);
  CIDCaisse caisses;
  CSelectCaisseDlg dialogue(caisses, -1);
  dialogue.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
  ASSERT_EQ(Offertes(dialogue), QStringList{QStringLiteral("Caisse 1")});
  dialogue.GetCaisses()->setCurrentIndex(0);
  dialogue.GetDepots()->setCurrentIndex(dialogue.GetDepots()->findText(QStringLiteral("D2 - R\u00E9serve")));
  // The administrator's login is asked for: nobody gives it.
  OnNextModal([](QWidget* fenetre) { static_cast<QDialog*>(fenetre)->reject(); });
  QTest::mouseClick(dialogue.GetOK(), Qt::LeftButton);
  EXPECT_TRUE(dialogue.isVisible()) << "the dialog stays";
  CIDCaisse lue;
  ASSERT_GE(lue.RePos(ailleurs), 0);
  EXPECT_EQ(Texte(lue, CIDCaisse::kCleStation, CIDCaisse::kCleStationSize), "LA-BAS");
  EXPECT_EQ(Texte(lue, CIDCaisse::kDepot, CIDCaisse::kDepotSize), "1");
}

TEST_F(SelectCaisse, AWorkstationWhoseDepotIsGoneChoosesOnlyItsDepot) {
  const long mienne = Caisse("Caisse 1", 1, "ICI", "X9");  // no such depot
  Caisse("Caisse 2", 1, "");
  CIDCaisse caisses;
  ASSERT_EQ(caisses.GetOrCreatePoste(), mienne);
  EXPECT_FALSE(caisses.IsDepotValide());
  CSelectCaisseDlg dialogue(caisses, mienne);
  dialogue.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
  EXPECT_EQ(Offertes(dialogue), QStringList{QStringLiteral("Caisse 1")});
  EXPECT_FALSE(dialogue.GetCaisses()->isEnabled());
  EXPECT_EQ(dialogue.GetDepots()->currentIndex(), -1) << "its depot does not exist";
  dialogue.GetDepots()->setCurrentIndex(dialogue.GetDepots()->findText(QStringLiteral("D2 - R\u00E9serve")));
  QTest::mouseClick(dialogue.GetOK(), Qt::LeftButton);
  CIDCaisse lue;
  ASSERT_GE(lue.RePos(mienne), 0);
  EXPECT_EQ(Texte(lue, CIDCaisse::kDepot, CIDCaisse::kDepotSize), "D2");
}

TEST(EditeurModeles, TheArgumentsFollowTheFoldersTheDictionaryTheCountryTheMacrosAndTheTemplate) {
  LancementEditeur l;
  l.Dictionnaire = "/d/tralon.dic";
  l.DossierSysteme = "/sys";
  l.DossierAncien = "/anciens";
  l.Pays = "FR";
  l.Macros = {Chaine("M1"), Chaine("M2")};
  l.Famille = "PIECES DE VENTE!Ticket de caisse";
  l.Modele = "Standard";
  EXPECT_EQ(ArgumentsEditeurModeles(l),
            (QStringList{"-ModelesSys", "/sys", "-ModelesLeg", "/anciens", "-Dico", "/d/tralon.dic", "-Country", "FR",
                         "-Macro", "M1", "-Macro", "M2", "Ticket@Standard"}))
      << "no shared folder: no -ModelesSha";
  l.Famille = "Bons";
  l.Pays.Empty();
  l.Macros.clear();
  EXPECT_EQ(ArgumentsEditeurModeles(l).last(), QStringLiteral("Bons@Standard"));
  EXPECT_FALSE(ArgumentsEditeurModeles(l).contains(QStringLiteral("-Country")));
  l.Modele.Empty();
  EXPECT_EQ(ArgumentsEditeurModeles(l).last(), QStringLiteral("/d/tralon.dic")) << "no template without its name";
}

TEST(EditeurModeles, AValueHoldingAQuoteAndABlankArrivesAsOneArgumentByteForByte) {
  EnsureQt();
  char nom[] = "/tmp/editeur-XXXXXX";
  const std::string dossier = mkdtemp(nom);
  const std::string sortie = dossier + "/arguments";
  {
    std::ofstream script(dossier + "/plemora");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << sortie << ".tmp'\nmv '" << sortie
           << ".tmp' '" << sortie << "'\n";
  }
  std::filesystem::permissions(dossier + "/plemora", std::filesystem::perms::owner_all);
  LancementEditeur l;
  l.Dictionnaire = "/d/tralon.dic";
  l.Macros = {Chaine("A \"B\"; rm -rf C")};
  EMessageRecorder messages;
  ASSERT_TRUE(LancerEditeurModeles(l, nullptr, Chaine(dossier.c_str())));
  QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(sortie), 5000);
  std::ifstream lu(sortie);
  std::stringstream texte;
  texte << lu.rdbuf();
  EXPECT_EQ(texte.str(), "-Dico\n/d/tralon.dic\n-Macro\nA \"B\"; rm -rf C\n");
  EXPECT_TRUE(messages.Messages().empty());

  // No editor there: the user is told why.
  EXPECT_FALSE(LancerEditeurModeles(l, nullptr, Chaine((dossier + "/absent").c_str())));
  ASSERT_EQ(messages.Messages().size(), 1u);
  const ERecordedMessage& m = messages.Messages().front();
  const std::string dit = std::string(m.instruction.GetString()) + m.content.GetString();
  EXPECT_NE(dit.find("absent/plemora"), std::string::npos) << dit;
  std::filesystem::remove_all(dossier);
}

}  // namespace select_caisse_test
