// The payments and due dates of a document: the amount paid and still due,
// the payment breakdown, the payment terms, the schedule by the terms and
// the due dates rebuilt from the payments.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/CTQtemp.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "tests/PrivateTmpdir.h"
#include "tests/business/documents/DocumentsDossier.h"

namespace reglements_piece_test {

namespace {

const PrivateTmpdir& tmpdir = UsePrivateTmpdir("/tmp/reglements-piece-XXXXXX");

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
double D(const uint8_t* r, int offset) { return RecordGet<double>(r, offset); }
std::string S(const uint8_t* r, int offset) { return reinterpret_cast<const char*>(r + offset); }

class ReglementsPieceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier.IsReady()); }

  // A document whose net to pay is `net` (one line without tax).
  void Nouvelle(uint8_t type, double net, const char* tiers = "C1", int32_t numero = 7) {
    DocumentsDossier::NouvellePiece(pieces, type, type == TypePiece::kTicketCaisse ? "T1" : "FC", numero);
    e = R(pieces);
    RecordPutText(e, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, tiers);
    RecordPut<int32_t>(e, CPiece::kVersionCreation, 7000);
    pieces.InitTotaux();
    if (net == 0) return;
    CLigne lignes;
    lignes.SetEntete(e);
    lignes.InitBuffer();
    uint8_t* l = R(lignes);
    std::memcpy(l, e, CPiece::kTailleIdentite);
    l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPut<double>(l, CLigne::kPxUnitHT, net);
    RecordPut<double>(l, CLigne::kQuantite, 1);
    const double taux[10] = {};
    lignes.GetCalcul().CalcLigneDevise(taux, taux, 0, false);
    pieces.MajTotauxLigne(&lignes, nullptr);
    pieces.CalcTotaux();
  }

  // A payment of the document (of its party alone when `libre`), written.
  long Payer(double montant, const char* mode = "CHQ", uint8_t nature = CModeRegl::natCheque, bool libre = false,
             const std::function<void(uint8_t*)>& completer = nullptr) {
    CPaiement paiements;
    paiements.InitBuffer();
    uint8_t* p = R(paiements);
    p[CPaiement::kOrigine] = TypePiece::GetOrigineReglement(e[CPiece::kTypePiece]);
    std::memcpy(p + CPaiement::kCodeTiers, e + CPiece::kCodeTiers, CPiece::kTailleCodeTiers);
    RecordPutText(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, mode);
    if (!libre) {
      p[CPaiement::kTypePiece] = e[CPiece::kTypePiece];
      std::memcpy(p + CPaiement::kPrefixePiece, e + CPiece::kPrefixePiece, 8);
    }
    RecordPut<double>(p, CPaiement::kMontant, montant);
    RecordPut<double>(p, CPaiement::kMontantDevise, montant);
    std::memcpy(p + CPaiement::kCodeDevise, e + CPiece::kCodeDevise, CPaiement::kTailleCodeDevise);
    p[CPaiement::kNature] = nature;
    if (completer) completer(p);
    paiements.InitNumeroPaiement(false);
    return paiements.Insert();
  }

  // A payment mode with terms: (percentage, days) per term line.
  void Mode(const char* code, std::vector<std::pair<int, int>> termes) {
    CModeRegl modes;
    modes.InitBuffer();
    uint8_t* m = R(modes);
    RecordPutText(m, CModeRegl::kCode, CModeRegl::kTailleCode, code);
    RecordPutText(m, CModeRegl::kLibelle, CModeRegl::kTailleLibelle, (std::string("Mode ") + code).c_str());
    std::memset(m + CModeRegl::kModeCalcul, 0, 10);
    std::memset(m + CModeRegl::kJourEcheance, 0, 10);
    std::memset(m + CModeRegl::kDelai, 0, 20);
    std::memset(m + CModeRegl::kRegleTerme, 0, 10);
    std::memset(m + CModeRegl::kPourcentage, 0, 10);
    for (size_t i = 0; i < termes.size(); ++i) {
      m[CModeRegl::kPourcentage + i] = termes[i].first;
      RecordPut<int16_t>(m, CModeRegl::kDelai + 2 * i, termes[i].second);
    }
    ASSERT_GE(modes.Insert(), 0);
  }

  // The due dates of the document: (amount, days, paid).
  struct Ech {
    double montant, regle;
    int jours;
    int32_t lettrage;
  };
  std::vector<Ech> Echeances() {
    std::vector<Ech> liste;
    CGEcheance echeances;
    echeances.SetKeyRange(CGEcheance::kCleDocument, e, CPiece::kTailleIdentite, nullptr, 0);
    for (long pos = echeances.GetFirst(CGEcheance::kCleDocument); pos >= 0; pos = echeances.GetNext()) {
      const uint8_t* x = R(echeances);
      liste.push_back({D(x, CGEcheance::kMontant), D(x, CGEcheance::kMontantRegle),
                       RecordGet<uint16_t>(x, CGEcheance::kNbJours), RecordGet<int32_t>(x, CGEcheance::kNumLettrage)});
    }
    return liste;
  }

  // A stored invoice of 100 with two open due dates of 50 (mode "M2").
  void FactureEnDeuxEcheances() {
    Mode("M2", {{50, 30}, {50, 60}});
    Nouvelle(TypePiece::kFacture, 100);
    RecordPutText(e, CPiece::kCodeReglementDefaut, CPiece::kTailleCodeReglement, "M2");
    pieces.InitConditionsReglement(false);
    RecordPut<double>(e, CPiece::kResteAPayer, 100);
    ASSERT_TRUE(pieces.GenererEcheances(0, true));
    ASSERT_GE(pieces.EnregistrerEntete(), 0);
  }

  // A customer with payment mode `mode`.
  void Client(const char* code, const char* mode) {
    GDataTable clients(1190);
    clients.InitBuffer();
    RecordPutText(R(clients), 0, 11, code);
    RecordPutText(R(clients), 381, 7, mode);
    ASSERT_GE(clients.Insert(), 0);
  }

  DocumentsDossier dossier;
  CPiece pieces;
  uint8_t* e = nullptr;
};

}  // namespace

// --- amount paid and still due -----------------------------------------------------------

TEST_F(ReglementsPieceTest, TicketPaidWithChangeGivenBack) {
  Nouvelle(TypePiece::kTicketCaisse, 42.30);
  RecordPutText(e, CPiece::kCodeReglement, CPiece::kTailleCodeReglement, "OLD");
  ASSERT_GE(Payer(50, "ESP", CModeRegl::natEspeces), 0);
  RecordPut<double>(e, CPiece::kRenduMonnaie, 7.70);
  ASSERT_TRUE(pieces.CalcTotalReglements(nullptr, false));
  EXPECT_DOUBLE_EQ(D(e, CPiece::kTotalRegle), 42.30);
  EXPECT_DOUBLE_EQ(pieces.CalcResteAPayer(), 0);
  // A ticket's first payment fixes its payment mode, whatever was there.
  EXPECT_EQ(S(e, CPiece::kCodeReglement), "ESP");
  EXPECT_EQ(S(e, CPiece::kCodeReglementTicket), "ESP");
}

TEST_F(ReglementsPieceTest, EachWriteOfTheHeaderTakesTheModeOfItsOwnFirstStoredPayment) {
  // One document table writes two documents: each header takes the mode of
  // its own first payment as stored when it is written, none before any.
  Nouvelle(TypePiece::kFacture, 100, "C1", 7);
  RecordPutText(e, CPiece::kCodeReglement, CPiece::kTailleCodeReglement, "VIR");
  const long premiere = pieces.EnregistrerEntete();
  ASSERT_GE(premiere, 0);
  EXPECT_EQ(S(e, CPiece::kCodeReglement), "VIR");
  ASSERT_GE(Payer(100, "CB"), 0);
  ASSERT_GE(pieces.Update(premiere), 0);
  EXPECT_EQ(S(e, CPiece::kCodeReglement), "CB");

  Nouvelle(TypePiece::kFacture, 50, "C1", 8);
  ASSERT_GE(Payer(50, "ESP", CModeRegl::natEspeces), 0);
  ASSERT_GE(pieces.EnregistrerEntete(), 0);
  EXPECT_EQ(S(e, CPiece::kCodeReglement), "ESP");
  ASSERT_GE(pieces.RePos(premiere), 0);
  ASSERT_GE(pieces.Update(premiere), 0);
  EXPECT_EQ(S(e, CPiece::kCodeReglement), "CB");
}

TEST_F(ReglementsPieceTest, AmountsPaidAndStillDue) {
  // An invoice of 100 of which 20 were deducted as a down payment, paid 30
  // then 10, with an adjustment of 0.05 on what is still due.
  Nouvelle(TypePiece::kFacture, 100);
  RecordPutText(e, CPiece::kCodeReglement, CPiece::kTailleCodeReglement, "VIR");
  RecordPut<double>(e, CPiece::kMontantDeduit, 20);
  RecordPut<double>(e, CPiece::kAjustementReste, 0.05);
  ASSERT_GE(Payer(30), 0);
  ASSERT_GE(Payer(10, "CB"), 0);
  ASSERT_TRUE(pieces.CalcTotalReglements(nullptr, false));
  EXPECT_DOUBLE_EQ(D(e, CPiece::kTotalRegle), 40);
  EXPECT_DOUBLE_EQ(pieces.CalcResteAPayer(), 40.05);
  EXPECT_DOUBLE_EQ(D(e, CPiece::kResteAPayer), 40.05);
  // Other documents keep a payment mode already set.
  EXPECT_EQ(S(e, CPiece::kCodeReglement), "VIR");

  // A down-payment invoice is due what was paid on it.
  Nouvelle(TypePiece::kFactureAcompte, 0);
  ASSERT_GE(Payer(25), 0);
  pieces.CalcTotalReglements(nullptr, false);
  EXPECT_DOUBLE_EQ(pieces.CalcResteAPayer(), 25);
  EXPECT_EQ(S(e, CPiece::kCodeReglement), "CHQ");
}

TEST_F(ReglementsPieceTest, DownPaymentsWithTheirInvoiceAreTakenOutOfTheTotals) {
  Nouvelle(TypePiece::kCommandeClient, 200);
  ASSERT_GE(Payer(120, "CHQ", CModeRegl::natCheque, false,
                  [](uint8_t* p) {
                    p[CPaiement::kAvecFactureAcompte] = 1;
                    RecordPut<double>(p, CPaiement::kTauxTVAAcompte, 20);
                    p[CPaiement::kCodeTVAAcompte] = 1;
                    RecordPut<int32_t>(p, CPaiement::kNumeroAcompte, 5);
                  }),
            0);
  ASSERT_TRUE(pieces.CalcTotalReglements(nullptr, false));
  EXPECT_DOUBLE_EQ(D(e, CPiece::kTotalHTAcomptes), 100);
  EXPECT_DOUBLE_EQ(D(e, CPiece::kTotalTVAAcomptes), 20);
  EXPECT_DOUBLE_EQ(D(e, CPiece::kTVAAcomptes + 8), 20);
  EXPECT_DOUBLE_EQ(D(e, CPiece::kTotalHTNetPortHorsAcomptes), D(e, CPiece::kTotalHTNetPort) - 100);
  EXPECT_DOUBLE_EQ(D(e, CPiece::kTotalTVAHorsAcomptes), -20);
}

TEST_F(ReglementsPieceTest, PaymentBreakdownByModeWithVouchersAndChange) {
  Nouvelle(TypePiece::kTicketCaisse, 80);
  ASSERT_GE(Payer(20, "BA", CModeRegl::natBonAchat), 0);
  ASSERT_GE(Payer(15, "BA2", CModeRegl::natBonAchat), 0);
  ASSERT_GE(Payer(50, "ESP", CModeRegl::natEspeces), 0);
  RecordPut<double>(e, CPiece::kRenduMonnaie, 5);
  CTQtemp travail;
  ASSERT_TRUE(pieces.CumulerReglements(travail, false, true));

  const std::string devise = S(e, CPiece::kCodeDevise);
  uint8_t cle[CTQtemp::kTailleCle] = {};
  auto lire = [&](int32_t type, const char* code, const char* second) {
    std::memset(cle, 0, sizeof cle);
    RecordPut<int32_t>(cle, 0, type);
    std::strcpy(reinterpret_cast<char*>(cle + 4), code);
    std::strcpy(reinterpret_cast<char*>(cle + 24), second);
    return travail.GetEqual(0, cle, sizeof cle) >= 0;
  };
  const uint8_t* t = R(travail);
  // The two vouchers make one line.
  ASSERT_TRUE(lire(2, CPiece::kCodeBonsAchat, ""));
  EXPECT_DOUBLE_EQ(D(t, CTQtemp::kMontant2), 35);
  EXPECT_EQ(RecordGet<int32_t>(t, CTQtemp::kNombre), 2);
  EXPECT_EQ(S(t, CTQtemp::kLibelle).rfind("Bons d'achat ou ch", 0), 0u);
  ASSERT_TRUE(lire(2, "ESP", devise.c_str()));
  EXPECT_DOUBLE_EQ(D(t, CTQtemp::kMontant2), 50);
  EXPECT_DOUBLE_EQ(D(t, CTQtemp::kMontant3), 50);
  EXPECT_EQ(RecordGet<int32_t>(t, CTQtemp::kNombre), 1);
  ASSERT_TRUE(lire(2, "Rendu monnaie", ""));
  EXPECT_DOUBLE_EQ(D(t, CTQtemp::kMontant2), -5);
  ASSERT_TRUE(lire(3, devise.c_str(), ""));
  EXPECT_DOUBLE_EQ(D(t, CTQtemp::kMontant2), 80);
}

// --- terms and due dates -----------------------------------------------------------------

TEST_F(ReglementsPieceTest, DueDatesSplitByTheTerms) {
  Mode("M3", {{30, 30}, {30, 60}, {40, 90}});
  Mode("M33", {{33, 0}, {33, 30}, {33, 60}});
  Mode("M10", {{10, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 0}});
  const struct {
    const char* mode;
    double montant;
    std::vector<double> attendus;
    std::vector<int> jours;
  } cas[] = {
      {"M3", 100, {30, 30, 40}, {30, 60, 90}},
      {"M33", 100, {33, 33, 34}, {0, 30, 60}},
      {"M3", -50, {-50}, {0}},  // a credit: one immediate due date
      {"M10", 100, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  int32_t numero = 1;
  for (const auto& c : cas) {
    DocumentsDossier::NouvellePiece(pieces, TypePiece::kFacture, "FC", numero++);
    e = R(pieces);
    RecordPutText(e, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
    RecordPutText(e, CPiece::kCodeReglementDefaut, CPiece::kTailleCodeReglement, c.mode);
    ASSERT_TRUE(pieces.InitConditionsReglement(false)) << c.mode;
    RecordPut<double>(e, CPiece::kResteAPayer, c.montant);
    ASSERT_TRUE(pieces.GenererEcheances(0, true));
    EXPECT_FALSE(pieces.GetEcheances()->IsInTransaction());
    const auto liste = Echeances();
    ASSERT_EQ(liste.size(), c.attendus.size()) << c.mode << " " << c.montant;
    for (size_t i = 0; i < liste.size(); ++i) {
      EXPECT_DOUBLE_EQ(liste[i].montant, c.attendus[i]) << c.mode << " " << i;
      EXPECT_EQ(liste[i].jours, c.jours[i]) << c.mode << " " << i;
    }
    EXPECT_DOUBLE_EQ(D(e, CPiece::kTotalEcheances), c.montant);
  }
}

TEST_F(ReglementsPieceTest, TermsComeFromThePartyOrItsMode) {
  Mode("M3", {{30, 30}, {30, 60}, {40, 90}});
  GDataTable clients(1190);
  auto client = [&](const char* code, const char* mode, int propres) {
    clients.InitBuffer();
    uint8_t* c = R(clients);
    RecordPutText(c, 0, 11, code);
    RecordPutText(c, 381, 7, mode);
    std::memset(c + 1789, 0, 67);
    if (propres) {
      c[1829] = static_cast<uint8_t>(propres);  // one term line of its own
      RecordPut<int16_t>(c, 1789, 45);
      RecordPutText(c, 1849, 7, mode);
    }
    ASSERT_GE(clients.Insert(), 0);
  };
  client("PROPRES", "M3", 100);
  client("MODE", "M3", 0);
  client("INCONNU", "ZZZ", 0);

  Nouvelle(TypePiece::kFacture, 0, "PROPRES");
  EXPECT_TRUE(pieces.InitConditionsReglement(false));
  EXPECT_EQ(e[CPiece::kPourcentEcheance], 100);
  EXPECT_EQ(e[CPiece::kPourcentEcheance + 1], 0);
  EXPECT_EQ(RecordGet<int16_t>(e, CPiece::kJoursEcheance), 45);
  EXPECT_EQ(S(e, CPiece::kCodeReglementDefaut), "M3");
  EXPECT_EQ(S(e, CPiece::kCodeReglementTicket), "M3");
  EXPECT_EQ(RecordGet<int16_t>(e, CPiece::kEchJours), 45);

  Nouvelle(TypePiece::kFacture, 0, "MODE");
  EXPECT_TRUE(pieces.InitConditionsReglement(false));
  EXPECT_EQ(e[CPiece::kPourcentEcheance + 2], 40);
  EXPECT_EQ(RecordGet<int16_t>(e, CPiece::kJoursEcheance + 4), 90);

  Nouvelle(TypePiece::kFacture, 0, "INCONNU");
  EXPECT_TRUE(pieces.InitConditionsReglement(false));
  EXPECT_EQ(e[CPiece::kPourcentEcheance], 100);
  EXPECT_EQ(S(e, CPiece::kCodeReglementDefaut), "");
  EXPECT_EQ(S(e, CPiece::kCodeReglementTicket), "");

  Nouvelle(TypePiece::kFacture, 0, "ABSENT");
  EXPECT_FALSE(pieces.InitConditionsReglement(false));
  EXPECT_EQ(e[CPiece::kPourcentEcheance], 0);
  // Terms already there are kept unless forced.
  e[CPiece::kPourcentEcheance] = 50;
  EXPECT_TRUE(pieces.InitConditionsReglement(false));
  EXPECT_EQ(e[CPiece::kPourcentEcheance], 50);

  // A mode made and the party moved to it meanwhile, through other table
  // objects: the next document of the same one takes its terms.
  Mode("M2", {{50, 20}, {50, 40}});
  char code[11] = "MODE";
  ASSERT_GE(clients.GetEqual(0, code, sizeof code), 0);
  RecordPutText(R(clients), 381, 7, "M2");
  ASSERT_GE(clients.Update(clients.GetCurrent()), 0);
  Nouvelle(TypePiece::kFacture, 0, "MODE");
  EXPECT_TRUE(pieces.InitConditionsReglement(false));
  EXPECT_EQ(S(e, CPiece::kCodeReglementDefaut), "M2");
  EXPECT_EQ(e[CPiece::kPourcentEcheance + 1], 50);
  EXPECT_EQ(RecordGet<int16_t>(e, CPiece::kJoursEcheance + 2), 40);
  EXPECT_EQ(e[CPiece::kPourcentEcheance + 2], 0);
}

TEST_F(ReglementsPieceTest, PrintedDueDatesAndTheirShares) {
  Mode("M3", {{30, 30}, {30, 60}, {40, 90}});
  Nouvelle(TypePiece::kFacture, 100);
  RecordPutText(e, CPiece::kCodeReglementDefaut, CPiece::kTailleCodeReglement, "M3");
  pieces.InitConditionsReglement(false);
  RecordPut<double>(e, CPiece::kResteAPayer, 100);
  ASSERT_TRUE(pieces.GenererEcheances(0, true));
  pieces.MajEcheancesImpression(false);
  EXPECT_EQ(S(e, CPiece::kLibelleReglementDefaut), "Mode M3");
  EXPECT_EQ(e[CPiece::kEchPourcent], 30);
  EXPECT_EQ(e[CPiece::kEchPourcent + 2], 40);
  EXPECT_EQ(S(e, CPiece::kEchMontantTexte + 2 * CPiece::kTailleEchMontantTexte), "40.00");
  EXPECT_EQ(S(e, CPiece::kEchLibelleRegl + CPiece::kTailleLibelleRegl), "Mode M3");
  EXPECT_EQ(e[CPiece::kEchPourcent + 3], 0);

  // One due date of the whole amount is all of it; 30 fill 24 entries.
  Nouvelle(TypePiece::kFacture, 100, "C1", 8);
  e[CPiece::kPourcentEcheance] = 100;
  RecordPut<double>(e, CPiece::kResteAPayer, 100);
  ASSERT_TRUE(pieces.GenererEcheances(0, true));
  pieces.MajEcheancesImpression(false);
  EXPECT_EQ(e[CPiece::kEchPourcent], 100);
  CGEcheance& echeances = *pieces.GetEcheances();
  for (int i = 0; i < 29; ++i) {
    echeances.InitBuffer();
    std::memcpy(R(echeances), e, CPiece::kTailleIdentite);
    echeances.NumeroterEcheance(TypePiece::kFacture, false);
    RecordPut<double>(R(echeances), CGEcheance::kMontant, 1);
    ASSERT_GE(pieces.InsererEcheance(R(echeances), nullptr, nullptr), 0);
  }
  pieces.MajEcheancesImpression(false);
  EXPECT_DOUBLE_EQ(D(e, CPiece::kEchMontant + 8 * 23), 1);
  EXPECT_EQ(S(e, CPiece::kEchMontantTexte + 23 * CPiece::kTailleEchMontantTexte), "1.00");
  EXPECT_EQ(e[CPiece::kEchPourcent + 23], 1);
}

TEST_F(ReglementsPieceTest, InvoiceDueDatesRebuiltFromItsPayments) {
  FactureEnDeuxEcheances();

  // Due dates that already cover the amount are left as they are.
  ASSERT_TRUE(pieces.RegenererEcheancesFacture());
  ASSERT_EQ(Echeances().size(), 2u);

  // Paid 40, then raised to 120: one matched due date for the payment, the
  // 80 left split by the terms.
  ASSERT_GE(Payer(40), 0);
  pieces.CalcTotalReglements(nullptr, false);
  pieces.CalcResteAPayer();
  ASSERT_DOUBLE_EQ(D(e, CPiece::kResteAPayer), 60);
  RecordPut<double>(e, CPiece::kResteAPayer, 80);
  ASSERT_TRUE(pieces.RegenererEcheancesFacture());
  EXPECT_FALSE(pieces.GetEcheances()->IsInTransaction());
  const auto liste = Echeances();
  ASSERT_EQ(liste.size(), 3u);
  EXPECT_DOUBLE_EQ(liste[0].montant, 40);
  EXPECT_DOUBLE_EQ(liste[0].regle, 40);
  EXPECT_GE(liste[0].lettrage, CGEcheance::kPremierLettrage);
  EXPECT_DOUBLE_EQ(liste[1].montant, 40);
  EXPECT_DOUBLE_EQ(liste[1].regle, 0);
  EXPECT_DOUBLE_EQ(liste[2].montant, 40);
  EXPECT_EQ(liste[2].jours, 60);
  EXPECT_DOUBLE_EQ(D(e, CPiece::kTotalEcheances), 120);
  CEchLink liens;
  EXPECT_EQ(liens.GetNbDatas(true), 1);

  // The due dates agree with the payments: kept, and the mode they share
  // is not there (two modes).
  ASSERT_TRUE(pieces.MajTotalEcheances());
  EXPECT_EQ(Echeances().size(), 3u);
  EXPECT_EQ(S(e, CPiece::kCodeReglementTicket), "");
  EXPECT_DOUBLE_EQ(D(e, CPiece::kTotalEcheances), 120);
}

TEST_F(ReglementsPieceTest, RefusedRebuildLeavesEverythingAsItWas) {
  FactureEnDeuxEcheances();
  const long paiement = Payer(40);
  ASSERT_GE(paiement, 0);
  pieces.CalcTotalReglements(nullptr, false);
  pieces.CalcResteAPayer();
  RecordPut<double>(e, CPiece::kResteAPayer, 80);
  ASSERT_TRUE(pieces.MajEcheancesPiece(nullptr, false, false));
  const std::vector<uint8_t> avant(e, e + CPiece::kTailleRecord);
  // Another workstation holds the payment.
  OtherStation autre(dossier.Folder(), [paiement] {
    GDataTable leurs(CPaiement::kTableId);
    return leurs.MultipleLock(paiement, false) >= 0;
  });
  ASSERT_TRUE(autre.IsReady());
  EXPECT_FALSE(pieces.RegenererEcheancesFacture());
  EXPECT_FALSE(pieces.GetEcheances()->IsInTransaction());
  EXPECT_FALSE(pieces.GetPaiements()->IsInTransaction());
  const auto liste = Echeances();
  ASSERT_EQ(liste.size(), 2u);
  EXPECT_DOUBLE_EQ(liste[0].montant, 50);
  EXPECT_EQ(std::memcmp(avant.data(), e, avant.size()), 0);
}

TEST_F(ReglementsPieceTest, RemittedOrFreeAllocatedPaymentsProtectTheInvoice) {
  Nouvelle(TypePiece::kFacture, 100);
  RecordPut<double>(e, CPiece::kResteAPayer, 100);
  EXPECT_TRUE(pieces.VerifierReglementsEcheances(nullptr, true));
  CPaiement paiements;
  CGEcheance& echeances = *pieces.GetEcheances();
  auto echeance = [&](int32_t lettrage) {
    echeances.InitBuffer();
    std::memcpy(R(echeances), e, CPiece::kTailleIdentite);
    echeances.NumeroterEcheance(TypePiece::kFacture, false);
    RecordPut<double>(R(echeances), CGEcheance::kMontant, 50);
    RecordPut<int32_t>(R(echeances), CGEcheance::kNumLettrage, lettrage);
    ASSERT_GE(pieces.InsererEcheance(R(echeances), nullptr, nullptr), 0);
  };
  auto lier = [&](long pos, bool remis, bool /*libre*/) {
    ASSERT_GE(paiements.RePos(pos), 0);
    uint8_t* p = R(paiements);
    p[CPaiement::kRemisEnBanque] = remis;
    ASSERT_GE(paiements.Update(pos), 0);
    CEchLink liens;
    ASSERT_GE(liens.CreerLien(0, p, R(echeances), true), 0);
  };
  echeance(11);
  lier(Payer(30), true, false);
  lier(Payer(31), true, false);
  echeance(12);
  lier(Payer(20, "CB", CModeRegl::natCarte, true), false, true);

  EMessageRecorder messages;
  bool remis = false;
  EXPECT_FALSE(pieces.VerifierReglementsEcheances(&remis, true));
  EXPECT_FALSE(remis);
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(messages.Messages()[0].instruction, Chaine("Suppression impossible !"));
  EXPECT_EQ(messages.Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_NE(std::string(messages.Messages()[0].content.GetString()).find("30.00"), std::string::npos);
  EXPECT_EQ(messages.Messages()[1].icon, EAppServices::kTaskIconError);
  EXPECT_NE(std::string(messages.Messages()[1].content.GetString()).find("CB"), std::string::npos);

  // Only remitted payments: said so, as a warning when changing.
  messages.Clear();
  DocumentsDossier::NouvellePiece(pieces, TypePiece::kFacture, "FC", 8);
  RecordPutText(e, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C1");
  echeance(13);
  lier(Payer(10), true, false);
  EXPECT_FALSE(pieces.VerifierReglementsEcheances(&remis, false));
  EXPECT_TRUE(remis);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].instruction, Chaine("Attention !"));
}

TEST_F(ReglementsPieceTest, ScheduleOfAnInvoiceWithAPaymentAlready) {
  Mode("M3", {{30, 30}, {30, 60}, {40, 90}});
  Client("C1", "M3");
  Nouvelle(TypePiece::kFacture, 100);
  ASSERT_GE(Payer(40), 0);
  pieces.CalcTotalReglements(nullptr, false);
  pieces.CalcResteAPayer();
  ASSERT_TRUE(pieces.GenererEcheances(1, false));
  EXPECT_FALSE(pieces.GetEcheances()->IsInTransaction());
  // The payment makes a paid due date; the 60 left follow the terms.
  const auto liste = Echeances();
  ASSERT_EQ(liste.size(), 4u);
  EXPECT_DOUBLE_EQ(liste[0].montant, 40);
  EXPECT_DOUBLE_EQ(liste[0].regle, 40);
  EXPECT_DOUBLE_EQ(liste[1].montant, 18);
  EXPECT_DOUBLE_EQ(liste[2].montant, 18);
  EXPECT_DOUBLE_EQ(liste[3].montant, 24);
  EXPECT_EQ(liste[3].jours, 90);
  EXPECT_DOUBLE_EQ(D(e, CPiece::kTotalEcheances), 100);
  EXPECT_DOUBLE_EQ(D(e, CPiece::kTotalRegle), 40);
  CEchLink liens;
  EXPECT_EQ(liens.GetNbDatas(true), 1);

  // Without its party a document gets none.
  Nouvelle(TypePiece::kFacture, 100, "ABSENT", 8);
  pieces.CalcResteAPayer();
  ASSERT_TRUE(pieces.GenererEcheances(0, false));
  EXPECT_TRUE(Echeances().empty());
}

TEST_F(ReglementsPieceTest, APartyModeThatNoLongerExistsIsNotTaken) {
  // A customer with terms of its own (one line of 100 %) and a payment mode
  // since deleted.
  Client("C2", "ZZ");
  const char code[11] = "C2";
  {
    GDataTable clients(dict::Client::kTableId);
    const long pos = clients.GetEqual(0, code, sizeof code);
    ASSERT_GE(pos, 0);
    R(clients)[dict::Client::Conditions.offset] = 100;
    ASSERT_GE(clients.Update(pos), 0);
  }
  Nouvelle(TypePiece::kFacture, 100, "C2", 9);
  pieces.CalcResteAPayer();
  ASSERT_TRUE(pieces.GenererEcheances(0, false));
  CGEcheance echeances;
  echeances.SetKeyRange(CGEcheance::kCleDocument, e, CPiece::kTailleIdentite, nullptr, 0);
  ASSERT_GE(echeances.GetFirst(CGEcheance::kCleDocument), 0);
  EXPECT_DOUBLE_EQ(D(R(echeances), CGEcheance::kMontant), 100);
  EXPECT_EQ(S(R(echeances), CGEcheance::kCodeModeRegl), "");
  EXPECT_EQ(S(e, CPiece::kCodeReglementDefaut), "");
  EXPECT_EQ(S(e, CPiece::kCodeReglementTicket), "");
  // The customer keeps its code.
  GDataTable clients(dict::Client::kTableId);
  ASSERT_GE(clients.GetEqual(0, code, sizeof code), 0);
  EXPECT_EQ(S(R(clients), dict::Client::CodeModeRegl.offset), "ZZ");
}

TEST_F(ReglementsPieceTest, DueDatesThatDisagreeWithThePaymentsAreDropped) {
  FactureEnDeuxEcheances();
  CGEcheance& echeances = *pieces.GetEcheances();
  echeances.SetKeyRange(CGEcheance::kCleDocument, e, CPiece::kTailleIdentite, nullptr, 0);
  ASSERT_GE(echeances.GetFirst(CGEcheance::kCleDocument), 0);
  RecordPut<double>(R(echeances), CGEcheance::kMontantRegle, 50);  // paid by nothing
  ASSERT_GE(echeances.Update(), 0);
  ASSERT_TRUE(pieces.MajTotalEcheances());
  EXPECT_FALSE(echeances.IsInTransaction());
  EXPECT_TRUE(Echeances().empty());
  EXPECT_DOUBLE_EQ(D(e, CPiece::kTotalEcheances), 0);
}

}  // namespace reglements_piece_test
