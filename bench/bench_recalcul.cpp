// The data recalculation over a dossier of invoices (three article lines
// and two customer payments each), beside plain SQLite on the dossier's own
// database reading the same documents, lines, payments and due dates and
// writing the figure rows the run rebuilds (article stock, customer
// balance, article and customer month figures, the day records, the
// dashboard), in one transaction; after the rounds the two sides' rows are
// compared byte for byte. A first run repairs what the filling left out;
// the rounds, alternated, run over the repaired dossier. Prints each side's
// time and the ratio with its spread, for 1,000 then 2,000 invoices.
// Argument: the rounds (3). TRALON_BENCH_STEPS=1 prints the first run's
// time by step (and the second's, with the dump); TRALON_BENCH_DUMP=<folder>
// keeps the database before the first run, after it and after a second,
// then with figures damaged and after two runs over them, to compare two
// builds' results (tools/compare-dossiers.py).
#include <sqlite3.h>

#include <QApplication>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/BenchInvoices.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPaiement.h"
#include "business/parties/CClient.h"
#include "business/parties/RegisterPartyEffects.h"
#include "data/GDataTable.h"
#include "dict/Client.h"
#include "dict/GEcheance.h"
#include "dict/Ligne.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/StatArt.h"
#include "dict/StatCli.h"
#include "dict/StatEch.h"
#include "dict/TableauBord.h"
#include "framework/orvasse/ESchema.h"
#include "management/repair/RecalculateData.h"

namespace {

bool FillRecalcul(int invoices) {
  CArticle articles;
  articles.InitBuffer();
  RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), CArticle::kCodeArt, CArticle::kCodeArtSize, "A");
  if (articles.GDataTable::Insert() < 0) return false;
  CClient clients;
  clients.InitBuffer();
  RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kCode, CClient::kCodeSize, "C1");
  if (clients.GDataTable::Insert() < 0) return false;
  CPiece pieces;
  CLigne lignes;
  CPaiement paiements;
  if (!pieces.StartTransaction()) return false;
  for (int n = 0; n < invoices; ++n) {
    const uint8_t* h = bench::NewInvoice(pieces, n);
    std::vector<uint8_t> entete(h, h + CPiece::kTailleRecord);
    if (pieces.GDataTable::Insert() < 0) return false;
    for (int i = 0; i < 3; ++i) {
      bench::NewInvoiceLine(lignes, entete.data(), i, 10 + i, 1);
      RecordPut<EDate>(static_cast<uint8_t*>(lignes.GetBuffer()), CLigne::kDatePiece,
                       RecordGet<EDate>(entete.data(), CPiece::kDatePiece));
      if (lignes.GDataTable::Insert() < 0) return false;
    }
    for (int k = 0; k < 2; ++k) {
      paiements.InitBuffer();
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      RecordPutText(p, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers, "C1");
      std::memcpy(p + CPaiement::kTypePiece, entete.data(), CPiece::kTailleIdentite);
      RecordPut<int32_t>(p, CPaiement::kNumPaiement, 2 * n + k + 1);
      RecordPut<double>(p, CPaiement::kPosPaiement, 1);
      RecordPut<double>(p, CPaiement::kMontant, 5);
      RecordPut<EDate>(p, CPaiement::kDatePaiement, RecordGet<EDate>(entete.data(), CPiece::kDatePiece));
      if (paiements.GDataTable::Insert() < 0) return false;
    }
  }
  return pieces.CloseTransaction();
}

// The plain side: every header, line, payment and due date read, the
// figures added, and the rows the run rebuilds written with them in one
// transaction: the article's stock, the customer's balance and due total,
// the article's and the customer's month figures, the day records of the
// due dates and of the turnover, the dashboard's months. Each row is the
// stored one with the plain sums put in the fields they fill (the margins,
// counts and other series the real run also keeps are not computed here).
// An amount rounded to the cent, as the day records keep it.
double PlainArrondi(double montant) { return std::round(montant * 100) / 100; }

class PlainRecalcul {
 public:
  explicit PlainRecalcul(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(m_db, 5000);
    m_pieces = PlainPrepare(m_db, "SELECT pos, rec FROM Piece ORDER BY k0");
    m_lignes = PlainPrepare(m_db, "SELECT pos, rec FROM Ligne ORDER BY k0");
    m_paiements = PlainPrepare(m_db, "SELECT pos, rec FROM Paiement ORDER BY pos");
    m_echeances = PlainPrepare(m_db, "SELECT pos, rec FROM GEcheance ORDER BY k0");
    for (const char* t : {"Article", "Client", "StatArt", "StatCli", "StatEch", "TableauBord"}) {
      m_lire.push_back(PlainPrepare(m_db, (std::string("SELECT pos, rec FROM ") + t + " ORDER BY pos").c_str()));
      m_ecrire.push_back(PlainPrepare(m_db, (std::string("UPDATE ") + t + " SET rec = ?1 WHERE pos = ?2").c_str()));
    }
  }
  ~PlainRecalcul() {
    for (sqlite3_stmt* s : {m_pieces, m_lignes, m_paiements, m_echeances}) sqlite3_finalize(s);
    for (auto* v : {&m_lire, &m_ecrire})
      for (sqlite3_stmt* s : *v) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  bool IsReady() const {
    bool ready = m_pieces && m_lignes && m_paiements && m_echeances;
    for (auto* v : {&m_lire, &m_ecrire})
      for (sqlite3_stmt* s : *v) ready = ready && s;
    return ready;
  }
  // The rows read and written.
  long Run() {
    long rows = 0;
    using Mois = std::array<double, 12>;
    struct Articles {  // by article and year, from the lines
      Mois quantites{}, ht{}, marges{}, ttc{};
    };
    struct Ventes {  // by customer and year, from the headers
      Mois ht{}, marges{}, ttc{};
      std::array<int32_t, 12> pieces{};
    };
    std::map<std::string, double> soldes, stocks;
    std::map<std::pair<std::string, int>, Articles> articles;
    std::map<std::pair<std::string, int>, Ventes> clients;
    std::map<int, Ventes> tableau;                   // by year
    std::map<int32_t, std::array<double, 3>> jours;  // by day: due, turnover, with tax
    std::vector<uint8_t> r(dict::Piece::kSize);
    const auto lire = [&](sqlite3_stmt* s) {
      r.assign(r.size(), 0);
      std::memcpy(r.data(), sqlite3_column_blob(s, 1), std::min<size_t>(r.size(), sqlite3_column_bytes(s, 1)));
      ++rows;
    };
    const auto texte = [&](int offset) { return std::string(reinterpret_cast<const char*>(r.data() + offset)); };
    const auto lireDouble = [&](int offset) { return RecordGet<double>(r.data(), offset); };
    PlainExec(m_db, "BEGIN IMMEDIATE");
    while (sqlite3_step(m_pieces) == SQLITE_ROW) {
      lire(m_pieces);
      const EDate date = RecordGet<EDate>(r.data(), CPiece::kDatePiece);
      const int m = std::clamp(date.GetMonth(), 1, 12) - 1;
      const double ht = lireDouble(dict::Piece::TotalHTNet.offset), marge = lireDouble(dict::Piece::TotalMarge.offset),
                   ttc = lireDouble(CPiece::kNetAPayer);
      for (Ventes* v : {&clients[{texte(CPiece::kCodeTiers), date.GetYear()}], &tableau[date.GetYear()]}) {
        v->ht[m] += ht;
        v->marges[m] += marge;
        v->ttc[m] += ttc;
        ++v->pieces[m];
      }
      auto& jour = jours[RecordGet<int32_t>(r.data(), CPiece::kDatePiece)];
      jour[1] = PlainArrondi(jour[1] + ht);
      jour[2] = PlainArrondi(jour[2] + ttc);
    }
    while (sqlite3_step(m_lignes) == SQLITE_ROW) {
      lire(m_lignes);
      const EDate date = RecordGet<EDate>(r.data(), CLigne::kDatePiece);
      const int m = std::clamp(date.GetMonth(), 1, 12) - 1;
      const double quantite = lireDouble(CLigne::kQuantite);
      stocks[texte(CLigne::kCodeArticle)] -= quantite;
      Articles& a = articles[{texte(CLigne::kCodeArticle), date.GetYear()}];
      a.quantites[m] += quantite;
      a.ht[m] += lireDouble(CLigne::kMontantHTNet);
      a.marges[m] += lireDouble(dict::Ligne::MargeHT.offset);
      a.ttc[m] += lireDouble(CLigne::kMontantTTC);
    }
    while (sqlite3_step(m_paiements) == SQLITE_ROW) {
      lire(m_paiements);
      if (r[CPaiement::kOrigine] == 0) soldes[texte(CPaiement::kCodeTiers)] += lireDouble(CPaiement::kMontant);
    }
    while (sqlite3_step(m_echeances) == SQLITE_ROW) {
      lire(m_echeances);
      if (RecordGet<int32_t>(r.data(), CGEcheance::kNumLettrage) == 0)
        jours[RecordGet<int32_t>(r.data(), CGEcheance::kDateEcheance)][0] += lireDouble(CGEcheance::kMontant);
    }
    for (sqlite3_stmt* s : {m_pieces, m_lignes, m_paiements, m_echeances}) sqlite3_reset(s);
    // Each rebuilt row written with its figures.
    const auto ecrire = [&](int table, const std::function<void(uint8_t*)>& remplir) {
      sqlite3_stmt* l = m_lire[table];
      sqlite3_stmt* w = m_ecrire[table];
      std::vector<uint8_t> rec;
      while (sqlite3_step(l) == SQLITE_ROW) {
        const auto* b = static_cast<const uint8_t*>(sqlite3_column_blob(l, 1));
        rec.assign(b, b + sqlite3_column_bytes(l, 1));
        remplir(rec.data());
        sqlite3_bind_blob(w, 1, rec.data(), static_cast<int>(rec.size()), SQLITE_STATIC);
        sqlite3_bind_int64(w, 2, sqlite3_column_int64(l, 0));
        sqlite3_step(w);
        sqlite3_reset(w);
        ++rows;
      }
      sqlite3_reset(l);
    };
    const auto code = [](const uint8_t* rec, int offset) {
      return std::string(reinterpret_cast<const char*>(rec + offset));
    };
    ecrire(0, [&](uint8_t* a) { RecordPut<double>(a, CArticle::kStockReel, stocks[code(a, CArticle::kCodeArt)]); });
    // The customer's Encours is left as stored: the real run's own is the
    // last due date added to what the record's extension (sales less
    // balance) gave at the previous save, a figure no sum here gives.
    ecrire(1, [&](uint8_t* c) { RecordPut<double>(c, CClient::kSolde, soldes[code(c, CClient::kCode)]); });
    ecrire(2, [&](uint8_t* a) {
      namespace S = dict::StatArt;
      const Articles& v = articles[{code(a, S::CodeArt.offset), RecordGet<int16_t>(a, S::Annee.offset)}];
      for (int i = 0; i < 12; ++i) {
        RecordPut<double>(a, S::SortiesMois.offset + 16 * i, v.quantites[i]);
        RecordPut<double>(a, S::VentesMois.offset + 16 * i, v.quantites[i]);
        RecordPut<double>(a, S::MontantVentesNet.offset + 8 * i, v.ht[i]);
        RecordPut<double>(a, S::Marge.offset + 8 * i, v.marges[i]);
        RecordPut<double>(a, S::MontantTTCMois.offset + 8 * i, v.ttc[i]);
      }
    });
    ecrire(3, [&](uint8_t* c) {
      namespace S = dict::StatCli;
      const Ventes& v = clients[{code(c, S::CodeClient.offset), RecordGet<int16_t>(c, S::Annee.offset)}];
      for (int i = 0; i < 12; ++i) {
        RecordPut<double>(c, S::TaxeHTCAMois.offset + 8 * i, v.ht[i]);
        RecordPut<double>(c, S::MargeMois.offset + 8 * i, v.marges[i]);
        RecordPut<int32_t>(c, S::NumeroPiecesMois.offset + 4 * i, v.pieces[i]);
        RecordPut<double>(c, S::TaxeTTCCAMois.offset + 8 * i, v.ttc[i]);
      }
    });
    ecrire(4, [&](uint8_t* j) {
      const auto& v = jours[RecordGet<int32_t>(j, dict::StatEch::DateEch.offset)];
      RecordPut<double>(j, dict::StatEch::TotalEch.offset, v[0]);
      RecordPut<double>(j, dict::StatEch::TaxeHTCA.offset, v[1]);
      RecordPut<double>(j, dict::StatEch::TaxeTTCCA.offset, v[2]);
    });
    ecrire(5, [&](uint8_t* t) {
      namespace S = dict::TableauBord;
      const Ventes& v = tableau[RecordGet<int16_t>(t, S::Annee.offset)];
      for (int i = 0; i < 12; ++i) {
        RecordPut<double>(t, S::MoisSerie.offset + 8 * i, v.ht[i]);
        RecordPut<double>(t, S::MoisSerie2.offset + 8 * i, v.marges[i]);
        RecordPut<double>(t, S::MoisSerie3.offset + 8 * i, v.ttc[i]);
      }
    });
    PlainExec(m_db, "COMMIT");
    g_plainPosition = static_cast<int64_t>(stocks["A"] + soldes["C1"]);
    return rows;
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_pieces = nullptr, *m_lignes = nullptr, *m_paiements = nullptr, *m_echeances = nullptr;
  std::vector<sqlite3_stmt*> m_lire, m_ecrire;
};

// The records of the tables the plain side writes, by table.
std::map<std::string, std::vector<std::vector<uint8_t>>> PlainFigures(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::map<std::string, std::vector<std::vector<uint8_t>>> tout;
  for (const char* t : {"Article", "Client", "StatArt", "StatCli", "StatEch", "TableauBord"}) {
    sqlite3_stmt* s = PlainPrepare(db, (std::string("SELECT rec FROM ") + t + " ORDER BY pos").c_str());
    auto& lignes = tout[t];
    while (s && sqlite3_step(s) == SQLITE_ROW) {
      const auto* b = static_cast<const uint8_t*>(sqlite3_column_blob(s, 0));
      lignes.emplace_back(b, b + sqlite3_column_bytes(s, 0));
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return tout;
}

// Figures of every kind the run rebuilds made wrong, through the tables
// (the stored records only, no document saved): the article's stock and
// value, the customer's balance and outstanding amount, a month of the
// article's statistics, some headers' totals, some lines' amounts and
// costs, some due dates' amounts, a day record gone.
bool Endommager() {
  const auto chaque = [](int tableId, int pas, const std::function<void(uint8_t*)>& changer) {
    GDataTable table(tableId);
    table.SetReadLinks(false);
    std::vector<long> positions;
    for (long p = table.GetFirst(0); p >= 0; p = table.GetNext()) positions.push_back(p);
    for (size_t i = 0; i < positions.size(); i += static_cast<size_t>(pas)) {
      if (table.RePos(positions[i]) < 0) return false;
      changer(static_cast<uint8_t*>(table.GetBuffer()));
      if (table.GDataTable::Update(positions[i]) < 0) return false;
    }
    return true;
  };
  GDataTable pieces(CPiece::kTableId);
  if (!pieces.StartTransaction()) return false;
  bool ok = chaque(CArticle::kTableId, 1, [](uint8_t* a) {
    RecordPut<double>(a, CArticle::kStockReel, 123);
    RecordPut<double>(a, CArticle::kValStock, 9);
  });
  ok = ok && chaque(dict::Client::kTableId, 1, [](uint8_t* c) {
         RecordPut<double>(c, CClient::kSolde, 77);
         RecordPut<double>(c, dict::Client::Encours.offset, 3);
       });
  ok = ok && chaque(dict::StatArt::kTableId, 1, [](uint8_t* a) {
         RecordPut<double>(a, dict::StatArt::VentesMois.offset,
                           5 + RecordGet<double>(a, dict::StatArt::VentesMois.offset));
       });
  ok = ok && chaque(CPiece::kTableId, 7, [](uint8_t* h) {
         RecordPut<double>(h, dict::Piece::TotalHTNet.offset, 1);
         RecordPut<double>(h, CPiece::kNetAPayer, 2);
         RecordPut<double>(h, dict::Piece::TotalMarge.offset, 3);
       });
  ok = ok && chaque(CLigne::kTableId, 5, [](uint8_t* l) {
         RecordPut<double>(l, CLigne::kMontantHTNet, 2 * RecordGet<double>(l, CLigne::kMontantHTNet));
         RecordPut<double>(l, CLigne::kMontantTTC, 0);
         RecordPut<double>(l, CLigne::kPxRevient, 1);
       });
  ok = ok && chaque(CGEcheance::kTableId, 11, [](uint8_t* e) {
         RecordPut<double>(e, CGEcheance::kMontant, 1 + RecordGet<double>(e, CGEcheance::kMontant));
       });
  {
    GDataTable jours(dict::StatEch::kTableId);
    ok = ok && jours.GetFirst(0) >= 0 && jours.DeleteOne(jours.GetCurrent());
  }
  if (!ok) {
    pieces.AbortTransaction();
    return false;
  }
  return pieces.CloseTransaction();
}

// With TRALON_BENCH_STEPS set, each step's time is printed once.
class StepTimes : public RecalculProgress {
 public:
  void Etape(int step) override {
    Close();
    m_step = step;
    m_start = std::chrono::steady_clock::now();
  }
  void Close() {
    if (m_step >= 0)
      std::fprintf(stderr, "step %2d %8.3f ms\n", m_step + 1,
                   std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count());
    m_step = -1;
  }

 private:
  int m_step = -1;
  std::chrono::steady_clock::time_point m_start;
};

bool MeasureRecalcul(int invoices, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-recalcul-XXXXXX");
  RegisterPartyEffects();
  if (!FillRecalcul(invoices)) {
    std::fprintf(stderr, "the dossier could not be filled\n");
    return false;
  }
  PlainRecalcul plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  // TRALON_BENCH_DUMP=<folder>: the database before the first run, after
  // it and after a second, kept there to compare two builds' results.
  const char* dump = std::getenv("TRALON_BENCH_DUMP");
  const std::string base = dossier.folder + "/" + ESchema::kDatabaseFile;
  const std::string copie = dump ? std::string(dump) + "/recalcul-" + std::to_string(invoices) : std::string();
  const auto garder = [&](const char* quand) {
    if (!dump) return;
    // Through the backup: the pages still in the write-ahead log included.
    sqlite3 *de = nullptr, *vers = nullptr;
    sqlite3_open_v2(base.c_str(), &de, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open((copie + quand + ".db").c_str(), &vers);
    if (sqlite3_backup* b = sqlite3_backup_init(vers, "main", de, "main")) {
      sqlite3_backup_step(b, -1);
      sqlite3_backup_finish(b);
    }
    sqlite3_close(vers);
    sqlite3_close(de);
  };
  garder("-before");
  // The first run repairs what the filling left out (due dates, links,
  // totals); the rounds measure the runs over the repaired dossier.
  {
    StepTimes steps;
    const auto debut = std::chrono::steady_clock::now();
    if (RecalculerDonnees(std::getenv("TRALON_BENCH_STEPS") ? &steps : nullptr).issue != RecalculResultat::issueFait) {
      std::fprintf(stderr, "the first run failed\n");
      return false;
    }
    steps.Close();
    std::printf("%d invoices: first run (repairs) %7.3f s\n", invoices,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count());
  }
  garder("-after");
  if (dump) {
    StepTimes steps;
    RecalculerDonnees(std::getenv("TRALON_BENCH_STEPS") ? &steps : nullptr);
    steps.Close();
    garder("-again");
    // Over damaged figures: what the first run gives, then the second.
    if (!Endommager()) {
      std::fprintf(stderr, "the figures could not be damaged\n");
      return false;
    }
    garder("-damaged");
    for (const char* quand : {"-repaired", "-repaired-again"}) {
      if (RecalculerDonnees(nullptr).issue != RecalculResultat::issueFait) {
        std::fprintf(stderr, "a run over damaged figures failed\n");
        return false;
      }
      garder(quand);
    }
  }
  bool ok = true;
  long rows = 0;
  const Alternated a = Alternate(
      rounds, 1, [&] { ok = ok && RecalculerDonnees(nullptr).issue == RecalculResultat::issueFait; },
      [&] { rows = plain.Run(); });
  // The plain side's rows beside the real run's: the same bytes.
  ok = ok && RecalculerDonnees(nullptr).issue == RecalculResultat::issueFait;
  auto reel = PlainFigures(base);
  garder("-real");
  plain.Run();
  auto simple = PlainFigures(base);
  // The customers' Encours, which the plain side does not write (above).
  for (auto* figures : {&reel, &simple})
    for (auto& c : (*figures)["Client"])
      std::memset(c.data() + dict::Client::Encours.offset, 0, dict::Client::Encours.width);
  garder("-plain");
  std::string autres;
  for (const auto& [table, lignes] : reel)
    if (simple.at(table) != lignes) autres += " " + table;
  std::printf("%d invoices, %d lines, %d payments: plain rows %ld, its figures %s\n", invoices, 3 * invoices,
              2 * invoices, rows, autres.empty() ? "the real run's" : ("differ in" + autres).c_str());
  std::printf("recalculation %7.3f s | plain SQLite %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework,
              a.plain, a.ratio, a.low, a.high, rounds);
  if (!ok) std::fprintf(stderr, "a run failed\n");
  return ok && autres.empty();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  if (!MeasureRecalcul(1000, rounds)) return 1;
  return MeasureRecalcul(2000, rounds) ? 0 : 1;
}
