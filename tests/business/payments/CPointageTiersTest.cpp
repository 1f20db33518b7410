// A party's payments and due dates allocated and released all at once, and
// its balance recomputed: what each command changes, and that a refused
// one changes nothing.
#include "business/payments/CPointageTiers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "business/documents/CEchLink.h"
#include "business/parties/CClient.h"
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
                      static_cast<double>(RecordGet<int32_t>(p, P::kNumLettrage)), RecordGet<double>(p, P::kMontantAffecte)});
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
                        static_cast<double>(RecordGet<int32_t>(e, E::kNumLettrage)), RecordGet<double>(e, E::kMontantRegle)});
    }
    return toutes;
  }
  static long Liens() { return CEchLink().GetNbTotalDatas(true); }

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
  CEchLink liens;
  liens.InitBuffer();
  std::strcpy(static_cast<char*>(liens.GetBuffer()) + CEchLink::kCodeTiers, "AUTRE");
  ASSERT_GE(liens.Insert(), 0);
  const std::string table = liens.GetRubric()->GetName().GetString();
  ASSERT_TRUE(dossier.Sql("CREATE UNIQUE INDEX essai_refus ON \"" + table + "\"(substr(k0, 1, 0))"));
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

}  // namespace
