// A party's payments and due dates allocated and released all at once, and
// its balance recomputed: what each command changes, and that a refused
// one changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "business/documents/CEchLink.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/payments/CPointageTiers.h"
#include "dict/Paiement.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/wistral/EWistral.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace {

using E = CGEcheance;
using P = CPaiement;

class PointageTiers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.IsReady());
    CClient clients;
    clients.InitBuffer();
    std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, "C1");
    ASSERT_GE(clients.Insert(), 0);
  }
  void TearDown() override { EWistral::ResetCurrentUser(); }
  long Echeance(int32_t numero, int32_t rang, double montant, uint8_t ignore = 0) {
    E ech;
    ech.InitBuffer();
    auto* e = static_cast<uint8_t*>(ech.GetBuffer());
    e[E::kTypePiece] = TypePiece::kFacture;
    e[E::kPrefixePiece] = 'F';
    RecordPut<int32_t>(e, E::kNumeroPiece, numero);
    RecordPut<int32_t>(e, E::kNumEcheance, rang);
    std::strcpy(reinterpret_cast<char*>(e + E::kCodeTiers), "C1");
    RecordPut<double>(e, E::kMontant, montant);
    RecordPut<double>(e, E::kMontantDevise, montant);
    std::strcpy(reinterpret_cast<char*>(e + E::kCodeDeviseEcheance), "EUR");
    std::strcpy(reinterpret_cast<char*>(e + E::kCodeDevisePiece), "EUR");
    e[dict::GEcheance::Ignore.offset] = ignore;
    return ech.Insert();
  }
  long Paiement(double montant, const EDate& jour, int32_t numero, int32_t facture = 0, uint8_t ignore = 0,
                uint8_t transfere = 0) {
    P paiements;
    paiements.InitBuffer();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(p + P::kCodeTiers), "C1");
    std::strcpy(reinterpret_cast<char*>(p + P::kCodeModeRegl), "CHQ");
    RecordPut<EDate>(p, P::kDatePaiement, jour);
    RecordPut<double>(p, P::kMontant, montant);
    RecordPut<double>(p, P::kMontantDevise, montant);
    std::strcpy(reinterpret_cast<char*>(p + P::kCodeDevise), "EUR");
    if (facture) {
      p[P::kTypePiece] = TypePiece::kFacture;
      p[P::kPrefixePiece] = 'F';
      RecordPut<int32_t>(p, P::kNumeroPiece, facture);
    }
    p[P::kRemboursement2] = ignore;
    p[dict::Paiement::MarqueTransfertCompta.offset] = transfere;
    RecordPut<int32_t>(p, P::kNumPaiement, numero);
    return paiements.Insert();
  }
  // Every payment as (number, allocation number, allocated), by position.
  std::vector<std::vector<double>> Paiements() {
    P paiements;
    std::vector<std::vector<double>> tous;
    for (long pos = paiements.GetFirst(7); pos >= 0; pos = paiements.GetNext()) {
      const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
      tous.push_back({static_cast<double>(pos), static_cast<double>(RecordGet<int32_t>(p, P::kNumPaiement)),
                      static_cast<double>(RecordGet<int32_t>(p, P::kNumLettrage)),
                      RecordGet<double>(p, P::kMontantAffecte)});
    }
    return tous;
  }
  std::vector<std::vector<double>> Echeances() {
    E ech;
    std::vector<std::vector<double>> toutes;
    for (long pos = ech.GetFirst(0); pos >= 0; pos = ech.GetNext()) {
      const auto* e = static_cast<const uint8_t*>(ech.GetBuffer());
      toutes.push_back({static_cast<double>(RecordGet<int32_t>(e, E::kNumeroPiece)),
                        static_cast<double>(RecordGet<int32_t>(e, E::kNumEcheance)),
                        static_cast<double>(RecordGet<int32_t>(e, E::kNumLettrage)),
                        RecordGet<double>(e, E::kMontantRegle)});
    }
    return toutes;
  }
  static long Liens() { return CEchLink().GetNbTotalDatas(true); }
  // A link of another party, then a link table that takes no more (until
  // the index "essai_refus" goes).
  void RefuserLiens() {
    CEchLink liens;
    liens.InitBuffer();
    std::strcpy(static_cast<char*>(liens.GetBuffer()) + CEchLink::kCodeTiers, "AUTRE");
    ASSERT_GE(liens.Insert(), 0);
    const std::string table = liens.GetRubric()->GetName().GetString();
    ASSERT_TRUE(dossier.Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(k0, 1, 0))"));
  }
  static void Modifier(long pos, int offset, uint8_t valeur) {
    P paiements;
    ASSERT_GE(paiements.RePos(pos), 0);
    static_cast<uint8_t*>(paiements.GetBuffer())[offset] = valeur;
    ASSERT_GE(paiements.Update(pos), 0);
  }
  static void Affecter(GDataTable& table, long pos, int numero, int montant, int32_t lettrage, double affecte) {
    ASSERT_GE(table.RePos(pos), 0);
    auto* r = static_cast<uint8_t*>(table.GetBuffer());
    RecordPut<int32_t>(r, numero, lettrage);
    RecordPut<double>(r, montant, affecte);
    ASSERT_GE(table.Update(pos), 0);
  }

  DocumentsDossier dossier;
  CPointageTiers pointage{CAffectationPaiement::kClient, Chaine("C1")};
};

// "Tout pointer" allocates every due date and every payment under one new
// number, a payment transferred to accounting too.
TEST_F(PointageTiers, AllocatingAllTakesTransferredPaymentsToo) {
  Echeance(1, 1, 60);
  Echeance(2, 1, 40);
  Paiement(70, EDate(2026, 3, 1), 2, 0, 0, 1);
  Paiement(30, EDate(2026, 3, 2), 3);
  const auto r = pointage.ToutPointer();
  ASSERT_TRUE(r.ok) << r.message.GetString();
  for (const auto& p : Paiements()) {
    EXPECT_EQ(p[2], CGEcheance::kPremierLettrage);
    EXPECT_GT(p[3], 0);
  }
  for (const auto& e : Echeances()) EXPECT_EQ(e[2], CGEcheance::kPremierLettrage);
}

// The global release: payments numbered in date order, every due date open
// and renumbered within its invoice, the payment tied to an invoice with a
// due date of its exact amount allocated to it again under a fresh number.
// Made to fail at that last link, or refused its right, it changes nothing.
TEST_F(PointageTiers, AGlobalReleaseRenumbersAndRelinksOrChangesNothing) {
  Echeance(1, 5, 60);
  Echeance(1, 9, 40);
  Echeance(2, 3, 25);
  const long tard = Paiement(60, EDate(2026, 3, 9), 7);
  const long tot = Paiement(10, EDate(2026, 1, 31), 8);
  const long lie = Paiement(25, EDate(2026, 2, 28), 9, 2);
  ASSERT_TRUE(pointage.ToutPointer().ok);
  const auto avantPaiements = Paiements();
  const auto avantEcheances = Echeances();

  // Without its right: refused, said, nothing changed.
  EWistral::SetCurrentUser(Chaine("U1"), {5740, CPointageTiers::kDroitRecalculSOC});
  const auto sansDroit = pointage.DepointageGlobal();
  EXPECT_FALSE(sansDroit.ok);
  EXPECT_FALSE(sansDroit.message.IsEmpty());
  EXPECT_EQ(Paiements(), avantPaiements);
  EWistral::ResetCurrentUser();

  // A link of another party, and a link table that takes no more.
  RefuserLiens();
  EXPECT_FALSE(pointage.DepointageGlobal().ok);
  EXPECT_EQ(Paiements(), avantPaiements);
  EXPECT_EQ(Echeances(), avantEcheances);
  ASSERT_TRUE(dossier.Sql("DROP INDEX essai_refus"));

  const auto r = pointage.DepointageGlobal();
  ASSERT_TRUE(r.ok) << r.message.GetString();
  std::map<long, std::vector<double>> parPosition;
  for (const auto& p : Paiements()) parPosition[static_cast<long>(p[0])] = p;
  EXPECT_EQ(parPosition[tot][1], 1);
  EXPECT_EQ(parPosition[lie][1], 2);
  EXPECT_EQ(parPosition[tard][1], 3);
  EXPECT_EQ(parPosition[tot][2], 0);
  EXPECT_EQ(parPosition[tard][2], 0);
  // Fresh: the party's next number, every other having gone.
  EXPECT_EQ(parPosition[lie][2], CGEcheance::kPremierLettrage);
  EXPECT_DOUBLE_EQ(parPosition[lie][3], 25);
  const auto echeances = Echeances();
  ASSERT_EQ(echeances.size(), 3u);
  EXPECT_EQ(echeances[0], (std::vector<double>{1, 1, 0, 0}));
  EXPECT_EQ(echeances[1], (std::vector<double>{1, 2, 0, 0}));
  EXPECT_EQ(echeances[2], (std::vector<double>{2, 1, parPosition[lie][2], 25}));
  EXPECT_EQ(Liens(), 2);  // the other party's and the new one
}

// Numbers against the date order: each takes the number of the other in
// the release, which goes through all the same.
// One between them keeps its number; two payments tied to invoices get
// consecutive allocation numbers.
TEST_F(PointageTiers, AGlobalReleaseSwapsNumbersThatGoAgainstTheDates) {
  Echeance(1, 1, 30);
  Echeance(2, 1, 20);
  const long tard = Paiement(30, EDate(2026, 12, 31), 1, 1);
  const long milieu = Paiement(15, EDate(2026, 6, 30), 2);
  const long tot = Paiement(20, EDate(2026, 1, 1), 3, 2);
  EWistral::SetCurrentUser(Chaine("U1"), {5740, CPointageTiers::kDroitDepointageGlobal});
  const auto r = pointage.DepointageGlobal();
  ASSERT_TRUE(r.ok) << r.message.GetString();
  EXPECT_EQ(r.nombre, 3);
  std::map<long, std::vector<double>> parPosition;
  for (const auto& p : Paiements()) parPosition[static_cast<long>(p[0])] = p;
  EXPECT_EQ(parPosition[tot][1], 1);
  EXPECT_EQ(parPosition[milieu][1], 2);
  EXPECT_EQ(parPosition[tard][1], 3);
  EXPECT_EQ(parPosition[milieu][2], 0);
  EXPECT_EQ(parPosition[tot][2], CGEcheance::kPremierLettrage);
  EXPECT_EQ(parPosition[tard][2], CGEcheance::kPremierLettrage + 1);
  const auto echeances = Echeances();
  ASSERT_EQ(echeances.size(), 2u);
  EXPECT_EQ(echeances[0], (std::vector<double>{1, 1, CGEcheance::kPremierLettrage + 1, 30}));
  EXPECT_EQ(echeances[1], (std::vector<double>{2, 1, CGEcheance::kPremierLettrage, 20}));
}

// The balance from the payments and due dates that are not ignored.
TEST_F(PointageTiers, TheBalanceIsRecomputedWithoutIgnoredLines) {
  Echeance(1, 1, 100);
  Echeance(2, 1, 50, 1);
  Paiement(30, EDate(2026, 3, 1), 2);
  Paiement(20, EDate(2026, 3, 2), 3, 0, 1);
  ASSERT_TRUE(pointage.RecalculSOC().ok);
  CClient clients;
  ASSERT_GE(clients.GetEqual(0, "C1\0\0\0\0\0\0\0\0", CClient::kCodeSize), 0);
  const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
  EXPECT_DOUBLE_EQ(RecordGet<double>(c, CClient::kSolde), 30);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c, CClient::kCAVentes), 100);
  EXPECT_DOUBLE_EQ(RecordGet<double>(c, CClient::kEncours), 70);
}

// A payment ignored with the due dates it settles leaves the balance; then
// "&Rétablir tout" gives every record back as it was.
TEST_F(PointageTiers, IgnoringALineThenRestoringAllGivesEverythingBack) {
  const long e1 = Echeance(1, 1, 100);
  const long p1 = Paiement(100, EDate(2026, 12, 31), 1);
  ASSERT_TRUE(pointage.ToutPointer().ok);
  const long e2 = Echeance(2, 1, 50);
  Paiement(30, EDate(2027, 1, 1), 2);
  const auto avantPaiements = Paiements();
  const auto avantEcheances = Echeances();
  const auto ignore = [](long pos, bool paiement) {
    if (paiement) {
      P paiements;
      return paiements.RePos(pos) >= 0 ? static_cast<const uint8_t*>(paiements.GetBuffer())[P::kRemboursement2] : 9;
    }
    E ech;
    return ech.RePos(pos) >= 0 ? static_cast<const uint8_t*>(ech.GetBuffer())[dict::GEcheance::Ignore.offset] : 9;
  };
  const auto r = pointage.IgnorerLigne(p1, true);
  ASSERT_TRUE(r.ok) << r.message.GetString();
  EXPECT_EQ(r.nombre, 2);
  EXPECT_EQ(ignore(p1, true), 1);
  EXPECT_EQ(ignore(e1, false), 1);
  EXPECT_EQ(ignore(e2, false), 0);
  CClient clients;
  ASSERT_GE(clients.GetEqual(0, "C1\0\0\0\0\0\0\0\0", CClient::kCodeSize), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kSolde), 30);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kCAVentes), 50);
  ASSERT_TRUE(pointage.RetablirTout().ok);
  EXPECT_EQ(Paiements(), avantPaiements);
  EXPECT_EQ(Echeances(), avantEcheances);
  EXPECT_EQ(ignore(p1, true), 0);
  EXPECT_EQ(ignore(e1, false), 0);
  ASSERT_GE(clients.GetEqual(0, "C1\0\0\0\0\0\0\0\0", CClient::kCodeSize), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kSolde), 130);
}

// "Tout dépointer" keeps a remitted payment, a transferred one and one tied
// to an existing invoice allocated; once all was allocated at once, it
// releases them too and opens every due date.
TEST_F(PointageTiers, ReleasingAllKeepsWhatOthersRelyOnUnlessAllWasAllocatedAtOnce) {
  CPiece pieces;
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kFacture, "F", 7);
  std::strcpy(static_cast<char*>(pieces.GetBuffer()) + CPiece::kCodeTiers, "C1");
  ASSERT_GE(pieces.Insert(), 0);
  Echeance(1, 1, 100);
  const long libre = Paiement(40, EDate(2026, 3, 1), 1);
  const long remis = Paiement(20, EDate(2026, 3, 2), 2);
  const long transfere = Paiement(20, EDate(2026, 3, 3), 3, 0, 0, 1);
  const long lie = Paiement(20, EDate(2026, 3, 4), 4, 7);
  Modifier(remis, P::kRemisEnBanque, 1);
  ASSERT_TRUE(pointage.ToutPointer().ok);
  const auto lettrages = [&] {
    std::map<long, double> parPosition;
    for (const auto& p : Paiements()) parPosition[static_cast<long>(p[0])] = p[2];
    return parPosition;
  };
  const double n = CGEcheance::kPremierLettrage;

  ASSERT_TRUE(pointage.ToutDepointer(false).ok);
  EXPECT_EQ(lettrages(), (std::map<long, double>{{libre, 0}, {remis, n}, {transfere, n}, {lie, n}}));
  EXPECT_EQ(Echeances()[0], (std::vector<double>{1, 1, 0, 0}));

  ASSERT_TRUE(pointage.ToutPointer().ok);
  ASSERT_TRUE(pointage.ToutDepointer(true).ok);
  for (const auto& [pos, lettrage] : lettrages()) EXPECT_EQ(lettrage, 0) << pos;
  for (const auto& p : Paiements()) EXPECT_EQ(p[3], 0);
  EXPECT_EQ(Echeances()[0], (std::vector<double>{1, 1, 0, 0}));
}

// Once all was allocated at once, releasing all ties a payment of an
// invoice again to that invoice's due date of its amount, under a fresh
// number; made to fail at that link, it changes nothing.
TEST_F(PointageTiers, ReleasingAllTiesAPaymentAgainToItsInvoiceOrChangesNothing) {
  Echeance(1, 1, 80);
  Echeance(2, 1, 20);
  Paiement(80, EDate(2026, 12, 31), 1);
  const long lie = Paiement(20, EDate(2027, 1, 1), 2, 2);
  ASSERT_TRUE(pointage.ToutPointer().ok);
  const auto avantPaiements = Paiements();
  const auto avantEcheances = Echeances();
  RefuserLiens();
  EXPECT_FALSE(pointage.ToutDepointer(true).ok);
  EXPECT_EQ(Paiements(), avantPaiements);
  EXPECT_EQ(Echeances(), avantEcheances);
  EXPECT_EQ(Liens(), 1);
  ASSERT_TRUE(dossier.Sql("DROP INDEX essai_refus"));

  ASSERT_TRUE(pointage.ToutDepointer(true).ok);
  for (const auto& p : Paiements()) {
    const bool relie = static_cast<long>(p[0]) == lie;
    EXPECT_EQ(p[2], relie ? CGEcheance::kPremierLettrage : 0);
    EXPECT_EQ(p[3], relie ? 20 : 0);
  }
  EXPECT_EQ(Echeances(), (std::vector<std::vector<double>>{{1, 1, 0, 0}, {2, 1, CGEcheance::kPremierLettrage, 20}}));
  EXPECT_EQ(Liens(), 2);
}

// Releasing the selected payment: the due date its link names opens again
// under the next number of its invoice, the link goes and the balance is
// rebuilt; without its right nothing changes.
TEST_F(PointageTiers, ReleasingOnePaymentRenumbersItsDueDateWithinTheInvoice) {
  const long premiere = Echeance(1, 1, 30);
  Echeance(1, 2, 50);
  const long p = Paiement(80, EDate(2026, 3, 1), 1);
  CAffectationPaiement affectation(CAffectationPaiement::kClient, Chaine("C1"), Chaine("EUR"));
  ASSERT_TRUE(affectation.ChargerPaiement(p));
  ASSERT_TRUE(affectation.Pointer({premiere}).ok);
  ASSERT_EQ(Liens(), 1);
  const auto avant = Echeances();

  EWistral::SetCurrentUser(Chaine("U1"), {5740});
  const auto refus = pointage.DepointerSelection(p);
  EXPECT_FALSE(refus.ok);
  EXPECT_FALSE(refus.message.IsEmpty());
  EXPECT_EQ(Echeances(), avant);
  EXPECT_EQ(Liens(), 1);
  EWistral::ResetCurrentUser();

  ASSERT_TRUE(pointage.DepointerSelection(p).ok);
  EXPECT_EQ(Liens(), 0);
  EXPECT_EQ(Echeances(), (std::vector<std::vector<double>>{{1, 2, 0, 0}, {1, 3, 0, 0}}));
  EXPECT_EQ(Paiements()[0][2], 0);
  EXPECT_EQ(Paiements()[0][3], 0);
  CClient clients;
  ASSERT_GE(clients.GetEqual(0, "C1\0\0\0\0\0\0\0\0", CClient::kCodeSize), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kCAVentes), 80);
}

// The amounts become the allocated amounts only when the allocated due
// dates and payments balance to the cent and are not 0.
TEST_F(PointageTiers, AmountsAreCopiedOnlyWhenTheAllocationBalances) {
  struct Cas {
    double echeanceAffectee;
    double attendu;
  };
  for (const Cas& cas : {Cas{100, 60}, Cas{100.01, 50}, Cas{0, 50}}) {
    SCOPED_TRACE(cas.echeanceAffectee);
    {
      E ech;
      for (long pos = ech.GetFirst(0); pos >= 0; pos = ech.GetFirst(0)) ASSERT_TRUE(ech.DeleteOne(pos));
      P paiements;
      for (long pos = paiements.GetFirst(7); pos >= 0; pos = paiements.GetFirst(7))
        ASSERT_TRUE(paiements.DeleteOne(pos));
    }
    E ech;
    P paiements;
    Affecter(ech, Echeance(1, 1, 100), E::kNumLettrage, E::kMontantRegle, 10, cas.echeanceAffectee);
    const long a = Paiement(60, EDate(2026, 12, 31), 1), b = Paiement(40, EDate(2027, 1, 1), 2);
    Affecter(paiements, a, P::kNumLettrage, P::kMontantAffecte, 10, 50);
    Affecter(paiements, b, P::kNumLettrage, P::kMontantAffecte, 10, 50);
    ASSERT_TRUE(pointage.CopierMontantsAffectes().ok);
    ASSERT_GE(paiements.RePos(a), 0);
    EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(paiements.GetBuffer()), P::kMontantAffecte),
                     cas.attendu);
  }
}

}  // namespace
