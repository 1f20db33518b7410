// The cash count, the float and the declaration of the drawer's amounts:
// their rules on their own, then the dialogs driven by clicks and keys.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "framework/wistral/EWistral.h"
#include "register/till/CComptageCaisse.h"
#include "register/till/CDeclarationMontantsEnCaisse.h"
#include "register/till/CFondCaisseDlg.h"
#include "register/till/GEdit.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/register/till/TillDossier.h"

namespace caisse_dialogs_test {

const bool kZone = (setenv("TZ", "Europe/Paris", 1), tzset(), true);
using T = TillDossier;

Chaine Nombre(int n) {
  Chaine texte;
  texte.Format("%d", n);
  return texte;
}

TEST(ModeleComptage, ButtonsAndTypedCountsMakeATotalRoundedToTheCent) {
  ModeleComptage m(12.5);
  m.Initialiser();
  EXPECT_EQ(m.Bouton(0, false, Chaine("")), -1) << "'-' on an empty row";
  EXPECT_EQ(m.Bouton(0, false, Chaine("0")), -1) << "'-' on a count of 0";
  EXPECT_EQ(m.Total(), 0);
  m.Saisie(2, Chaine("3"));  // 3 x 0.05, typed
  EXPECT_EQ(m.Bouton(2, true, Chaine("3")), 4);
  m.Saisie(2, Chaine("4"));  // the edit shows the new count: no change
  EXPECT_EQ(m.Total(), 0.2);
  // Ten cents and one cent, many times: no drift beyond the cent.
  for (int i = 0; i < 7; ++i) m.Bouton(3, true, Nombre(m.Compte(3)));
  for (int i = 0; i < 3; ++i) m.Bouton(0, true, Nombre(m.Compte(0)));
  EXPECT_EQ(m.Total(), 0.93);
  EXPECT_EQ(m.Bouton(3, false, Chaine("7")), 6);
  EXPECT_EQ(m.Total(), 0.83);
  m.Saisie(14, Chaine("9999999999999"));  // cut to nine digits
  EXPECT_EQ(m.Compte(14), 999999999);
  EXPECT_EQ(ModeleComptage::Lire(Chaine("")), 0);
}

class CaisseDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kZone);
    ASSERT_TRUE(dossier.IsReady());
    EWistral::ResetCurrentUser();
  }
  void TearDown() override { EWistral::ResetCurrentUser(); }
  static int Mouvements() {
    CMvtCaisse mouvements;
    int n = 0;
    for (long pos = mouvements.GetFirst(CMvtCaisse::kCleNumero); pos >= 0; pos = mouvements.GetNext()) ++n;
    return n;
  }
  TillDossier dossier;
  const ETimeStamp matin = T::Local(2026, 3, 10, 9, 0, 0);
  const ETimeStamp midi = T::Local(2026, 3, 10, 12, 0, 0);
  const ETimeStamp soir = T::Local(2026, 3, 10, 19, 0, 0);
};

TEST_F(CaisseDialogsTest, TheCountKeepsTwoDecimalsInADossierOfThreeAndItsMinusStopsAtZero) {
  EAppServices::Decimals decimales;
  decimales.amounts = 3;
  dossier.App().SetDecimals(decimales);
  const double theorique = 10.125;
  CComptageCaisse dialogue(&theorique);
  dialogue.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
  auto* theoriqueTexte = dialogue.findChild<QLabel*>(QStringLiteral("ctl5529"));
  ASSERT_NE(theoriqueTexte, nullptr);
  EXPECT_EQ(theoriqueTexte->text(), QStringLiteral("10.125"));
  QTest::mouseClick(dialogue.Moins(0), Qt::LeftButton);
  EXPECT_TRUE(dialogue.Edit(0)->text().isEmpty()) << "'-' on an empty row changes nothing";
  dialogue.Edit(2)->setFocus();
  QTest::keyClicks(dialogue.Edit(2), QStringLiteral("3"));
  QTest::mouseClick(dialogue.Plus(2), Qt::LeftButton);
  EXPECT_EQ(dialogue.Edit(2)->text(), QStringLiteral("4"));
  QTest::mouseClick(dialogue.Plus(0), Qt::LeftButton);
  EXPECT_EQ(dialogue.GetTotalComptage(), 0.21);
  EXPECT_EQ(dialogue.findChild<QLabel*>(QStringLiteral("ctl27319"))->text(), QStringLiteral("0.210"));
  QTest::mouseClick(dialogue.Moins(0), Qt::LeftButton);
  QTest::mouseClick(dialogue.Moins(0), Qt::LeftButton);
  EXPECT_EQ(dialogue.Edit(0)->text(), QStringLiteral("0"));
  EXPECT_EQ(dialogue.GetTotalComptage(), 0.2);
}

TEST_F(CaisseDialogsTest, TheFloatShowsTheTakingsThenTheCreditsAndAResetKeptUnchangedWritesNothing) {
  ASSERT_GE(T::Mouvement("001", T::kInit, 100, matin), 0);
  ASSERT_GE(T::Mouvement("001", T::kEntree, 20, midi), 0);
  T::AjouterTicket({.numero = 9, .quand = T::Local(2026, 1, 5, 9, 0, 0), .reste = 8, .clos = 1});
  const int avant = Mouvements();
  {
    CFondCaisseDlg dialogue(false);
    dialogue.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
    EXPECT_TRUE(dialogue.GetInitial()->isReadOnly());
    EXPECT_EQ(dialogue.GetInitial()->text(), QStringLiteral("100,00"));
    EXPECT_EQ(dialogue.Affichage(ModeleFondCaisse::kTotalEspeces)->text(), QStringLiteral("120.00"));
    EXPECT_EQ(dialogue.Affichage(ModeleFondCaisse::kCredits)->text(), QStringLiteral("0.00"))
        << "until the credits are computed";
    QTRY_COMPARE(dialogue.Affichage(ModeleFondCaisse::kCredits)->text(), QStringLiteral("8.00"));
    EXPECT_TRUE(dialogue.GetReinitialiser()->isEnabled()) << "no open ticket";
    dossier.Messages().QueueAnswer(EAppServices::kIdYes);
    QTest::mouseClick(dialogue.GetReinitialiser(), Qt::LeftButton);
    EXPECT_FALSE(dialogue.GetReinitialiser()->isEnabled());
    EXPECT_FALSE(dialogue.GetInitial()->isReadOnly());
    EXPECT_EQ(dialogue.Affichage(ModeleFondCaisse::kTotalEspeces)->text(), QStringLiteral("0.00"));
    QTest::keyClick(&dialogue, Qt::Key_Return);
    EXPECT_EQ(dialogue.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Mouvements(), avant) << "the initial amount was left as it was";

  CFondCaisseDlg dialogue(true);
  dialogue.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
  dialogue.GetInitial()->setFocus();
  dialogue.GetInitial()->selectAll();
  QTest::keyClicks(dialogue.GetInitial(), QStringLiteral("150"));
  QTest::keyClick(&dialogue, Qt::Key_Return);
  EXPECT_EQ(Mouvements(), avant + 1);
  EXPECT_EQ(STotauxCaisse::MontantInitial("001", ETimeStamp()), 150);
}

TEST_F(CaisseDialogsTest, AnInitialAmountTypedBeforeTheCreditsAreComputedStaysInItsField) {
  T::AjouterTicket({.numero = 9, .quand = T::Local(2026, 1, 5, 9, 0, 0), .reste = 8, .clos = 1});
  CFondCaisseDlg dialogue(true);
  dialogue.show();
  auto* credits = dialogue.findChild<QTimer*>(QStringLiteral("timer%1").arg(CFondCaisseDlg::kTimerCredits));
  ASSERT_TRUE(credits && credits->isActive()) << "the credits still to come";
  ASSERT_FALSE(dialogue.GetInitial()->isReadOnly());
  dialogue.GetInitial()->setFocus();
  dialogue.GetInitial()->selectAll();
  QTest::keyClicks(dialogue.GetInitial(), QStringLiteral("150"));
  QTRY_COMPARE(dialogue.Affichage(ModeleFondCaisse::kCredits)->text(), QStringLiteral("8.00"));
  EXPECT_EQ(dialogue.GetInitial()->text(), QStringLiteral("150"));
  QTest::keyClick(&dialogue, Qt::Key_Return);
  EXPECT_EQ(dialogue.result(), QDialog::Accepted);
  EXPECT_EQ(STotauxCaisse::MontantInitial("001", ETimeStamp()), 150);
}

TEST_F(CaisseDialogsTest, AnOpenTicketForbidsTheReset) {
  T::AjouterTicket({.numero = 1, .quand = midi});
  CFondCaisseDlg dialogue(false);
  dialogue.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
  EXPECT_FALSE(dialogue.GetReinitialiser()->isEnabled());
}

TEST_F(CaisseDialogsTest, OneRegisterShowsNoTabsAndAmountsEqualToTheTheoreticalOnesCloseWithoutAQuestion) {
  ASSERT_GE(T::Mouvement("001", T::kInit, 50, matin), 0);
  ASSERT_GE(T::AjouterPaiement({.nature = 0, .montant = 12, .quand = midi}), 0);
  CDeclarationMontantsEnCaisse dialogue(soir, {Chaine("001")});
  dialogue.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
  EXPECT_FALSE(dialogue.GetOnglets()->isVisible());
  EXPECT_EQ(dialogue.Edit(0)->text(), QStringLiteral("50,00"));
  EXPECT_EQ(dialogue.Edit(1)->text(), QStringLiteral("12,00"));
  dossier.Messages().Clear();
  QTest::keyClick(&dialogue, Qt::Key_Return);
  EXPECT_EQ(dialogue.result(), QDialog::Accepted);
  EXPECT_TRUE(dossier.Messages().Messages().empty());
}

TEST_F(CaisseDialogsTest, TwoRegistersDifferingInCashNameItOnceAndNoStaysOpen) {
  ASSERT_GE(T::Mouvement("001", T::kInit, 50, matin), 0);
  ASSERT_GE(T::Mouvement("002", T::kInit, 30, matin), 0);
  CDeclarationMontantsEnCaisse dialogue(soir, {Chaine("001"), Chaine("002")});
  dialogue.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
  ASSERT_TRUE(dialogue.GetOnglets()->isVisible());
  EXPECT_EQ(dialogue.GetOnglets()->count(), 2);
  for (int onglet : {0, 1}) {
    dialogue.GetOnglets()->setCurrentIndex(onglet);
    dialogue.Edit(0)->setFocus();
    dialogue.Edit(0)->selectAll();
    QTest::keyClicks(dialogue.Edit(0), QStringLiteral("1"));
  }
  dialogue.GetOnglets()->setCurrentIndex(0);
  EXPECT_EQ(dialogue.Edit(0)->text(), QStringLiteral("1,00")) << "each register keeps its own";
  Chaine especes;
  especes.LoadString(5208);
  EXPECT_EQ(dialogue.GetModele().Ecarts(), especes + ", ");
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  QTest::keyClick(&dialogue, Qt::Key_Return);
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_TRUE(dialogue.isVisible()) << "No stays";
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  QTest::keyClick(&dialogue, Qt::Key_Return);
  EXPECT_EQ(dialogue.result(), QDialog::Accepted);
  EXPECT_EQ(dialogue.GetModele().Declaration().Declares.at("002").Especes, 1);
  EXPECT_EQ(dialogue.GetModele().Declaration().Theoriques.at("002").Especes, 30);
}

TEST_F(CaisseDialogsTest, WithoutRight257EveryDeclaredAmountIsZeroAndNoDifferenceIsAsked) {
  ASSERT_GE(T::Mouvement("001", T::kInit, 50, matin), 0);
  EWistral::SetCurrentUser("CAISSE", {1, 2});
  CDeclarationMontantsEnCaisse dialogue(soir, {Chaine("001")});
  EXPECT_TRUE(dialogue.GetModele().MasquerTheorique());
  dialogue.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
  for (int i = 0; i < MontantsCaisse::kNombre; ++i) EXPECT_EQ(dialogue.Edit(i)->text(), QStringLiteral("0,00")) << i;
  dossier.Messages().Clear();
  QTest::keyClick(&dialogue, Qt::Key_Return);
  EXPECT_EQ(dialogue.result(), QDialog::Accepted);
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  EXPECT_EQ(dialogue.GetModele().Declaration().Theoriques.at("001").Especes, 50);
}

TEST_F(CaisseDialogsTest, ACountThatDiffersReplacesTheCashOnlyWhenTheUserSaysSo) {
  ASSERT_GE(T::Mouvement("001", T::kInit, 50, matin), 0);
  ModeleDeclaration modele(soir, {Chaine("001")}, true);
  Chaine theorique, compte;
  EXPECT_FALSE(modele.CompteDiffere(50.001, theorique, compte)) << "equal at the amounts' precision";
  EXPECT_TRUE(modele.CompteDiffere(49.5, theorique, compte));
  EXPECT_STREQ(theorique.GetString(), "50.00");
  EXPECT_STREQ(compte.GetString(), "49.50");
  modele.PrendreCompte(49.5);
  EXPECT_EQ(modele.Saisie().Especes, 49.5);
  EXPECT_EQ(modele.Declaration().Declares.at("001").Especes, 49.5);
}

}  // namespace caisse_dialogs_test
