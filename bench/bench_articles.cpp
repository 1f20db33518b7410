// The article table of a dossier of 200,000 articles in 3 depots beside the
// same rows written directly on SQLite with the same keys: inserts through
// the article table, finding an article by code and by bar code, and
// walking the articles in family order. The article table computes its
// block of derived figures on every read, as the programs see it. Both
// databases are in WAL mode with synchronous=FULL.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/company/CSociete.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "tests/data/TestAppServices.h"

namespace {

constexpr int kArticles = 200000;
constexpr int kFamilles = 100;  // 2,000 articles each
constexpr int kCodeBarre = 152;  // the 17-byte code of key 5
constexpr int kCodeSize = 17;

// The keys of the article table: offset and length of each segment.
struct Segment {
  int offset, length;
};
const std::vector<std::vector<Segment>> kCles = {
    {{0, 17}},   {{17, 81}},  {{98, 9}},   {{98, 9}, {17, 81}}, {{296, 11}}, {{152, 17}},          {{354, 7}},
    {{107, 7}},  {{144, 8}, {0, 17}}, {{114, 10}}, {{124, 10}}, {{134, 10}}, {{2673, 12}, {2685, 1}}};

void Code(char* out, const char* prefix, int n) { std::snprintf(out, kCodeSize, "%s%09d", prefix, n); }

// Article n: its code, bar code, family and designation.
void Remplir(uint8_t* r, int n) {
  Code(reinterpret_cast<char*>(r), "A", n);
  Code(reinterpret_cast<char*>(r + kCodeBarre), "3", n);
  std::snprintf(reinterpret_cast<char*>(r + CArticle::kCodeFam), 9, "F%03d", n % kFamilles);
  std::snprintf(reinterpret_cast<char*>(r + CArticle::kDesignation), 81, "Article numero %d", n);
  const double achat = 10 + n % 50;
  std::memcpy(r + CArticle::kPxAchat, &achat, sizeof achat);
}

std::string Cle(const uint8_t* r, const std::vector<Segment>& segments) {
  std::string key;
  for (const Segment& s : segments) key.append(reinterpret_cast<const char*>(r) + s.offset, s.length);
  return key;
}

struct Fixture {
  std::string folder;
  DDicoHandler dico;
  ESchema schema;
  TestAppServices app;
  std::unique_ptr<CSociete> societe;
  std::unique_ptr<CArticle> articles;
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  int next = kArticles;
  int nextPlain = kArticles;

  Fixture() {
    char name[] = "/tmp/bench-articles-XXXXXX";
    folder = mkdtemp(name);
    if (!dico.Load(TRALON_DIC) || !schema.Open(&dico, folder.c_str(), true)) std::abort();
    ESchema::SetCurrent(&schema);
    app.SetDossierOpen(true);
    EAppServices::Register(&app);
    societe = std::make_unique<CSociete>();
    if (societe->InitSociete() < 0) std::abort();
    app.SetSociete(societe.get());
    CDepot depots;
    for (const char* code : {"2", "3"}) {
      depots.InitBuffer();
      std::strcpy(static_cast<char*>(depots.GetBuffer()), code);
      if (depots.Insert() < 0) std::abort();
    }
    articles = std::make_unique<CArticle>();
    articles->StartTransaction();
    for (int n = 0; n < kArticles; ++n) {
      articles->InitBuffer();
      Remplir(static_cast<uint8_t*>(articles->GetBuffer()), n);
      if (articles->Insert() < 0) std::abort();
    }
    articles->CloseTransaction();

    sqlite3_open((folder + "/plain.db").c_str(), &db);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    std::string create = "CREATE TABLE t(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL";
    std::string values = "INSERT INTO t(rec";
    std::string params = ") VALUES(?1";
    for (size_t k = 0; k < kCles.size(); ++k) {
      create += ", k" + std::to_string(k) + " BLOB";
      values += ", k" + std::to_string(k);
      params += ", ?" + std::to_string(k + 2);
    }
    Exec((create + ")").c_str());
    for (size_t k = 0; k < kCles.size(); ++k) {
      const std::string n = std::to_string(k);
      Exec(("CREATE " + std::string(k == 0 ? "UNIQUE " : "") + "INDEX t_k" + n + " ON t(k" + n + ", pos)").c_str());
    }
    insert = Prepare((values + params + ")").c_str());
    Exec("BEGIN");
    for (int n = 0; n < kArticles; ++n) InsertPlain(n);
    Exec("COMMIT");
  }
  ~Fixture() {
    sqlite3_finalize(insert);
    sqlite3_close(db);
    articles.reset();
    app.SetSociete(nullptr);
    societe.reset();
    EAppServices::Register(nullptr);
    ESchema::SetCurrent(nullptr);
    schema.Close();
    std::filesystem::remove_all(folder);
  }
  // A new article through the article table: the defaults, then the row.
  bool InsertArticle(int n) {
    articles->InitBuffer();
    Remplir(static_cast<uint8_t*>(articles->GetBuffer()), n);
    return articles->Insert() >= 0;
  }
  // The same row written directly: the record and its keys.
  bool InsertPlain(int n) {
    std::vector<uint8_t> record(static_cast<size_t>(articles->GetSizeBuffer()), 0);
    Remplir(record.data(), n);
    std::vector<std::string> keys;
    for (const auto& segments : kCles) keys.push_back(Cle(record.data(), segments));
    sqlite3_bind_blob(insert, 1, record.data(), static_cast<int>(record.size()), SQLITE_TRANSIENT);
    for (size_t k = 0; k < keys.size(); ++k)
      sqlite3_bind_blob(insert, static_cast<int>(k + 2), keys[k].data(), static_cast<int>(keys[k].size()),
                        SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
    return ok;
  }
  void Exec(const char* sql) { PlainExec(db, sql); }
  sqlite3_stmt* Prepare(const char* sql) { return PlainPrepare(db, sql); }
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

void Articles_Insert(benchmark::State& state) {
  Fixture& f = Data();
  f.articles->StartTransaction();
  for (auto _ : state)
    if (!f.InsertArticle(f.next++)) state.SkipWithError("insert failed");
  // Rolled back, so that every run inserts into the same 200,000 articles.
  f.articles->AbortTransaction();
  f.next = kArticles;
}

void Sqlite_Insert(benchmark::State& state) {
  Fixture& f = Data();
  f.Exec("BEGIN");
  for (auto _ : state)
    if (!f.InsertPlain(f.nextPlain++)) state.SkipWithError("insert failed");
  f.Exec("ROLLBACK");
  f.nextPlain = kArticles;
}

// Finding by key `key` the article whose field at `offset` carries the code
// of article n.
void Articles_Find(benchmark::State& state, int key, const char* prefix) {
  Fixture& f = Data();
  std::mt19937 random(1);
  char code[kCodeSize] = {};
  for (auto _ : state) {
    Code(code, prefix, static_cast<int>(random() % kArticles));
    if (f.articles->GetEqual(key, code, kCodeSize) < 0) state.SkipWithError("not found");
  }
}

void Sqlite_Find(benchmark::State& state, int key, const char* prefix) {
  Fixture& f = Data();
  sqlite3_stmt* stmt = f.Prepare(("SELECT pos, rec FROM t WHERE k" + std::to_string(key) + " = ?1").c_str());
  std::mt19937 random(1);
  char code[kCodeSize] = {};
  std::vector<uint8_t> record(static_cast<size_t>(f.articles->GetSizeBuffer()));
  for (auto _ : state) {
    Code(code, prefix, static_cast<int>(random() % kArticles));
    sqlite3_bind_blob(stmt, 1, code, kCodeSize, SQLITE_STATIC);
    if (sqlite3_step(stmt) != SQLITE_ROW) state.SkipWithError("not found");
    std::memcpy(record.data(), sqlite3_column_blob(stmt, 1), record.size());
    benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
}

void Articles_FindByCode(benchmark::State& state) { Articles_Find(state, 0, "A"); }
void Sqlite_FindByCode(benchmark::State& state) { Sqlite_Find(state, 0, "A"); }
void Articles_FindByBarCode(benchmark::State& state) { Articles_Find(state, 5, "3"); }
void Sqlite_FindByBarCode(benchmark::State& state) { Sqlite_Find(state, 5, "3"); }

// One family walked in the order of key 3 (family, designation).
void Articles_WalkFamily(benchmark::State& state) {
  Fixture& f = Data();
  int family = 0;
  for (auto _ : state) {
    char code[9] = {};
    std::snprintf(code, sizeof code, "F%03d", family++ % kFamilles);
    f.articles->SetKeyRange(3, code, sizeof code, nullptr, 0);
    int count = 0;
    for (long pos = f.articles->GetFirst(3); pos >= 0; pos = f.articles->GetNext()) ++count;
    if (count != kArticles / kFamilles) state.SkipWithError("articles missing");
  }
  f.articles->SetKeyRange(0, nullptr, 0, nullptr, 0);
  state.SetItemsProcessed(state.iterations() * (kArticles / kFamilles));
}

void Sqlite_WalkFamily(benchmark::State& state) {
  Fixture& f = Data();
  sqlite3_stmt* stmt = f.Prepare("SELECT pos, rec FROM t WHERE k3 >= ?1 AND k3 < ?2 ORDER BY k3, pos");
  std::vector<uint8_t> record(static_cast<size_t>(f.articles->GetSizeBuffer()));
  int family = 0;
  for (auto _ : state) {
    char low[9] = {}, high[9] = {};
    const int n = family++ % kFamilles;
    std::snprintf(low, sizeof low, "F%03d", n);
    std::snprintf(high, sizeof high, "F%03d", n + 1);
    sqlite3_bind_blob(stmt, 1, low, sizeof low, SQLITE_STATIC);
    sqlite3_bind_blob(stmt, 2, high, sizeof high, SQLITE_STATIC);
    int count = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::memcpy(record.data(), sqlite3_column_blob(stmt, 1), record.size());
      benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
      ++count;
    }
    sqlite3_reset(stmt);
    if (count != kArticles / kFamilles) state.SkipWithError("articles missing");
  }
  state.SetItemsProcessed(state.iterations() * (kArticles / kFamilles));
  sqlite3_finalize(stmt);
}

}  // namespace

BENCHMARK(Articles_Insert);
BENCHMARK(Sqlite_Insert);
BENCHMARK(Articles_FindByCode);
BENCHMARK(Sqlite_FindByCode);
BENCHMARK(Articles_FindByBarCode);
BENCHMARK(Sqlite_FindByBarCode);
BENCHMARK(Articles_WalkFamily);
BENCHMARK(Sqlite_WalkFamily);
