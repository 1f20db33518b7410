// A record list over 200,000 articles, beside plain SQLite running the same
// range queries on the same rows:
//  - type-ahead: three letters typed one by one in the search box of a list
//    sorted on the designation; each keystroke makes the key range of the
//    typed prefix and reads the list's first step of rows, against a range
//    query of as many rows on the same index;
//  - a change of sort key (designation to code and back, the box empty),
//    against the same first step read on the other index.
// Both sides are timed in alternating blocks (bench/Alternate.h); the time
// per keystroke and per change of sort is printed with the ratio.
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/company/CSociete.h"
#include "dict/Article.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/wistral/EWistral.h"
#include "tests/data/TestAppServices.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/controls/EEditVariable.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/grid/CGridLayout.h"

namespace {

constexpr int kArticles = 200000;
constexpr int kCodeSize = 17;
const char* const kTyped[] = {"K", "KD", "KDX"};

// Article n: its code, and a designation of three capitals spread over the
// alphabet, not in the order of the codes.
void Remplir(uint8_t* r, int n) {
  std::snprintf(reinterpret_cast<char*>(r), kCodeSize, "A%09d", n);
  const int m = (n * 7919) % 17576;
  std::snprintf(reinterpret_cast<char*>(r + CArticle::kDesignation), CArticle::kDesignationSize, "%c%c%c ARTICLE %d",
                'A' + m / 676, 'A' + m / 26 % 26, 'A' + m % 26, n);
}

struct Fixture {
  std::string folder;
  DDicoHandler dico;
  ESchema schema;
  TestAppServices app;
  std::unique_ptr<CSociete> societe;
  std::unique_ptr<CArticle> articles;
  sqlite3* db = nullptr;
  sqlite3_stmt* byDesignation = nullptr;
  sqlite3_stmt* byCode = nullptr;
  std::vector<uint8_t> copy;

  Fixture() {
    char name[] = "/tmp/bench-browse-XXXXXX";
    folder = mkdtemp(name);
    if (!bench::OpenDossier(dico, schema, app, folder)) std::abort();
    societe = std::make_unique<CSociete>();
    if (societe->InitSociete() < 0) std::abort();
    app.SetSociete(societe.get());
    articles = std::make_unique<CArticle>();
    articles->StartTransaction();
    for (int n = 0; n < kArticles; ++n) {
      articles->InitBuffer();
      Remplir(static_cast<uint8_t*>(articles->GetBuffer()), n);
      if (articles->Insert() < 0) std::abort();
    }
    articles->CloseTransaction();

    sqlite3_open((folder + "/plain.db").c_str(), &db);
    PlainExec(db, "PRAGMA journal_mode=WAL");
    PlainExec(db, "CREATE TABLE t(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB, k1 BLOB)");
    PlainExec(db, "CREATE INDEX t_k0 ON t(k0, pos)");
    PlainExec(db, "CREATE INDEX t_k1 ON t(k1, pos)");
    sqlite3_stmt* insert = PlainPrepare(db, "INSERT INTO t(rec, k0, k1) VALUES(?1, ?2, ?3)");
    std::vector<uint8_t> record(static_cast<size_t>(articles->GetSizeBuffer()));
    PlainExec(db, "BEGIN");
    for (int n = 0; n < kArticles; ++n) {
      std::fill(record.begin(), record.end(), 0);
      Remplir(record.data(), n);
      sqlite3_bind_blob(insert, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
      sqlite3_bind_blob(insert, 2, record.data(), kCodeSize, SQLITE_STATIC);
      sqlite3_bind_blob(insert, 3, record.data() + CArticle::kDesignation, CArticle::kDesignationSize, SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
      sqlite3_reset(insert);
    }
    PlainExec(db, "COMMIT");
    sqlite3_finalize(insert);
    byDesignation = PlainPrepare(db, "SELECT pos, rec FROM t WHERE k1 >= ?1 AND k1 < ?2 ORDER BY k1, pos LIMIT ?3");
    byCode = PlainPrepare(db, "SELECT pos, rec FROM t ORDER BY k0, pos LIMIT ?1");
    copy.resize(record.size());
  }
  ~Fixture() {
    sqlite3_finalize(byDesignation);
    sqlite3_finalize(byCode);
    sqlite3_close(db);
    articles.reset();
    app.SetSociete(nullptr);
    societe.reset();
    EAppServices::Register(nullptr);
    ESchema::SetCurrent(nullptr);
    schema.Close();
    std::filesystem::remove_all(folder);
  }
  // Steps `stmt` through its rows, copying each record as a list would.
  int Drain(sqlite3_stmt* stmt) {
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::memcpy(copy.data(), sqlite3_column_blob(stmt, 1),
                  std::min<size_t>(copy.size(), static_cast<size_t>(sqlite3_column_bytes(stmt, 1))));
      ++rows;
    }
    sqlite3_reset(stmt);
    return rows;
  }
  int PlainPrefix(const char* prefix) {
    std::string low(prefix), high(prefix);
    high.back() = static_cast<char>(high.back() + 1);
    sqlite3_bind_blob(byDesignation, 1, low.data(), static_cast<int>(low.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(byDesignation, 2, high.data(), static_cast<int>(high.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(byDesignation, 3, CGridData::kStep);
    return Drain(byDesignation);
  }
  int PlainWhole(bool code) {
    if (code) {
      sqlite3_bind_int(byCode, 1, CGridData::kStep);
      return Drain(byCode);
    }
    return PlainPrefix("\x01");  // every designation (all begin above 0x01)
  }
};

int EntryOf(const CTriVariableCombo& combo, uint32_t field) {
  for (int i = 0; i < combo.count(); ++i)
    if (combo.GetIndex(i)->Count() && combo.GetIndex(i)->GetField(0) == field) return i;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  auto fixture = std::make_unique<Fixture>();
  EWistral::SetCurrentUser("ADMIN", {248}, true);
  {
    QWidget host;
    auto* sort = new CTriVariableCombo(5538, &host);
    auto* search = new EEditVariable(26085, &host);
    auto* message = new QLabel(&host);
    auto* grid = new CGridCtrl(&host);
    CGridLayout layout;
    CBrowseGridMethod method(&host);
    method.SetTable(fixture->articles.get());
    method.SetControls(sort, search, nullptr, nullptr, message);
    const std::vector<uint32_t> columns{1121, dict::Article::Designation.id};
    method.Init(&host, &layout, grid, &columns, Chaine("Bench articles"));
    const int designation = EntryOf(*sort, dict::Article::Designation.id), code = EntryOf(*sort, 1121);
    if (designation < 0 || code < 0) std::abort();
    sort->setCurrentIndex(designation);
    method.Activate(true);

    constexpr int kRounds = 15;
    int listed = 0, plainRows = 0;
    const Alternated typing = Alternate(
        kRounds, 3,
        [&] {
          for (const char* typed : kTyped) {
            search->SetValue(QString::fromLatin1(typed));
            method.OnChangeSearch(true);
            listed = grid->GetDataSource()->rowCount();
          }
        },
        [&] {
          for (const char* typed : kTyped) plainRows = fixture->PlainPrefix(typed);
        },
        [&] {});
    std::printf("rows after \"KDX\": list %d, SQLite %d\n", listed, plainRows);
    PrintAlternated("type-ahead, per keystroke", kRounds, typing);

    search->SetValue(QString());
    method.OnChangeSearch(false);
    const Alternated sorting = Alternate(
        kRounds, 2,
        [&] {
          sort->setCurrentIndex(code);
          sort->setCurrentIndex(designation);
        },
        [&] {
          fixture->PlainWhole(true);
          fixture->PlainWhole(false);
        });
    PrintAlternated("change of sort key", kRounds, sorting);
  }
  fixture.reset();
  return 0;
}
