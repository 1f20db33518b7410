// The customer's running figures kept by documents and payments, the
// loyalty counters and the history of the carry-forwards.
#include <gtest/gtest.h>

#include "base/ELoc.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ETimeStamp.h"
#include "business/company/CSociete.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLiensPieces.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CHistReportCFClient.h"
#include "business/parties/CStatCli.h"
#include "dict/Client.h"
#include "dict/StatEch.h"
#include "dict/StatFamCli.h"
#include "dict/TableauBord.h"
#include "tests/business/catalogue/StationBeside.h"
#include "tests/business/parties/PartiesDossier.h"
#include "tests/fixtures/Engine.h"

namespace c_client_cumuls_test {

namespace {

struct Piece {
  std::vector<uint8_t> r = std::vector<uint8_t>(CPiece::kTailleRecord);
  Piece(uint8_t type, const char* prefixe, int32_t numero, const EDate& date, double total, double regle) {
    r[CPiece::kTypePiece] = type;
    std::strcpy(reinterpret_cast<char*>(&r[CPiece::kPrefixePiece]), prefixe);
    RecordPut(r.data(), CPiece::kNumeroPiece, numero);
    RecordPut(r.data(), CPiece::kDatePiece, date);
    std::strcpy(reinterpret_cast<char*>(&r[CPiece::kCodeTiers]), "C1");
    RecordPut(r.data(), CPiece::kNetAPayer, total);
    RecordPut(r.data(), CPiece::kTotalHTNet, total / 1.2);
    RecordPut(r.data(), CPiece::kNetAPayerHorsPort, total);
    RecordPut(r.data(), CPiece::kResteAPayer, total - regle);
    RecordPut(r.data(), CPiece::kTotalRegle, regle);
  }
  void Devise(PartiesDossier& d, const char* code, double taux) {
    std::memcpy(&r[CPiece::kCodeDevise], code, std::strlen(code) + 1);
    RecordPut(r.data(), CPiece::kTauxDevise, taux);
    std::memcpy(d.SocieteRecord() + CSociete::kCodeDevise, "EUR", 4);
  }
  long Stocker() {
    GDataTable pieces(CPiece::kTableId);
    pieces.InitBuffer();
    std::memcpy(pieces.GetBuffer(), r.data(), r.size());
    return pieces.Insert();
  }
};

struct Figures {
  double ventes, solde, tickets;
  int32_t nbTickets;
};

Figures Lire(CClient& clients) {
  EXPECT_GE(clients.GetEqual(0, "C1", CClient::kCodeSize), 0);
  const auto* r = static_cast<const uint8_t*>(clients.GetBuffer());
  return {RecordGet<double>(r, CClient::kCAVentes), RecordGet<double>(r, CClient::kSolde),
          RecordGet<double>(r, CClient::kCATickets), RecordGet<int32_t>(r, CClient::kNbTickets)};
}

const EDate kJour(2026, 3, 10);

}  // namespace

TEST(CClientCumuls, DocumentsAreAddedAndRemovedSymmetrically) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);

  Piece facture(23, "F", 1, kJour, 100, 30);
  clients.MajCumulsPiece(facture.r.data(), true, 0, true);
  EXPECT_FALSE(clients.IsInTransaction());
  Figures f = Lire(clients);
  EXPECT_DOUBLE_EQ(f.ventes, 100);
  EXPECT_DOUBLE_EQ(f.solde, 30);
  clients.CalcExtensions();
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(clients.GetBuffer()), CClient::kEncours), 70);
  CStatCli stats;
  ASSERT_TRUE(stats.SeekStat(static_cast<const uint8_t*>(clients.GetBuffer()), kJour, false));
  const auto* s = static_cast<const uint8_t*>(stats.GetBuffer());
  EXPECT_NEAR(RecordGet<double>(s, CStatCli::kCAMois + 16), 83.33, 0.01);
  EXPECT_EQ(RecordGet<int32_t>(s, CStatCli::kNbPiecesMois + 8), 1);

  Piece ticket(24, "T", 5, kJour, 12.5, 12.5);
  clients.MajCumulsPiece(ticket.r.data(), true, 0, false);
  f = Lire(clients);
  EXPECT_DOUBLE_EQ(f.tickets, 12.5);
  EXPECT_EQ(f.nbTickets, 1);
  EXPECT_DOUBLE_EQ(f.ventes, 112.5);

  // A ticket carried into an invoice changes nothing.
  Piece reporte(24, "T", 6, kJour, 40, 0);
  reporte.r[CPiece::kTypeTransfert] = 23;
  clients.MajCumulsPiece(reporte.r.data(), true, 0, true);
  f = Lire(clients);
  EXPECT_DOUBLE_EQ(f.ventes, 112.5);
  EXPECT_EQ(f.nbTickets, 1);

  clients.MajCumulsPiece(ticket.r.data(), false, 0, false);
  clients.MajCumulsPiece(facture.r.data(), false, 0, true);
  f = Lire(clients);
  EXPECT_DOUBLE_EQ(f.ventes, 0);
  EXPECT_DOUBLE_EQ(f.solde, 0);
  EXPECT_DOUBLE_EQ(f.tickets, 0);
  EXPECT_EQ(f.nbTickets, 0);
  ASSERT_TRUE(stats.SeekStat(static_cast<const uint8_t*>(clients.GetBuffer()), kJour, false));
  EXPECT_NEAR(RecordGet<double>(s, CStatCli::kCAMois + 16), 0, 1e-9);
  EXPECT_EQ(RecordGet<int32_t>(s, CStatCli::kNbPiecesMois + 8), 0);

  // An invoice in a currency at rate 2 with 50.00 still due.
  Piece devise(23, "F", 2, kJour, 50, 0);
  devise.Devise(dossier, "USD", 2);
  clients.MajCumulsPiece(devise.r.data(), true, 0, false);
  EXPECT_DOUBLE_EQ(Lire(clients).ventes, 25);

  // A ticket removed once too often leaves no negative count or total.
  clients.MajCumulsPiece(ticket.r.data(), false, 0, false);
  f = Lire(clients);
  EXPECT_EQ(f.nbTickets, 0);
  EXPECT_DOUBLE_EQ(f.tickets, 0);
  clients.MajCumulsPiece(ticket.r.data(), true, 0, false);

  // An unknown customer: nothing, and no transaction left open.
  Piece inconnu(23, "F", 3, kJour, 10, 0);
  std::strcpy(reinterpret_cast<char*>(&inconnu.r[CPiece::kCodeTiers]), "ZZ");
  clients.MajCumulsPiece(inconnu.r.data(), true, 0, true);
  EXPECT_FALSE(clients.IsInTransaction());
  EXPECT_DOUBLE_EQ(Lire(clients).ventes, 25);
  EXPECT_EQ(Lire(clients).nbTickets, 1);
}

TEST(CClientCumuls, LastInvoiceFollowsAdditionsAndRemovals) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
  auto derniere = [&] {
    Lire(clients);
    const auto* r = static_cast<const uint8_t*>(clients.GetBuffer());
    return std::pair{RecordGet<EDate>(r, CClient::kDateDerniereFacture), RecordGet<int32_t>(r, CClient::kNumeroDerniereFacture)};
  };
  Piece f7(23, "F", 7, kJour, 10, 0), f6(23, "F", 6, kJour, 10, 0), ancienne(23, "F", 9, EDate(2026, 1, 2), 10, 0);
  for (Piece* p : {&f7, &f6, &ancienne}) {
    ASSERT_GE(p->Stocker(), 0);
    clients.MajCumulsPiece(p->r.data(), true, 0, false);
  }
  EXPECT_EQ(derniere(), (std::pair{kJour, 7}));
  // Removing the last one finds the latest other stored invoice.
  clients.MajCumulsPiece(f7.r.data(), false, 0, false);
  EXPECT_EQ(derniere(), (std::pair{kJour, 6}));

  // The only invoice of a customer, removed: the last invoice is cleared.
  ASSERT_GE(PartiesDossier::AddClient(clients, "C2"), 0);
  Piece seule(23, "G", 1, kJour, 10, 0);
  std::strcpy(reinterpret_cast<char*>(&seule.r[CPiece::kCodeTiers]), "C2");
  ASSERT_GE(seule.Stocker(), 0);
  clients.MajCumulsPiece(seule.r.data(), true, 0, false);
  clients.MajCumulsPiece(seule.r.data(), false, 0, false);
  ASSERT_GE(clients.GetEqual(0, "C2", CClient::kCodeSize), 0);
  const auto* r = static_cast<const uint8_t*>(clients.GetBuffer());
  EXPECT_FALSE(RecordGet<EDate>(r, CClient::kDateDerniereFacture).IsValid());
  EXPECT_EQ(RecordGet<int32_t>(r, CClient::kNumeroDerniereFacture), 0);
  EXPECT_EQ(r[CClient::kPrefixeDerniereFacture], 0);
}

TEST(CClientCumuls, InvoiceFromATicketIsNotRemovedFromTheInvoicedAmount) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
  Piece facture(23, "F", 1, kJour, 80, 0);
  clients.MajCumulsPiece(facture.r.data(), true, 0, false);
  Piece ticket(24, "T", 3, kJour, 80, 0);
  ticket.r[CPiece::kTypeTransfert] = 23;
  std::memcpy(&ticket.r[CPiece::kPrefixeTransfert], "F", 2);
  RecordPut<int32_t>(ticket.r.data(), CPiece::kNumeroTransfert, 1);
  CLiensPieces liens;
  ASSERT_TRUE(liens.AjouterLien(ticket.r.data()));
  clients.MajCumulsPiece(facture.r.data(), false, 0, false);
  EXPECT_DOUBLE_EQ(Lire(clients).ventes, 80);
}

TEST(CClientCumuls, SettledAmountIsMovedOnTheStoredCustomer) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
  EXPECT_TRUE(clients.MajSolde(45.5, true));
  EXPECT_TRUE(clients.MajSolde(5.5, false));
  EXPECT_DOUBLE_EQ(Lire(clients).solde, 40);
  std::strcpy(static_cast<char*>(clients.GetBuffer()), "ZZ");
  EXPECT_FALSE(clients.MajSolde(1, true));
  EXPECT_FALSE(clients.IsInTransaction());
}

// Several amounts in one write leave the stored customer as as many
// single moves would: the balance rounded at each, the outstanding amount
// as the reads between them work it out.
TEST(CClientCumuls, SettledAmountsInOneWriteAsOneByOne) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  GDataTable stockes(dict::Client::kTableId);
  const std::vector<double> montants{10.004, 0.1, 0.2, -33.335, 7};
  std::vector<std::vector<uint8_t>> lignes;
  for (const char* code : {"C1", "C2"}) {
    ASSERT_GE(PartiesDossier::AddClient(clients, code), 0);
    const long pos = clients.GetEqual(0, code, CClient::kCodeSize);
    ASSERT_GE(pos, 0);
    RecordPut<double>(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kCAVentes, 100);
    ASSERT_GE(clients.GDataTable::Update(pos), 0);
    if (code[1] == '1') {
      for (const double m : montants) ASSERT_TRUE(clients.MajSolde(m, true));
    } else {
      ASSERT_TRUE(clients.MajSoldeMontants(montants));
    }
    ASSERT_GE(stockes.GetEqual(0, code, CClient::kCodeSize), 0);
    const auto* r = static_cast<const uint8_t*>(stockes.GetBuffer());
    lignes.emplace_back(r, r + stockes.GetSizeBuffer());
    std::memset(lignes.back().data() + CClient::kCode, 0, CClient::kCodeSize);
    std::memset(lignes.back().data() + CClient::kNom, 0, 3);
  }
  EXPECT_NE(RecordGet<double>(lignes[1].data(), CClient::kSolde), 0);
  EXPECT_NE(RecordGet<double>(lignes[1].data(), CClient::kEncours), 0);
  EXPECT_EQ(lignes[0], lignes[1]);
  // A customer that cannot be read: nothing written, no transaction left.
  std::strcpy(static_cast<char*>(clients.GetBuffer()), "ZZ");
  EXPECT_FALSE(clients.MajSoldeMontants(montants));
  EXPECT_FALSE(clients.IsInTransaction());
}

TEST(CClientCumuls, LoyaltyCounters) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  clients.InitBuffer();
  auto* r = static_cast<uint8_t*>(clients.GetBuffer());
  struct Etat {
    int32_t report, points;
    double reportMontant, montant;
    int32_t reportPassages, passages;
  };
  auto poser = [&](const Etat& e) {
    RecordPut(r, CClient::kReportPoints, e.report);
    RecordPut(r, CClient::kPoints, e.points);
    RecordPut(r, CClient::kReportMontant, e.reportMontant);
    RecordPut(r, CClient::kMontantFidelite, e.montant);
    RecordPut(r, CClient::kReportPassages, e.reportPassages);
    RecordPut(r, CClient::kPassages, e.passages);
    RecordPut(r, CClient::kBasePoints, 7.0);
    RecordPut(r, CClient::kReportBasePoints, 3.0);
  };
  const struct {
    const char* raison;
    uint8_t type, mode;
    double seuil;
    bool ajout, recalcul;
    Etat avant, apres;
  } cases[] = {
      {"points: the carry-forward first, the rest not available", 0, 0, 100, false, false, {30, 50, 0, 0, 0, 0}, {0, 50, 0, 0, 0, 0}},
      {"points: taken from both", 0, 0, 60, false, false, {30, 50, 0, 0, 0, 0}, {0, 20, 0, 0, 0, 0}},
      {"points: exactly all of them", 0, 0, 80, false, false, {30, 50, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
      {"points: a recalculation goes below 0 into the carry-forward", 0, 0, 100, false, true, {30, 50, 0, 0, 0, 0}, {-20, 0, 0, 0, 0, 0}},
      {"points given back", 0, 0, 10.9, true, false, {30, 50, 0, 0, 0, 0}, {30, 60, 0, 0, 0, 0}},
      {"amount: carry-forward short, the rest from the period", 1, 0, 50, false, false, {0, 0, 20, 40, 0, 0}, {0, 0, 0, 10, 0, 0}},
      {"amount: not available", 1, 0, 50, false, false, {0, 0, 0, 40, 0, 0}, {0, 0, 0, 40, 0, 0}},
      {"amount of mode 3: both cleared", 1, 3, 5, false, false, {0, 0, 20, 40, 0, 0}, {0, 0, 0, 0, 0, 0}},
      {"visits from the carry-forward", 2, 0, 3, false, false, {0, 0, 0, 0, 5, 2}, {0, 0, 0, 0, 2, 2}},
      {"visits not available", 2, 0, 3, false, false, {0, 0, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 2}},
  };
  for (const auto& c : cases) {
    poser(c.avant);
    dossier.App().SetRecalculEnCours(c.recalcul);
    CClient::ProgrammeFidelite programme;
    programme.type = c.type;
    programme.mode = c.mode;
    programme.seuil = c.seuil;
    clients.MajFidelite(programme, EDate(2026, 3, 1), 0, nullptr, c.ajout);
    EXPECT_EQ(RecordGet<int32_t>(r, CClient::kReportPoints), c.apres.report) << c.raison;
    EXPECT_EQ(RecordGet<int32_t>(r, CClient::kPoints), c.apres.points) << c.raison;
    EXPECT_DOUBLE_EQ(RecordGet<double>(r, CClient::kReportMontant), c.apres.reportMontant) << c.raison;
    EXPECT_DOUBLE_EQ(RecordGet<double>(r, CClient::kMontantFidelite), c.apres.montant) << c.raison;
    EXPECT_EQ(RecordGet<int32_t>(r, CClient::kReportPassages), c.apres.reportPassages) << c.raison;
    EXPECT_EQ(RecordGet<int32_t>(r, CClient::kPassages), c.apres.passages) << c.raison;
    if (c.type == 0 && !c.ajout && !c.recalcul) {
      EXPECT_DOUBLE_EQ(RecordGet<double>(r, CClient::kBasePoints), 0) << c.raison;
      EXPECT_DOUBLE_EQ(RecordGet<double>(r, CClient::kReportBasePoints), 0) << c.raison;
    }
  }
  dossier.App().SetRecalculEnCours(false);

  // A new period: cleared, unless the company keeps the counters on renewal.
  poser({30, 50, 1, 2, 3, 4});
  dossier.SocieteRecord()[CSociete::kReportRazFidelite] = 1;
  clients.RazFidelite(false);
  EXPECT_EQ(RecordGet<int32_t>(r, CClient::kPoints), 50);
  EXPECT_TRUE(RecordGet<EDate>(r, CClient::kDateDebutFidelite).IsValid());
  EXPECT_NE(RecordGet<int64_t>(r, CClient::kHorodatageFidelite), 0);
  clients.RazFidelite(true);
  EXPECT_EQ(RecordGet<int32_t>(r, CClient::kPoints), 0);
  EXPECT_EQ(RecordGet<int32_t>(r, CClient::kTotalPoints), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(r, CClient::kTotalBasePoints), 0);

  // Documents of before the loyalty start do not count.
  ETimeStamp hier(2026, 1, 1, 0, 0, 0, 0);
  RecordPut<int64_t>(r, CClient::kHorodatageRazFidelite, hier.GetValue());
  CClient::ProgrammeFidelite points;
  points.seuil = 5;
  clients.MajFidelite(points, EDate(2025, 12, 31), 0, nullptr, true);
  EXPECT_EQ(RecordGet<int32_t>(r, CClient::kPoints), 0);
  clients.MajFidelite(points, EDate(2026, 1, 1), 0, nullptr, true);
  EXPECT_EQ(RecordGet<int32_t>(r, CClient::kPoints), 5);
}

TEST(CClientCumuls, CarryForwardHistory) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  clients.InitBuffer();
  auto* r = static_cast<uint8_t*>(clients.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(r), "C1");
  RecordPut<int32_t>(r, CClient::kReportPoints, 12);
  ASSERT_GE(clients.Insert(), 0);
  CHistReportCFClient histoire;
  EXPECT_EQ(histoire.GetNbTotalDatas(true), 1);
  EXPECT_TRUE(histoire.ExisteAujourdhui("C1"));
  EXPECT_FALSE(histoire.ExisteAujourdhui("C2"));

  // A change of the carry-forwards is recorded when followed.
  clients.SetSuivreReports(true);
  ASSERT_GE(clients.GetEqual(0, "C1", CClient::kCodeSize), 0);
  r = static_cast<uint8_t*>(clients.GetBuffer());
  RecordPut<int32_t>(r, CClient::kReportPoints, 40);
  ASSERT_GE(clients.Update(), 0);
  EXPECT_EQ(histoire.GetNbTotalDatas(true), 2);
  ASSERT_GE(clients.Update(), 0);
  EXPECT_EQ(histoire.GetNbTotalDatas(true), 2);

  // Restore: the last values at or before the end of today, once per marks.
  RecordPut<int32_t>(r, CClient::kReportPoints, 0);
  EDate today;
  today.Today();
  EXPECT_TRUE(histoire.RestaurerReports(r, today, 1, 2));
  EXPECT_EQ(RecordGet<int32_t>(r, CClient::kReportPoints), 40);
  EXPECT_FALSE(histoire.RestaurerReports(r, today, 1, 2));
  EXPECT_FALSE(histoire.RestaurerReports(r, EDate(2000, 1, 1), 3, 4));
  // A record older than the loyalty start is not restored.
  RecordPut<int64_t>(r, CClient::kHorodatageFidelite, ETimeStamp(2999, 1, 1, 0, 0, 0, 0).GetValue());
  EXPECT_FALSE(histoire.RestaurerReports(r, today, 5, 6));
  EXPECT_FALSE(clients.IsInTransaction());
}

TEST(CClientCumuls, StatisticsOfAPeriodAndThePreviousYear) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
  const auto* client = static_cast<const uint8_t*>(clients.GetBuffer());
  CStatCli stats;
  const struct {
    EDate date;
    double ht;
  } ventes[] = {{EDate(2024, 12, 5), 7}, {EDate(2025, 1, 3), 10}, {EDate(2025, 6, 30), 20}, {EDate(2025, 12, 31), 40},
                {EDate(2026, 1, 20), 80}};
  for (const auto& v : ventes) {
    ASSERT_TRUE(stats.SeekStat(client, v.date, true));
    ASSERT_TRUE(stats.MajStatPiece(v.date, v.ht, v.ht, 1, true));
  }
  const auto* s = static_cast<const uint8_t*>(stats.GetBuffer());
  const struct {
    EDate debut, fin;
    bool trouve;
    double avant, periode;
  } cases[] = {
      {EDate(2026, 1, 15), EDate(2026, 1, 20), true, 77, 80},   // one month
      {EDate(2025, 1, 1), EDate(2025, 12, 31), true, 7, 70},    // twelve months
      {EDate(2025, 1, 31), EDate(2025, 1, 1), false, 0, 0},     // end before start
      {EDate(2023, 1, 1), EDate(2023, 12, 31), false, 0, 0},    // no record up to the end year
  };
  for (const auto& c : cases) {
    stats.RazFigures();
    EXPECT_EQ(stats.CalcStats(client, c.debut, c.fin), c.trouve);
    EXPECT_DOUBLE_EQ(RecordGet<double>(s, CStatCli::kAvantCA), c.avant);
    EXPECT_DOUBLE_EQ(RecordGet<double>(s, CStatCli::kPeriodeCA), c.periode);
    EXPECT_DOUBLE_EQ(RecordGet<double>(s, CStatCli::kFinCA), c.avant + c.periode);
  }

  class ClientDu2026 : public CClient {
   protected:
    EDate GetAujourdhui() const override { return EDate(2026, 3, 1); }
  } clients2026;
  ASSERT_GE(clients2026.GetEqual(0, "C1", CClient::kCodeSize), 0);
  clients2026.CalcCAAnneePrecedente();
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(clients2026.GetBuffer()), CClient::kCAAnneePrecedente), 70);
}

namespace {

// The dashboard's sales of month m of `annee` (turnover excluding tax,
// margin, including tax); all -1 without a record.
std::vector<double> TableauBord(int annee, int m) {
  GDataTable table(dict::TableauBord::kTableId);
  const int16_t cle[] = {20, static_cast<int16_t>(annee)};
  if (table.GetEqual(0, cle, sizeof cle) < 0) return {-1, -1, -1};
  const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
  return {RecordGet<double>(r, dict::TableauBord::MoisSerie.At(m - 1)),
          RecordGet<double>(r, dict::TableauBord::MoisSerie2.At(m - 1)),
          RecordGet<double>(r, dict::TableauBord::MoisSerie3.At(m - 1))};
}

// The day's turnover excluding and including tax and due total; empty
// without a record.
std::vector<double> Jour(const EDate& jour) {
  GDataTable table(dict::StatEch::kTableId);
  if (table.GetEqual(0, &jour, sizeof jour) < 0) return {};
  const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
  return {RecordGet<double>(r, dict::StatEch::TaxeHTCA.offset), RecordGet<double>(r, dict::StatEch::TaxeTTCCA.offset),
          RecordGet<double>(r, dict::StatEch::TotalEch.offset)};
}

// The family's count, excluding tax, including tax and margin of month m;
// empty without a record.
std::vector<double> Famille(const char* code, int annee, int m) {
  namespace f = dict::StatFamCli;
  GDataTable table(f::kTableId);
  uint8_t cle[f::Annee.End()] = {};
  std::memcpy(cle, code, std::strlen(code));
  RecordPut<int16_t>(cle, f::Annee.offset, static_cast<int16_t>(annee));
  if (table.GetEqual(0, cle, sizeof cle) < 0) return {};
  const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
  const int k = m - 1;
  return {static_cast<double>(RecordGet<int32_t>(r, f::NumeroPiecesMois.offset + 4 * k)),
          RecordGet<double>(r, f::TaxeHTCAMois.offset + 8 * k), RecordGet<double>(r, f::TaxeTTCCAMois.offset + 8 * k),
          RecordGet<double>(r, f::MargeMois.offset + 8 * k)};
}

long Nombre(int id) {
  GDataTable table(id);
  long n = 0;
  for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) ++n;
  return n;
}

}  // namespace

TEST(CStatCli, ADocumentFeedsTheDashboardTheDayAndTheFamily) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C2"), 0);
  std::vector<uint8_t> sansFamille(static_cast<const uint8_t*>(clients.GetBuffer()),
                                   static_cast<const uint8_t*>(clients.GetBuffer()) + clients.GetSizeBuffer());
  clients.InitBuffer();
  std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, "C1");
  std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCodeFamille, "F1");
  ASSERT_GE(clients.Insert(), 0);
  const auto* avecFamille = static_cast<const uint8_t*>(clients.GetBuffer());
  const EDate jour(2026, 3, 10);
  CStatCli stats;

  // Nothing positioned without creation: nothing is written.
  EXPECT_FALSE(stats.SeekStat(avecFamille, jour, false));
  EXPECT_FALSE(stats.MajStatPiece(jour, 100, 120, 30, true));
  EXPECT_EQ(Nombre(dict::TableauBord::kTableId) + Nombre(dict::StatEch::kTableId) + Nombre(dict::StatFamCli::kTableId), 0);

  ASSERT_TRUE(stats.SeekStat(avecFamille, jour, true));
  ASSERT_TRUE(stats.MajStatPiece(jour, 100, 120, 30, true));
  ASSERT_TRUE(stats.SeekStat(sansFamille.data(), jour, true));
  ASSERT_TRUE(stats.MajStatPiece(jour, 50, 60, 10, true));
  EXPECT_EQ(TableauBord(2026, 3), (std::vector<double>{150, 40, 180}));
  EXPECT_EQ(Jour(jour), (std::vector<double>{150, 180, 0}));
  EXPECT_EQ(Famille("F1", 2026, 3), (std::vector<double>{1, 100, 120, 30}));
  EXPECT_EQ(Nombre(dict::StatFamCli::kTableId), 1) << "a customer without family books none";

  // Taken back, the figures are where they were and the day goes.
  ASSERT_TRUE(stats.SeekStat(sansFamille.data(), jour, true));
  ASSERT_TRUE(stats.MajStatPiece(jour, 50, 60, 10, false));
  ASSERT_TRUE(stats.SeekStat(avecFamille, jour, true));
  ASSERT_TRUE(stats.MajStatPiece(jour, 100, 120, 30, false));
  EXPECT_EQ(TableauBord(2026, 3), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(Jour(jour), std::vector<double>{});
  EXPECT_EQ(Famille("F1", 2026, 3), (std::vector<double>{0, 0, 0, 0}));

  // Amounts whose sum is not exact still leave nothing; a day with a due
  // total keeps its record.
  const EDate echeance(2026, 3, 11);
  {
    GDataTable jours(dict::StatEch::kTableId);
    jours.InitBuffer();
    RecordPut(static_cast<uint8_t*>(jours.GetBuffer()), dict::StatEch::DateEch.offset, echeance);
    RecordPut(static_cast<uint8_t*>(jours.GetBuffer()), dict::StatEch::TotalEch.offset, 40.0);
    ASSERT_GE(jours.Insert(), 0);
  }
  for (const EDate& d : {jour, echeance}) {
    for (double montant : {0.1, 0.2}) {
      ASSERT_TRUE(stats.SeekStat(avecFamille, d, true));
      ASSERT_TRUE(stats.MajStatPiece(d, montant, montant, 0, true));
    }
    for (double montant : {0.1, 0.2}) {
      ASSERT_TRUE(stats.SeekStat(avecFamille, d, true));
      ASSERT_TRUE(stats.MajStatPiece(d, montant, montant, 0, false));
    }
  }
  EXPECT_EQ(Jour(jour), std::vector<double>{});
  EXPECT_EQ(Jour(echeance), (std::vector<double>{0, 0, 40}));

  // The register program keeps no day records.
  dossier.App().SetFrontOffice(true);
  CStatCli caisse;
  const EDate autre(2026, 4, 2);
  ASSERT_TRUE(caisse.SeekStat(avecFamille, autre, true));
  ASSERT_TRUE(caisse.MajStatPiece(autre, 10, 12, 1, true));
  EXPECT_EQ(Jour(autre), std::vector<double>{});
  EXPECT_EQ(TableauBord(2026, 4), (std::vector<double>{10, 1, 12}));
  dossier.App().SetFrontOffice(false);
}

// Two stations booking a sale of one customer beside each other, in the
// year's first sale (each record made by both at once) and in a year whose
// records are there: the second waits for the first's records, then adds
// to them; one record each, no figure lost.
TEST(CStatCli, StationsBookingBesideEachOtherMakeEachRecordOnceAndLoseNoFigure) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
  std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCodeFamille, "F1");
  ASSERT_GE(clients.Update(), 0);
  const std::vector<uint8_t> client(static_cast<const uint8_t*>(clients.GetBuffer()),
                                    static_cast<const uint8_t*>(clients.GetBuffer()) + clients.GetSizeBuffer());
  const auto reserver = [&](CStatCli& stats, const EDate& jour, double ht) {
    return stats.SeekStat(client.data(), jour, true) && stats.MajStatPiece(jour, ht, ht * 2, ht / 4, true);
  };
  for (const EDate& jour : {EDate(2025, 3, 10), EDate(2026, 3, 10)}) {
    SCOPED_TRACE(jour.GetYear() == 2025 ? "records made by both" : "records there");
    if (jour.GetYear() == 2026) {
      CStatCli avant;
      ASSERT_TRUE(reserver(avant, jour, 1000));
    }
    StationBeside other(dossier.Folder(), {[&] {
                          CStatCli theirs;
                          const bool ok = theirs.StartConcurrentTransaction() && reserver(theirs, jour, 10);
                          return theirs.CloseTransaction() && ok;
                        }});
    ASSERT_TRUE(other.IsReady());
    CStatCli mine;
    ASSERT_TRUE(mine.StartConcurrentTransaction());
    ASSERT_TRUE(reserver(mine, jour, 100));
    other.Next();
    EXPECT_FALSE(other.Done(1, std::chrono::milliseconds(300)));
    ASSERT_TRUE(mine.CloseTransaction());
    EXPECT_TRUE(other.Done(1));
    const double avant = jour.GetYear() == 2026 ? 1000 : 0;
    EXPECT_EQ(TableauBord(jour.GetYear(), 3),
              (std::vector<double>{avant + 110, (avant + 110) / 4, (avant + 110) * 2}));
    EXPECT_EQ(Jour(jour), (std::vector<double>{avant + 110, (avant + 110) * 2, 0}));
    EXPECT_EQ(Famille("F1", jour.GetYear(), 3),
              (std::vector<double>{avant ? 3.0 : 2.0, avant + 110, (avant + 110) * 2, (avant + 110) / 4}));
    CStatCli stats;
    ASSERT_TRUE(stats.SeekStat(client.data(), jour, false));
    EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(stats.GetBuffer()), CStatCli::kCAMois + 16),
                     avant + 110);
  }
  for (const int id : {static_cast<int>(CStatCli::kTableId), static_cast<int>(dict::TableauBord::kTableId),
                        static_cast<int>(dict::StatEch::kTableId), static_cast<int>(dict::StatFamCli::kTableId)})
    EXPECT_EQ(Nombre(id), 2) << id;
}

namespace {

// What an invoice's save does to its customer inside a transaction beside
// others: the customer taken, one payment numbered with its matching, the
// invoice added to the figures (Numeroter), then the end (Finir).
struct FactureBeside {
  explicit FactureBeside(int32_t n) : numero(n), facture(23, "F", n, kJour, 100.0 * n, 0) {}
  int32_t numero;
  Piece facture;
  std::unique_ptr<CPiece> pieces;

  bool Numeroter() {
    pieces = std::make_unique<CPiece>();
    if (!pieces->StartConcurrentTransaction()) return false;
    std::memcpy(pieces->GetBuffer(), facture.r.data(), facture.r.size());
    if (!pieces->VerrouillerClient()) return false;
    const uint8_t origine = TypePiece::GetOrigineReglement(TypePiece::kFacture);
    CPaiement paiements;
    paiements.InitBuffer();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    p[CPaiement::kOrigine] = origine;
    p[CPaiement::kTypePiece] = TypePiece::kFacture;
    RecordPut<int32_t>(p, CPaiement::kNumeroPiece, numero);
    std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeTiers), "C1");
    CGEcheance echeances;
    RecordPut<int32_t>(p, CPaiement::kNumLettrage, echeances.LettrageSuivant("C1", origine));
    paiements.InitNumeroPaiement(false);
    if (paiements.GDataTable::Insert() < 0) return false;
    GDataTable dues(CGEcheance::kTableId);
    dues.InitBuffer();
    auto* e = static_cast<uint8_t*>(dues.GetBuffer());
    e[CGEcheance::kTypePiece] = TypePiece::kFacture;
    e[CGEcheance::kOrigine] = origine;
    RecordPut<int32_t>(e, CGEcheance::kNumeroPiece, numero);
    std::strcpy(reinterpret_cast<char*>(e + CGEcheance::kCodeTiers), "C1");
    RecordPut<int32_t>(e, CGEcheance::kNumLettrage, RecordGet<int32_t>(p, CPaiement::kNumLettrage));
    return dues.Insert() >= 0;
  }
  bool Cumuler() {
    CClient clients;
    return clients.MajCumulsPiece(facture.r.data(), true, 0, true);
  }
};

// The payment numbers and matching numbers of the customer's stored
// payments, in the order of their invoices.
std::vector<int32_t> Numeros(int offset) {
  CPaiement paiements;
  std::vector<std::pair<int32_t, int32_t>> lus;
  for (long pos = paiements.GetFirst(0); pos >= 0; pos = paiements.GetNext()) {
    const auto* p = static_cast<const uint8_t*>(paiements.GetBuffer());
    lus.emplace_back(RecordGet<int32_t>(p, CPaiement::kNumeroPiece), RecordGet<int32_t>(p, offset));
  }
  std::sort(lus.begin(), lus.end());
  std::vector<int32_t> numeros;
  for (const auto& [piece, numero] : lus) numeros.push_back(numero);
  return numeros;
}

}  // namespace

// Two stations saving invoices of one customer beside each other: the
// second waits for the customer before it numbers anything, then numbers
// its payment and matching after the first's, and adds to the figures the
// first left. Rolled back, the first leaves neither numbers nor figures:
// the second takes the first numbers.
TEST(CClientCumuls, InvoicesOfOneCustomerSavedBesideEachOtherNumberInTurnAndLoseNoFigure) {
  if (!DossiersOnServer()) GTEST_SKIP() << "no PostgreSQL server: tools/test.sh starts one for the second run";
  for (const bool validee : {true, false}) {
    SCOPED_TRACE(validee ? "the first committed" : "the first rolled back");
    PartiesDossier dossier;
    ASSERT_TRUE(dossier.IsReady());
    CClient clients;
    ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
    FactureBeside mine(1), theirs(2);
    StationBeside other(dossier.Folder(), {[&] { return theirs.Numeroter(); },
                                           [&] { return theirs.Cumuler() && theirs.pieces->CloseTransaction(); }});
    ASSERT_TRUE(other.IsReady());
    ASSERT_TRUE(mine.Numeroter());
    other.Next();
    EXPECT_FALSE(other.Done(1, std::chrono::milliseconds(300)));
    ASSERT_TRUE(mine.Cumuler());
    ASSERT_TRUE(validee ? mine.pieces->CloseTransaction() : mine.pieces->AbortTransaction());
    EXPECT_FALSE(mine.pieces->IsInTransaction());
    EXPECT_TRUE(other.Done(1));
    other.Next();
    EXPECT_TRUE(other.Done(2));
    const std::vector<int32_t> paiements = validee ? std::vector<int32_t>{2, 3} : std::vector<int32_t>{2};
    const std::vector<int32_t> lettrages =
        validee ? std::vector<int32_t>{CGEcheance::kPremierLettrage, CGEcheance::kPremierLettrage + 1}
                : std::vector<int32_t>{CGEcheance::kPremierLettrage};
    EXPECT_EQ(Numeros(CPaiement::kNumPaiement), paiements);
    EXPECT_EQ(Numeros(CPaiement::kNumLettrage), lettrages);
    EXPECT_DOUBLE_EQ(Lire(clients).ventes, validee ? 300 : 200);
    EXPECT_DOUBLE_EQ(Lire(clients).solde, 0);
  }
}

// The series of the twelve months that end with the period: slot 11 its
// last month, labelled in French; the months before the customer's first
// year keep what the buffer held. A period counts every month from its
// start's to its end's, the bounds' days whatever they are.
TEST(CStatCli, TheTwelveMonthsEndingWithThePeriod) {
  const uint32_t langue = ELoc::GetFormatLCID();
  ELoc::SetFormatLCID(0x040C);
  struct Remettre {
    uint32_t langue;
    ~Remettre() { ELoc::SetFormatLCID(langue); }
  } remettre{langue};
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
  const std::vector<uint8_t> client(static_cast<const uint8_t*>(clients.GetBuffer()),
                                    static_cast<const uint8_t*>(clients.GetBuffer()) + clients.GetSizeBuffer());
  CStatCli stats;
  for (int m = 1; m <= 12; ++m) {
    const EDate jour(2025, m, 10);
    ASSERT_TRUE(stats.SeekStat(client.data(), jour, true));
    ASSERT_TRUE(stats.MajStatPiece(jour, 10 * m, 12 * m, m, true));
  }
  auto* s = static_cast<uint8_t*>(stats.GetBuffer());
  const auto ca = [&](int slot) { return RecordGet<double>(s, CStatCli::kSerieCA + 8 * slot); };
  const auto libelle = [&](int slot) {
    return std::string(reinterpret_cast<const char*>(s + CStatCli::kLibelles + CStatCli::kLibelleSize * slot));
  };
  for (int slot = 0; slot < 12; ++slot) RecordPut<double>(s, CStatCli::kSerieCA + 8 * slot, -1);
  ASSERT_TRUE(stats.CalcStats(client.data(), EDate(2025, 4, 1), EDate(2025, 6, 30)));
  EXPECT_EQ(ca(11), 60);
  EXPECT_EQ(ca(10), 50);
  EXPECT_EQ(ca(9), 40);
  EXPECT_EQ(ca(6), 10);
  EXPECT_EQ(ca(5), -1) << "before the customer's first year";
  EXPECT_EQ(libelle(11), "juin 2025");
  EXPECT_EQ(libelle(9), "avril 2025");
  EXPECT_EQ(RecordGet<int32_t>(s, CStatCli::kSerieNbPieces + 4 * 11), 1);
  EXPECT_EQ(RecordGet<double>(s, CStatCli::kSerieMarge + 8 * 11), 6);
  EXPECT_EQ(RecordGet<double>(s, CStatCli::kPeriodeCA), 40 + 50 + 60);
  EXPECT_TRUE(stats.HasFigures());
  // The same period in another language is labelled in that one.
  ELoc::SetFormatLCID(0x0409);
  ASSERT_TRUE(stats.CalcStats(client.data(), EDate(2025, 4, 1), EDate(2025, 6, 30)));
  EXPECT_EQ(libelle(11), EDate(2025, 6, 1).DateToString(EDate::formatMonthYear).GetString());
  EXPECT_NE(libelle(11), "juin 2025");
  ELoc::SetFormatLCID(0x040C);

  struct Cas {
    EDate debut, fin;
    double periode;
    int32_t pieces;
  };
  for (const Cas& c : {Cas{EDate(2025, 3, 31), EDate(2025, 4, 30), 30 + 40, 2},
                       Cas{EDate(2025, 12, 31), EDate(2025, 12, 31), 120, 1},
                       Cas{EDate(2025, 1, 15), EDate(2025, 1, 20), 10, 1}}) {
    ASSERT_TRUE(stats.CalcStats(client.data(), c.debut, c.fin));
    EXPECT_EQ(RecordGet<double>(s, CStatCli::kPeriodeCA), c.periode) << c.debut.DateToString().GetString();
    EXPECT_EQ(RecordGet<int32_t>(s, CStatCli::kPeriodeNbPieces), c.pieces);
  }
  // A sum over customers.
  const std::vector<uint8_t> un(s, s + stats.GetSizeBuffer());
  stats.RazFigures();
  EXPECT_FALSE(stats.HasFigures());
  stats.AjouterStats(un.data());
  stats.AjouterStats(un.data());
  EXPECT_EQ(RecordGet<double>(s, CStatCli::kPeriodeCA), 20);
  EXPECT_EQ(ca(11), 20);
  EXPECT_EQ(libelle(11), "janvier 2025");
}

// A record of the four that cannot be written (here the family's, gone
// since it was positioned) fails the booking, and none of the four changes.
TEST(CStatCli, AFailedWriteOfOneRecordChangesNoneOfTheFour) {
  PartiesDossier dossier;
  ASSERT_TRUE(dossier.IsReady());
  CClient clients;
  ASSERT_GE(PartiesDossier::AddClient(clients, "C1"), 0);
  std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCodeFamille, "F1");
  ASSERT_GE(clients.Update(), 0);
  const std::vector<uint8_t> client(static_cast<const uint8_t*>(clients.GetBuffer()),
                                    static_cast<const uint8_t*>(clients.GetBuffer()) + clients.GetSizeBuffer());
  const EDate jour(2025, 6, 10);
  CStatCli stats;
  ASSERT_TRUE(stats.SeekStat(client.data(), jour, true));
  ASSERT_TRUE(stats.MajStatPiece(jour, 80, 96, 20, true));
  const auto fiches = [&] {
    std::vector<std::vector<uint8_t>> tables;
    for (int id : {CStatCli::kTableId, static_cast<int>(dict::TableauBord::kTableId),
                   static_cast<int>(dict::StatEch::kTableId), static_cast<int>(dict::StatFamCli::kTableId)}) {
      GDataTable table(id);
      for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) {
        const auto* r = static_cast<const uint8_t*>(table.GetBuffer());
        tables.emplace_back(r, r + table.GetSizeBuffer());
      }
    }
    return tables;
  };
  ASSERT_TRUE(stats.SeekStat(client.data(), jour, true));
  {
    GDataTable familles(dict::StatFamCli::kTableId);
    ASSERT_TRUE(familles.DeleteOne(familles.GetFirst(0)));
  }
  const auto avant = fiches();
  EXPECT_FALSE(stats.MajStatPiece(jour, 80, 96, 20, false));
  EXPECT_EQ(fiches(), avant);
  EXPECT_FALSE(stats.IsInTransaction());
  EXPECT_EQ(Jour(jour), (std::vector<double>{80, 96, 0}));
}

}  // namespace c_client_cumuls_test
