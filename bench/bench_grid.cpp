// The list grid over an article table of 20,000 and of 200,000 articles in
// designation order, beside plain SQLite reading the same rows in the same
// order:
//  - the first screen: the rows loaded from the top and every cell of the
//    visible rows read, against a LIMIT query of as many rows on the same
//    index. It must take the same time at both sizes;
//  - the first screen of a list opened on the article in the middle of the
//    order (16 rows above it), against a LIMIT query from its key;
//  - the walk: the view scrolled a page at a time to the last article and
//    back to the first, every cell of each screen read, against the full
//    ordered scan down and up.
// The grid is a shown CGridCtrl of a fixed size on the offscreen platform.
// The ratios of our time to SQLite's are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchDossier.h"
#include "bench/GridBench.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/company/CSociete.h"
#include "dict/Article.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "tests/data/TestAppServices.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"

namespace {

namespace A = dict::Article;
constexpr int kDesignationKey = A::Key1.number;  // the designation
constexpr int kCodeSize = A::CodeArt.width;
static_assert(A::CodeSecondaire.width == kCodeSize);
constexpr int kWidth = 800, kHeight = 600;

// Article n: its code, bar code, family, designation and purchase price.
// The designations are not in the order of the codes.
void Remplir(uint8_t* r, int n) {
  std::snprintf(reinterpret_cast<char*>(r), kCodeSize, "A%09d", n);
  std::snprintf(reinterpret_cast<char*>(r + CArticle::kCodeSecondaire), kCodeSize, "3%09d", n);
  std::snprintf(reinterpret_cast<char*>(r + CArticle::kCodeFam), A::CodeFam.width, "F%03d", n % 100);
  std::snprintf(reinterpret_cast<char*>(r + CArticle::kDesignation), CArticle::kDesignationSize,
                "Article %05d numero %d", (n * 7919) % 100000, n);
  const double achat = 10 + n % 50;
  std::memcpy(r + CArticle::kPxAchat, &achat, sizeof achat);
}

struct Fixture {
  int size;
  std::string folder;
  DDicoHandler dico;
  ESchema schema;
  TestAppServices app;
  std::unique_ptr<CSociete> societe;
  std::unique_ptr<CArticle> articles;
  std::unique_ptr<CGridCtrl> grid;
  sqlite3* db = nullptr;

  explicit Fixture(int count) : size(count) {
    char name[] = "/tmp/bench-grid-XXXXXX";
    folder = mkdtemp(name);
    if (!bench::OpenDossier(dico, schema, app, folder)) std::abort();
    societe = std::make_unique<CSociete>();
    if (societe->InitSociete() < 0) std::abort();
    app.SetSociete(societe.get());
    articles = std::make_unique<CArticle>();
    articles->StartTransaction();
    for (int n = 0; n < size; ++n) {
      articles->InitBuffer();
      Remplir(static_cast<uint8_t*>(articles->GetBuffer()), n);
      if (articles->Insert() < 0) std::abort();
    }
    articles->CloseTransaction();

    sqlite3_open((folder + "/plain.db").c_str(), &db);
    PlainExec(db, "PRAGMA journal_mode=WAL");
    PlainExec(db, "PRAGMA synchronous=FULL");
    PlainExec(db, "CREATE TABLE t(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k1 BLOB)");
    PlainExec(db, "CREATE INDEX t_k1 ON t(k1, pos)");
    sqlite3_stmt* insert = PlainPrepare(db, "INSERT INTO t(rec, k1) VALUES(?1, ?2)");
    std::vector<uint8_t> record(static_cast<size_t>(articles->GetSizeBuffer()));
    PlainExec(db, "BEGIN");
    for (int n = 0; n < size; ++n) {
      std::fill(record.begin(), record.end(), 0);
      Remplir(record.data(), n);
      sqlite3_bind_blob(insert, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
      sqlite3_bind_blob(insert, 2, record.data() + CArticle::kDesignation, CArticle::kDesignationSize, SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
      sqlite3_reset(insert);
    }
    PlainExec(db, "COMMIT");
    sqlite3_finalize(insert);

    // The grid: code, designation, family and purchase price, sorted on
    // the designation.
    articles->GetFirst(kDesignationKey);
    grid = std::make_unique<CGridCtrl>();
    CGridData* data = grid->GetDataSource();
    data->SetData(articles.get());
    for (const DFieldLayout& field : {A::CodeArt, A::Designation, A::CodeFam, A::PxAchat})
      if (!data->AddColumn(field.id, nullptr, 150, 0)) std::abort();
    data->SetSortField(A::Designation.id);
    grid->SetUp();
    grid->resize(kWidth, kHeight);
    grid->show();
    data->Refresh(-1, true);
    QApplication::processEvents();
  }
  ~Fixture() {
    grid.reset();
    sqlite3_close(db);
    articles.reset();
    app.SetSociete(nullptr);
    societe.reset();
    EAppServices::Register(nullptr);
    ESchema::SetCurrent(nullptr);
    schema.Close();
    std::filesystem::remove_all(folder);
  }

  // Every cell of the rows on screen read as the view draws them; the
  // number of rows.
  int ReadScreen() { return bench::ReadGridScreen(grid.get()); }
  // The designation halfway down the order, and its article.
  std::string MiddleKey() {
    sqlite3_stmt* stmt = PlainPrepare(db, "SELECT k1 FROM t ORDER BY k1, pos LIMIT 1 OFFSET ?1");
    sqlite3_bind_int(stmt, 1, size / 2);
    std::string key;
    if (sqlite3_step(stmt) == SQLITE_ROW)
      key.assign(static_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
    sqlite3_finalize(stmt);
    return key;
  }
  long MiddlePosition() {
    const std::string key = MiddleKey();
    const long position = articles->GetEqual(kDesignationKey, key.data(), static_cast<int>(key.size()));
    if (position < 0) std::abort();
    return position;
  }
  int VisibleRows() const { return grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize() + 1; }
};

// One dossier at a time: the benchmarks of one size run together. Closed
// before the Qt application goes.
std::unique_ptr<Fixture> fixture;

Fixture& Data(int size) {
  if (!fixture || fixture->size != size) {
    fixture.reset();
    fixture = std::make_unique<Fixture>(size);
  }
  return *fixture;
}

void Grid_FirstScreen(benchmark::State& state) {
  Fixture& f = Data(static_cast<int>(state.range(0)));
  CGridData* data = f.grid->GetDataSource();
  int rows = 0;
  for (auto _ : state) {
    data->Refresh(-1, true);
    f.grid->verticalScrollBar()->setValue(0);
    QApplication::processEvents();  // laid out and drawn
    rows = f.ReadScreen();
  }
  if (rows < f.VisibleRows() - 1) state.SkipWithError("screen not filled");
  state.counters["rows"] = rows;
}

void Sqlite_FirstScreen(benchmark::State& state) {
  Fixture& f = Data(static_cast<int>(state.range(0)));
  sqlite3_stmt* stmt = PlainPrepare(f.db, "SELECT pos, rec FROM t ORDER BY k1, pos LIMIT ?1");
  std::vector<uint8_t> record(static_cast<size_t>(f.articles->GetSizeBuffer()));
  const int visible = f.VisibleRows();
  int rows = 0;
  for (auto _ : state) {
    sqlite3_bind_int(stmt, 1, visible);
    rows = PlainReadRows(stmt, record);
  }
  sqlite3_finalize(stmt);
  state.counters["rows"] = rows;
}

// The list opened on the article halfway down the designation order.
void Grid_FirstScreenAtMiddle(benchmark::State& state) {
  Fixture& f = Data(static_cast<int>(state.range(0)));
  CGridData* data = f.grid->GetDataSource();
  const long middle = f.MiddlePosition();
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    data->Refresh(-1, true);  // the list back at the top, so that the middle is read again
    state.ResumeTiming();
    const int row = data->Refresh(middle, true);
    f.grid->scrollTo(data->index(row, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    rows = f.ReadScreen();
    if (row < 0) state.SkipWithError("article not shown");
  }
  state.counters["rows"] = rows;
}

void Sqlite_FirstScreenAtMiddle(benchmark::State& state) {
  Fixture& f = Data(static_cast<int>(state.range(0)));
  sqlite3_stmt* stmt = PlainPrepare(f.db, "SELECT pos, rec FROM t WHERE k1 >= ?1 ORDER BY k1, pos LIMIT ?2");
  std::vector<uint8_t> record(static_cast<size_t>(f.articles->GetSizeBuffer()));
  const std::string key = f.MiddleKey();
  const int visible = f.VisibleRows();
  int rows = 0;
  for (auto _ : state) {
    sqlite3_bind_blob(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, visible);
    rows = PlainReadRows(stmt, record);
  }
  sqlite3_finalize(stmt);
  state.counters["rows"] = rows;
}

// Down a page at a time to the last article, then up to the first.
void Grid_Walk(benchmark::State& state) {
  Fixture& f = Data(static_cast<int>(state.range(0)));
  CGridData* data = f.grid->GetDataSource();
  QScrollBar* bar = f.grid->verticalScrollBar();
  long screens = 0;
  for (auto _ : state) {
    data->Refresh(-1, true);
    bar->setValue(0);
    f.ReadScreen();
    while (bar->value() < bar->maximum() || data->canFetchMore(QModelIndex())) {
      const int before = bar->value();
      const int rowsBefore = data->rowCount();
      bar->setValue(bar->value() + bar->pageStep());
      QApplication::processEvents();  // the view lays the new rows out and draws
      f.ReadScreen();
      ++screens;
      if (bar->value() == before && data->rowCount() == rowsBefore) {
        state.SkipWithError("the view does not move");
        break;
      }
    }
    if (data->rowCount() != f.size) state.SkipWithError("articles missing");
    while (bar->value() > 0) {
      bar->setValue(bar->value() - bar->pageStep());
      QApplication::processEvents();
      f.ReadScreen();
      ++screens;
    }
  }
  state.counters["screens"] = benchmark::Counter(static_cast<double>(screens), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * 2 * f.size);
}

void Sqlite_Walk(benchmark::State& state) {
  Fixture& f = Data(static_cast<int>(state.range(0)));
  sqlite3_stmt* down = PlainPrepare(f.db, "SELECT pos, rec FROM t ORDER BY k1, pos");
  sqlite3_stmt* up = PlainPrepare(f.db, "SELECT pos, rec FROM t ORDER BY k1 DESC, pos DESC");
  std::vector<uint8_t> record(static_cast<size_t>(f.articles->GetSizeBuffer()));
  for (auto _ : state) {
    for (sqlite3_stmt* stmt : {down, up}) {
      int count = 0;
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::memcpy(record.data(), sqlite3_column_blob(stmt, 1), record.size());
        benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
        ++count;
      }
      sqlite3_reset(stmt);
      if (count != f.size) state.SkipWithError("articles missing");
    }
  }
  sqlite3_finalize(down);
  sqlite3_finalize(up);
  state.SetItemsProcessed(state.iterations() * 2 * f.size);
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qt(argc, argv);
  for (int size : {20000, 200000}) {
    benchmark::RegisterBenchmark("Grid_FirstScreen", Grid_FirstScreen)->Arg(size)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Sqlite_FirstScreen", Sqlite_FirstScreen)->Arg(size)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Grid_FirstScreenAtMiddle", Grid_FirstScreenAtMiddle)
        ->Arg(size)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Sqlite_FirstScreenAtMiddle", Sqlite_FirstScreenAtMiddle)
        ->Arg(size)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Grid_Walk", Grid_Walk)->Arg(size)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Sqlite_Walk", Sqlite_Walk)->Arg(size)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter("Grid_");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  fixture.reset();
  reporter.PrintRatios();
  std::fflush(stdout);
  benchmark::Shutdown();
  return 0;
}
