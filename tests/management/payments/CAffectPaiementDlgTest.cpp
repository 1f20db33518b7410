// The allocation window without a screen: its two lists are sound item
// models, its popups, its caption without payment, and a refused right.
#include "management/payments/CAffectPaiementDlg.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <algorithm>
#include <QPushButton>

#include "framework/wistral/EWistral.h"
#include "tests/business/company/OffscreenApp.h"
#include "tests/management/payments/PaymentsWindowsFixture.h"

namespace {

class AffectPaiementDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    OffscreenApp();
    ASSERT_TRUE(dossier.IsReady());
  }
  void TearDown() override { EWistral::ResetCurrentUser(); }
  PaymentsWindowsDossier dossier;
};

TEST_F(AffectPaiementDlg, ItsListsAreSoundModelsAndItsCommandsFollowTheRights) {
  const long e1 = dossier.Facture(1, 60, EDate(2026, 12, 5)), e2 = dossier.Facture(2, 40, EDate(2026, 12, 6));
  const long p = dossier.Paiement(100);
  {
    CAffectPaiementCliDlg window(Chaine("C1"), Chaine("Dupont"), Chaine("EUR"), p, nullptr);
    window.show();
    // The period combo applies its entry once the window is up.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    QAbstractItemModelTester gauche(window.GetGauche()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester droite(window.GetDroite()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(window.GetGauche()->model()->rowCount(), 2);
    // The maintenance commands only in the internal mode.
    EWistral::SetCurrentUser(Chaine("U1"), {CAffectPaiementDlg::kDroitReglementsClients});
    const std::vector<int> courant = window.CommandesMenu(true);
    EXPECT_EQ(std::count(courant.begin(), courant.end(), CAffectPaiementDlg::ID_IGNORER_SELECTION), 0);
    EXPECT_EQ(std::count(courant.begin(), courant.end(), CAffectPaiementDlg::ID_IGNORER_PERIODE), 0);
    EWistral::SetCurrentUser(Chaine("U1"), {CAffectPaiementDlg::kDroitReglementsClients, CAffectPaiementDlg::kDroitInterne});
    const std::vector<int> interne = window.CommandesMenu(true);
    EXPECT_EQ(std::count(interne.begin(), interne.end(), CAffectPaiementDlg::ID_IGNORER_PERIODE), 1);
    EXPECT_EQ(std::count(interne.begin(), interne.end(), CAffectPaiementDlg::ID_REPARER_LIENS), 1);

    // Both lines selected; without the payments right "&Pointer" says so
    // and writes nothing.
    window.GetGauche()->selectAll();
    window.OnGridMessage(CGridCtrl::msgRowChanged, 0, 0);
    ASSERT_TRUE(window.GetPointer()->isEnabled());
    EWistral::SetCurrentUser(Chaine("U1"), {});
    window.OnPointer();
    EXPECT_FALSE(window.GetDernierMessage().IsEmpty());
    EXPECT_DOUBLE_EQ(PaymentsWindowsDossier::Affecte(p), 0);
    EWistral::SetCurrentUser(Chaine("U1"), {CAffectPaiementDlg::kDroitReglementsClients});
    window.GetGauche()->selectAll();
    window.OnPointer();
    EXPECT_TRUE(window.GetDernierMessage().IsEmpty());
    EXPECT_DOUBLE_EQ(PaymentsWindowsDossier::Affecte(p), 100);
    EXPECT_EQ(window.GetDroite()->model()->rowCount(), 2);
    EXPECT_EQ(window.GetGauche()->model()->rowCount(), 0);
  }
  EXPECT_DOUBLE_EQ(PaymentsWindowsDossier::Regle(e1) + PaymentsWindowsDossier::Regle(e2), 100);

  // Without a payment: its caption.
  CAffectPaiementCliDlg seule(Chaine("C1"), Chaine("Dupont"), Chaine("EUR"), -1, nullptr);
  seule.show();
  EXPECT_EQ(seule.windowTitle(), u"Echéances..."_qs);
}

}  // namespace
