// The customer orders to deliver after a reception: the stock of the
// received articles shared among the open orders in date order, which
// orders are kept, how the delivery opens on them, and the partial
// delivery pre-filled from what the search gave.
#include <gtest/gtest.h>

#include <vector>

#include "data/EAppServices.h"
#include "management/editor/CArticlesRecus.h"
#include "management/editor/CLivraisonGlobaleDlg.h"
#include "management/editor/CLivraisonPartielleDlg.h"
#include "tests/management/editor/CommandesFixture.h"
#include "ui/controls/IProgressDlg.h"

namespace {

using namespace commandes_test;

class CommandesALivrerTest : public CommandesFixture {
 protected:
  long Commande(int32_t numero, int jours, const std::vector<Ligne>& lignes) {
    return CommandesFixture::Commande(TypePiece::kCommandeClient, "CC", numero, jours, lignes);
  }
  // What the search hands to the delivery.
  struct Livraison {
    std::vector<int32_t> numeros;
    bool pointerTout = false;
    bool allocation = false;
  };
  std::vector<Livraison> Chercher(const std::vector<Chaine>& recus, int reponse = EAppServices::kIdYes) {
    std::vector<Livraison> livraisons;
    dossier.Messages().QueueAnswer(reponse);
    CArticlesRecus(recus).FindDeliverableOrders(
        nullptr, [&](const std::vector<PieceIdentite>& commandes, bool pointerTout, FDictionnary<double>* allocation) {
          Livraison l{{}, pointerTout, allocation != nullptr};
          for (const PieceIdentite& c : commandes) l.numeros.push_back(c.numero);
          livraisons.push_back(l);
        });
    return livraisons;
  }
};

// A stock of 10 received for two orders of 6: the first is served in
// full, the second gets 4; both are delivered, none pointed, no
// allotment. The question answered No looks for nothing; no received
// article asks nothing.
TEST_F(CommandesALivrerTest, TheStockReceivedGoesToTheOrdersInDateOrder) {
  Article("A", 10);
  Commande(2, 1, {{"A", 6}});
  Commande(1, 3, {{"A", 6}});
  std::vector<PieceIdentite> commandes;
  bool servies = true;
  FDictionnary<double> allocation;
  ASSERT_TRUE(CArticlesRecus({"A"}).Rechercher(commandes, servies, allocation, nullptr));
  ASSERT_EQ(commandes.size(), 2u);
  EXPECT_EQ(commandes[0].numero, 1);
  EXPECT_FALSE(servies);
  ASSERT_NE(allocation.Lookup("A"), nullptr);
  EXPECT_DOUBLE_EQ(*allocation.Lookup("A"), 10) << "all the stock is given, no more";

  const std::vector<Livraison> livraisons = Chercher({"A"});
  ASSERT_EQ(livraisons.size(), 1u);
  EXPECT_EQ(livraisons[0].numeros, (std::vector<int32_t>{1, 2}));
  EXPECT_FALSE(livraisons[0].pointerTout);
  EXPECT_FALSE(livraisons[0].allocation);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(Dit(CArticlesRecus::IDS_RECHERCHER));

  EXPECT_TRUE(Chercher({"A"}, EAppServices::kIdNo).empty());
  dossier.Messages().Clear();
  EXPECT_TRUE(Chercher({}).empty());
  EXPECT_TRUE(Messages().empty());
}

// Which orders are kept: one the stock covers is delivered pointed; one
// needing only articles not received is not kept, its stock whatever; a
// line delivered already takes nothing; a third order after the stock
// is gone gets nothing. With none kept, 63304 says so.
TEST_F(CommandesALivrerTest, OnlyOrdersThatGetSomeOfTheReceivedStockAreKept) {
  Article("A", 5);
  Article("B", 100);
  Commande(1, 4, {{"A", 3, 3}, {"B", 1}});  // A delivered: takes nothing
  Commande(2, 3, {{"A", 5}});
  Commande(3, 2, {{"B", 2}});  // B was not received
  Commande(4, 1, {{"A", 1}});  // nothing left of A
  const std::vector<Livraison> livraisons = Chercher({"A"});
  ASSERT_EQ(livraisons.size(), 1u);
  EXPECT_EQ(livraisons[0].numeros, (std::vector<int32_t>{2}));
  EXPECT_TRUE(livraisons[0].pointerTout);
  EXPECT_FALSE(livraisons[0].allocation);

  dossier.Messages().Clear();
  EXPECT_TRUE(Chercher({"Z"}).empty());
  EXPECT_TRUE(Dit(CArticlesRecus::IDS_AUCUNE));
}

// Stopping the search ends it after the order under way.
TEST_F(CommandesALivrerTest, AStoppedSearchFindsNothingMore) {
  Article("A", 10);
  Commande(1, 2, {{"A", 1}});
  Commande(2, 1, {{"A", 1}});
  struct Arret : IProgressDlg {
    bool IsCancelled() override { return true; }
    void SetRange(int32_t, int32_t) override {}
    void SetStep(int32_t) override {}
    void SetPos(int32_t) override {}
    void OffsetPos(int32_t) override {}
    void StepIt() override {}
    void ShowProgress(bool, int32_t) override {}
  } arret;
  std::vector<PieceIdentite> commandes;
  bool servies = true;
  FDictionnary<double> allocation;
  EXPECT_FALSE(CArticlesRecus({"A"}).Rechercher(commandes, servies, allocation, &arret));
  EXPECT_EQ(commandes.size(), 1u);
}

// One order served in part: the delivery opens its partial delivery at
// once, the first line of the article pre-filled with the 4 received
// (not its second line), the article not received with the stock of its
// depot; Cancel gives everything back, OK marks the order partial.
TEST_F(CommandesALivrerTest, OneOrderServedInPartOpensItsPartialDeliveryPreFilled) {
  Article("A", 4);
  Article("B", 1);
  const long commande = Commande(1, 1, {{"A", 6}, {"B", 3}, {"A", 2}});
  std::vector<PieceIdentite> trouvees;
  bool servies = true;
  FDictionnary<double> allocation;
  ASSERT_TRUE(CArticlesRecus({"A"}).Rechercher(trouvees, servies, allocation, nullptr));
  ASSERT_EQ(trouvees.size(), 1u);
  ASSERT_FALSE(servies);
  for (const bool ok : {false, true}) {
    int ouvertes = 0;
    double total = 0;
    CLivraisonGlobaleDlg dialogue;
    dialogue.m_executerPartielle = [&](CLivraisonPartielleDlg& partielle) {
      ++ouvertes;
      partielle.show();
      total = partielle.GetTotal();
      EXPECT_EQ(Lire(commande).lignes, (std::vector<std::pair<double, double>>{{0, 4}, {0, 1}, {0, 0}}));
      if (ok) partielle.accept();
      else partielle.reject();
      return partielle.result();
    };
    Executer(dialogue, trouvees, servies, [&] {
      EXPECT_EQ(ouvertes, 1);
      EXPECT_DOUBLE_EQ(total, 5);
      EXPECT_EQ(Lire(commande).partiel, ok ? 1 : 0);
      EXPECT_EQ(allocation.Lookup("A") == nullptr, ok) << "consumed, or given back on Cancel";
      if (!ok) {
        EXPECT_EQ(Lire(commande).lignes, (std::vector<std::pair<double, double>>{{0, 0}, {0, 0}, {0, 0}}));
      }
    }, &allocation);
  }
}

}  // namespace
