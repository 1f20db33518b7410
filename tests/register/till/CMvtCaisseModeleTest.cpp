// The rules of the cash-movement entry: each line checked against the cash
// in the drawer, nothing written before OK, all lines written at OK.
#include "register/till/CMvtCaisseModele.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/ketrine/DRubricTable.h"
#include "tests/register/till/TillDossier.h"

namespace {

using T = TillDossier;
using M = CMvtCaisseModele;

class CMvtCaisseModeleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier.IsReady()); }
  // The movements stored for register "001": (type, amount).
  static std::vector<std::pair<int32_t, double>> Stockes() {
    std::vector<std::pair<int32_t, double>> lus;
    CMvtCaisse mouvements;
    mouvements.SetKeyRange(CMvtCaisse::kCleNumero, "001", 4, nullptr, 0);
    for (long p = mouvements.GetFirst(CMvtCaisse::kCleNumero); p >= 0; p = mouvements.GetNext()) {
      const uint8_t* m = T::Record(mouvements);
      lus.push_back({RecordGet<int32_t>(m, CMvtCaisse::kIdType), RecordGet<double>(m, CMvtCaisse::kMontant)});
    }
    return lus;
  }
  TillDossier dossier;
  const ETimeStamp hier = T::Local(2026, 3, 9, 20, 0, 0);
  const ETimeStamp maintenant = T::Local(2026, 3, 10, 12, 0, 0);
};

TEST_F(CMvtCaisseModeleTest, AnExitMayTakeTheWholeCashAndNotOneCentMore) {
  ASSERT_GE(T::Mouvement("001", T::kInit, 100, hier), 0);
  M modele(maintenant);
  EXPECT_EQ(modele.GetMontantInitial(), 100);
  EXPECT_EQ(modele.TypeParDefaut(), T::kEntree);
  ASSERT_EQ(modele.GetTypes().size(), 2u);
  EXPECT_EQ(modele.EcrireLigne(0, T::kSortie, 100.01), M::rSortieRefusee);
  EXPECT_TRUE(modele.GetLignes().empty());
  EXPECT_EQ(modele.GetCaisse(), 100);
  EXPECT_EQ(modele.MessageSortie(100.01),
            Chaine("Vous ne pouvez pas sortir de votre caisse 100.01 \x80.\nVotre caisse ne contient que 100.00 \x80."));
  EXPECT_EQ(modele.EcrireLigne(0, T::kSortie, 100), M::rAccepte);
  EXPECT_EQ(modele.GetCaisse(), 0);
  EXPECT_EQ(std::string(modele.TexteCaisse().GetString()).substr(0, 4), "0.00");
}

TEST_F(CMvtCaisseModeleTest, AnEditedExitIsCheckedAgainstTheCashPlusItsFormerAmount) {
  ASSERT_GE(T::Mouvement("001", T::kInit, 70, hier), 0);
  ASSERT_GE(T::AjouterPaiement({.montant = 30, .quand = hier + ETimeSpan(10000000)}), 0);  // takings count
  M modele(maintenant);
  EXPECT_EQ(modele.GetCaisse(), 100);
  ASSERT_EQ(modele.EcrireLigne(0, T::kSortie, 50), M::rAccepte);
  EXPECT_EQ(modele.GetCaisse(), 50);
  EXPECT_EQ(modele.EcrireLigne(0, T::kSortie, 80), M::rAccepte);  // 50 + 50 - 80
  EXPECT_EQ(modele.GetCaisse(), 20);
  EXPECT_EQ(modele.EcrireLigne(0, T::kSortie, 120), M::rSortieRefusee);
  EXPECT_EQ(modele.GetLignes()[0].montant, 80);
  EXPECT_EQ(modele.GetCaisse(), 20);
  // Refusals of a zero amount or of a type that does not exist leave the
  // line and the cash as they were.
  EXPECT_EQ(modele.EcrireLigne(0, T::kSortie, 0), M::rMontantNul);
  EXPECT_EQ(modele.EcrireLigne(0, 999, 5), M::rTypeInconnu);
  EXPECT_EQ(modele.EcrireLigne(1, T::kEntree, 0), M::rMontantNul);
  ASSERT_EQ(modele.GetLignes().size(), 1u);
  EXPECT_EQ(modele.GetLignes()[0].montant, 80);
  EXPECT_EQ(modele.GetCaisse(), 20);
  // An exit turned into an entry.
  EXPECT_EQ(modele.EcrireLigne(0, T::kEntree, 10), M::rAccepte);
  EXPECT_EQ(modele.GetCaisse(), 110);
}

TEST_F(CMvtCaisseModeleTest, DeletingAnEntryMayMakeTheCashNegativeAndOkThenRefusesWritingNothing) {
  M modele(maintenant);
  ASSERT_EQ(modele.EcrireLigne(0, T::kEntree, 30), M::rAccepte);
  ASSERT_EQ(modele.EcrireLigne(1, T::kSortie, 20), M::rAccepte);
  ASSERT_TRUE(modele.SupprimerLigne(0));
  EXPECT_EQ(modele.GetCaisse(), -20);
  Chaine message;
  EXPECT_FALSE(modele.Valider(message));
  EXPECT_EQ(message, Chaine("Vous ne pouvez pas valider ces mouvements. Le r\xE9sultat est n\xE9gatif (-20.00)"));
  EXPECT_TRUE(Stockes().empty());
  EXPECT_FALSE(modele.SupprimerLigne(5));
  // The exit turned into an entry: the lines are written at OK, in the
  // register, in their order.
  ASSERT_EQ(modele.EcrireLigne(0, T::kEntree, 30), M::rAccepte);
  ASSERT_EQ(modele.EcrireLigne(1, T::kSortie, 5), M::rAccepte);
  EXPECT_TRUE(modele.Valider(message));
  EXPECT_TRUE(message.IsEmpty());
  EXPECT_EQ(Stockes(), (std::vector<std::pair<int32_t, double>>{{T::kEntree, 30}, {T::kSortie, 5}}));
  EXPECT_TRUE(modele.GetLignes().empty());
}

TEST_F(CMvtCaisseModeleTest, CancelWritesNothingAndAFailedWriteAtOkWritesNoLine) {
  ASSERT_GE(T::Mouvement("001", T::kEntree, 1, hier), 0);
  const auto avant = Stockes();
  {
    M modele(maintenant);
    ASSERT_EQ(modele.EcrireLigne(0, T::kEntree, 10), M::rAccepte);
    ASSERT_EQ(modele.EcrireLigne(1, T::kEntree, 20), M::rAccepte);
  }
  EXPECT_EQ(Stockes(), avant);

  // The second line's insert is refused: a unique index on the amount's
  // first bytes makes 20 collide with the movement of 20 already there.
  ASSERT_GE(T::Mouvement("001", T::kEntree, 20, hier), 0);
  const auto stockes = Stockes();
  const std::string table = GDataTable(CMvtCaisse::kTableId).GetRubric()->GetName().GetString();
  ASSERT_TRUE(dossier.Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(rec, " +
                          std::to_string(CMvtCaisse::kMontant + 1) + ", 8))"));
  M modele(maintenant);
  ASSERT_EQ(modele.EcrireLigne(0, T::kEntree, 10), M::rAccepte);
  ASSERT_EQ(modele.EcrireLigne(1, T::kEntree, 20), M::rAccepte);
  Chaine message;
  EXPECT_FALSE(modele.Valider(message));
  EXPECT_TRUE(message.IsEmpty());
  EXPECT_FALSE(GDataTable(CMvtCaisse::kTableId).IsInTransaction());
  EXPECT_EQ(Stockes(), stockes);
  EXPECT_EQ(modele.GetLignes().size(), 2u);
  ASSERT_TRUE(dossier.Sql("DROP INDEX essai_refus"));
}

}  // namespace
