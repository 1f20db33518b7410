// The stock rotation ranking of one year for N articles (100,000 then
// 200,000), grouped by generic article then axis 1: the work table
// computed and the report played into its export and trace output, beside
// plain SQLite summing the same exits with GROUP BY, the group totals over
// the generic article, ordered by the same columns, and computing the same
// averages and covers row by row. Alternated blocks; prints each side's
// time and the ratio with its spread for each N, so that the growth shows.
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cmath>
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
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/StatArt.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/SPrintRotationStock.h"
#include "tests/data/TestAppServices.h"

namespace {

namespace S = dict::StatArt;
namespace A = dict::Article;

const char kModel[] = R"(<model family="RotationStock" name="Rotation" margin="10">
  <section number="0" height="6">
    <text x="0" y="0" w="40" h="5">{TQstat.Code}</text>
    <text x="40" y="0" w="30" h="5" align="right">{TQstat.MontantPeriode}</text>
    <text x="70" y="0" w="30" h="5" align="right">{TQstat.MontantPeriode2}</text>
    <text x="100" y="0" w="30" h="5" align="right">{TQstat.MontantPeriode3}</text>
  </section>
  <section number="1" height="6"><text x="0" y="0" w="170" h="5">{RotationStock.LibelleGroupe} {TQstat.MontantPeriode}</text></section>
</model>)";

void FillArticle(uint8_t* r, int n) {
  std::snprintf(reinterpret_cast<char*>(r), A::CodeArt.width, "A%09d", n);
  std::snprintf(reinterpret_cast<char*>(r + A::Designation.offset), A::Designation.width, "ARTICLE %d", n);
  std::snprintf(reinterpret_cast<char*>(r + A::CodeArtMaster.offset), A::CodeArtMaster.width, "G%05d", n / 10);
  std::snprintf(reinterpret_cast<char*>(r + A::CodeGamme1.offset), A::CodeGamme1.width, "X%d", n % 3);
  RecordPut<double>(r, A::DerniereQteAchat.offset, 1 + n % 4);
  RecordPut<int16_t>(r, A::Statut.offset, CArticle::statutActif);
}

double Exits(int n) { return 1 + n % 5; }

// The stored part of the year 2024 record of article `n`: entries in
// January, exits in month n % 12.
void FillStat(uint8_t* r, int n, const char* depot) {
  std::snprintf(reinterpret_cast<char*>(r), S::CodeArt.width, "A%09d", n);
  std::strcpy(reinterpret_cast<char*>(r + S::CodeDepot.offset), depot);
  RecordPut<uint16_t>(r, S::Annee.offset, 2024);
  RecordPut<double>(r, S::EntreesMois.offset, 10);
  RecordPut<double>(r, S::SortiesMois.offset + 16 * (n % 12), Exits(n));
}

struct RotationFigures {
  int articles;
  Alternated a;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 2;
  const int first = argc > 2 ? std::atoi(argv[2]) : 100000;
  std::vector<RotationFigures> figures;
  for (int articlesCount : {first, 2 * first}) {
    char name[] = "/tmp/bench-rotation-XXXXXX";
    const std::string folder = mkdtemp(name);
    DDicoHandler dico;
    ESchema schema;
    TestAppServices app;
    if (!bench::OpenDossier(dico, schema, app, folder)) return 1;
    auto societe = std::make_unique<CSociete>();
    if (societe->InitSociete() < 0) return 1;
    app.SetSociete(societe.get());
    app.SetCurrentDepot("D1");
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/plain.db").c_str(), &db);
    PlainExec(db, "CREATE TABLE art(code TEXT PRIMARY KEY, generic TEXT, axis TEXT, received REAL)");
    PlainExec(db, "CREATE TABLE mvt(code TEXT, month INTEGER, entries REAL, exits REAL)");
    PlainExec(db, "CREATE INDEX mvt_code ON mvt(code)");
    {
      EDataTable depots(dict::Depot::kTableId, nullptr);
      depots.InitBuffer();
      std::strcpy(static_cast<char*>(depots.GetBuffer()), "D1");
      if (depots.Insert() < 0) return 1;
      CDepot cache;
      cache.ChargerCache();
      CArticle articles;
      EDataTable stats(S::kTableId, nullptr);
      sqlite3_stmt* insertArt = PlainPrepare(db, "INSERT INTO art VALUES(?1, ?2, ?3, ?4)");
      sqlite3_stmt* insertMvt = PlainPrepare(db, "INSERT INTO mvt VALUES(?1, ?2, ?3, ?4)");
      std::vector<uint8_t> record(A::kSize);
      articles.StartTransaction();
      PlainExec(db, "BEGIN");
      for (int n = 0; n < articlesCount; ++n) {
        articles.InitBuffer();
        FillArticle(static_cast<uint8_t*>(articles.GetBuffer()), n);
        if (articles.Insert() < 0) return 1;
        stats.InitBuffer();
        FillStat(static_cast<uint8_t*>(stats.GetBuffer()), n, "D1");
        if (stats.Insert() < 0) return 1;
        std::fill(record.begin(), record.end(), 0);
        FillArticle(record.data(), n);
        const char* r = reinterpret_cast<const char*>(record.data());
        sqlite3_bind_text(insertArt, 1, r, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertArt, 2, r + A::CodeArtMaster.offset, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insertArt, 3, r + A::CodeGamme1.offset, -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(insertArt, 4, 1 + n % 4);
        if (sqlite3_step(insertArt) != SQLITE_DONE) return 1;
        sqlite3_reset(insertArt);
        for (int m : {0, n % 12}) {
          sqlite3_bind_text(insertMvt, 1, r, -1, SQLITE_TRANSIENT);
          sqlite3_bind_int(insertMvt, 2, m + 1);
          sqlite3_bind_double(insertMvt, 3, m == 0 ? 10 : 0);
          sqlite3_bind_double(insertMvt, 4, m == n % 12 ? Exits(n) : 0);
          if (sqlite3_step(insertMvt) != SQLITE_DONE) return 1;
          sqlite3_reset(insertMvt);
          if (n % 12 == 0) break;
        }
      }
      articles.CloseTransaction();
      PlainExec(db, "COMMIT");
      sqlite3_finalize(insertArt);
      sqlite3_finalize(insertMvt);
    }
    QDir dir(QString::fromStdString(folder));
    const QString model = dir.filePath(QStringLiteral("rotation.xml"));
    {
      QFile file(model);
      if (!file.open(QIODevice::WriteOnly)) return 1;
      file.write(kModel);
    }
    const QString out = dir.filePath(QStringLiteral("rotation.csv"));
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    bool built = true;
    double buildSeconds = 0;
    int reports = 0;
    auto report = [&] {
      auto* provider = new SPrintRotationStock;
      provider->SetPeriod(EDate(2024, 1, 1), EDate(2024, 12, 31));
      provider->m_grouping = true;
      const auto levels = palmares::GroupingChoices(1);
      provider->m_levels = {levels[0], levels[1]};
      provider->SetModelPath(FromQString(model));
      provider->SetOutputKind(SPrintBase::kOutputExport);
      provider->SetPrefOutputPathName(FromQString(out));
      provider->SetTraceOutput(FromQString(trace));
      provider->m_outputCommand = ID_REPORT_EXPORT;
      provider->m_depot = "D1";
      const auto before = std::chrono::steady_clock::now();
      const bool computed = provider->Build();
      buildSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
      ++reports;
      if (!computed || !provider->HasRows()) {
        std::fprintf(stderr, "no ranking: %s\n", provider->GetWork() ? "no row" : "not built");
        built = false;
        delete provider;
        return;
      }
      provider->RunReport(nullptr, &SPrintRotationStock::Callback, "Rotation");
    };
    sqlite3_stmt* ranked = PlainPrepare(db,
        "WITH e AS (SELECT a.code, a.generic, a.axis, a.received, SUM(m.entries) - SUM(m.exits) AS stock, "
        "SUM(m.exits) AS exits FROM art a JOIN mvt m ON m.code = a.code GROUP BY a.code HAVING SUM(m.exits) <> 0) "
        "SELECT code, generic, axis, received, stock, exits, SUM(exits) OVER (PARTITION BY generic) AS total "
        "FROM e ORDER BY total DESC, generic, axis, code");
    long rows = 0;
    double sum = 0;
    auto plain = [&] {
      rows = 0;
      sum = 0;
      const int days = 366;
      while (sqlite3_step(ranked) == SQLITE_ROW) {
        const double received = sqlite3_column_double(ranked, 3), stock = sqlite3_column_double(ranked, 4);
        double average = sqlite3_column_double(ranked, 5) / days;
        RoundToDecimals(average, 2);
        if (average != 0) sum += stock / average + received / average;
        ++rows;
      }
      sqlite3_reset(ranked);
    };
    const Alternated a = Alternate(rounds, 1, report, plain);
    std::printf("%d articles: export %lld bytes, trace %lld bytes, plain rows %ld %s\n", articlesCount,
                QFileInfo(out).size(), QFileInfo(trace).size(), rows, LastReportError().GetString());
    std::printf("of which the computation pass %.2f s a run\n", reports ? buildSeconds / reports : 0.0);
    std::printf("rotation ranked %7.2f s | plain SQLite GROUP BY %7.3f s | ratio %.1f (%.1f-%.1f, %d rounds)\n",
                a.framework, a.plain, a.ratio, a.low, a.high, rounds);
    std::fflush(stdout);
    figures.push_back({articlesCount, a});
    const bool ok = built && rows == articlesCount;
    sqlite3_finalize(ranked);
    sqlite3_close(db);
    app.SetSociete(nullptr);
    societe.reset();
    EAppServices::Register(nullptr);
    ESchema::SetCurrent(nullptr);
    schema.Close();
    std::filesystem::remove_all(folder);
    if (!ok) return 1;
  }
  std::printf("growth x2 of the articles: report x%.2f, plain x%.2f\n", figures[1].a.framework / figures[0].a.framework,
              figures[1].a.plain / figures[0].a.plain);
  return 0;
}
