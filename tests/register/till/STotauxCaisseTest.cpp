// The totals of a till period: its bounds, what each kind of movement and
// payment adds, the credit notes, the credits and the register's activity.
#include "register/till/STotauxCaisse.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "tests/register/till/TillDossier.h"

namespace {

// Payment dates and times are local: a zone away from UTC shows a mix-up.
const bool kZone = (setenv("TZ", "Europe/Paris", 1), tzset(), true);

using T = TillDossier;

class STotauxCaisseTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier.IsReady()); }
  STotauxCaisse Calculer(const ETimeStamp& fin, const char* caisse = "") {
    STotauxCaisse totaux;
    totaux.Calculer(fin, Chaine(caisse));
    return totaux;
  }
  TillDossier dossier;
  const ETimeStamp matin = T::Local(2026, 3, 10, 9, 0, 0);
  const ETimeStamp midi = T::Local(2026, 3, 10, 12, 0, 0);
  const ETimeStamp soir = T::Local(2026, 3, 10, 19, 0, 0);
};

TEST_F(STotauxCaisseTest, WithoutInitialisationThePeriodRunsFromTheBeginningAndEachKindHasItsTotal) {
  ASSERT_TRUE(kZone);
  EXPECT_NE(ETimeZone::GetLocal().GetLocalOffset(midi).GetTicks(), 0);
  const ETimeStamp avant = T::Local(2020, 1, 1, 8, 0, 0);
  ASSERT_GE(T::Mouvement("001", T::kEntree, 50, avant), 0);
  ASSERT_GE(T::Mouvement("001", T::kSortie, 20, matin), 0);
  ASSERT_GE(T::Mouvement("002", T::kEntree, 1000, matin), 0);  // another register
  struct {
    uint8_t nature;
    double montant;
  } paiements[] = {{4, 0.1}, {4, 0.2}, {0, 12}, {3, 30}, {14, 8}, {18, 5}, {15, 99}, {16, 7}};
  for (const auto& p : paiements) ASSERT_GE(T::AjouterPaiement({.nature = p.nature, .montant = p.montant, .quand = midi}), 0);
  ASSERT_GE(T::AjouterPaiement({.nature = 4, .montant = 500, .quand = soir}), 0);  // after the end
  ASSERT_GE(T::AjouterTicket({.numero = 1, .quand = midi, .rendu = 4}), 0);
  ASSERT_GE(T::AjouterTicket({.numero = 2, .quand = soir, .rendu = 40}), 0);

  const STotauxCaisse t = Calculer(T::Local(2026, 3, 10, 18, 0, 0));
  EXPECT_STREQ(t.NumCaisse, "001");
  EXPECT_EQ(t.Especes, 26.3);  // 50 - 20 + 0.1 + 0.2 - 4, rounded
  EXPECT_EQ(t.Cheques, 12);
  EXPECT_EQ(t.Cartes, 30);
  EXPECT_EQ(t.TitresRestaurant, 8);
  EXPECT_EQ(t.ChequesVacances, 5);
  EXPECT_EQ(t.Avoirs, 7);
  EXPECT_EQ(t.Credits, 0);
  EXPECT_EQ(STotauxCaisse::MontantInitial("001", midi), 0);
}

TEST_F(STotauxCaisseTest, TheLastInitialisationBeforeTheEndStartsThePeriodAndBothEndsCount) {
  ASSERT_GE(T::Mouvement("001", T::kInit, 80, T::Local(2026, 3, 9, 19, 0, 0)), 0);
  ASSERT_GE(T::Mouvement("001", T::kInit, 100, matin), 0);
  ASSERT_GE(T::Mouvement("001", T::kInit, 300, soir), 0);  // at the end: not the start
  struct {
    ETimeStamp quand;
    double montant;
    bool compte;
  } cas[] = {{matin - ETimeSpan(1), 1, false}, {matin, 2, true}, {midi, 4, true}, {soir, 8, true},
             {soir + ETimeSpan(1), 16, false}};
  for (const auto& c : cas) ASSERT_GE(T::Mouvement("001", T::kEntree, c.montant, c.quand), 0);
  // Payments are dated to the hundredth: the start's and the end's count.
  ASSERT_GE(T::AjouterPaiement({.montant = 32, .quand = matin - ETimeSpan(100000)}), 0);
  ASSERT_GE(T::AjouterPaiement({.montant = 64, .quand = matin}), 0);
  ASSERT_GE(T::AjouterPaiement({.montant = 128, .quand = soir}), 0);
  ASSERT_GE(T::AjouterPaiement({.montant = 256, .quand = soir + ETimeSpan(100000)}), 0);

  const STotauxCaisse t = Calculer(soir);
  EXPECT_EQ(t.Especes, 2 + 4 + 8 + 64 + 128);
  ETimeStamp debut;
  EXPECT_EQ(STotauxCaisse::MontantInitial("001", soir, &debut), 100);
  EXPECT_EQ(debut, matin);
  EXPECT_EQ(STotauxCaisse::MontantInitial("001", ETimeStamp()), 300);
}

TEST_F(STotauxCaisseTest, DifferencesGoByTheirTypesLabelAndAnExitBeyondTheCashGoesNegative) {
  const int32_t especes = T::TypeEcart(5208), cheques = T::TypeEcart(5206), cartes = T::TypeEcart(5207),
                titres = T::TypeEcart(4195), vacances = T::TypeEcart(7130), autre = T::TypeEcart(0, "Divers");
  ASSERT_GE(T::Mouvement("001", T::kInit, 10, matin), 0);
  const struct {
    int32_t type;
    double montant;
  } ecarts[] = {{especes, -1.5}, {cheques, 2}, {cartes, 3}, {titres, 4}, {vacances, 5}, {autre, 1000}};
  for (const auto& e : ecarts) ASSERT_GE(T::Mouvement("001", e.type, e.montant, midi), 0);
  ASSERT_GE(T::Mouvement("001", T::kSortie, 25, midi), 0);

  const STotauxCaisse t = Calculer(soir);
  EXPECT_EQ(t.EcartEspeces, -1.5);
  EXPECT_EQ(t.EcartCheques, 2);
  EXPECT_EQ(t.EcartCartes, 3);
  EXPECT_EQ(t.EcartTitresRestaurant, 4);
  EXPECT_EQ(t.EcartChequesVacances, 5);
  EXPECT_EQ(t.Especes, -25);
  EXPECT_EQ(t.Cheques + t.Cartes + t.TitresRestaurant + t.ChequesVacances + t.Avoirs, 0);
}

TEST_F(STotauxCaisseTest, CreditNotesOfEveryRegisterCountUntilRemittedAndExpiredOnesGivenOutDoNot) {
  // Credit notes given out (negative payments), one of them expired.
  ASSERT_GE(T::AjouterPaiement({.nature = 16, .montant = -10, .quand = midi, .numeroPiece = 5, .numero = 1}), 0);
  ASSERT_GE(T::AjouterAvoir("001", 5, 1, 3), 0);
  ASSERT_GE(T::AjouterPaiement({.nature = 16, .montant = -20, .quand = midi, .numeroPiece = 5, .numero = 2}), 0);
  ASSERT_GE(T::AjouterAvoir("001", 5, 2, 0), 0);
  // Taken: on another register, before this period; remitted; after the end.
  ASSERT_GE(T::AjouterPaiement({.caisse = "002", .nature = 16, .montant = 7, .quand = T::Local(2026, 1, 2, 10, 0, 0)}), 0);
  ASSERT_GE(T::AjouterPaiement({.caisse = "002", .nature = 16, .montant = 300, .quand = midi, .remis = 1}), 0);
  ASSERT_GE(T::AjouterPaiement({.nature = 16, .montant = 4000, .quand = soir}), 0);
  ASSERT_GE(T::Mouvement("001", T::kInit, 10, matin), 0);

  EXPECT_EQ(Calculer(T::Local(2026, 3, 10, 18, 0, 0)).Avoirs, -20 + 7);
  EXPECT_EQ(Calculer(soir).Avoirs, -20 + 7 + 4000);
}

TEST_F(STotauxCaisseTest, CreditsLeaveOutTicketsTurnedIntoInvoices) {
  ASSERT_GE(T::AjouterTicket({.numero = 1, .quand = midi, .reste = 12.345}), 0);
  ASSERT_GE(T::AjouterTicket({.caisse = "002", .numero = 2, .quand = midi, .reste = 0.1}), 0);
  ASSERT_GE(T::AjouterTicket({.numero = 3, .quand = midi, .reste = 50, .typeTransfert = 23}), 0);
  STotauxCaisse t;
  t.CalculerCredits();
  EXPECT_EQ(t.Credits, 12.45);
  // Calculer leaves Credits alone.
  t.Calculer(soir);
  EXPECT_EQ(t.Credits, 0);
}

TEST_F(STotauxCaisseTest, ActivityIsWhatNoZClosedAndTheFlagLeavesTheInitialisationOut) {
  const ETimeStamp z = T::Local(2026, 3, 9, 20, 0, 0);
  EXPECT_FALSE(STotauxCaisse::CaisseEnActivite(false));
  // What a Z leaves: closed records and the next period's initialisation.
  ASSERT_GE(T::Mouvement("001", T::kEntree, 5, matin, z), 0);
  ASSERT_GE(T::AjouterPaiement({.montant = 5, .quand = matin, .cloture = z}), 0);
  ASSERT_GE(T::AjouterTicket({.numero = 1, .quand = matin, .clos = 1}), 0);
  ASSERT_GE(T::Mouvement("001", T::kInit, 100, z), 0);
  // Another register's open records do not count.
  ASSERT_GE(T::AjouterTicket({.caisse = "002", .numero = 2, .quand = midi}), 0);
  ASSERT_GE(T::Mouvement("002", T::kEntree, 5, midi), 0);
  EXPECT_TRUE(STotauxCaisse::CaisseEnActivite(false));
  EXPECT_FALSE(STotauxCaisse::CaisseEnActivite(true));

  ASSERT_GE(T::AjouterPaiement({.montant = 5, .quand = midi}), 0);
  EXPECT_TRUE(STotauxCaisse::CaisseEnActivite(true));
}

TEST_F(STotauxCaisseTest, AnOpenTicketOrMovementIsActivity) {
  ASSERT_GE(T::AjouterTicket({.numero = 1, .quand = midi}), 0);
  EXPECT_TRUE(STotauxCaisse::CaisseEnActivite(true));
}

}  // namespace
