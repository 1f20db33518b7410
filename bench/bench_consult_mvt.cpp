// The stock-movement consultation of an article with 50,000 movements (one
// year of invoice lines in the main depot), beside plain SQLite reading
// the same rows on an index of (article, date):
//  - the first screen: the window's lines read again from the first and
//    every cell of the visible rows drawn, against a LIMIT query of as
//    many rows;
//  - the end: every line read down to the last one (as Ctrl+End does) and
//    the last screen drawn, against the full ordered scan of the article's
//    rows.
// The window is shown at a fixed size on the offscreen platform. The
// ratios of our time to SQLite's are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QMdiArea>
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
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CConsultMvtView.h"
#include "tests/data/TestAppServices.h"
#include "ui/grid/CGridData.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace {

namespace L = dict::Ligne;
namespace A = dict::Article;
constexpr int kLines = 50000;
constexpr int kWidth = 900, kHeight = 700;

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CArticle::kTableId) return std::make_unique<CArticle>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

// Movement n of the article: an invoice line of the main depot, a few a day.
void Remplir(uint8_t* r, int n, const EDate& first) {
  r[L::TypePiece.offset] = TypePiece::kFacture;
  RecordPut<int32_t>(r, L::NumPiece.offset, n + 1);
  r[L::TypeLigne.offset] = CLigne::kLigneArticle;
  RecordPutText(r, L::CodeArticle.offset, L::CodeArticle.width, "ART1");
  RecordPutText(r, L::Designation.offset, L::Designation.width, "Article suivi");
  RecordPut<EDate>(r, L::DatePiece.offset, first + n * 365 / kLines);
  RecordPut<double>(r, L::Quantite.offset, 1 + n % 7);
  RecordPut<double>(r, L::PxUnitHT.offset, 10 + n % 13);
  RecordPutText(r, L::CodeDepot.offset, L::CodeDepot.width, "1");
}

struct Fixture {
  std::string folder;
  DDicoHandler dico;
  ESchema schema;
  TestAppServices app;
  std::unique_ptr<CSociete> societe;
  std::unique_ptr<QMdiArea> area;
  std::unique_ptr<CFichiersDocTemplate> docs;
  CConsultMvtView* view = nullptr;
  sqlite3* db = nullptr;
  EDate first, last;
  int recordSize = 0;

  Fixture() {
    char name[] = "/tmp/bench-consult-XXXXXX";
    folder = mkdtemp(name);
    if (!bench::OpenDossier(dico, schema, app, folder)) std::abort();
    societe = std::make_unique<CSociete>();
    if (societe->InitSociete() < 0) std::abort();
    app.SetSociete(societe.get());
    CDepot().ChargerCache();
    EWistral::SetCurrentUser("ADMIN", {}, true);
    EDate today;
    today.Today();
    first = today - 365;
    last = today;

    GDataTable articles(A::kTableId);
    articles.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), A::CodeArt.offset, A::CodeArt.width, "ART1");
    const long article = articles.Insert();
    if (article < 0) std::abort();
    GDataTable lines(L::kTableId);
    recordSize = lines.GetSizeBuffer();
    lines.StartTransaction();
    for (int n = 0; n < kLines; ++n) {
      lines.InitBuffer();
      Remplir(static_cast<uint8_t*>(lines.GetBuffer()), n, first);
      if (lines.Insert() < 0) std::abort();
    }
    lines.CloseTransaction();

    sqlite3_open((folder + "/plain.db").c_str(), &db);
    PlainExec(db, "PRAGMA journal_mode=WAL");
    PlainExec(db, "CREATE TABLE t(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, art BLOB, d INTEGER)");
    PlainExec(db, "CREATE INDEX t_k8 ON t(art, d, pos)");
    sqlite3_stmt* insert = PlainPrepare(db, "INSERT INTO t(rec, art, d) VALUES(?1, ?2, ?3)");
    std::vector<uint8_t> record(static_cast<size_t>(recordSize));
    PlainExec(db, "BEGIN");
    for (int n = 0; n < kLines; ++n) {
      std::fill(record.begin(), record.end(), 0);
      Remplir(record.data(), n, first);
      sqlite3_bind_blob(insert, 1, record.data(), recordSize, SQLITE_STATIC);
      sqlite3_bind_blob(insert, 2, record.data() + L::CodeArticle.offset, L::CodeArticle.width, SQLITE_STATIC);
      sqlite3_bind_int(insert, 3, RecordGet<EDate>(record.data(), L::DatePiece.offset).DateEnJulien());
      if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
      sqlite3_reset(insert);
    }
    PlainExec(db, "COMMIT");
    sqlite3_finalize(insert);

    area = std::make_unique<QMdiArea>();
    area->resize(kWidth, kHeight);
    area->show();
    docs = std::make_unique<CFichiersDocTemplate>(CFichiersDocTemplate::IDR_FICHES, area.get(), &NewTable,
                                                  CViewFactory());
    CFichiersDoc* document = docs->OpenFiche(CArticle::kTableId, [] { return new CConsultMvtView; }, article);
    view = document ? dynamic_cast<CConsultMvtView*>(document->GetViews().back()) : nullptr;
    if (!view) std::abort();
    view->parentWidget()->showMaximized();
    view->SetPeriode(first, last);
    view->OnDepot(0);
    QApplication::processEvents();
  }
  ~Fixture() {
    docs->CloseAllDocuments(true);
    docs.reset();
    area.reset();
    sqlite3_close(db);
    EWistral::ResetCurrentUser();
    app.SetSociete(nullptr);
    societe.reset();
    EAppServices::Register(nullptr);
    ESchema::SetCurrent(nullptr);
    schema.Close();
    std::filesystem::remove_all(folder);
  }

  // Every cell of the rows on screen read as the view draws them.
  int ReadScreen() { return bench::ReadGridScreen(view->GetGrid()); }
};

std::unique_ptr<Fixture> fixture;
Fixture& Data() {
  if (!fixture) fixture = std::make_unique<Fixture>();
  return *fixture;
}

void Consult_FirstScreen(benchmark::State& state) {
  Fixture& f = Data();
  int rows = 0;
  for (auto _ : state) {
    f.view->Requery(true);
    f.view->GetGrid()->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    rows = f.ReadScreen();
  }
  if (rows < 5) state.SkipWithError("screen not filled");
  state.counters["rows"] = rows;
}

void Consult_End(benchmark::State& state) {
  Fixture& f = Data();
  CGridData* data = f.view->GetGrid()->GetDataSource();
  for (auto _ : state) {
    f.view->Requery(true);
    while (data->canFetchMore(QModelIndex())) data->fetchMore(QModelIndex());
    f.view->GetGrid()->scrollToBottom();
    QApplication::processEvents();
    f.ReadScreen();
    if (data->rowCount() != kLines) state.SkipWithError("movements missing");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}

void Sqlite_FirstScreen(benchmark::State& state) {
  Fixture& f = Data();
  sqlite3_stmt* stmt = PlainPrepare(f.db, "SELECT pos, rec FROM t WHERE art = ?1 AND d BETWEEN ?2 AND ?3 "
                                          "ORDER BY art, d, pos LIMIT ?4");
  std::vector<uint8_t> record(static_cast<size_t>(f.recordSize));
  char article[L::CodeArticle.width] = "ART1";
  int rows = 0;
  for (auto _ : state) {
    sqlite3_bind_blob(stmt, 1, article, sizeof(article), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, f.first.DateEnJulien());
    sqlite3_bind_int(stmt, 3, f.last.DateEnJulien());
    sqlite3_bind_int(stmt, 4, 30);
    rows = PlainReadRows(stmt, record);
  }
  sqlite3_finalize(stmt);
  state.counters["rows"] = rows;
}

void Sqlite_End(benchmark::State& state) {
  Fixture& f = Data();
  sqlite3_stmt* stmt =
      PlainPrepare(f.db, "SELECT pos, rec FROM t WHERE art = ?1 AND d BETWEEN ?2 AND ?3 ORDER BY art, d, pos");
  std::vector<uint8_t> record(static_cast<size_t>(f.recordSize));
  char article[L::CodeArticle.width] = "ART1";
  for (auto _ : state) {
    sqlite3_bind_blob(stmt, 1, article, sizeof(article), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, f.first.DateEnJulien());
    sqlite3_bind_int(stmt, 3, f.last.DateEnJulien());
    if (PlainReadRows(stmt, record) != kLines) state.SkipWithError("movements missing");
  }
  sqlite3_finalize(stmt);
  state.SetItemsProcessed(state.iterations() * kLines);
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qt(argc, argv);
  benchmark::RegisterBenchmark("Consult_FirstScreen", Consult_FirstScreen)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Sqlite_FirstScreen", Sqlite_FirstScreen)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Consult_End", Consult_End)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Sqlite_End", Sqlite_End)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter("Consult_");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  fixture.reset();
  reporter.PrintRatios();
  std::fflush(stdout);
  benchmark::Shutdown();
  return 0;
}
