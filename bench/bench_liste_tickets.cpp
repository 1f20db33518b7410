// The register's ticket list over 200,000 tickets of one register, beside
// plain SQLite reading the same rows: the list opened on its first tab
// with its first screen of cells read, then moved to the last ticket and
// that screen read, against a LIMIT query of as many rows on the same key
// from either end; then the same two screens read again in the list left
// open, and the list kept as the register keeps it between openings:
// closed, then opened again on its first screen and moved to its last.
// Run on cores of its own (taskset -c 2,3); our time over SQLite's is
// printed with the lowest and highest ratio of the rounds, and the steps of
// one opening timed apart. Under callgrind (valgrind --tool=callgrind
// --instr-atstart=no) the set-up runs uninstrumented and each side's
// instructions over three runs, after one to warm, are dumped apart:
// "opening", "sqlite", "open list", "open list sqlite", then "reopening"
// and "reopening sqlite".
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/GridBench.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "dict/Piece.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "register/till/CListeTicketsView.h"
#include "tests/data/TestAppServices.h"
#include "ui/grid/CGridData.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

namespace {

namespace P = dict::Piece;

constexpr int kTickets = 200000;
constexpr int kWidth = 1000, kHeight = 700;

void Remplir(uint8_t* r, int n) {
  r[P::TypePiece.offset] = 24;
  std::memcpy(r + P::PrefixePiece.offset, "001", 3);
  RecordPut<int32_t>(r, P::NumeroPiece.offset, 10001 + n);
  RecordPut<EDate>(r, P::DatePiece.offset, EDate(2026, 1 + n % 12, 1 + n % 28));
  std::snprintf(reinterpret_cast<char*>(r + P::CodeTiers.offset), P::CodeTiers.width, "C%05d", n % 5000);
  std::snprintf(reinterpret_cast<char*>(r + P::NomTiers.offset), P::NomTiers.width, "Client %d", n % 5000);
  RecordPut<double>(r, P::NetAPayer.offset, 10.0 + n % 90);
}

struct Fixture {
  // Layouts and choices of this run only.
  bench::CompanyDossier dossier{"/tmp/bench-liste-tickets-XXXXXX", [](const std::string& folder) {
    setenv("TRALON_SETTINGS_ROOT", (folder + "/settings").c_str(), 1);
  }};
  const std::string& folder = dossier.folder;
  sqlite3* db = nullptr;
  sqlite3_stmt* first = nullptr;
  sqlite3_stmt* last = nullptr;
  std::vector<uint8_t> record;

  Fixture() {
    dossier.app.SetCodeCaisse("001");
    GDataTable pieces(P::kTableId);
    pieces.StartTransaction();
    for (int n = 0; n < kTickets; ++n) {
      pieces.InitBuffer();
      Remplir(static_cast<uint8_t*>(pieces.GetBuffer()), n);
      if (pieces.Insert() < 0) std::abort();
    }
    pieces.CloseTransaction();

    sqlite3_open((folder + "/plain.db").c_str(), &db);
    PlainExec(db, "PRAGMA journal_mode=WAL");
    PlainExec(db, "CREATE TABLE t(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB)");
    PlainExec(db, "CREATE INDEX t_k0 ON t(k0, pos)");
    sqlite3_stmt* insert = PlainPrepare(db, "INSERT INTO t(rec, k0) VALUES(?1, ?2)");
    record.assign(static_cast<size_t>(pieces.GetSizeBuffer()), 0);
    PlainExec(db, "BEGIN");
    for (int n = 0; n < kTickets; ++n) {
      std::fill(record.begin(), record.end(), 0);
      Remplir(record.data(), n);
      sqlite3_bind_blob(insert, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
      sqlite3_bind_blob(insert, 2, record.data(), P::Key0.length, SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
      sqlite3_reset(insert);
    }
    PlainExec(db, "COMMIT");
    sqlite3_finalize(insert);
    first = PlainPrepare(db, "SELECT pos, rec FROM t WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0, pos LIMIT ?3");
    last = PlainPrepare(db, "SELECT pos, rec FROM t WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0 DESC, pos DESC LIMIT ?3");
  }
  ~Fixture() {
    sqlite3_finalize(first);
    sqlite3_finalize(last);
    sqlite3_close(db);
  }
  int Plain(sqlite3_stmt* stmt) {
    const std::string low(1, char(24)), high(1, char(25));
    sqlite3_bind_blob(stmt, 1, low.data(), 1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 2, high.data(), 1, SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 3, CGridData::kStep);
    return PlainReadRows(stmt, record);
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  auto fixture = std::make_unique<Fixture>();
  constexpr int kRounds = 15;
  int shownFirst = 0, shownLast = 0, plainRows = 0;
  // The list and its pane, closed (their layout saved) outside the timing.
  struct Liste {
    CFOSearchPanel* panel = new CFOSearchPanel;
    CListeTicketsView view{panel, nullptr};
    Liste() { panel->setParent(&view); }
  };
  std::unique_ptr<Liste> liste;
  const auto ouvrir = [&] {
    liste = std::make_unique<Liste>();
    CListeTicketsView& view = liste->view;
    view.resize(kWidth, kHeight);
    view.show();
    view.OnInitialUpdate(false);
    shownFirst = bench::ReadGridScreen(view.GetGrid());
    view.AllerAuDernier();
    shownLast = bench::ReadGridScreen(view.GetGrid());
  };
  const auto plain = [&] { plainRows = fixture->Plain(fixture->first) + fixture->Plain(fixture->last); };
  // The kept list closed (its settings saved, outside the timing) and
  // opened again.
  const auto fermer = [](CListeTicketsView& view) {
    view.Fermer();
    view.hide();
  };
  const auto rouvrir = [&](CListeTicketsView& view) {
    view.show();
    view.Rouvrir(false);
    shownFirst = bench::ReadGridScreen(view.GetGrid());
    view.AllerAuDernier();
    shownLast = bench::ReadGridScreen(view.GetGrid());
  };
  if (RUNNING_ON_VALGRIND) {
    CALLGRIND_START_INSTRUMENTATION;
    // Three of each, counted apart after one of each to warm.
    const auto counted = [](const char* name, const std::function<void()>& work, const std::function<void()>& after) {
      work();
      after();
      CALLGRIND_ZERO_STATS;
      for (int i = 0; i < 3; ++i) {
        work();
        CALLGRIND_TOGGLE_COLLECT;
        after();
        CALLGRIND_TOGGLE_COLLECT;
      }
      CALLGRIND_DUMP_STATS_AT(name);
    };
    counted("opening", ouvrir, [&] { liste.reset(); });
    counted("sqlite", plain, [] {});
    ouvrir();
    CListeTicketsView& view = liste->view;
    counted(
        "open list",
        [&] {
          view.RefreshList(true, false, true);
          bench::ReadGridScreen(view.GetGrid());
          view.AllerAuDernier();
          bench::ReadGridScreen(view.GetGrid());
        },
        [] {});
    counted("open list sqlite", plain, [] {});
    counted("reopening", [&] { rouvrir(view); }, [&] { fermer(view); });
    counted("reopening sqlite", plain, [] {});
    liste.reset();
    fixture.reset();
    return 0;
  }
  if (const char* reopenings = getenv("BENCH_REOPENINGS")) {
    ouvrir();
    CListeTicketsView& view = liste->view;
    const int n = atoi(reopenings);
    double seconds = 0;
    for (int i = 0; i < n; ++i) {
      fermer(view);
      const auto start = std::chrono::steady_clock::now();
      rouvrir(view);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("%d reopenings: %.2f us each\n", n, n > 0 ? seconds * 1e6 / n : 0.0);
    liste.reset();
    fixture.reset();
    return 0;
  }
  const Alternated run = Alternate(
      kRounds, 1, ouvrir, plain, [&] { liste.reset(); });
  std::printf("%d tickets: first screen %d rows, last screen %d rows; SQLite %d rows\n", kTickets, shownFirst,
              shownLast, plainRows);
  PrintAlternated("ticket list opened, first then last screen", kRounds, run);
  // One more opening, its steps timed apart: the window shown, its rows
  // brought, its first screen's cells, its last screen.
  const auto timedSteps = [](const char* title, const char* shown, const char* brought,
                             const std::function<CListeTicketsView&()>& show,
                             const std::function<void(CListeTicketsView&)>& bring) {
    using Clock = std::chrono::steady_clock;
    const auto us = [](auto a, auto b) { return std::chrono::duration<double, std::micro>(b - a).count(); };
    const auto t0 = Clock::now();
    CListeTicketsView& view = show();
    const auto t1 = Clock::now();
    bring(view);
    const auto t2 = Clock::now();
    bench::ReadGridScreen(view.GetGrid());
    const auto t3 = Clock::now();
    view.AllerAuDernier();
    bench::ReadGridScreen(view.GetGrid());
    const auto t4 = Clock::now();
    std::printf("%s: %s %.0f us, %s %.0f us, first screen's cells %.0f us, last screen %.0f us\n", title, shown,
                us(t0, t1), brought, us(t1, t2), us(t2, t3), us(t3, t4));
  };
  {
    std::unique_ptr<Liste> une;
    timedSteps(
        "steps", "widgets", "set-up and first rows",
        [&]() -> CListeTicketsView& {
          une = std::make_unique<Liste>();
          une->view.resize(kWidth, kHeight);
          une->view.show();
          return une->view;
        },
        [](CListeTicketsView& view) { view.OnInitialUpdate(false); });
  }
  // The list open: its first screen read again, then the last one.
  {
    Liste ouverte;
    CListeTicketsView& view = ouverte.view;
    view.resize(kWidth, kHeight);
    view.show();
    view.OnInitialUpdate(false);
    const Alternated pages = Alternate(
        kRounds, 1,
        [&] {
          view.RefreshList(true, false, true);
          shownFirst = bench::ReadGridScreen(view.GetGrid());
          view.AllerAuDernier();
          shownLast = bench::ReadGridScreen(view.GetGrid());
        },
        plain);
    PrintAlternated("open list, first then last screen", kRounds, pages);
    fermer(view);
    const Alternated reopened = Alternate(kRounds, 1, [&] { rouvrir(view); }, plain, [&] { fermer(view); });
    std::printf("kept list reopened: first screen %d rows, last screen %d rows\n", shownFirst, shownLast);
    PrintAlternated("kept list reopened, first then last screen", kRounds, reopened);
    timedSteps(
        "reopening steps", "shown", "brought back and first rows",
        [&]() -> CListeTicketsView& {
          view.show();
          return view;
        },
        [](CListeTicketsView& kept) { kept.Rouvrir(false); });
  }
  fixture.reset();
  return 0;
}
