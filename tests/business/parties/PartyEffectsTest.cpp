// A document's effect on its party through the updates the parties library
// registers with the documents: customer or supplier figures, the
// representative brought back into activity, and the amount paid
// recomputed from the payments.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "framework/ketrine/DRubricTable.h"
#include "business/parties/CFidelite.h"
#include "business/parties/CFourn.h"
#include "business/parties/CRepresentant.h"
#include "business/parties/RegisterPartyEffects.h"
#include "tests/fixtures/Engine.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/business/parties/PartiesDossier.h"

namespace party_effects_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

class PartyEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    RegisterPartyEffects();
    ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
    for (const char* code : {"R1", "R2"}) ASSERT_GE(AjouterRepresentant(code, 1), 0);
  }
  void TearDown() override {
    PartyEffects::SetMajCumulsClient({});
    PartyEffects::SetMajCumulsFournisseur({});
    PartyEffects::SetRendreFideliteUtilisee({});
  }
  long AjouterRepresentant(const char* code, int16_t etat) {
    CRepresentant representants;
    representants.InitBuffer();
    RecordPutText(R(representants), CRepresentant::kCode, 7, code);
    RecordPut<int16_t>(R(representants), CRepresentant::kEtat, etat);
    return representants.Insert();
  }
  int16_t Etat(const char* code) {
    CRepresentant representants;
    char cle[7] = {};
    std::strcpy(cle, code);
    EXPECT_GE(representants.GetEqual(0, cle, sizeof cle), 0);
    return RecordGet<int16_t>(R(representants), CRepresentant::kEtat);
  }
  double Client(int offset) {
    char cle[CClient::kCodeSize] = "C1";
    EXPECT_GE(clients.GetEqual(0, cle, sizeof cle), 0);
    return RecordGet<double>(R(clients), offset);
  }
  // A document of the company currency written for `tiers`.
  long Ecrire(CPiece& p, uint8_t type, const char* prefixe, const char* tiers, double regle, double reste) {
    DocumentsDossier::NouvellePiece(p, type, prefixe, 1);
    uint8_t* r = R(p);
    RecordPutText(r, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, tiers);
    std::memcpy(r + CPiece::kCodeDevise, dossier.SocieteRecord() + CSociete::kCodeDevise, CPiece::kTailleCodeDevise);
    RecordPut<EDate>(r, CPiece::kDatePiece, EDate(2026, 3, 2));
    RecordPut<double>(r, CPiece::kTauxDevise, 1);
    RecordPut<double>(r, CPiece::kTotalRegle, regle);
    RecordPut<double>(r, CPiece::kResteAPayer, reste);
    return p.Insert();
  }

  PartiesDossier dossier;
  CClient clients;
};

TEST_F(PartyEffectsTest, SaleMovesTheCustomerAndWakesItsRepresentative) {
  CPiece facture;
  ASSERT_GE(Ecrire(facture, TypePiece::kFacture, "FC", "C1", 40, 60), 0);
  RecordPutText(R(facture), CPiece::kCodeRepresentant, CPiece::kTailleCodeRepresentant, "R1");

  ASSERT_TRUE(facture.MajCumulsTiers(true, true));
  EXPECT_DOUBLE_EQ(Client(CClient::kCAVentes), 100);
  EXPECT_DOUBLE_EQ(Client(CClient::kSolde), 40);
  EXPECT_EQ(Etat("R1"), 0);
  EXPECT_EQ(Etat("R2"), 1);

  // Taken back: the figures return, the representative stays active.
  ASSERT_TRUE(facture.MajCumulsTiers(false, true));
  EXPECT_DOUBLE_EQ(Client(CClient::kCAVentes), 0);
  EXPECT_DOUBLE_EQ(Client(CClient::kSolde), 0);
  EXPECT_EQ(Etat("R1"), 0);

  // Taking a sale back never wakes a representative.
  RecordPutText(R(facture), CPiece::kCodeRepresentant, CPiece::kTailleCodeRepresentant, "R2");
  ASSERT_TRUE(facture.MajCumulsTiers(false, false));
  EXPECT_EQ(Etat("R2"), 1);
}

TEST_F(PartyEffectsTest, UnknownPartyIsRefusedWithItsCode) {
  CPiece facture, achat;
  ASSERT_GE(Ecrire(facture, TypePiece::kFacture, "FC", "C9", 40, 60), 0);
  Chaine raison;
  EXPECT_FALSE(facture.MajCumulsTiers(true, true, &raison));
  EXPECT_NE(std::string(raison.GetString()).find("C9"), std::string::npos);
  ASSERT_GE(Ecrire(achat, TypePiece::kFactureFournisseur, "FF", "F9", 40, 60), 0);
  EXPECT_FALSE(achat.MajCumulsTiers(true, true));
  EXPECT_DOUBLE_EQ(Client(CClient::kCAVentes), 0);
}

TEST_F(PartyEffectsTest, AmountPaidFromThePaymentsThenTakenBackFromTheSupplier) {
  CFourn fourn;
  fourn.InitBuffer();
  RecordPutText(R(fourn), CFourn::kCode, CFourn::kTailleCode, "F1");
  ASSERT_GE(fourn.Insert(), 0);
  CPiece achat;
  ASSERT_GE(Ecrire(achat, TypePiece::kFactureFournisseur, "FF", "F1", 0, 0), 0);
  ASSERT_GE(DocumentsDossier::AjouterPaiement(achat, 30, "a"), 0);
  ASSERT_GE(DocumentsDossier::AjouterPaiement(achat, 20, "b"), 0);
  RecordPut<double>(R(achat), CPiece::kRenduMonnaie, 5);

  ASSERT_TRUE(achat.CalcTotalRegleSimple());
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(achat), CPiece::kTotalRegle), 45);
  ASSERT_GE(fourn.GetEqual(0, "F1", CFourn::kTailleCode), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(fourn), CFourn::kSolde), -45);
  EXPECT_DOUBLE_EQ(RecordGet<double>(R(fourn), CFourn::kCAAchats), -45);
}

// A register ticket of C1 that used a reward of programme 5 (by points,
// threshold 100) while C1 held 30 points.
class RecompenseUtiliseeTest : public PartyEffectsTest {
 protected:
  void SetUp() override {
    PartyEffectsTest::SetUp();
    CFidelite programmes;
    for (const auto& [code, gain] : {std::pair<int16_t, int32_t>{5, CFidelite::kGainRemise}, {6, CFidelite::kGainBon}}) {
      programmes.InitBuffer();
      uint8_t* f = R(programmes);
      RecordPut<int16_t>(f, CFidelite::kCodeFidelite, code);
      RecordPut<int32_t>(f, CFidelite::kTypeCarte, CFidelite::kParPoints);
      RecordPut<int32_t>(f, CFidelite::kTypeGain, gain);
      RecordPut(f, CFidelite::kSeuil, 100.0);
      f[CFidelite::kActive] = 1;
      ASSERT_GE(programmes.Insert(), 0);
    }
    char cle[CClient::kCodeSize] = "C1";
    const long pos = clients.GetEqual(0, cle, sizeof cle);
    ASSERT_GE(pos, 0);
    RecordPut<EDate>(R(clients), CClient::kDateDebutFidelite, EDate(2026, 1, 1));
    RecordPut<int32_t>(R(clients), CClient::kPoints, 30);
    ASSERT_GE(clients.Update(pos), 0);
    // The ticket's own figures are not under test here.
    PartyEffects::SetMajCumulsClient([this](uint8_t*, bool, double, bool) { return majCumuls(); });
  }
  long Ticket(CPiece& ticket, int16_t programme) {
    const long pos = Ecrire(ticket, TypePiece::kTicketCaisse, "TK", "C1", 0, 0);
    if (pos < 0) return pos;
    RecordPut<int16_t>(R(ticket), CPiece::kFideliteUtilisee, programme);
    return ticket.Update(pos) >= 0 && ticket.RePos(pos) >= 0 ? pos : -1;
  }
  int32_t Points() {
    char cle[CClient::kCodeSize] = "C1";
    EXPECT_GE(clients.GetEqual(0, cle, sizeof cle), 0);
    return RecordGet<int32_t>(R(clients), CClient::kPoints);
  }
  std::function<bool()> majCumuls = [] { return true; };
};

TEST_F(RecompenseUtiliseeTest, DeletedTicketGivesItsRewardBack) {
  CPiece ticket;
  ASSERT_GE(Ticket(ticket, 5), 0);
  ASSERT_TRUE(ticket.DeleteOne());
  EXPECT_EQ(Points(), 130);
  EXPECT_EQ(ticket.GetPiece(TypePiece::kTicketCaisse, "TK", 1), -1);
}

TEST_F(RecompenseUtiliseeTest, VoucherRewardOrNoneLeavesTheCountersAlone) {
  for (const int16_t programme : {int16_t{6}, int16_t{0}, int16_t{9}}) {
    CPiece ticket;
    ASSERT_GE(Ticket(ticket, programme), 0);
    ASSERT_TRUE(ticket.DeleteOne()) << programme;
    EXPECT_EQ(Points(), 30) << programme;
  }
}

TEST_F(RecompenseUtiliseeTest, WithoutCascadeNothingComesBack) {
  CPiece ticket;
  ASSERT_GE(Ticket(ticket, 5), 0);
  ticket.SetCascade(false);
  ASSERT_TRUE(ticket.DeleteOne());
  EXPECT_EQ(Points(), 30);
}

// The ticket's header is taken by another holder while the delete runs: the
// reward given back is rolled back with the rest.
TEST_F(RecompenseUtiliseeTest, FailedDeleteKeepsTheRewardUsed) {
  CPiece ticket;
  const long pos = Ticket(ticket, 5);
  ASSERT_GE(pos, 0);
  OtherLocks autre(dossier.Folder());
  ASSERT_TRUE(autre.IsReady());
  const Chaine fichier = ticket.GetRubric()->GetFileName();
  majCumuls = [&] { return autre->Lock(fichier, pos, false); };
  EXPECT_FALSE(ticket.DeleteOne());
  EXPECT_FALSE(ticket.IsInTransaction());
  EXPECT_EQ(Points(), 30);
  EXPECT_EQ(ticket.GetPiece(TypePiece::kTicketCaisse, "TK", 1), pos);
  autre->Unlock(fichier, pos);
}

}  // namespace

}  // namespace party_effects_test
