// The article table of a dossier of 200,000 articles (BENCH_ARTICLES) in 3
// depots beside the same rows, in a table of the same columns and indexes,
// on plain SQLite: inserts through the article table in a transaction
// committed within the timing (what a block inserted goes after it,
// untimed), finding an article by code and by bar
// code, and walking the articles in family order. The article table
// computes its block of derived figures on every read, as the programs see
// it. Both sides run in alternating blocks (BENCH_ROUNDS rounds) and each
// benchmark prints the ratio of the framework's time to SQLite's with its
// spread. Both databases are in WAL mode with synchronous=FULL.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/AlternateBenchmark.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/company/CSociete.h"
#include "dict/Article.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "tests/data/TestAppServices.h"

namespace {

int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

const int kArticles = Setting("BENCH_ARTICLES", 200000);
const int kRounds = Setting("BENCH_ROUNDS", 7);
constexpr int kBlock = 2000;
constexpr int kFamilles = 100;

namespace A = dict::Article;
constexpr int kCodeBarre = A::CodeSecondaire.offset;  // the code of key 5
constexpr int kCodeSize = A::CodeArt.width;
static_assert(A::CodeSecondaire.width == kCodeSize);

// The keys of the article table by number: offset and length of each
// segment.
struct Segment {
  Segment(const DFieldLayout& field) : offset(field.offset), length(field.width) {}
  int offset, length;
};
const std::map<int, std::vector<Segment>> kCles = {
    {A::Key0.number, {A::CodeArt}},
    {A::Key1.number, {A::Designation}},
    {A::Key2.number, {A::CodeFam}},
    {A::Key3.number, {A::CodeFam, A::Designation}},
    {A::Key4.number, {A::CodeFourn}},
    {A::Key5.number, {A::CodeSecondaire}},
    {A::Key6.number, {A::CodeClassement}},
    {A::Key7.number, {A::CodeCollection}},
    {A::Key8.number, {A::CodeArtMaster, A::CodeArt}},
    {A::Key9.number, {A::CodeGamme1}},
    {A::Key10.number, {A::CodeGamme2}},
    {A::Key11.number, {A::CodeGamme3}},
    {A::Key14.number, {A::CodeEcoMobilier, A::TypeEcoMobilier}},
};

void Code(char* out, const char* prefix, int n) { std::snprintf(out, kCodeSize, "%s%09d", prefix, n); }

// Article n: its code, bar code, family and designation.
void Remplir(uint8_t* r, int n) {
  Code(reinterpret_cast<char*>(r), "A", n);
  Code(reinterpret_cast<char*>(r + kCodeBarre), "3", n);
  std::snprintf(reinterpret_cast<char*>(r + CArticle::kCodeFam), A::CodeFam.width, "F%03d", n % kFamilles);
  std::snprintf(reinterpret_cast<char*>(r + CArticle::kDesignation), A::Designation.width, "Article numero %d", n);
  const double achat = 10 + n % 50;
  std::memcpy(r + CArticle::kPxAchat, &achat, sizeof achat);
}

// The key of segments `segments` of record `r` into `key`, its storage
// kept from row to row as the framework keeps its own.
void Cle(const uint8_t* r, const std::vector<Segment>& segments, std::string& key) {
  key.clear();
  for (const Segment& s : segments) key.append(reinterpret_cast<const char*>(r) + s.offset, s.length);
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
  std::vector<int> colonnes;  // the key number of each key column of the plain table
  std::vector<uint8_t> record;     // the plain insertion's row, kept from row to row
  std::vector<std::string> keys;

  Fixture() {
    char name[] = "/tmp/bench-articles-XXXXXX";
    folder = mkdtemp(name);
    if (!bench::OpenDossier(dico, schema, app, folder)) std::abort();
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

    // The plain table: the article table's own definition, indexes and rows.
    const std::string table = articles->GetRubric()->GetFileName().GetString();
    sqlite3_open((folder + "/plain.db").c_str(), &db);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec(("ATTACH '" + folder + "/" + ESchema::kDatabaseFile + "' AS dossier").c_str());
    std::vector<std::string> definitions;
    sqlite3_stmt* st = Prepare("SELECT sql FROM dossier.sqlite_master WHERE tbl_name = ?1 AND sql IS NOT NULL "
                               "ORDER BY type = 'index'");
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) definitions.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const std::string& sql : definitions) Exec(sql.c_str());
    Exec(("INSERT INTO main.\"" + table + "\" SELECT * FROM dossier.\"" + table + "\"").c_str());
    Exec("DETACH dossier");
    Exec(("ALTER TABLE \"" + table + "\" RENAME TO t").c_str());
    std::string noms = "rec", params = "?1";
    st = Prepare("SELECT name FROM pragma_table_info('t') WHERE name GLOB 'k[0-9]*' ORDER BY cid");
    while (sqlite3_step(st) == SQLITE_ROW) {
      const std::string colonne = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      colonnes.push_back(std::atoi(colonne.c_str() + 1));
      noms += ", " + colonne;
      params += ", ?" + std::to_string(colonnes.size() + 1);
    }
    sqlite3_finalize(st);
    insert = Prepare(("INSERT INTO t(" + noms + ") VALUES(" + params + ")").c_str());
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
  long InsertArticle(int n) {
    articles->InitBuffer();
    Remplir(static_cast<uint8_t*>(articles->GetBuffer()), n);
    return articles->Insert();
  }
  // The same row written directly: the record and its keys.
  bool InsertPlain(int n) {
    record.assign(static_cast<size_t>(articles->GetSizeBuffer()), 0);
    Remplir(record.data(), n);
    keys.resize(colonnes.size());
    for (size_t k = 0; k < colonnes.size(); ++k) {
      const auto cle = kCles.find(colonnes[k]);
      if (cle != kCles.end())
        Cle(record.data(), cle->second, keys[k]);
      else
        keys[k].clear();
    }
    sqlite3_bind_blob(insert, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
    for (size_t k = 0; k < keys.size(); ++k)
      sqlite3_bind_blob(insert, static_cast<int>(k + 2), keys[k].data(), static_cast<int>(keys[k].size()),
                        SQLITE_STATIC);
    const bool ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
    return ok;
  }
  void Exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
      std::abort();
    }
  }
  sqlite3_stmt* Prepare(const char* sql) { return PlainPrepare(db, sql); }
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

// Both sides insert the same new articles in a transaction of their own,
// committed within the timing; what a block inserted goes after it,
// untimed.
void Insert(benchmark::State& state) {
  Fixture& f = Data();
  std::vector<long> inserted;
  Run(state, [&] {
    return Alternate(
        kRounds, kBlock,
        [&] {
          f.articles->StartTransaction();
          for (int i = 0; i < kBlock; ++i) {
            const long pos = f.InsertArticle(kArticles + i);
            if (pos < 0) state.SkipWithError("insert failed");
            inserted.push_back(pos);
          }
          if (!f.articles->CloseTransaction()) state.SkipWithError("commit failed");
        },
        [&] {
          f.Exec("BEGIN");
          for (int i = 0; i < kBlock; ++i)
            if (!f.InsertPlain(kArticles + i)) state.SkipWithError("insert failed");
          f.Exec("COMMIT");
        },
        [&] {
          if (!inserted.empty()) {
            f.articles->StartTransaction();
            for (const long pos : inserted)
              if (!f.articles->DeleteOne(pos)) state.SkipWithError("delete failed");
            if (!f.articles->CloseTransaction()) state.SkipWithError("commit failed");
            inserted.clear();
          }
          f.Exec(("DELETE FROM t WHERE pos > " + std::to_string(kArticles)).c_str());
        });
  });
}

// Finding by key `key` the article whose code or bar code is article n's.
void Find(benchmark::State& state, int key, const char* prefix) {
  Fixture& f = Data();
  sqlite3_stmt* stmt = f.Prepare(("SELECT pos, rec FROM t WHERE k" + std::to_string(key) + " = ?1").c_str());
  std::mt19937 randomFramework(1), randomPlain(1);
  std::vector<uint8_t> record(static_cast<size_t>(f.articles->GetSizeBuffer()));
  Run(state, [&] {
    return Alternate(
        kRounds, kBlock,
        [&] {
          char code[kCodeSize] = {};
          for (int i = 0; i < kBlock; ++i) {
            Code(code, prefix, static_cast<int>(randomFramework() % kArticles));
            if (f.articles->GetEqual(key, code, kCodeSize) < 0) state.SkipWithError("not found");
          }
        },
        [&] {
          char code[kCodeSize] = {};
          for (int i = 0; i < kBlock; ++i) {
            Code(code, prefix, static_cast<int>(randomPlain() % kArticles));
            sqlite3_bind_blob(stmt, 1, code, kCodeSize, SQLITE_STATIC);
            if (sqlite3_step(stmt) != SQLITE_ROW) state.SkipWithError("not found");
            std::memcpy(record.data(), sqlite3_column_blob(stmt, 1), record.size());
            benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
            sqlite3_reset(stmt);
          }
        });
  });
  sqlite3_finalize(stmt);
}

void FindByCode(benchmark::State& state) { Find(state, 0, "A"); }
void FindByBarCode(benchmark::State& state) { Find(state, 5, "3"); }

// Families walked in the order of key 3 (family, designation).
void WalkFamily(benchmark::State& state) {
  Fixture& f = Data();
  sqlite3_stmt* stmt = f.Prepare("SELECT pos, rec FROM t WHERE k3 >= ?1 AND k3 < ?2 ORDER BY k3, pos");
  std::vector<uint8_t> record(static_cast<size_t>(f.articles->GetSizeBuffer()));
  const int parFamille = kArticles / kFamilles;
  constexpr int kFamillesParBloc = 5;
  int familyFramework = 0, familyPlain = 0;
  Run(state, [&] {
    return Alternate(
        kRounds, kFamillesParBloc * parFamille,
        [&] {
          for (int b = 0; b < kFamillesParBloc; ++b) {
            char code[9] = {};
            std::snprintf(code, sizeof code, "F%03d", familyFramework++ % kFamilles);
            f.articles->SetKeyRange(3, code, sizeof code, nullptr, 0);
            int count = 0;
            for (long pos = f.articles->GetFirst(3); pos >= 0; pos = f.articles->GetNext()) ++count;
            if (count != parFamille) state.SkipWithError("articles missing");
          }
          f.articles->SetKeyRange(0, nullptr, 0, nullptr, 0);
        },
        [&] {
          for (int b = 0; b < kFamillesParBloc; ++b) {
            char low[9] = {}, high[9] = {};
            const int n = familyPlain++ % kFamilles;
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
            if (count != parFamille) state.SkipWithError("articles missing");
          }
        });
  });
  sqlite3_finalize(stmt);
}

}  // namespace

BENCHMARK(Insert)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FindByCode)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FindByBarCode)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(WalkFamily)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
