// A document's effect on its party through the updates the parties library
// registers with the documents: customer or supplier figures, the
// representative brought back into activity, and the amount paid
// recomputed from the payments.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/PartyEffects.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "business/parties/CRepresentant.h"
#include "business/parties/RegisterPartyEffects.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "tests/business/parties/PartiesDossier.h"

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

}  // namespace
