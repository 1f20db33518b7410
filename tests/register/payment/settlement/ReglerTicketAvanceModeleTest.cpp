// The advanced settlement's controller over a dossier: the entry, the
// refusals of a mode line, the reach and comment of a line, vouchers and
// credit notes reserved and given back, and "Valider" with and without a
// surplus.
#include "register/payment/CReglerTicketAvanceModele.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/StringText.h"
#include "business/parties/CBonAchats.h"
#include "business/documents/CPiece.h"
#include "register/payment/CTicketNonRegle.h"
#include "business/parties/CHistFid.h"
#include "business/parties/CFidelite.h"
#include "dict/Societe.h"
#include "tests/register/payment/settlement/SettlementDossier.h"

namespace ReglerTicketAvanceModeleTest {

using D = SettlementDossier;
using A = CReglerTicketAvanceModele;

class Caisse : public IReglementsHote {
 public:
  double EspecesEnCaisse() override { return especes; }
  double especes = 0;
};

class ReglerTicketAvanceTest : public ::testing::Test {
 protected:
  CSaisieReglementsModele& Vue(std::vector<int> lignes) {
    vue = std::make_unique<CSaisieReglementsModele>(Chaine("C1"));
    vue->Actualiser();
    vue->SelectionnerTickets(lignes);
    return *vue;
  }
  static bool Payer(A& a, const char* mode, double montant) {
    a.SetSaisie(montant);
    return a.AjouterMode(Chaine(mode));
  }
  static long Bon(int32_t numero, double montant, int32_t etat = CBonAchats::kVendu) {
    CBonAchats bons;
    bons.InitBuffer();
    uint8_t* b = D::Record(bons);
    b[CBonAchats::kTypeBon] = CBonAchats::kBonAchat;
    RecordPut<int32_t>(b, CBonAchats::kNumBon, numero);
    RecordPut<double>(b, CBonAchats::kMontant, montant);
    RecordPut<int32_t>(b, CBonAchats::kEtatBon, etat);
    RecordPutText(b, CBonAchats::kCodeClient, CBonAchats::kTailleCodeClient, "C1");
    EDate aujourdhui;
    aujourdhui.Today();
    RecordPut<EDate>(b, CBonAchats::kDateEmission, aujourdhui);
    RecordPut<uint16_t>(b, CBonAchats::kDureeValidite, 12);
    return bons.Insert();
  }
  static uint32_t Avoir(double montant) { return D::Avoir(montant); }
  struct Reserve {
    int32_t etat;
    std::string prefixe;
    int32_t numero;
  };
  static Reserve LireBon(long pos) {
    CBonAchats bons;
    const uint8_t* b = D::Lire(bons, pos);
    return {RecordGet<int32_t>(b, CBonAchats::kEtatBon), reinterpret_cast<const char*>(b + CBonAchats::kReglPrefixe),
            RecordGet<int32_t>(b, CBonAchats::kReglNumero)};
  }
  static Reserve LireAvoir(uint32_t numero) {
    CAvoirs avoirs;
    EXPECT_GE(avoirs.GetEqual(0, &numero, sizeof numero), 0);
    const uint8_t* a = D::Record(avoirs);
    return {RecordGet<int32_t>(a, CAvoirs::kEtatAvoir), reinterpret_cast<const char*>(a + CAvoirs::kUtilPrefixe),
            RecordGet<int32_t>(a, CAvoirs::kUtilNumero)};
  }
  D dossier;
  std::unique_ptr<CSaisieReglementsModele> vue;
};

TEST_F(ReglerTicketAvanceTest, TheEntryIsKeyedDigitByDigit) {
  D::Ouvert(1, 42.5);
  A a(Vue({0}));
  for (int d : {1, 2}) a.Chiffre(d);
  a.Point();
  a.Point();  // a second point does nothing
  for (int d : {3, 4, 5}) a.Chiffre(d);  // beyond the amount decimals: ignored
  EXPECT_DOUBLE_EQ(a.GetSaisie(), 12.34);
  EXPECT_EQ(a.GetTexteSaisie(), Chaine("12.34"));
  a.Effacer();
  EXPECT_EQ(a.GetTexteSaisie(), Chaine("0"));
  a.Reste();
  EXPECT_DOUBLE_EQ(a.GetSaisie(), 42.5);
  ASSERT_TRUE(a.AjouterMode(Chaine("ESP")));
  EXPECT_DOUBLE_EQ(a.GetResteARegler(), 0);
  a.Reste();  // nothing remaining
  EXPECT_DOUBLE_EQ(a.GetSaisie(), 0);
  EXPECT_FALSE(a.AjouterMode(Chaine("ESP")));  // nothing keyed, nothing remaining
  EXPECT_EQ(a.GetLignes().size(), 1u);
  EXPECT_FALSE(a.IsBoutonsActifs());
}

TEST_F(ReglerTicketAvanceTest, AModeAboveTheRemainingNeedsTheCompanysLeave) {
  D::Ouvert(1, 50);
  struct Cas {
    const char* mode;
    bool cheques, cartes, accepte;
  };
  for (const Cas& c : {Cas{"CHQ", false, false, false}, Cas{"CHQ", true, false, true}, Cas{"CB", true, false, false},
                       Cas{"CB", false, true, true}, Cas{"ESP", false, false, true}, Cas{"AAA", false, false, true}}) {
    D::Record(dossier.Societe())[dict::Societe::Param.offset] = c.cheques;
    D::Record(dossier.Societe())[dict::Societe::Param2.offset] = c.cartes;
    A a(Vue({0}));
    const size_t messages = dossier.Messages().Messages().size();
    EXPECT_EQ(Payer(a, c.mode, 60), c.accepte) << c.mode;
    EXPECT_EQ(dossier.Messages().Messages().size(), messages + (c.accepte ? 0 : 1)) << c.mode;
    if (c.accepte) {
      EXPECT_DOUBLE_EQ(a.GetResteARegler(), 0);
    }
  }
}

// An entry below 0 reaches no ticket here (the selection is due money), so
// no line comes of it; the questions before are still those of a refund.
TEST_F(ReglerTicketAvanceTest, MoneyGivenBackAsksForCashBeyondTheDrawerOnly) {
  D::Ouvert(1, 50);
  Caisse caisse;
  caisse.especes = 5;
  A a(Vue({0}), &caisse);
  const auto& messages = dossier.Messages().Messages();
  for (const char* mode : {"CHQ", "CB"}) EXPECT_FALSE(Payer(a, mode, -10));
  EXPECT_TRUE(messages.empty());  // neither cash nor card: nothing; the card: no cash check
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_FALSE(Payer(a, "ESP", -10));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(std::string(messages[0].content.GetString()).find("5.00"), std::string::npos);
  caisse.especes = 10;
  EXPECT_FALSE(Payer(a, "ESP", -10));
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(a.GetLignes().empty());
}

TEST_F(ReglerTicketAvanceTest, ALineReachesTheTicketsItPaysAndNamesThem) {
  D::Ouvert(12, 30);
  D::Ouvert(13, 20);
  D::Ouvert(14, 10);
  A a(Vue({0, 1, 2}));
  ASSERT_TRUE(Payer(a, "ESP", 40));
  ASSERT_EQ(a.GetLignes()[0].tickets.size(), 2u);
  EXPECT_EQ(a.GetLignes()[0].commentaire, Texte(A::kCommentaire) + Texte(A::kTickets) + " 12 13");
  ASSERT_TRUE(Payer(a, "CHQ", 5));
  ASSERT_EQ(a.GetLignes()[1].tickets.size(), 1u);
  EXPECT_EQ(a.GetLignes()[1].tickets[0].numero, 13);
  EXPECT_EQ(a.GetLignes()[1].commentaire, Texte(A::kCommentaire) + Texte(A::kTicket) + " 13");
  EXPECT_DOUBLE_EQ(a.GetTotalReglements(), 45);
  EXPECT_DOUBLE_EQ(a.GetResteARegler(), 15);
  ASSERT_TRUE(Payer(a, "ESP", 15));
  EXPECT_FALSE(Payer(a, "ESP", 5));  // every ticket covered: no ticket reached
  ASSERT_TRUE(a.AnnulerLigne(1));
  EXPECT_DOUBLE_EQ(a.GetResteARegler(), 5);
}

TEST_F(ReglerTicketAvanceTest, OneLineOfTheExactTotalPaysEveryTicket) {
  const long t1 = D::Ouvert(1, 30), t2 = D::Ouvert(2, 20);
  A a(Vue({0, 1}));
  ASSERT_TRUE(Payer(a, "CHQ", 50));
  EXPECT_FALSE(a.IsExcedent());
  ASSERT_TRUE(a.Valider(A::Excedent::conserver));
  for (long t : {t1, t2}) {
    EXPECT_DOUBLE_EQ(D::Reste(t), 0);
    EXPECT_EQ(D::EnCompte(t), 0);
  }
  const auto paiements = D::Paiements();
  ASSERT_EQ(paiements.size(), 1u);
  EXPECT_DOUBLE_EQ(paiements[0].montant, 50);
  EXPECT_EQ(paiements[0].numeroPiece, 0);
  const auto liens = D::Liens();
  ASSERT_EQ(liens.size(), 2u);
  EXPECT_DOUBLE_EQ(liens[0].montant + liens[1].montant, 50);
  EXPECT_DOUBLE_EQ(D::Solde(), 50);
}

TEST_F(ReglerTicketAvanceTest, TheKeptSurplusStaysAsChangeAndGoesWithTheUndo) {
  const long t1 = D::Ouvert(1, 60), t2 = D::Ouvert(2, 40);
  A a(Vue({0, 1}));
  ASSERT_TRUE(Payer(a, "ESP", 120));
  ASSERT_TRUE(a.IsExcedent());
  ASSERT_TRUE(a.Valider(A::Excedent::conserver));
  EXPECT_DOUBLE_EQ(D::Paiements()[0].montant, 120);
  EXPECT_DOUBLE_EQ(D::Rendu(t2), 20);
  const auto liens = D::Liens();
  ASSERT_EQ(liens.size(), 2u);
  EXPECT_DOUBLE_EQ(liens[0].montant, 60);
  EXPECT_DOUBLE_EQ(liens[1].montant, 60);  // the whole rest of the payment
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  CSaisieReglementsModele s(Chaine("C1"));
  s.Actualiser();
  ASSERT_EQ(s.Supprimer({0}), 1);
  EXPECT_DOUBLE_EQ(D::Reste(t1), 60);
  EXPECT_DOUBLE_EQ(D::Reste(t2), 40);
  EXPECT_DOUBLE_EQ(D::Rendu(t2), 0);
  EXPECT_DOUBLE_EQ(D::Solde(), 0);
}

TEST_F(ReglerTicketAvanceTest, ACreditNoteOfTheSurplusIsPaidOnceByTheLastLine) {
  const long t1 = D::Ouvert(1, 50), t2 = D::Ouvert(2, 30), t3 = D::Ouvert(3, 20);
  A a(Vue({0, 1, 2}));
  ASSERT_TRUE(Payer(a, "CHQ", 40));
  ASSERT_TRUE(Payer(a, "CB", 30));
  ASSERT_TRUE(Payer(a, "ESP", 50));  // 20 more than due
  ASSERT_TRUE(a.Valider(A::Excedent::avoir));
  const auto paiements = D::Paiements();
  ASSERT_EQ(paiements.size(), 3u);
  EXPECT_DOUBLE_EQ(paiements[0].montant, 40);
  EXPECT_DOUBLE_EQ(paiements[1].montant, 30);
  EXPECT_DOUBLE_EQ(paiements[2].montant, 30);
  for (long t : {t1, t2, t3}) EXPECT_DOUBLE_EQ(D::Reste(t), 0);
  EXPECT_DOUBLE_EQ(D::Rendu(t3), 0);
  EXPECT_DOUBLE_EQ(D::Solde(), 100);
  CAvoirs avoirs;
  std::vector<double> montants;
  for (long p = avoirs.GetNextPhysical(-1); p >= 0; p = avoirs.GetNextPhysical(p)) {
    const uint8_t* r = D::Record(avoirs);
    montants.push_back(RecordGet<double>(r, CAvoirs::kMontant));
    EXPECT_EQ(RecordGet<int32_t>(r, CAvoirs::kEmisNumero), 3);
    EXPECT_EQ(RecordGet<int32_t>(r, CAvoirs::kEmisNumPaiement), paiements[2].numero);
  }
  EXPECT_EQ(montants, std::vector<double>{20});
}

TEST_F(ReglerTicketAvanceTest, VouchersAndCreditNotesAreReservedAndGivenBack) {
  D::Ouvert(1, 30);
  D::Ouvert(2, 20);
  const long bon = Bon(7, 40), perime = Bon(8, 5, CBonAchats::kPerime);
  const uint32_t avoir = Avoir(5);
  {
    A a(Vue({0, 1}));
    EXPECT_EQ(a.AjouterBons(CBonAchats::kBonAchat, {7, 8}), 1);  // the expired one may not pay
    EXPECT_EQ(a.AjouterAvoirs({avoir}), 1);
    EXPECT_EQ(LireBon(bon).etat, CBonAchats::kReglementEnCours);
    EXPECT_EQ(LireBon(bon).numero, 2);  // the last ticket its line reaches
    EXPECT_EQ(LireAvoir(avoir).etat, CAvoirs::kReglementEnCours);
    a.AnnulerTout();
  }
  for (const Reserve& r : {LireBon(bon), Reserve{LireAvoir(avoir)}}) {
    EXPECT_TRUE(r.etat == CBonAchats::kVendu || r.etat == CAvoirs::kEmis);
    EXPECT_EQ(r.prefixe, "");
    EXPECT_EQ(r.numero, 0);
  }
  EXPECT_EQ(LireAvoir(avoir).etat, CAvoirs::kEmis);
  EXPECT_EQ(LireBon(perime).etat, CBonAchats::kPerime);

  // Valider: the voucher over two tickets names this till, the credit
  // note over one names it.
  A a(Vue({0, 1}));
  ASSERT_EQ(a.AjouterBons(CBonAchats::kBonAchat, {7}), 1);
  ASSERT_EQ(a.AjouterAvoirs({avoir}), 1);
  ASSERT_TRUE(a.Valider(A::Excedent::conserver));
  const Reserve b = LireBon(bon), v = LireAvoir(avoir);
  EXPECT_EQ(b.etat, CBonAchats::kRegle);
  EXPECT_EQ(b.prefixe, "001");
  EXPECT_EQ(b.numero, 0);
  EXPECT_EQ(v.etat, CAvoirs::kUtilise);
  EXPECT_EQ(v.numero, 2);
  const auto paiements = D::Paiements();
  ASSERT_EQ(paiements.size(), 2u);
  EXPECT_EQ(paiements[0].nature, 15);
  EXPECT_EQ(paiements[1].numeroPiece, 2);
}

// Giving back touches only what the line's ticket still holds: a voucher
// and a credit note that meanwhile name another ticket stay with it.
TEST_F(ReglerTicketAvanceTest, ACancelledLineLeavesWhatAnotherTicketHolds) {
  D::Ouvert(1, 100);
  const long bon = Bon(7, 40);
  const uint32_t avoir = Avoir(5);
  A a(Vue({0}));
  ASSERT_EQ(a.AjouterBons(CBonAchats::kBonAchat, {7}), 1);
  ASSERT_EQ(a.AjouterAvoirs({avoir}), 1);
  {
    GDataTable bons(CBonAchats::kTableId), avoirs(CAvoirs::kTableId);
    ASSERT_GE(bons.RePos(bon), 0);
    RecordPut<int32_t>(D::Record(bons), CBonAchats::kReglNumero, 9);
    ASSERT_GE(bons.Update(bon), 0);
    const long pos = avoirs.GetEqual(0, &avoir, sizeof avoir);
    ASSERT_GE(pos, 0);
    RecordPut<int32_t>(D::Record(avoirs), CAvoirs::kUtilNumero, 9);
    ASSERT_GE(avoirs.Update(pos), 0);
  }
  a.AnnulerTout();
  EXPECT_EQ(LireBon(bon).etat, CBonAchats::kReglementEnCours);
  EXPECT_EQ(LireBon(bon).numero, 9);
  EXPECT_EQ(LireAvoir(avoir).etat, CAvoirs::kReglementEnCours);
  EXPECT_EQ(LireAvoir(avoir).numero, 9);
  EXPECT_TRUE(a.GetLignes().empty());
}

// A voucher of a loyalty programme paying two tickets: its line of the
// loyalty history is stamped with the first ticket, a copy of it with the
// second, and both tickets take the voucher's programme.
TEST_F(ReglerTicketAvanceTest, ALoyaltyVoucherOverTwoTicketsLeavesOneHistoryLinePerTicket) {
  D::Ouvert(1, 30);
  D::Ouvert(2, 20);
  {
    CFidelite programmes;
    programmes.InitBuffer();
    auto* f = static_cast<uint8_t*>(programmes.GetBuffer());
    RecordPut<int16_t>(f, CFidelite::kCodeFidelite, 3);
    RecordPutText(f, CFidelite::kLibelle, CFidelite::kLibelleSize, "Carte");
    ASSERT_GE(programmes.Insert(), 0);
    CHistFid historique;
    historique.InitBuffer();
    auto* h = static_cast<uint8_t*>(historique.GetBuffer());
    RecordPutText(h, CHistFid::kCodeClient, CHistFid::kCodeClientSize, "C1");
    RecordPut<int16_t>(h, CHistFid::kCodeFidelite, 3);
    RecordPut<int32_t>(h, CHistFid::kNumBon, 7);
    ASSERT_GE(historique.Insert(), 0);
  }
  const long bon = Bon(7, 40);
  {
    CBonAchats bons;
    ASSERT_GE(bons.RePos(bon), 0);
    RecordPut<int16_t>(static_cast<uint8_t*>(bons.GetBuffer()), CBonAchats::kCodeFidelite, 3);
    ASSERT_GE(bons.Update(bon), 0);
  }
  A a(Vue({0, 1}));
  ASSERT_EQ(a.AjouterBons(CBonAchats::kBonAchat, {7}), 1);
  ASSERT_TRUE(Payer(a, "ESP", 10));
  ASSERT_TRUE(a.Valider(A::Excedent::conserver));
  std::vector<int32_t> utilisations;
  CHistFid historique;
  for (long p = historique.GetFirst(0); p >= 0; p = historique.GetNext()) {
    const auto* h = static_cast<const uint8_t*>(historique.GetBuffer());
    EXPECT_EQ(RecordGet<int32_t>(h, CHistFid::kNumBon), 7);
    utilisations.push_back(RecordGet<int32_t>(h, CHistFid::kNumeroUtilisation));
  }
  std::sort(utilisations.begin(), utilisations.end());
  EXPECT_EQ(utilisations, (std::vector<int32_t>{1, 2}));
  CPiece tickets;
  for (int32_t numero : {1, 2}) {
    ASSERT_GE(tickets.GetPiece(CTicketNonRegle::kTypeTicket, "001", numero), 0) << numero;
    EXPECT_EQ(RecordGet<int16_t>(static_cast<const uint8_t*>(tickets.GetBuffer()), CPiece::kFideliteUtilisee), 3);
  }
}

TEST_F(ReglerTicketAvanceTest, AFailedValidationWritesNothing) {
  const long t1 = D::Ouvert(1, 30);
  D::Ouvert(2, 20);
  class Echec : public CSaisieReglementsModele {
   public:
    using CSaisieReglementsModele::CSaisieReglementsModele;
    long LierPaiementPiece(CEchLink& l, const uint8_t* p, const char* pr, int32_t n, double m) override {
      return ++liens == 2 ? -1 : CSaisieReglementsModele::LierPaiementPiece(l, p, pr, n, m);
    }
    int liens = 0;
  } echec(Chaine("C1"));
  echec.Actualiser();
  echec.SelectionnerTickets({0, 1});
  const auto pieces = D::Contenu(CPiece::kTableId, CPiece::kTailleRecord);
  A a(echec);
  ASSERT_TRUE(Payer(a, "ESP", 60));
  EXPECT_FALSE(a.Valider(A::Excedent::avoir));
  EXPECT_TRUE(D::Paiements().empty());
  EXPECT_TRUE(D::Liens().empty());
  EXPECT_EQ(D::Contenu(CPiece::kTableId, CPiece::kTailleRecord), pieces);
  EXPECT_EQ(D::Contenu(CAvoirs::kTableId, CAvoirs::kTailleRecord).size(), 0u);
  EXPECT_DOUBLE_EQ(D::Solde(), 0);
  EXPECT_DOUBLE_EQ(D::Reste(t1), 30);
}

TEST_F(ReglerTicketAvanceTest, AnExpiredVoucherPaysWhereAllowedOnceConfirmed) {
  D::Ouvert(1, 30);
  const long perime = Bon(8, 5, CBonAchats::kPerime);
  A a(Vue({0}));
  const auto& messages = dossier.Messages().Messages();
  EXPECT_EQ(a.AjouterBons(CBonAchats::kBonAchat, {8}), 0);  // not allowed: no question
  EXPECT_TRUE(messages.empty());
  D::Record(dossier.Societe())[dict::Societe::AccepteBonsAchatExpire.offset] = 1;
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_EQ(a.AjouterBons(CBonAchats::kBonAchat, {8}), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(std::string(messages[0].content.GetString()).find("8"), std::string::npos);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_EQ(a.AjouterBons(CBonAchats::kBonAchat, {8}), 1);
  EXPECT_EQ(LireBon(perime).etat, CBonAchats::kReglementEnCours);
  a.AnnulerTout();
  EXPECT_EQ(LireBon(perime).etat, CBonAchats::kPerime) << "given back expired, as it was";
  EXPECT_EQ(LireBon(perime).numero, 0);
}

}  // namespace ReglerTicketAvanceModeleTest
