// The allocation of a payment to due dates: the lists, the totals and
// what may be done, allocating, grouping, deallocating, ignoring, and that
// a refused command leaves every record as it was.
#include "business/payments/CAffectationPaiement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "business/company/CHistDev.h"
#include "business/parties/CClient.h"
#include "business/payments/CSoldeEcheancier.h"
#include "tests/business/company/CurrencyFixtures.h"
#include "tests/business/documents/DocumentsDossier.h"
#include "framework/ketrine/DRubricTable.h"
#include "tests/fixtures/Engine.h"

namespace {

using E = CGEcheance;
using P = CPaiement;

class AffectationPaiement : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    CClient clients;
    clients.InitBuffer();
    std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, "C1");
    ASSERT_GE(clients.Insert(), 0);
  }

  // An invoice's due date: document `numero`, due on `jour`.
  long Echeance(int32_t numero, double montant, const EDate& jour = EDate(2026, 3, 15), const char* devise = "EUR") {
    E ech;
    ech.InitBuffer();
    auto* e = static_cast<uint8_t*>(ech.GetBuffer());
    e[E::kTypePiece] = TypePiece::kFacture;
    e[E::kPrefixePiece] = 'F';
    RecordPut<int32_t>(e, E::kNumeroPiece, numero);
    RecordPut<int32_t>(e, E::kNumEcheance, 1);
    RecordPut<double>(e, E::kPosEcheance, 1.0);
    std::strcpy(reinterpret_cast<char*>(e + E::kCodeTiers), "C1");
    RecordPut<EDate>(e, E::kDateEcheance, jour);
    RecordPut<double>(e, E::kMontant, montant);
    RecordPut<double>(e, E::kMontantDevise, montant);
    std::strcpy(reinterpret_cast<char*>(e + E::kCodeDeviseEcheance), devise);
    std::strcpy(reinterpret_cast<char*>(e + E::kCodeDevisePiece), "EUR");
    return ech.Insert();
  }
  // A payment of the customer not tied to a document.
  long Paiement(double montant, double montantDevise = 0, const char* devise = "EUR",
                const EDate& jour = EDate(2026, 3, 1)) {
    P paiements;
    paiements.InitBuffer();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    p[P::kOrigine] = P::origineVente;
    std::strcpy(reinterpret_cast<char*>(p + P::kCodeTiers), "C1");
    std::strcpy(reinterpret_cast<char*>(p + P::kCodeModeRegl), "CHQ");
    RecordPut<EDate>(p, P::kDatePaiement, jour);
    RecordPut<double>(p, P::kMontant, montant);
    RecordPut<double>(p, P::kMontantDevise, montantDevise != 0 ? montantDevise : montant);
    std::strcpy(reinterpret_cast<char*>(p + P::kCodeDevise), devise);
    std::strcpy(reinterpret_cast<char*>(p + dict::Paiement::CodeDevisePiece.offset), "EUR");
    paiements.InitNumeroPaiement(false);
    return paiements.Insert();
  }

  struct EtatEcheance {
    int32_t numero;
    double regle, regleDevise;
    uint8_t ignore;
    bool operator==(const EtatEcheance&) const = default;
  };
  EtatEcheance Lire(long pos) {
    E ech;
    EXPECT_GE(ech.RePos(pos), 0);
    const auto* e = static_cast<const uint8_t*>(ech.GetBuffer());
    return {RecordGet<int32_t>(e, E::kNumLettrage), RecordGet<double>(e, E::kMontantRegle),
            RecordGet<double>(e, E::kMontantRegleDevise), e[dict::GEcheance::Ignore.offset]};
  }
  struct EtatPaiement {
    int32_t numero;
    double affecte, affecteDevise;
    uint8_t ignore;
    bool operator==(const EtatPaiement&) const = default;
  };
  EtatPaiement LirePaiement(long pos) {
    P paiements;
    EXPECT_GE(paiements.RePos(pos), 0);
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    return {RecordGet<int32_t>(p, P::kNumLettrage), RecordGet<double>(p, P::kMontantAffecte),
            RecordGet<double>(p, P::kMontantAffecteDevise), p[P::kRemboursement2]};
  }
  // The links of the dossier: due-date document number -> amount.
  std::vector<std::pair<int32_t, double>> Liens() {
    CEchLink liens;
    std::vector<std::pair<int32_t, double>> tous;
    for (long p = liens.GetFirst(0); p >= 0; p = liens.GetNext()) {
      const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
      tous.emplace_back(RecordGet<int32_t>(l, CEchLink::kNumeroPiece), RecordGet<double>(l, CEchLink::kMontant));
    }
    return tous;
  }
  std::unique_ptr<CAffectationPaiement> Fenetre(long paiement) {
    auto moteur = std::make_unique<CAffectationPaiement>(CAffectationPaiement::kClient, Chaine("C1"), Chaine("EUR"));
    moteur->ChargerPaiement(paiement);
    moteur->CalculerTotalEchu();
    moteur->RafraichirTotaux({}, {});
    return moteur;
  }
  static double D(const ECurrency& c) { return c.ToDouble(); }

  DocumentsDossier dossier;
};

// Two due dates whose remaining amounts add up to the payment are settled
// together by the group pass: fully allocated, linked for what remained,
// the payment fully allocated under their group number. An invoice and its
// credit note grouped without a payment: grouped, no link.
TEST_F(AffectationPaiement, DueDatesAddingUpToThePaymentAreGroupedAndSettleItWhole) {
  const long e1 = Echeance(1, 60), e2 = Echeance(2, 40);
  const long p = Paiement(100);
  auto fenetre = Fenetre(p);
  EXPECT_EQ(fenetre->ListeGauche(), (std::vector<long>{e1, e2}));
  EXPECT_DOUBLE_EQ(D(fenetre->GetTotaux().totalEchu), 100);
  fenetre->RafraichirTotaux({e1, e2}, {});
  EXPECT_TRUE(fenetre->GetTotaux().pointerActif);
  ASSERT_TRUE(fenetre->Pointer({e1, e2}).ok);
  const EtatEcheance a = Lire(e1), b = Lire(e2);
  EXPECT_LT(a.numero, 0);
  EXPECT_EQ(a, (EtatEcheance{a.numero, 60, 60, 0}));
  EXPECT_EQ(b, (EtatEcheance{a.numero, 40, 40, 0}));
  EXPECT_EQ(LirePaiement(p), (EtatPaiement{a.numero, 100, 100, 0}));
  EXPECT_EQ(Liens(), (std::vector<std::pair<int32_t, double>>{{1, 60}, {2, 40}}));
  fenetre->CalculerTotalEchu();
  fenetre->RafraichirTotaux({}, {});
  EXPECT_TRUE(fenetre->ListeGauche().empty());
  EXPECT_EQ(fenetre->ListeDroite(), (std::vector<long>{e1, e2}));
  EXPECT_DOUBLE_EQ(D(fenetre->GetTotaux().totalPointe), 100);
  EXPECT_DOUBLE_EQ(D(fenetre->GetTotaux().restePointer), 0);

  // Without a payment: the caption's window groups only what adds up to 0.
  const long facture = Echeance(3, 100), avoir = Echeance(4, -100), autre = Echeance(5, 30);
  auto seule = Fenetre(-1);
  EXPECT_FALSE(seule->AvecPaiement());
  seule->RafraichirTotaux({facture, autre}, {});
  EXPECT_FALSE(seule->GetTotaux().pointerActif);
  seule->RafraichirTotaux({facture}, {});
  EXPECT_FALSE(seule->GetTotaux().pointerActif);
  seule->RafraichirTotaux({facture, avoir}, {});
  EXPECT_TRUE(seule->GetTotaux().pointerActif);
  ASSERT_TRUE(seule->Pointer({facture, avoir}).ok);
  const int32_t groupe = Lire(facture).numero;
  EXPECT_LT(groupe, a.numero);  // below the party's lowest
  EXPECT_EQ(Lire(avoir), (EtatEcheance{groupe, -100, -100, 0}));
  EXPECT_EQ(Liens().size(), 2u);
}

// What "&Pointer" allows, by the payment still to allocate and the lines
// selected: a table of the rule's branches.
TEST_F(AffectationPaiement, PointerFollowsTheSelectionAndWhatIsLeftToAllocate) {
  const long e80 = Echeance(1, 80), e50 = Echeance(2, 50), e20 = Echeance(3, 20);
  const long p = Paiement(100);
  auto fenetre = Fenetre(p);
  const struct {
    const char* cas;
    std::vector<long> selection;
    bool actif;
  } cas[] = {
      {"one due date below the payment", {e80}, true},
      {"one due date with nothing selected", {}, true},
      {"two due dates above what is left", {e80, e50}, false},
      {"two due dates within what is left", {e80, e20}, true},
      {"three due dates above by one unit", {e80, e20, e50}, false},
  };
  for (const auto& c : cas) {
    fenetre->RafraichirTotaux(c.selection, {});
    EXPECT_EQ(fenetre->GetTotaux().pointerActif, c.actif) << c.cas;
  }
  // A payment fully allocated allows nothing more.
  ASSERT_TRUE(fenetre->Pointer({e80, e20}).ok);
  fenetre->CalculerTotalEchu();
  fenetre->RafraichirTotaux({e50}, {});
  EXPECT_DOUBLE_EQ(D(fenetre->GetTotaux().restePointer), 0);
  EXPECT_FALSE(fenetre->GetTotaux().pointerActif);
}

// A due date larger than the payment is allocated for what the payment
// has left, and stays open with the rest; the first number of a party
// without any is 10. The same in another currency: the due date's
// currency amount is the payment's rest converted at today's rate.
TEST_F(AffectationPaiement, ALargerDueDateIsAllocatedPartlyAndStaysOpen) {
  ASSERT_GE(AjouterDevise("USD", "Dollar US"), 0);
  EDate aujourdhui;
  aujourdhui.Today();
  CHistDev hist;
  ASSERT_GE(hist.SetTaux("USD", aujourdhui, 1.2345), 0);
  const struct {
    const char* cas;
    const char* devisePaiement;
    double montantDevise;
    double attenduDevise;
  } cas[] = {
      {"same currency", "EUR", 100, 100},
      // 110.01 x 1.2345 = 135.807345, rounded up; 110.03 x 1.2345 =
      // 135.832035, rounded down.
      {"another currency, rounded up", "USD", 110.01, 135.81},
      {"another currency, rounded down", "USD", 110.03, 135.83},
  };
  int32_t numero = 1;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    const long e = Echeance(numero++, 300);
    const long p = Paiement(100, c.montantDevise, c.devisePaiement);
    auto fenetre = Fenetre(p);
    fenetre->RafraichirTotaux({e}, {});
    ASSERT_TRUE(fenetre->GetTotaux().pointerActif);
    ASSERT_TRUE(fenetre->Pointer({e}).ok);
    const EtatEcheance etat = Lire(e);
    // The party's first number, carried on by the due dates allocated next.
    EXPECT_EQ(etat.numero, CGEcheance::kPremierLettrage);
    EXPECT_DOUBLE_EQ(etat.regle, 100);
    EXPECT_DOUBLE_EQ(etat.regleDevise, c.attenduDevise);
    EXPECT_EQ(LirePaiement(p).numero, etat.numero);
    EXPECT_DOUBLE_EQ(LirePaiement(p).affecte, 100);
    // Open for 200 to every other payment, settled for 100 by this one.
    auto autre = Fenetre(-1);
    const std::vector<long> ouvertes = autre->ListeGauche();
    EXPECT_NE(std::find(ouvertes.begin(), ouvertes.end(), e), ouvertes.end());
    fenetre->RafraichirTotaux({}, {});
    EXPECT_EQ(fenetre->ListeDroite(), (std::vector<long>{e}));
    EXPECT_DOUBLE_EQ(D(fenetre->GetTotaux().resteAffectees), 200);
  }
}

// Deallocating one due date of a payment allocated to three: the payment
// keeps what its two other links hold, the due date is open in full again.
// A group member released takes its whole group with it.
TEST_F(AffectationPaiement, DeallocatingRebuildsThePaymentFromItsRemainingLinks) {
  const long e1 = Echeance(1, 100), e2 = Echeance(2, 120), e3 = Echeance(3, 80);
  const long p = Paiement(300);
  auto fenetre = Fenetre(p);
  for (long e : {e1, e2, e3}) {
    fenetre->CalculerTotalEchu();
    fenetre->RafraichirTotaux({e}, {});
    ASSERT_TRUE(fenetre->Pointer({e}).ok);
  }
  ASSERT_DOUBLE_EQ(LirePaiement(p).affecte, 300);
  const int32_t numero = LirePaiement(p).numero;
  fenetre->RafraichirTotaux({}, {e2});
  EXPECT_TRUE(fenetre->GetTotaux().peutDepointer);
  ASSERT_TRUE(fenetre->Depointer({e2}).ok);
  EXPECT_EQ(LirePaiement(p), (EtatPaiement{numero, 180, 180, 0}));
  EXPECT_EQ(Lire(e2), (EtatEcheance{0, 0, 0, 0}));
  EXPECT_EQ(Lire(e1), (EtatEcheance{numero, 100, 100, 0}));
  EXPECT_EQ(Liens(), (std::vector<std::pair<int32_t, double>>{{1, 100}, {3, 80}}));
  fenetre->CalculerTotalEchu();
  EXPECT_EQ(fenetre->ListeGauche(), (std::vector<long>{e2}));
  EXPECT_DOUBLE_EQ(D(fenetre->GetTotaux().totalEchu), 120);

  // A group: releasing one member releases the others and the payment.
  const long g1 = Echeance(4, 70), g2 = Echeance(5, 50);
  const long q = Paiement(120);
  auto groupe = Fenetre(q);
  ASSERT_TRUE(groupe->Pointer({g1, g2}).ok);
  ASSERT_LT(Lire(g1).numero, 0);
  ASSERT_TRUE(groupe->Depointer({g1}).ok);
  EXPECT_EQ(Lire(g1), (EtatEcheance{0, 0, 0, 0}));
  EXPECT_EQ(Lire(g2), (EtatEcheance{0, 0, 0, 0}));
  EXPECT_EQ(LirePaiement(q), (EtatPaiement{0, 0, 0, 0}));
  EXPECT_EQ(Liens().size(), 2u);
}

// A command refused halfway (the second link refused by the database, the
// customer held by another station) leaves the payment, the due dates and
// the links as they were, and says which record failed.
TEST_F(AffectationPaiement, ARefusedAllocationLeavesEveryRecordAsItWas) {
  const long e1 = Echeance(1, 60), e2 = Echeance(2, 40);
  const long p = Paiement(100);
  const std::string table = CEchLink().GetRubric()->GetName().GetString();
  // One link at most: the second insertion is refused.
  ASSERT_TRUE(dossier.Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(k0, 1, 0))"));
  const EtatEcheance avant1 = Lire(e1), avant2 = Lire(e2);
  const EtatPaiement avantP = LirePaiement(p);
  auto fenetre = Fenetre(p);
  fenetre->RafraichirTotaux({e1, e2}, {});
  const CAffectationPaiement::Resultat r = fenetre->Pointer({e1, e2});
  EXPECT_FALSE(r.ok);
  EXPECT_NE(std::string(r.message.GetString()).find("F2"), std::string::npos) << r.message.GetString();
  EXPECT_EQ(Lire(e1), avant1);
  EXPECT_EQ(Lire(e2), avant2);
  EXPECT_EQ(LirePaiement(p), avantP);
  EXPECT_TRUE(Liens().empty());
  EXPECT_FALSE(CEchLink().IsInTransaction());

  // The customer held elsewhere: its message, nothing written.
  OtherLocks autre(dossier.Folder());
  ASSERT_TRUE(autre.IsReady());
  CClient clients;
  const long client = clients.GetEqual(0, "C1\0\0\0\0\0\0\0\0", CClient::kCodeSize);
  ASSERT_GE(client, 0);
  ASSERT_TRUE(autre->Lock(clients.GetRubric()->GetFileName(), client, false));
  fenetre->SetAttenteVerrou(50);
  const CAffectationPaiement::Resultat verrou = fenetre->Pointer({e1});
  EXPECT_FALSE(verrou.ok);
  EXPECT_NE(std::string(verrou.message.GetString()).find("C1"), std::string::npos);
  EXPECT_EQ(Lire(e1), avant1);
  EXPECT_EQ(LirePaiement(p), avantP);
}

// Ignoring lines takes them out of the list; listing writes nothing, and a
// stale link (its payment no longer numbered) is repaired by its command.
TEST_F(AffectationPaiement, IgnoredLinesLeaveTheListAndStaleLinksAreRepairedOnRequest) {
  const long e1 = Echeance(1, 60), e2 = Echeance(2, 40);
  const long p = Paiement(60);
  auto fenetre = Fenetre(p);
  ASSERT_TRUE(fenetre->Ignorer({e2}, false).ok);
  EXPECT_EQ(Lire(e2).ignore, 1);
  EXPECT_EQ(fenetre->ListeGauche(), (std::vector<long>{e1}));
  ASSERT_TRUE(fenetre->ModifierDate(e1, EDate(2026, 12, 31)).ok);
  E ech;
  ASSERT_GE(ech.RePos(e1), 0);
  EXPECT_EQ(RecordGet<EDate>(static_cast<const uint8_t*>(ech.GetBuffer()), E::kDateEcheance), EDate(2026, 12, 31));

  fenetre->RafraichirTotaux({e1}, {});
  ASSERT_TRUE(fenetre->Pointer({e1}).ok);
  // The payment loses its number behind the window's back.
  P paiements;
  ASSERT_GE(paiements.RePos(p), 0);
  RecordPut<int32_t>(static_cast<uint8_t*>(paiements.GetBuffer()), P::kNumLettrage, 0);
  ASSERT_GE(paiements.Update(p), 0);
  auto apres = Fenetre(p);
  EXPECT_EQ(apres->ListeGauche(), (std::vector<long>{e1}));
  EXPECT_EQ(Liens().size(), 1u);  // listed, not deleted
  const CAffectationPaiement::Resultat r = apres->ReparerLiens();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.nombre, 1);
  EXPECT_TRUE(Liens().empty());
}

// Ignoring a period then restoring the same period gives every due date
// and payment back as it was; a date at the year's end is in, the next
// day out.
TEST_F(AffectationPaiement, IgnoringThenRestoringAPeriodGivesEverythingBack) {
  const long dansAn = Echeance(1, 100, EDate(2026, 12, 31)), apresAn = Echeance(2, 50, EDate(2027, 1, 1));
  const long lie = Echeance(3, 70, EDate(2027, 2, 1));
  const long p = Paiement(70, 0, "EUR", EDate(2026, 12, 31)), tard = Paiement(10, 0, "EUR", EDate(2027, 1, 1));
  auto fenetre = Fenetre(p);
  fenetre->RafraichirTotaux({lie}, {});
  ASSERT_TRUE(fenetre->Pointer({lie}).ok);
  const EtatEcheance avant[] = {Lire(dansAn), Lire(apresAn), Lire(lie)};
  const EtatPaiement avantP[] = {LirePaiement(p), LirePaiement(tard)};

  CSoldeEcheancier solde(Chaine("C1"), Chaine("EUR"));
  const auto ignore = solde.Appliquer(true, EDate(2026, 12, 31), EDate(2026, 12, 31));
  ASSERT_TRUE(ignore.ok);
  EXPECT_EQ(ignore.nombre, 3);  // the due date by the end of year, the payment and what it settles
  EXPECT_EQ(Lire(dansAn).ignore, 1);
  EXPECT_EQ(Lire(apresAn).ignore, 0);
  EXPECT_EQ(Lire(lie).ignore, 1);
  EXPECT_EQ(LirePaiement(p).ignore, 1);
  EXPECT_EQ(LirePaiement(tard).ignore, 0);

  const auto retabli = solde.Appliquer(false, EDate(2026, 12, 31), EDate(2026, 12, 31));
  ASSERT_TRUE(retabli.ok);
  EXPECT_EQ(retabli.nombre, 3);
  EXPECT_EQ(Lire(dansAn), avant[0]);
  EXPECT_EQ(Lire(apresAn), avant[1]);
  EXPECT_EQ(Lire(lie), avant[2]);
  EXPECT_EQ(LirePaiement(p), avantP[0]);
  EXPECT_EQ(LirePaiement(tard), avantP[1]);
}

// The candidates of a new payment: the open due dates of exactly its
// amount, to the rounding unit.
TEST_F(AffectationPaiement, APaymentsCandidatesAreTheOpenDueDatesOfItsExactAmount) {
  const long a = Echeance(1, 150), b = Echeance(2, 150), c = Echeance(3, 150);
  Echeance(4, 150.01);
  Echeance(5, 149.99);
  EXPECT_EQ(EcheancesDuMontant(CAffectationPaiement::kClient, Chaine("C1"), Chaine("EUR"), 150),
            (std::vector<long>{a, b, c}));
  EXPECT_TRUE(EcheancesDuMontant(CAffectationPaiement::kClient, Chaine("C1"), Chaine("EUR"), 80).empty());
}

}  // namespace
