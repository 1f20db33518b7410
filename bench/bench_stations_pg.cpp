// Registers saving tickets at once on one dossier on PostgreSQL: 1, 2, 4
// and 8 till processes, each with a data folder of its own and a register
// of its own (settings, till, ticket prefix), each saving for a fixed time
// (BENCH_SECONDS, 10 by default) tickets of 5 lines (BENCH_LINES) as the
// register does (CTicket: each bar code scanned to its line, a cash and a
// card payment, the save with its number, stock, customer figures and the
// till's payments), the articles drawn from a catalogue of 2,000
// (BENCH_ARTICLES), the first line of every ticket one of 5 best sellers
// that every till sells. Each round's dossier is checked: every ticket
// whole (its lines and both payments), numbers distinct and without a gap
// per register, each article's stock out by exactly its lines, each
// register's payments equal to its tickets' totals. Side by side in the
// same run, the server's own limit: as many plain libpq clients committing
// the same rows (the register's last number read, the header, the lines,
// each article read and its stock written, the payments, the customer
// written) on tables of the same record sizes and as many indexes, with no
// dossier lock. Prints, per count, the tickets per second, their ratio to
// one till (median of the rounds, with the spread), and the plain
// clients' ratio to one client. The server is the one libpq's environment
// names: tools/bench-pg.sh starts a throw-away one (PG_CLUSTER_DURABLE=1
// for one that syncs its commits); whether it syncs them is printed.
//
// With "--factures", workstations saving back-office invoices instead: 50
// lines (BENCH_LINES) and two payments through the working copy's save,
// each line's article (drawn among 2,000) read first as the document
// window reads it; every invoice whole, numbers distinct and without a
// gap, each article's stock moved by exactly its lines saved. Invoices
// share the company's one gap-free counter (the law asks for one series
// of invoice numbers): a save takes its number first and holds the
// counter to its commit, so that no number is lost, and two saves never
// overlap. The ratio so stays within one station's time per invoice over
// its time in the save, printed as the bound of the ratio (passed only by
// the part of the save before the dossier's lock is granted, which
// overlaps another's: its round trip, well under a millisecond); about
// 2.2 at 8 stations, some 75 invoices of 50 lines a second, far above
// what a shop's back office writes. With BENCH_STEPS=1, the time of each
// step of a save is printed too, by station count (the sum over the
// rounds, per invoice).
//
//   bench_stations_pg [--factures] [ROUNDS]   (3 by default)
#include <libpq-fe.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchTicketHost.h"
#include "bench/PlainPgTable.h"
#include "business/company/CIDCaisse.h"
#include "business/documents/CModeRegl.h"
#include "dict/Client.h"
#include "dict/Ligne.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/PieceID.h"
#include "dict/StatCli.h"
#include "dict/StatEch.h"
#include "dict/TableauBord.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/ticket/CTicket.h"
#include "tests/fixtures/StationSaves.h"

namespace {

constexpr int kStations[] = {1, 2, 4, 8};

// A new dossier on the server with the customer and articles; its folder.
std::string MakeDossier(const essai::StationSaves& s, std::string& schemaName) {
  char name[] = "/tmp/bench-stations-pg-XXXXXX";
  const std::string folder = mkdtemp(name);
  schemaName = "stations" + std::to_string(std::random_device()());
  std::ofstream(folder + "/" + ESchema::kConnectionFile) << "schema = " << schemaName << "\n";
  DDicoHandler dico;
  ESchema schema;
  TestAppServices app;
  if (!dico.Load(s.dictionary) || !schema.Open(&dico, folder.c_str(), true)) {
    std::fprintf(stderr, "dossier: %s\n", schema.GetError().GetString());
    std::exit(1);
  }
  ESchema::SetCurrent(&schema);
  app.SetDossierOpen(true);
  EAppServices::Register(&app);
  const bool ok = essai::PrepareStationDossier(s);
  EAppServices::Register(nullptr);
  ESchema::SetCurrent(nullptr);
  schema.Close();
  if (!ok) {
    std::fprintf(stderr, "dossier not prepared\n");
    std::exit(1);
  }
  return folder;
}

// The server's setting `name`.
std::string Setting(const char* name) {
  PGconn* conn = PQconnectdb("");
  PGresult* result = PQexec(conn, (std::string("SHOW ") + name).c_str());
  std::string value = PQresultStatus(result) == PGRES_TUPLES_OK ? PQgetvalue(result, 0, 0) : "?";
  PQclear(result);
  PQfinish(conn);
  return value;
}

void DropSchema(const std::string& schemaName) {
  PGconn* conn = PQconnectdb("");
  PQclear(PQexec(conn, "SET client_min_messages = warning"));
  PQclear(PQexec(conn, ("DROP SCHEMA \"" + schemaName + "\" CASCADE").c_str()));
  PQfinish(conn);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}


// --- tills ------------------------------------------------------------------

constexpr int kBestSellers = 5;

struct TillSaves {
  int tills = 1;
  double seconds = 10;
  int lines = 5;
  int articles = 2000;
};

// The article of line `line` of a ticket: a best seller first, then any.
int TillArticle(std::mt19937& draw, int line, int articles) {
  return line == 0 ? static_cast<int>(draw() % kBestSellers) : static_cast<int>(draw() % static_cast<unsigned>(articles));
}

// The prefix of register `n` (1 and up).
std::string TillPrefix(int n) {
  char prefix[12];
  std::snprintf(prefix, sizeof prefix, "%03d", n);
  return prefix;
}

// A new dossier on the server with the registers, payment modes, default
// customer and stocked catalogue the tills use; its folder.
std::string MakeTillDossier(const TillSaves& t, std::string& schemaName) {
  char name[] = "/tmp/bench-tills-pg-XXXXXX";
  const std::string folder = mkdtemp(name);
  schemaName = "tills" + std::to_string(std::random_device()());
  std::ofstream(folder + "/" + ESchema::kConnectionFile) << "schema = " << schemaName << "\n";
  bool ok = false;
  {
    DDicoHandler dico;
    ESchema schema;
    TestAppServices app;
    if (dico.Load(TRALON_DIC) && schema.Open(&dico, folder.c_str(), true)) {
      ESchema::SetCurrent(&schema);
      app.SetDossierOpen(true);
      EAppServices::Register(&app);
      CSociete societe;
      ok = societe.InitSociete() >= 0 && bench::AjouterModesReglement() &&
           bench::AjouterCatalogue(t.articles, {}, true);
      if (!ok) std::fprintf(stderr, "company, payment modes or catalogue: %s\n", schema.GetError().GetString());
      CIDCaisse caisses;
      for (int n = 1; ok && n <= 8; ++n) {
        caisses.InitBuffer();
        RecordPutText(static_cast<uint8_t*>(caisses.GetBuffer()), CIDCaisse::kNumCaisse, CIDCaisse::kNumCaisseSize,
                      TillPrefix(n).c_str());
        static_cast<uint8_t*>(caisses.GetBuffer())[CIDCaisse::kActive] = 1;
        ok = caisses.Insert() >= 0;
        if (!ok) std::fprintf(stderr, "register %d refused\n", n);
      }
      CClient clients;
      char client[CClient::kCodeSize] = "DIV001";
      if (ok && clients.GetEqual(0, client, sizeof client) < 0) {
        clients.InitBuffer();
        RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kCode, CClient::kCodeSize, client);
        ok = clients.Insert() >= 0;
      }
      if (!ok) std::fprintf(stderr, "registers or customer: %s\n", schema.GetError().GetString());
      EAppServices::Register(nullptr);
      ESchema::SetCurrent(nullptr);
    } else {
      std::fprintf(stderr, "dossier: %s\n", schema.GetError().GetString());
    }
    schema.Close();
  }
  if (!ok) {
    std::fprintf(stderr, "dossier not prepared\n");
    std::exit(1);
  }
  return folder;
}

// A till: register `n` on a data folder of its own naming the dossier's
// schema; once told to go, sells and saves tickets for t.seconds, leaving
// how many in `out`; exits 0 when every one went through.
[[noreturn]] void RunTill(const std::string& dossierFolder, const TillSaves& t, int n, Pipe& ready, Pipe& go,
                          int* out) {
  const std::string folder = essai::StationFolder(dossierFolder);
  int saved = 0;
  bool failed = false;
  {
    essai::StationApp station(folder, TRALON_DIC);
    CSociete societe;
    bool open = station.IsOpen() && societe.InitSociete() >= 0;
    station.App().SetSociete(&societe);
    CDepot().ChargerCache();
    CRegisterSettings settings;
    CIDCaisse caisse;
    open = open && settings.Open(Chaine(folder.c_str()), n);
    if (open) {
      CRegisterSettings::Writer w(settings);
      w.Set(register_settings::kVentes, register_settings::kClientParDefaut, "DIV001");
      open = w.Commit();
    }
    const std::string prefix = TillPrefix(n);
    bool found = false;
    for (long p = open ? caisse.GetFirst(0) : -1; p >= 0 && !found; p = found ? p : caisse.GetNext())
      found = caisse.GetNumCaisse().Left(3) == Chaine(prefix.c_str());
    open = open && found;
    ready.Send(open ? 'r' : 'f');
    if (open && go.Receive() == 'g') {
      bench::Hote hote;
      CTicket ticket(&hote, &settings, &caisse);
      ticket.m_sinkImpressions = [](CTicket::Impression, bool) {};
      std::mt19937 draw(static_cast<unsigned>(getpid()));
      const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(t.seconds);
      while (!failed && std::chrono::steady_clock::now() < until) {
        for (int i = 0; i < t.lines && !failed; ++i)
          failed = !ticket.AjouterArticle(bench::CodeBarre(TillArticle(draw, i, t.articles)), 0, true, 0, 0, 0, 0);
        CPieceTemp& piece = ticket.GetPiece();
        const double net = RecordGet<double>(static_cast<const uint8_t*>(piece.GetBuffer()), dict::Piece::NetAPayer.offset);
        const double cash = std::floor(net / 2);
        failed = failed || ticket.AjouterPaiement(CModeRegl::natEspeces, "ESP", cash) < 0 ||
                 ticket.AjouterPaiement(CModeRegl::natCarte, "CB", net - cash) < 0;
        piece.CalcTotalReglements(nullptr, false);
        piece.CalcResteAPayer();
        piece.GDataTable::Update(piece.GetCurrent());
        if (!failed && ticket.EnregistrerPiece(false, false, false) < 0) {
          std::fprintf(stderr, "till %d: %s\n", n, ticket.m_erreurStockage.GetString());
          failed = true;
        }
        if (!failed) ++saved;
      }
    }
    station.App().SetSociete(nullptr);
  }
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  *out = saved;
  _exit(!failed && saved > 0 ? 0 : 1);
}

// What the dossier (open and current) holds after the tills saved
// `saved[i]` tickets each (register i + 1): empty when all is as it should
// be, else what is not.
std::string CheckTills(const TillSaves& t, const std::vector<int>& saved) {
  std::string wrong;
  auto R = [](EDataTable& table) { return static_cast<const uint8_t*>(table.GetBuffer()); };
  auto Prefix = [](const uint8_t* identity) {
    return std::string(reinterpret_cast<const char*>(identity + 1), strnlen(reinterpret_cast<const char*>(identity + 1), 4));
  };
  std::map<std::string, std::set<uint32_t>> numbers;
  std::map<std::string, double> totals, paid;
  std::map<std::string, int> linesOf, paymentsOf;  // by ticket identity
  CPiece pieces;
  pieces.SetReadLinks(false);
  for (long pos = pieces.GetFirst(0); pos >= 0; pos = pieces.GetNext()) {
    const uint8_t* e = R(pieces);
    if (e[0] != TypePiece::kTicketCaisse) continue;
    if (!numbers[Prefix(e)].insert(RecordGet<uint32_t>(e, CPiece::kNumeroPiece)).second) wrong += "a number twice; ";
    totals[Prefix(e)] += RecordGet<double>(e, dict::Piece::NetAPayer.offset);
    linesOf[std::string(reinterpret_cast<const char*>(e), CPiece::kTailleIdentite)];
    paymentsOf[std::string(reinterpret_cast<const char*>(e), CPiece::kTailleIdentite)];
  }
  for (size_t i = 0; i < saved.size(); ++i) {
    const std::set<uint32_t>& mine = numbers[TillPrefix(static_cast<int>(i) + 1)];
    if (static_cast<int>(mine.size()) != saved[i])
      wrong += "register " + std::to_string(i + 1) + ": " + std::to_string(mine.size()) + " tickets of " +
               std::to_string(saved[i]) + "; ";
    if (!mine.empty() && (*mine.begin() != 10001 || *mine.rbegin() != 10000 + mine.size()))
      wrong += "register " + std::to_string(i + 1) + ": numbers with a gap; ";
  }
  std::map<std::string, double> sold;
  CLigne lignes;
  lignes.SetReadLinks(false);
  for (long pos = lignes.GetFirst(0); pos >= 0; pos = lignes.GetNext()) {
    const uint8_t* l = R(lignes);
    const auto ticket = linesOf.find(std::string(reinterpret_cast<const char*>(l), CLigne::kTailleIdentite));
    if (ticket == linesOf.end()) {
      wrong += "a line without its ticket; ";
      continue;
    }
    ++ticket->second;
    sold[std::string(reinterpret_cast<const char*>(l + CLigne::kCodeArticle),
                     strnlen(reinterpret_cast<const char*>(l + CLigne::kCodeArticle), CLigne::kTailleCodeArticle))] +=
        RecordGet<double>(l, CLigne::kQuantite);
  }
  CPaiement paiements;
  paiements.SetReadLinks(false);
  for (long pos = paiements.GetFirst(0); pos >= 0; pos = paiements.GetNext()) {
    const uint8_t* p = R(paiements);
    const auto ticket =
        paymentsOf.find(std::string(reinterpret_cast<const char*>(p + CPaiement::kTypePiece), CPiece::kTailleIdentite));
    if (ticket == paymentsOf.end()) {
      wrong += "a payment without its ticket; ";
      continue;
    }
    ++ticket->second;
    paid[Prefix(p + CPaiement::kTypePiece)] += RecordGet<double>(p, CPaiement::kMontant);
  }
  for (const auto& [ticket, n] : linesOf)
    if (n != t.lines) wrong += "a ticket of " + std::to_string(n) + " lines; ";
  for (const auto& [ticket, n] : paymentsOf)
    if (n != 2) wrong += "a ticket of " + std::to_string(n) + " payments; ";
  for (const auto& [prefix, total] : totals)
    if (std::fabs(total - paid[prefix]) > 0.005)
      wrong += "register " + prefix + ": payments " + std::to_string(paid[prefix]) + " for tickets of " +
               std::to_string(total) + "; ";
  CArticle articles;
  articles.SetReadLinks(false);
  for (long pos = articles.GetFirst(0); pos >= 0; pos = articles.GetNext()) {
    const uint8_t* a = R(articles);
    const std::string code(reinterpret_cast<const char*>(a + CArticle::kCodeArt),
                           strnlen(reinterpret_cast<const char*>(a + CArticle::kCodeArt), CArticle::kCodeArtSize));
    const auto found = sold.find(code);
    const double expected = found == sold.end() ? 0 : found->second;
    if (RecordGet<double>(a, CArticle::kQteSorties) != expected)
      wrong += "stock of " + code + ": " + std::to_string(RecordGet<double>(a, CArticle::kQteSorties)) + " out, " +
               std::to_string(expected) + " sold; ";
  }
  if (wrong.size() > 2000) wrong.resize(2000);
  return wrong;
}

// The plain side's tables, of the record sizes and as many indexes as the
// dossier's, in schema `schema`: made by `make`, else only prepared.
struct PlainTill {
  bench::BasePg base;
  bench::TablePg pieces, lignes, paiements, articles, clients, ids, statsClient, statsEcheances, tableau;
  PlainTill(const std::string& schema, bool make) : base(schema, make) {
    ids.CreerDans(base, "pieceid", 2, make);
    statsClient.CreerDans(base, "statcli", 2, make);
    statsEcheances.CreerDans(base, "statech", 1, make);
    tableau.CreerDans(base, "tableau", 1, make);
    pieces.CreerDans(base, "ent", 14, make);
    lignes.CreerDans(base, "lig", 15, make);
    paiements.CreerDans(base, "pai", 19, make);
    articles.CreerDans(base, "art", 13, make);
    clients.CreerDans(base, "cli", 8, make);
  }
};

// The plain side's articles and customer.
void FillPlain(const std::string& schema, int count) {
  PlainTill plain(schema, true);
  plain.base.Debut();
  std::vector<uint8_t> article(dict::Article::kSize), client(dict::Client::kSize);
  for (int i = 0; i < count; ++i) {
    std::fill(article.begin(), article.end(), 0);
    std::snprintf(reinterpret_cast<char*>(article.data()), 21, "BC%06d", i);
    plain.articles.Inserer(article);
  }
  plain.clients.Inserer(client);
  std::vector<uint8_t> statCli(dict::StatCli::kSize), statEch(dict::StatEch::kSize), tableau(dict::TableauBord::kSize);
  plain.statsClient.Inserer(statCli);
  plain.statsEcheances.Inserer(statEch);
  plain.tableau.Inserer(tableau);
  plain.base.Fin();
  plain.base.keep = true;
}

// A plain client: register `n`'s tickets, each in one transaction, for
// t.seconds once told to go.
[[noreturn]] void RunPlainTill(const std::string& schema, const TillSaves& t, int n, Pipe& ready, Pipe& go, int* out) {
  int saved = 0;
  {
    PlainTill plain(schema, false);
    std::vector<uint8_t> entete(dict::Piece::kSize), ligne(dict::Ligne::kSize), paiement(dict::Paiement::kSize),
        article(dict::Article::kSize), client(dict::Client::kSize), cle(21), id(dict::PieceID::kSize),
        statCli(dict::StatCli::kSize), statEch(dict::StatEch::kSize), tableauBord(dict::TableauBord::kSize);
    const std::string prefix = TillPrefix(n);
    uint8_t bas[21] = {TypePiece::kTicketCaisse}, haut[21] = {TypePiece::kTicketCaisse};
    std::memcpy(bas + 1, prefix.c_str(), 3);
    std::memcpy(haut + 1, prefix.c_str(), 3);
    haut[4] = 1;
    std::mt19937 draw(static_cast<unsigned>(getpid()));
    ready.Send('r');
    if (go.Receive() == 'g') {
      const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(t.seconds);
      uint32_t numero = 10000;
      while (std::chrono::steady_clock::now() < until) {
        std::vector<int> codes;
        for (int i = 0; i < t.lines; ++i) codes.push_back(TillArticle(draw, i, t.articles));
        std::sort(codes.begin(), codes.end());
        plain.base.Debut();
        plain.pieces.DerniereCle(bas, haut, 21, cle);
        std::memcpy(entete.data(), bas, 5);
        RecordPut<uint32_t>(entete.data(), 5, ++numero);
        plain.pieces.Inserer(entete);
        for (const int code : codes) {
          std::memcpy(ligne.data(), entete.data(), 9);
          plain.lignes.Inserer(ligne);
          char key[21] = {};
          std::snprintf(key, sizeof key, "BC%06d", code);
          int64_t pos = 0;
          if (plain.articles.Lire(reinterpret_cast<const uint8_t*>(key), 21, article, &pos))
            plain.articles.Modifier(pos, article);
        }
        for (int p = 0; p < 2; ++p) plain.paiements.Inserer(paiement);
        plain.ids.Inserer(id);
        // The rows every ticket of the customer and the day writes.
        const uint8_t zeros[21] = {};
        for (auto [table, rec] : {std::pair{&plain.clients, &client}, {&plain.statsClient, &statCli},
                                  {&plain.tableau, &tableauBord}, {&plain.statsEcheances, &statEch}}) {
          int64_t pos = 0;
          if (table->Lire(zeros, 21, *rec, &pos)) table->Modifier(pos, *rec);
        }
        plain.base.Fin();
        ++saved;
      }
    }
    plain.base.keep = true;
  }
  *out = saved;
  _exit(saved > 0 ? 0 : 1);
}

int Caisses(int rounds) {
  TillSaves t;
  const char* seconds = std::getenv("BENCH_SECONDS");
  const char* articles = std::getenv("BENCH_ARTICLES");
  const char* lines = std::getenv("BENCH_LINES");
  t.seconds = seconds ? std::max(1.0, std::atof(seconds)) : 10;
  t.lines = lines ? std::max(1, std::atoi(lines)) : 5;
  t.articles = articles ? std::max(kBestSellers, std::atoi(articles)) : 2000;
  std::map<int, std::vector<double>> throughput, plainThroughput;  // tickets per second, by count, by round
  for (int round = 0; round < rounds; ++round) {
    for (const int tills : kStations) {
      t.tills = tills;
      std::string schemaName;
      const std::string folder = MakeTillDossier(t, schemaName);
      std::vector<int> saved;
      const double took = essai::AllAtOnce(
          tills, [&](int i, Pipe& ready, Pipe& go, int* out) { RunTill(folder, t, i + 1, ready, go, out); }, saved);
      std::string wrong = took < 0 ? "a till failed; " : "";
      {
        essai::StationApp check(folder, TRALON_DIC);
        wrong += check.IsOpen() ? CheckTills(t, saved) : "dossier unreadable; ";
      }
      DropSchema(schemaName);
      std::filesystem::remove_all(folder);
      if (!wrong.empty()) {
        std::fprintf(stderr, "round %d, %d tills: %s\n", round + 1, tills, wrong.c_str());
        return 1;
      }
      int total = 0;
      for (const int n : saved) total += n;
      throughput[tills].push_back(total / took);
      // The plain clients, on the same server at once.
      const std::string plainSchema = "plaintills" + std::to_string(std::random_device()());
      FillPlain(plainSchema, t.articles);
      std::vector<int> plainSaved;
      const double plainTook = essai::AllAtOnce(
          tills, [&](int i, Pipe& ready, Pipe& go, int* out) { RunPlainTill(plainSchema, t, i + 1, ready, go, out); },
          plainSaved);
      DropSchema(plainSchema);
      if (plainTook < 0) {
        std::fprintf(stderr, "round %d, %d plain clients: one failed\n", round + 1, tills);
        return 1;
      }
      int plainTotal = 0;
      for (const int n : plainSaved) plainTotal += n;
      plainThroughput[tills].push_back(plainTotal / plainTook);
      std::printf("round %d: %d till(s), %d tickets in %.2f s, %.1f tickets/s, checked; %d plain client(s), %.1f "
                  "tickets/s\n",
                  round + 1, tills, total, took, throughput[tills].back(), tills, plainThroughput[tills].back());
      std::fflush(stdout);
    }
  }
  std::printf("\ntickets of %d lines over %d articles (%d best sellers) for %.0f s by each till, %d round(s); median, "
              "ratio to one (spread over the rounds)\n",
              t.lines, t.articles, kBestSellers, t.seconds, rounds);
  std::printf("%5s %12s %20s %14s %20s\n", "N", "tickets/s", "ratio to one", "plain/s", "plain ratio");
  bool met = true;
  for (const int tills : kStations) {
    std::vector<double> ratios, plainRatios;
    for (int r = 0; r < rounds; ++r) {
      ratios.push_back(throughput[tills][r] / throughput[1][r]);
      plainRatios.push_back(plainThroughput[tills][r] / plainThroughput[1][r]);
    }
    std::printf("%5d %12.1f %8.2f (%.2f-%.2f) %14.1f %8.2f (%.2f-%.2f)\n", tills, Median(throughput[tills]),
                Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), Median(plainThroughput[tills]), Median(plainRatios),
                *std::min_element(plainRatios.begin(), plainRatios.end()),
                *std::max_element(plainRatios.begin(), plainRatios.end()));
    if (tills == 8) met = Median(ratios) >= std::min(6.0, Median(plainRatios) / 1.2);
  }
  std::printf(met ? "PASSED: 8 tills at 6 times one, or within 1.2 times the plain clients' ratio\n"
                  : "FAILED: 8 tills below both 6 times one and the plain clients' ratio over 1.2\n");
  return met ? 0 : 1;
}

}  // namespace

int Factures(int rounds) {
  essai::StationSaves s;
  const char* seconds = std::getenv("BENCH_SECONDS");
  const char* articles = std::getenv("BENCH_ARTICLES");
  const char* lines = std::getenv("BENCH_LINES");
  s.seconds = seconds ? std::max(1.0, std::atof(seconds)) : 10;
  s.lines = lines ? std::max(1, std::atoi(lines)) : 50;
  s.articles = articles ? std::max(1, std::atoi(articles)) : 2000;
  s.spread = true;
  s.readArticles = true;
  s.dictionary = TRALON_DIC;
  const char* steps = std::getenv("BENCH_STEPS");
  s.steps = steps && std::atoi(steps) != 0;
  std::map<int, etapes_enregistrement::Releve> stepsByCount;
  std::map<int, std::vector<double>> throughput;  // invoices per second, by station count, by round
  std::map<int, std::vector<double>> latency;     // ms per invoice at each station
  std::map<int, std::vector<double>> inSave;      // ... of which in the save
  for (int round = 0; round < rounds; ++round) {
    for (const int stations : kStations) {
      s.stations = stations;
      std::string schemaName;
      const std::string folder = MakeDossier(s, schemaName);
      int saved = 0;
      double saveSeconds = 0;
      etapes_enregistrement::Releve roundSteps;
      const double seconds = essai::SaveAtOnce(folder, s, &saved, &saveSeconds, &roundSteps);
      for (int e = 0; e < etapes_enregistrement::kNbEtapes; ++e) {
        stepsByCount[stations].secondes[e] += roundSteps.secondes[e];
        stepsByCount[stations].processeur[e] += roundSteps.processeur[e];
      }
      stepsByCount[stations].enregistrements += roundSteps.enregistrements;
      std::string wrong = seconds < 0 ? "a station failed; " : "";
      {
        essai::StationApp check(folder, s.dictionary);
        wrong += check.IsOpen() ? essai::CheckStationSaves(s, saved) : "dossier unreadable; ";
      }
      DropSchema(schemaName);
      std::filesystem::remove_all(folder);
      if (!wrong.empty()) {
        std::fprintf(stderr, "round %d, %d stations: %s\n", round + 1, stations, wrong.c_str());
        return 1;
      }
      throughput[stations].push_back(saved / seconds);
      latency[stations].push_back(1000.0 * seconds * stations / saved);
      inSave[stations].push_back(1000.0 * saveSeconds / saved);
      std::printf("round %d: %d station(s), %d invoices in %.2f s, %.1f invoices/s, %.1f ms each (%.1f in the save), "
                  "checked\n",
                  round + 1, stations, saved, seconds, throughput[stations].back(), latency[stations].back(),
                  inSave[stations].back());
      std::fflush(stdout);
    }
  }
  std::printf("\ninvoices of %d lines over %d articles for %.0f s by each station, %d round(s); median, ratio to one "
              "station (spread over the rounds)\n",
              s.lines, s.articles, s.seconds, rounds);
  for (const int stations : kStations) {
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) ratios.push_back(throughput[stations][r] / throughput[1][r]);
    std::printf("%d station(s): %7.1f invoices/s  %6.1f ms each (%6.1f in the save)  ratio %.2f (%.2f-%.2f)\n",
                stations, Median(throughput[stations]), Median(latency[stations]), Median(inSave[stations]),
                Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
  }
  if (s.steps) {
    std::printf("\nms per invoice in each step of the save (wall / the station's processor), by station count:\n%-24s",
                "");
    for (const int stations : kStations) std::printf(" %15d", stations);
    std::printf("\n");
    for (int e = 0; e < etapes_enregistrement::kNbEtapes; ++e) {
      std::printf("%-24s", etapes_enregistrement::kNoms[e]);
      for (const int stations : kStations) {
        const auto& r = stepsByCount[stations];
        const double n = r.enregistrements ? 1000.0 / r.enregistrements : 0.0;
        std::printf(" %7.3f/%7.3f", n * r.secondes[e], n * r.processeur[e]);
      }
      std::printf("\n");
    }
  }
  std::vector<double> bounds;
  for (int r = 0; r < rounds; ++r) bounds.push_back(latency[1][r] / inSave[1][r]);
  std::printf("bound of the ratio while each save holds its counter to its commit: %.2f (%.2f-%.2f)\n",
              Median(bounds), *std::min_element(bounds.begin(), bounds.end()),
              *std::max_element(bounds.begin(), bounds.end()));
  return 0;
}

int main(int argc, char** argv) {
  bool factures = false;
  int rounds = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--factures")
      factures = true;
    else
      rounds = std::max(1, std::atoi(argv[i]));
  }
  std::printf("server: fsync %s, synchronous_commit %s\n", Setting("fsync").c_str(),
              Setting("synchronous_commit").c_str());
  return factures ? Factures(rounds) : Caisses(rounds);
}
