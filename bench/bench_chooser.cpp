// The register's touch chooser opened on 100,000 articles and a
// six-character search typed in it, one character at a time, beside plain
// SQLite running the same work on the same rows: the first step of rows in
// code order, then for each character the step of rows of the typed prefix
// on the same index. Two openings are timed: a first one, the chooser made
// for it and destroyed after, and a reopening of the chooser the sales
// screen keeps. Both sides are timed in alternating blocks
// (bench/Alternate.h); the time per opening and search is printed with the
// ratio and its spread. Exits non-zero when the reopening's ratio is above
// 3. Under callgrind (valgrind --tool=callgrind --instr-atstart=no) the
// set-up runs uninstrumented and each side's instructions over three runs,
// after one to warm, are dumped apart: "first opening", "reopening",
// "sqlite".
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/wistral/EWistral.h"
#include "register/screen/lists/CBrowseDlgCaisse.h"
#include "ui/browse/CBrowseGridMethod.h"
#include "ui/controls/CSortIndexBuild.h"
#include "ui/controls/EEditVariable.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "ui/layout/CListeIni.h"
#include "ui/views/CFichiersView.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

namespace {

constexpr int kArticles = 100000;
constexpr int kRounds = 9;
const char* const kTapes = "A00004";  // six characters, one per keystroke

void Article(uint8_t* a, int n) {
  char code[CArticle::kCodeArtSize];
  std::snprintf(code, sizeof code, "A%09d", n);
  RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
  RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, code);
  RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  // Settings of this run only, not the user's file that other programs
  // write to while the rounds run.
  bench::CompanyDossier dossier("/tmp/bench-chooser-XXXXXX", [](const std::string& folder) {
    setenv("TRALON_SETTINGS_ROOT", (folder + "/settings").c_str(), 1);
  });
  CListeIni::SetFolder(dossier.folder.c_str());
  EWistral::SetCurrentUser("ADMIN", {248}, true);
  sqlite3* db = PlainOpenTable(dossier.folder + "/plain.db", 1);
  sqlite3_stmt* insert = PlainPrepare(db, "INSERT INTO t(rec, k0) VALUES(?1, ?2)");
  {
    CArticle articles;
    articles.StartTransaction();
    PlainExec(db, "BEGIN");
    for (int n = 0; n < kArticles; ++n) {
      articles.InitBuffer();
      auto* a = static_cast<uint8_t*>(articles.GetBuffer());
      Article(a, n);
      if (articles.Insert() < 0) std::abort();
      sqlite3_bind_blob(insert, 1, a, articles.GetSizeBuffer(), SQLITE_TRANSIENT);
      sqlite3_bind_blob(insert, 2, a + CArticle::kCodeArt, CArticle::kCodeArtSize, SQLITE_TRANSIENT);
      if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
      sqlite3_reset(insert);
    }
    articles.CloseTransaction();
    PlainExec(db, "COMMIT");
  }
  sqlite3_finalize(insert);
  std::vector<uint8_t> record(static_cast<size_t>(CArticle().GetSizeBuffer()));
  sqlite3_stmt* prefixe =
      PlainPrepare(db, "SELECT pos, rec FROM t WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0, pos LIMIT ?3");
  auto plainPrefix = [&](const std::string& bas) {
    std::string haut = bas;
    haut.back() = static_cast<char>(haut.back() + 1);
    sqlite3_bind_blob(prefixe, 1, bas.data(), int(bas.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(prefixe, 2, haut.data(), int(haut.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(prefixe, 3, CGridData::kStep);
    int lignes = 0;
    while (sqlite3_step(prefixe) == SQLITE_ROW) {
      std::memcpy(record.data(), sqlite3_column_blob(prefixe, 1),
                  std::min<size_t>(record.size(), size_t(sqlite3_column_bytes(prefixe, 1))));
      ++lignes;
    }
    sqlite3_reset(prefixe);
    return lignes;
  };

  int lignesListe = 0, lignesPlain = 0;
  // The search typed in the chooser, one character at a time, as the
  // search box reports each change; then closed.
  const auto chercher = [&](CBrowseDlgCaisse& choix) {
    choix.show();
    // The list shows once its sort has an index: built at the first
    // opening of a dossier, found in the file after.
    while (choix.GetMethod()->GetIndexBuilder() && choix.GetMethod()->GetIndexBuilder()->IsBuilding())
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    QString tape;
    for (const char* c = kTapes; *c; ++c) {
      tape += QLatin1Char(*c);
      choix.GetSearch()->SetValue(tape);
      PostWindowMessage(&choix, CFichiersView::WM_CONTROL_MODIFIED, CBrowseDlgCaisse::ctlSearch, 0);
      QApplication::sendPostedEvents(&choix);
    }
    lignesListe = choix.GetGrid()->GetDataSource()->rowCount();
    choix.reject();
  };
  const auto premiere = [&] {
    CBrowseDlgCaisse choix(1116, nullptr);
    chercher(choix);
  };
  // The sales screen that keeps its chooser.
  QWidget ecran;
  const auto reouverture = [&] { chercher(CBrowseDlgCaisse::Gardee(1116, &ecran)); };
  const auto plain = [&] {
    // Every code begins with "A": the first step of the whole list.
    plainPrefix(std::string("A"));
    std::string tape;
    for (const char* c = kTapes; *c; ++c) {
      tape += *c;
      lignesPlain = plainPrefix(tape);
    }
  };
  if (RUNNING_ON_VALGRIND) {
    CALLGRIND_START_INSTRUMENTATION;
    const auto counted = [](const char* name, const std::function<void()>& work) {
      work();
      CALLGRIND_ZERO_STATS;
      for (int i = 0; i < 3; ++i) work();
      CALLGRIND_DUMP_STATS_AT(name);
    };
    counted("first opening", premiere);
    counted("reopening", reouverture);
    counted("sqlite", plain);
    sqlite3_finalize(prefixe);
    sqlite3_close(db);
    CListeIni::SetFolder(Chaine());
    return 0;
  }
  const Alternated a = Alternate(kRounds, 1, premiere, plain);
  const Alternated b = Alternate(kRounds, 1, reouverture, plain);
  std::printf("rows after \"%s\": chooser %d, SQLite %d\n", kTapes, lignesListe, lignesPlain);
  PrintAlternated("first opening, six characters", kRounds, a);
  PrintAlternated("reopening, six characters", kRounds, b);
  sqlite3_finalize(prefixe);
  sqlite3_close(db);
  CListeIni::SetFolder(Chaine());
  return b.ratio <= 3 && lignesListe > 0 ? 0 : 1;
}
