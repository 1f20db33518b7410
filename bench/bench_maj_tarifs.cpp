// A raise of 5 % of every sale price of a catalogue of 200,000 articles
// (BENCH_ARTICLES), rounded to the nearest 0.05: prepared (one proposal
// per article in the work table), shown (the price update window with its
// first screen) and applied (every article's pending prices written in one
// transaction), beside plain SQLite doing the same rows: reading every
// article, writing the proposals into a work table of the same columns,
// reading its first screen, then rewriting every article with its pending
// prices in one transaction and emptying the work table. Both sides run in
// alternating rounds (BENCH_ROUNDS); the ratio of the framework's time to
// SQLite's is printed with its spread. Both databases are in WAL mode with
// synchronous=FULL.
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CCatalogueTables.h"
#include "business/catalogue/CPreparationMAJTarifs.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "dict/Article.h"
#include "dict/MAJArt.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "management/app/prices/CMAJTarifsDoc.h"
#include "management/app/prices/CMAJTarifsView.h"

namespace {

int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

const int kArticles = Setting("BENCH_ARTICLES", 200000);
const int kRounds = Setting("BENCH_ROUNDS", 3);
constexpr int kTarifs = 5;
constexpr int kEcran = 30;  // rows of the first screen
constexpr double kHausse = 5;

namespace A = dict::Article;
namespace M = dict::MAJArt;

void Remplir(uint8_t* r, int n) {
  std::snprintf(reinterpret_cast<char*>(r), A::CodeArt.width, "A%09d", n);
  std::snprintf(reinterpret_cast<char*>(r + A::Designation.offset), A::Designation.width, "Article numero %d", n);
  RecordPut(r, A::PxAchat.offset, 10.0 + n % 50);
  for (int i = 0; i < kTarifs; ++i) {
    RecordPut(r, A::Coeff0.offset + 8 * i, 2.0);
    RecordPut(r, A::PxVenteHT0.offset + 8 * i, 20.0 + n % 50 + i);
    r[A::CodeTVA0.offset + i] = 1;
    RecordPut<int16_t>(r, A::MethodeArrondi0.offset + 2 * i, 9);  // nearest 0.05
  }
}

// The nearest multiple of 0.05.
double Arrondi(double prix) { return std::round(prix * 20) / 20; }

struct Fixture {
  bench::CompanyDossier dossier{"/tmp/bench-maj-tarifs-XXXXXX"};
  sqlite3* db = nullptr;
  size_t tailleArticle = 0, tailleProposition = static_cast<size_t>(M::kSize);

  Fixture() {
    RecordPut(static_cast<uint8_t*>(dossier.societe->GetBuffer()), CSociete::kTableTVA + CSociete::kTailleTaux, 20.0);
    CArticle articles;
    tailleArticle = static_cast<size_t>(articles.GetSizeBuffer());
    articles.StartTransaction();
    for (int n = 0; n < kArticles; ++n) {
      articles.InitBuffer();
      Remplir(static_cast<uint8_t*>(articles.GetBuffer()), n);
      if (articles.Insert() < 0) std::abort();
    }
    articles.CloseTransaction();

    // The plain side: the article table's own definition, indexes and rows,
    // and a work table of the proposals' size with its code key.
    const std::string table = articles.GetRubric()->GetFileName().GetString();
    const std::string& folder = dossier.folder;
    sqlite3_open((folder + "/plain.db").c_str(), &db);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec(("ATTACH '" + folder + "/" + ESchema::kDatabaseFile + "' AS dossier").c_str());
    std::vector<std::string> definitions;
    sqlite3_stmt* st = PlainPrepare(db, "SELECT sql FROM dossier.sqlite_master WHERE tbl_name = ?1 AND sql IS NOT NULL "
                                        "ORDER BY type = 'index'");
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
      definitions.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const std::string& sql : definitions) Exec(sql.c_str());
    Exec(("INSERT INTO main.\"" + table + "\" SELECT * FROM dossier.\"" + table + "\"").c_str());
    Exec("DETACH dossier");
    Exec(("ALTER TABLE \"" + table + "\" RENAME TO t").c_str());
    Exec("CREATE TABLE w(pos INTEGER PRIMARY KEY, rec BLOB, k0 BLOB)");
    Exec("CREATE UNIQUE INDEX w0 ON w(k0)");
  }
  ~Fixture() { sqlite3_close(db); }
  void Exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
      std::abort();
    }
  }

  // The framework: the preparation, the window and its first screen, the
  // validation, the window closed.
  void Framework() {
    auto p = std::make_unique<CPreparationMAJTarifs>(CPreparationMAJTarifs::modeAssistant);
    p->bMajTarifs = 1;
    p->bPxVenteHT = 1;
    p->bPourcentage = 1;
    p->Pourcentage = kHausse;
    p->ChoixTarif = 0;
    p->bTous = 1;
    p->DateApplication = EDate(2031, 3, 1);
    if (p->LancerSelection() != kArticles) std::abort();
    auto* vue = CMAJTarifsView::Ouvrir(std::move(p), nullptr);
    QApplication::processEvents();
    if (vue->GetDocument().Appliquer(nullptr, nullptr) != kArticles) std::abort();
    vue->GetDocument().SetModified(false);
    vue->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Plain SQLite: the same rows read, proposed, shown and written.
  void Plain() {
    sqlite3_stmt* lire = PlainPrepare(db, "SELECT pos, rec FROM t ORDER BY k0");
    sqlite3_stmt* proposer = PlainPrepare(db, "INSERT INTO w(rec, k0) VALUES(?1, ?2)");
    sqlite3_stmt* ecran = PlainPrepare(db, "SELECT pos, rec FROM w ORDER BY k0 LIMIT ?1");
    sqlite3_stmt* propositions = PlainPrepare(db, "SELECT rec FROM w ORDER BY k0");
    sqlite3_stmt* article = PlainPrepare(db, "SELECT pos, rec FROM t WHERE k0 = ?1");
    sqlite3_stmt* ecrire = PlainPrepare(db, "UPDATE t SET rec = ?1 WHERE pos = ?2");
    std::vector<uint8_t> a(tailleArticle), w(tailleProposition);
    Exec("BEGIN");
    int n = 0;
    while (sqlite3_step(lire) == SQLITE_ROW) {
      std::memcpy(a.data(), sqlite3_column_blob(lire, 1), a.size());
      std::memset(w.data(), 0, w.size());
      std::memcpy(w.data() + M::CodeArt.offset, a.data() + A::CodeArt.offset, M::CodeArt.width);
      for (int i = 0; i < kTarifs; ++i) {
        const double ht = Arrondi(RecordGet<double>(a.data(), A::PxVenteHT0.offset + 8 * i) * (1 + kHausse / 100));
        RecordPut(w.data(), M::PxVenteHT0.offset + 8 * i, ht);
        RecordPut(w.data(), M::PxVenteTTC0.offset + 8 * i, ht * 1.2);
        w[M::bModifHT0.offset + i] = 1;
      }
      sqlite3_bind_blob(proposer, 1, w.data(), static_cast<int>(w.size()), SQLITE_STATIC);
      sqlite3_bind_blob(proposer, 2, w.data(), M::CodeArt.width, SQLITE_STATIC);
      if (sqlite3_step(proposer) != SQLITE_DONE) std::abort();
      sqlite3_reset(proposer);
      ++n;
    }
    sqlite3_reset(lire);
    Exec("COMMIT");
    if (n != kArticles) std::abort();
    sqlite3_bind_int(ecran, 1, kEcran);
    PlainReadRows(ecran, w);
    Exec("BEGIN");
    while (sqlite3_step(propositions) == SQLITE_ROW) {
      std::memcpy(w.data(), sqlite3_column_blob(propositions, 0), w.size());
      sqlite3_bind_blob(article, 1, w.data() + M::CodeArt.offset, A::CodeArt.width, SQLITE_STATIC);
      if (sqlite3_step(article) != SQLITE_ROW) std::abort();
      const sqlite3_int64 pos = sqlite3_column_int64(article, 0);
      std::memcpy(a.data(), sqlite3_column_blob(article, 1), a.size());
      sqlite3_reset(article);
      for (int i = 0; i < kTarifs; ++i)
        RecordPut(a.data(), A::NouveauPxVenteHT0.offset + 8 * i,
                  RecordGet<double>(w.data(), M::PxVenteHT0.offset + 8 * i));
      RecordPut(a.data(), A::DateChangementPrix.offset, EDate(2031, 3, 1));
      sqlite3_bind_blob(ecrire, 1, a.data(), static_cast<int>(a.size()), SQLITE_STATIC);
      sqlite3_bind_int64(ecrire, 2, pos);
      if (sqlite3_step(ecrire) != SQLITE_DONE) std::abort();
      sqlite3_reset(ecrire);
    }
    sqlite3_reset(propositions);
    Exec("DELETE FROM w");
    Exec("COMMIT");
    for (sqlite3_stmt* s : {lire, proposer, ecran, propositions, article, ecrire}) sqlite3_finalize(s);
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  Fixture f;
  const Alternated r = Alternate(kRounds, 1, [&] { f.Framework(); }, [&] { f.Plain(); });
  std::printf("price update of %d articles (+%g %%, rounded): framework %.2f s, plain SQLite %.2f s, "
              "ratio %.2f (%.2f-%.2f) over %d rounds\n",
              kArticles, kHausse, r.framework, r.plain, r.ratio, r.low, r.high, kRounds);
  return 0;
}
