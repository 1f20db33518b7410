// Changing and deleting the lines of the sale: the refusals by line
// state, grouping like lines, sub-totals kept current.
#include <string>

#include "base/NumberText.h"
#include "business/catalogue/CComposant.h"
#include "business/documents/CLigneComp.h"
#include "dict/Fidelite.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "tests/register/ticket/TicketFixture.h"

namespace {

namespace L = dict::Ligne;
namespace P = dict::Piece;

class ChangementsLignes : public TicketTest {
 protected:
  void SetUp() override {
    TicketTest::SetUp();
    AjouterArticle("A1", 3);
    AjouterArticle("A2", 5);
  }
  // Sets the state of the line `i` of the sale as stored.
  void SetEtat(CTicket& ticket, size_t i, uint8_t etat) {
    const auto lignes = Lignes(ticket);
    CLigne& l = *ticket.GetPiece().GetLignes();
    ASSERT_GE(l.GetEqual(CLigne::kCleLigne, lignes[i].data(), CLigne::kTailleCle), 0);
    R::Record(l)[L::TypeLigneTicket.offset] = etat;
    ASSERT_GE(l.Update(), 0);
  }
  static double Reste(CTicket& ticket) { return M(D(R::Record(ticket.GetPiece()), P::ResteAPayer.offset)); }
};

TEST_F(ChangementsLignes, StatesRefuseWhatTheyLock) {
  enum { q, n, pu, rem, mnt, dep };
  struct Cas {
    uint8_t etat;
    bool accepte[6];  // quantity, count, unit price, rate, amount, deposit amount
  };
  const Cas cas[] = {
      {0, {true, true, true, true, true, true}},      {1, {true, true, true, true, true, true}},
      {2, {false, false, false, false, false, false}}, {3, {false, false, false, false, false, true}},
      {4, {false, false, false, false, false, true}},  {5, {false, false, true, true, true, true}},
      {6, {false, false, false, false, false, false}},
  };
  for (const Cas& c : cas) {
    for (int op = q; op <= dep; ++op) {
      CTicket ticket(&host, &settings, &caisse);
      ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 2, 0), nullptr);
      SetEtat(ticket, 0, c.etat);
      const std::vector<uint8_t> avant = Lignes(ticket)[0];
      const double reste = Reste(ticket);
      const uint8_t* cle = avant.data();
      bool fait = false;
      switch (op) {
        case q: fait = ticket.ChangerQuantite(cle, 4); break;
        case n: fait = ticket.ChangerNombre(cle, 4, 0); break;
        case pu: fait = ticket.ChangerPrixUnitaire(cle, 2, 0); break;
        case rem: fait = ticket.ChangerRemiseLigne(cle, 10); break;
        case mnt: fait = ticket.ChangerRemiseLigneMontant(cle, 1, nullptr); break;
        case dep: fait = ticket.ChangerRemiseLigneMontant(cle, 1, "RES001"); break;
      }
      const std::string nom = "state " + std::to_string(c.etat) + " operation " + std::to_string(op);
      EXPECT_EQ(fait, c.accepte[op]) << nom;
      EXPECT_FALSE(ticket.GetPiece().IsInTransaction()) << nom;
      if (!fait) {
        EXPECT_EQ(Lignes(ticket)[0], avant) << nom;
        EXPECT_EQ(Reste(ticket), reste) << nom;
      } else {
        EXPECT_NE(Reste(ticket), reste) << nom;
      }
    }
  }
}

TEST_F(ChangementsLignes, ChangesReachTheLineAndTheTotals) {
  CTicket ticket(&host, &settings, &caisse);
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 2, 0), nullptr);
  const std::vector<uint8_t> cle = Lignes(ticket)[0];
  ASSERT_TRUE(ticket.ChangerQuantite(cle.data(), 3));
  EXPECT_EQ(Reste(ticket), 9.0);
  ASSERT_TRUE(ticket.ChangerRemiseLigne(cle.data(), 10));
  EXPECT_EQ(Reste(ticket), 8.1);
  // Offered, then given back.
  ASSERT_TRUE(ticket.OffrirLigne(cle.data(), 0));
  EXPECT_EQ(Reste(ticket), 0.0);
  EXPECT_EQ(Lignes(ticket)[0][L::FlagFidelite.offset], 1);
  ASSERT_TRUE(ticket.OffrirLigne(cle.data(), 0));
  EXPECT_EQ(D(Lignes(ticket)[0], L::TauxRemise.offset), 0.0);
  EXPECT_EQ(Reste(ticket), 9.0);
  // A discount amount on a line without price sets the rate to 0.
  ASSERT_TRUE(ticket.ChangerPrixUnitaire(cle.data(), 0, 1));
  ASSERT_TRUE(ticket.ChangerRemiseLigneMontant(cle.data(), 1.5, nullptr));
  EXPECT_EQ(D(Lignes(ticket)[0], L::RemiseUnitTTC.offset), 1.5);
  EXPECT_EQ(D(Lignes(ticket)[0], L::TauxRemise.offset), 0.0);
  ticket.ModifierDesignation(cle.data(), Chaine(std::string(100, 'x').c_str()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Lignes(ticket)[0].data() + L::Designation.offset)),
            std::string(80, 'x'));
}

TEST_F(ChangementsLignes, GroupingLikeLines) {
  CTicket ticket(&host, &settings, &caisse);
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 2, 0), nullptr);
  ASSERT_NE(ticket.AjouterArticle("A2", 0, false, 0, 0, 1, 0), nullptr);
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 3, 0), nullptr);
  ASSERT_NE(ticket.AjouterArticle("A2", 0, false, 0, 0, 1, 0), nullptr);
  // The second A2 at another unit price stays apart.
  ASSERT_TRUE(ticket.ChangerPrixUnitaire(Lignes(ticket)[3].data(), 4, 1));
  const double reste = Reste(ticket);
  EXPECT_EQ(reste, 3 * 5 + 5 + 4.0);
  ticket.RegrouperLignes();
  const auto lignes = Lignes(ticket);
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(lignes[0].data() + L::CodeArticle.offset)), "A1");
  EXPECT_EQ(D(lignes[0], L::QteSaisie.offset), 5.0);
  EXPECT_EQ(M(D(lignes[0], L::MontantTTC.offset)), 15.0);
  EXPECT_EQ(D(lignes[1], L::PxUnitTTC.offset), 5.0);
  EXPECT_EQ(D(lignes[2], L::PxUnitTTC.offset), 4.0);
  EXPECT_EQ(Reste(ticket), reste);
  EXPECT_FALSE(ticket.GetPiece().IsInTransaction());
}

TEST_F(ChangementsLignes, SubTotalsFollowChangesAndDeletions) {
  CTicket ticket(&host, &settings, &caisse);
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 1, 0), nullptr);
  ASSERT_NE(ticket.AjouterArticle("A2", 0, false, 0, 0, 1, 0), nullptr);
  ticket.AjouterSousTotal();
  ASSERT_NE(ticket.AjouterArticle("A2", 0, false, 0, 0, 2, 0), nullptr);
  ticket.AjouterSousTotal();
  auto lignes = Lignes(ticket);
  ASSERT_EQ(lignes.size(), 5u);
  EXPECT_EQ(M(D(lignes[2], L::MontantTTC.offset)), 8.0);
  // A change of the first line reaches the sub-total that follows it.
  ASSERT_TRUE(ticket.ChangerQuantite(lignes[0].data(), 3));
  lignes = Lignes(ticket);
  EXPECT_EQ(M(D(lignes[2], L::MontantTTC.offset)), 14.0);
  EXPECT_EQ(M(D(lignes[4], L::MontantTTC.offset)), 10.0);
  EXPECT_EQ(Reste(ticket), 24.0);
  // Deleting a line above the sub-totals recalculates them all.
  ASSERT_TRUE(ticket.SupprimerLigne(lignes[1].data(), false, false));
  lignes = Lignes(ticket);
  ASSERT_EQ(lignes.size(), 4u);
  EXPECT_EQ(M(D(lignes[1], L::MontantTTC.offset)), 9.0);
  EXPECT_EQ(M(D(lignes[3], L::MontantTTC.offset)), 10.0);
  EXPECT_EQ(Reste(ticket), 19.0);
  // Deleting a sub-total counts one less.
  ASSERT_TRUE(ticket.SupprimerLigne(lignes[3].data(), false, false));
  EXPECT_EQ(RecordGet<int16_t>(R::Record(ticket.GetPiece()), P::NumeroLignesTotalSous.offset), 1);
  EXPECT_EQ(Reste(ticket), 19.0);
  EXPECT_FALSE(ticket.GetPiece().IsInTransaction());
}

TEST_F(ChangementsLignes, ALoyaltyGiftGoesOnlyConfirmedAndTakesItsProgrammeAlong) {
  CTicket ticket(&host, &settings, &caisse);
  ASSERT_NE(ticket.AjouterArticle("A1", 0, false, 0, 0, 1, 0), nullptr);
  ASSERT_NE(ticket.AjouterArticle("A2", 4, false, 1, 0, 1, 0), nullptr);
  uint8_t programme[CTicket::kTailleFidelite] = {};
  RecordPut<uint16_t>(programme, dict::Fidelite::CodeFidelite.offset, 4);
  RecordPut<int32_t>(programme, dict::Fidelite::TypeGain.offset, 2);
  ticket.SetFidelite(programme);
  const std::vector<uint8_t> cadeau = Lignes(ticket)[1];
  ASSERT_NE(RecordGet<int16_t>(cadeau.data(), L::NumFidelite.offset), 0);
  EXPECT_FALSE(ticket.ChangerRemiseLigne(cadeau.data(), 10));
  EXPECT_FALSE(ticket.SupprimerLigne(cadeau.data(), false, false));
  EXPECT_EQ(Lignes(ticket).size(), 2u);
  EXPECT_EQ(RecordGet<uint16_t>(ticket.GetFidelite(), dict::Fidelite::CodeFidelite.offset), 4);
  EXPECT_TRUE(ticket.SupprimerLigne(cadeau.data(), true, false));
  EXPECT_EQ(Lignes(ticket).size(), 1u);
  EXPECT_EQ(RecordGet<uint16_t>(ticket.GetFidelite(), dict::Fidelite::CodeFidelite.offset), 0);
  EXPECT_EQ(Reste(ticket), 3.0);
}

// A kit of two A1 and three A2.
class LignesComposees : public ChangementsLignes {
 protected:
  void SetUp() override {
    ChangementsLignes::SetUp();
    for (auto [code, quantite] : {std::pair{"A1", 2.0}, std::pair{"A2", 3.0}}) {
      CComposant composants;
      composants.InitBuffer();
      RecordPutText(R::Record(composants), CComposant::kCodeCompose, CComposant::kCodeSize, "KIT");
      RecordPutText(R::Record(composants), CComposant::kCodeComposant, CComposant::kCodeSize, code);
      RecordPut<double>(R::Record(composants), CComposant::kQuantite, quantite);
      RecordPut<double>(R::Record(composants), CComposant::kPosition, quantite);
      ASSERT_GE(composants.Insert(), 0);
    }
    AjouterArticle("KIT", 20, [](uint8_t* a) { a[CArticle::kTypeArt] = 2; });
  }
  // The quantities of the components of the line `ligne`, in order.
  std::vector<double> Composants(CTicket& ticket, const std::vector<uint8_t>& ligne) {
    std::vector<double> quantites;
    CLigneComp& c = *ticket.GetPiece().GetLignes()->GetLignesComp();
    for (long p = c.GetFirstComposant(ligne.data()); p >= 0; p = c.GetNext())
      quantites.push_back(RecordGet<double>(R::Record(c), CLigneComp::kQuantite));
    return quantites;
  }
};

TEST_F(LignesComposees, ComponentsFollowTheLineUnlessASubTotalTakesTheChange) {
  CTicket ticket(&host, &settings, &caisse);
  ASSERT_NE(ticket.AjouterArticle("KIT", 0, false, 0, 0, 1, 0), nullptr);
  EXPECT_EQ(Composants(ticket, Lignes(ticket)[0]), (std::vector<double>{2, 3}));
  ASSERT_TRUE(ticket.ChangerQuantite(Lignes(ticket)[0].data(), 2));
  EXPECT_EQ(Composants(ticket, Lignes(ticket)[0]), (std::vector<double>{4, 6}));
  EXPECT_EQ(Reste(ticket), 40.0);

  // With a sub-total after it, the sub-total takes the change and the
  // components stay as they were.
  ticket.AjouterSousTotal();
  ASSERT_TRUE(ticket.ChangerQuantite(Lignes(ticket)[0].data(), 3));
  const auto lignes = Lignes(ticket);
  EXPECT_EQ(M(D(lignes[1], L::MontantTTC.offset)), 60.0);
  EXPECT_EQ(Composants(ticket, lignes[0]), (std::vector<double>{4, 6}));
  EXPECT_EQ(Reste(ticket), 60.0);
}

}  // namespace
