// The monthly article statistics of one year for N articles (50,000 then
// 100,000) over 3 depots, the current depot's block, written by the report
// into its export and trace output, beside plain SQLite reading the same
// article rows in code order and each article's statistics row of that
// depot and year by its key, writing the same trace and CSV bytes as the
// report (checked).
// Then the ranking of the same articles by period turnover (first N 0):
// the work table written and the report played in its order, beside plain
// SQLite reading the same rows, writing each article's turnover into a
// table, reading it back by ORDER BY turnover descending and code, and
// reading each article and its statistics row again in that order, into
// the same trace and CSV bytes (checked).
// Alternated blocks; prints each side's time and the ratio with its spread
// for each N, so that the growth shows.
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "bench/SameFileBytes.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/StatArt.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/plandor/Plandor.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/SPrintStatArticle.h"
#include "tests/data/TestAppServices.h"

namespace {

namespace S = dict::StatArt;
const char* const kDepots[] = {"D1", "D2", "D3"};

const char kModel[] = R"(<model family="StatistiquesArticles!sur 12 Mois" name="Stat" margin="10">
  <section number="0" height="8"><text x="0" y="0" w="100" h="6" bold="1">Depot {Depot.Code}</text></section>
  <section number="1" height="6">
    <text x="0" y="0" w="40" h="5">{Article.CodeArt}</text>
    <text x="40" y="0" w="90" h="5">{Article.Designation}</text>
    <text x="140" y="0" w="30" h="5" align="right">{StatArt.MontantVentesNet4}</text>
  </section>
  <section number="5" height="8"><text x="0" y="0" w="170" h="6">Total depot {StatArt.MontantVentesNet4}</text></section>
  <section number="6" height="8"><text x="0" y="0" w="170" h="6">Total {StatArt.MontantVentesNet4}</text></section>
</model>)";

void FillArticle(uint8_t* r, int n) {
  std::snprintf(reinterpret_cast<char*>(r), dict::Article::CodeArt.width, "A%09d", n);
  std::snprintf(reinterpret_cast<char*>(r + dict::Article::Designation.offset), dict::Article::Designation.width,
                "ARTICLE %d", n);
}

// The stored part of the year 2024 record of article `n` in the depot: a
// sale in month n % 12.
void FillStat(uint8_t* r, int n, const char* depot) {
  std::snprintf(reinterpret_cast<char*>(r), S::CodeArt.width, "A%09d", n);
  std::strcpy(reinterpret_cast<char*>(r + S::CodeDepot.offset), depot);
  RecordPut<uint16_t>(r, S::Annee.offset, 2024);
  const int m = n % 12;
  RecordPut<double>(r, S::VentesMois.offset + 16 * m, 1 + n % 5);
  RecordPut<double>(r, S::MontantVentesNet.At(m), 10.0 * (1 + n % 7));
}

// An amount as the model's field shows it (whole amounts here).
std::string StatArtBenchNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

// The plain side's output: the report's trace (section, tab, each text)
// and its CSV (the texts separated by ";"), each file written once.
struct StatArtBenchOutput {
  std::string trace, csv;
  void Clear() {
    trace.clear();
    csv.clear();
  }
  void Line(int section, std::initializer_list<std::string_view> values) {
    trace += std::to_string(section);
    bool first = true;
    for (std::string_view v : values) {
      trace += '\t';
      trace += v;
      if (!first) csv += ';';
      csv += v;
      first = false;
    }
    trace += '\n';
    csv += '\n';
  }
  void Article(const uint8_t* article, double value) {
    const char* code = reinterpret_cast<const char*>(article);
    const char* name = code + dict::Article::Designation.offset;
    Line(1, {std::string_view(code, strnlen(code, dict::Article::CodeArt.width)),
             std::string_view(name, strnlen(name, dict::Article::Designation.width)), StatArtBenchNumber(value)});
  }
  void Totals(double total) {
    Line(5, {"Total depot " + StatArtBenchNumber(total)});
    Line(6, {"Total " + StatArtBenchNumber(total)});
  }
  bool Write(const std::string& tracePath, const std::string& csvPath) const {
    for (const auto& [path, bytes] : {std::pair{&tracePath, &trace}, std::pair{&csvPath, &csv}}) {
      FILE* file = std::fopen(path->c_str(), "wb");
      if (!file) return false;
      std::fwrite(bytes->data(), 1, bytes->size(), file);
      std::fclose(file);
    }
    return true;
  }
};

struct Figures {
  int articles;
  Alternated a, ranking;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 2;
  std::vector<Figures> figures;
  // A smaller pair of counts may be given after the rounds.
  const int first = argc > 2 ? std::atoi(argv[2]) : 50000;
  for (int articlesCount : {first, 2 * first}) {
    char name[] = "/tmp/bench-stat-articles-XXXXXX";
    const std::string folder = mkdtemp(name);
    DDicoHandler dico;
    ESchema schema;
    TestAppServices app;
    if (!bench::OpenDossier(dico, schema, app, folder)) return 1;
    auto societe = std::make_unique<CSociete>();
    if (societe->InitSociete() < 0) return 1;
    app.SetSociete(societe.get());
    app.SetCurrentDepot(kDepots[1]);
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/plain.db").c_str(), &db);
    PlainExec(db, "CREATE TABLE art(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB)");
    PlainExec(db, "CREATE INDEX art_k0 ON art(k0, pos)");
    PlainExec(db, "CREATE TABLE stat(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB)");
    PlainExec(db, "CREATE INDEX stat_k0 ON stat(k0, pos)");
    {
      EDataTable depots(dict::Depot::kTableId, nullptr);
      for (const char* code : kDepots) {
        depots.InitBuffer();
        std::strcpy(static_cast<char*>(depots.GetBuffer()), code);
        if (depots.Insert() < 0) return 1;
      }
      CDepot cache;
      cache.ChargerCache();
      CArticle articles;
      EDataTable stats(S::kTableId, nullptr);
      sqlite3_stmt* insertArt = PlainPrepare(db, "INSERT INTO art(rec, k0) VALUES(?1, ?2)");
      sqlite3_stmt* insertStat = PlainPrepare(db, "INSERT INTO stat(rec, k0) VALUES(?1, ?2)");
      std::vector<uint8_t> record(dict::Article::kSize), stat(S::kSize);
      articles.StartTransaction();
      PlainExec(db, "BEGIN");
      for (int n = 0; n < articlesCount; ++n) {
        articles.InitBuffer();
        FillArticle(static_cast<uint8_t*>(articles.GetBuffer()), n);
        if (articles.Insert() < 0) return 1;
        std::fill(record.begin(), record.end(), 0);
        FillArticle(record.data(), n);
        sqlite3_bind_blob(insertArt, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
        sqlite3_bind_blob(insertArt, 2, record.data(), dict::Article::CodeArt.width, SQLITE_STATIC);
        if (sqlite3_step(insertArt) != SQLITE_DONE) return 1;
        sqlite3_reset(insertArt);
        for (const char* depot : kDepots) {
          stats.InitBuffer();
          FillStat(static_cast<uint8_t*>(stats.GetBuffer()), n, depot);
          if (stats.Insert() < 0) return 1;
          std::fill(stat.begin(), stat.end(), 0);
          FillStat(stat.data(), n, depot);
          sqlite3_bind_blob(insertStat, 1, stat.data(), CStatArt::kTailleStockee, SQLITE_STATIC);
          sqlite3_bind_blob(insertStat, 2, stat.data(), S::Annee.End(), SQLITE_STATIC);
          if (sqlite3_step(insertStat) != SQLITE_DONE) return 1;
          sqlite3_reset(insertStat);
        }
      }
      articles.CloseTransaction();
      PlainExec(db, "COMMIT");
      sqlite3_finalize(insertArt);
      sqlite3_finalize(insertStat);
    }
    sqlite3_stmt* byCode = PlainPrepare(db, "SELECT pos, rec FROM art ORDER BY k0, pos");
    sqlite3_stmt* statOf = PlainPrepare(db, "SELECT rec FROM stat WHERE k0 = ?1");

    QDir dir(QString::fromStdString(folder));
    const QString model = dir.filePath(QStringLiteral("stat.xml"));
    {
      QFile file(model);
      if (!file.open(QIODevice::WriteOnly)) return 1;
      file.write(kModel);
    }
    const QString pdf = dir.filePath(QStringLiteral("stat.csv"));
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    auto report = [&] {
      auto* provider = new SPrintStatArticle;
      provider->SetPeriod(EDate(2024, 1, 1), EDate(2024, 12, 31));
      provider->m_depotFrom = provider->m_depotTo = kDepots[1];  // the current depot
      provider->SetModelPath(FromQString(model));
      // The sections' values only: the export and its trace, no page laid out.
      provider->SetOutputKind(SPrintBase::kOutputExport);
      provider->SetPrefOutputPathName(FromQString(pdf));
      provider->SetTraceOutput(FromQString(trace));
      provider->m_outputCommand = ID_REPORT_EXPORT;
      provider->RunReport(nullptr, &SPrintStatArticle::Callback, "Statistiques");
    };
    std::vector<uint8_t> copy(dict::Article::kSize), stat(S::kSize);
    long rows = 0;
    double sum = 0;
    StatArtBenchOutput out;
    const std::string plainTrace = folder + "/plain-trace.txt", plainCsv = folder + "/plain.csv";
    auto plain = [&] {
      rows = 0;
      sum = 0;
      out.Clear();
      uint8_t key[S::Annee.End()] = {};
      while (sqlite3_step(byCode) == SQLITE_ROW) {
        std::memcpy(copy.data(), sqlite3_column_blob(byCode, 1),
                    std::min<size_t>(copy.size(), static_cast<size_t>(sqlite3_column_bytes(byCode, 1))));
        std::memset(key, 0, sizeof key);
        std::memcpy(key, copy.data(), S::CodeArt.width);
        std::strcpy(reinterpret_cast<char*>(key + S::CodeDepot.offset), kDepots[1]);
        RecordPut<uint16_t>(key, S::Annee.offset, 2024);
        sqlite3_bind_blob(statOf, 1, key, sizeof key, SQLITE_STATIC);
        if (sqlite3_step(statOf) == SQLITE_ROW) {
          std::memcpy(stat.data(), sqlite3_column_blob(statOf, 0),
                      std::min<size_t>(stat.size(), static_cast<size_t>(sqlite3_column_bytes(statOf, 0))));
          double value = 0;
          for (int m = 0; m < 12; ++m) value += RecordGet<double>(stat.data(), S::MontantVentesNet.At(m));
          if (value != 0) {
            if (rows == 0) out.Line(0, {std::string("Depot ") + kDepots[1]});
            out.Article(copy.data(), value);
            sum += value;
            ++rows;
          }
        }
        sqlite3_reset(statOf);
      }
      sqlite3_reset(byCode);
      if (rows > 0) out.Totals(sum);
      out.Write(plainTrace, plainCsv);
    };
    const Alternated a = Alternate(rounds, 1, report, plain);
    std::printf("%d articles x 3 depots, current depot: export %lld bytes, trace %lld bytes, plain rows %ld %s\n", articlesCount,
                QFileInfo(pdf).size(), QFileInfo(trace).size(), rows, LastReportError().GetString());
    std::printf("article statistics exported %7.2f s | plain SQLite read %7.3f s | ratio %.1f (%.1f-%.1f, %d rounds)\n",
                a.framework, a.plain, a.ratio, a.low, a.high, rounds);
    std::fflush(stdout);
    bool ok = rows == articlesCount && bench::SameFileBytes(trace, QString::fromStdString(plainTrace)) && bench::SameFileBytes(pdf, QString::fromStdString(plainCsv));

    // The ranking by turnover.
    bool built = true;
    // The work table's share of the ranking's time.
    double building = 0;
    int builds = 0;
    auto ranking = [&] {
      auto* provider = new SPrintStatArticle;
      provider->SetPeriod(EDate(2024, 1, 1), EDate(2024, 12, 31));
      provider->m_depotFrom = provider->m_depotTo = kDepots[1];
      provider->m_byTurnover = true;
      provider->SetModelPath(FromQString(model));
      provider->SetOutputKind(SPrintBase::kOutputExport);
      provider->SetPrefOutputPathName(FromQString(pdf));
      provider->SetTraceOutput(FromQString(trace));
      provider->m_outputCommand = ID_REPORT_EXPORT;
      const auto buildStart = std::chrono::steady_clock::now();
      const bool isBuilt = provider->BuildRanking();
      building += std::chrono::duration<double>(std::chrono::steady_clock::now() - buildStart).count();
      ++builds;
      if (!isBuilt) {
        built = false;
        delete provider;
        return;
      }
      provider->RunReport(nullptr, &SPrintStatArticle::Callback, "Statistiques");
    };
    PlainExec(db, "CREATE TEMP TABLE rang(code BLOB, valeur REAL)");
    sqlite3_stmt* insertRang = PlainPrepare(db, "INSERT INTO rang(code, valeur) VALUES(?1, ?2)");
    sqlite3_stmt* ordered = PlainPrepare(db, "SELECT code FROM rang ORDER BY valeur DESC, code");
    sqlite3_stmt* articleOf = PlainPrepare(db, "SELECT rec FROM art WHERE k0 = ?1");
    auto statKey = [&](uint8_t* key, const uint8_t* code) {
      std::memset(key, 0, S::Annee.End());
      std::memcpy(key, code, S::CodeArt.width);
      std::strcpy(reinterpret_cast<char*>(key + S::CodeDepot.offset), kDepots[1]);
      RecordPut<uint16_t>(key, S::Annee.offset, 2024);
    };
    long ranked = 0;
    auto plainRanking = [&] {
      ranked = 0;
      sum = 0;
      out.Clear();
      uint8_t key[S::Annee.End()] = {};
      PlainExec(db, "DELETE FROM rang");
      PlainExec(db, "BEGIN");
      while (sqlite3_step(byCode) == SQLITE_ROW) {
        std::memcpy(copy.data(), sqlite3_column_blob(byCode, 1),
                    std::min<size_t>(copy.size(), static_cast<size_t>(sqlite3_column_bytes(byCode, 1))));
        statKey(key, copy.data());
        sqlite3_bind_blob(statOf, 1, key, sizeof key, SQLITE_STATIC);
        if (sqlite3_step(statOf) == SQLITE_ROW) {
          std::memcpy(stat.data(), sqlite3_column_blob(statOf, 0),
                      std::min<size_t>(stat.size(), static_cast<size_t>(sqlite3_column_bytes(statOf, 0))));
          double value = 0;
          for (int m = 0; m < 12; ++m) value += RecordGet<double>(stat.data(), S::MontantVentesNet.At(m));
          // An article without sales prints nothing.
          if (value != 0) {
            sqlite3_bind_blob(insertRang, 1, copy.data(), dict::Article::CodeArt.width, SQLITE_TRANSIENT);
            sqlite3_bind_double(insertRang, 2, value);
            sqlite3_step(insertRang);
            sqlite3_reset(insertRang);
          }
        }
        sqlite3_reset(statOf);
      }
      sqlite3_reset(byCode);
      PlainExec(db, "COMMIT");
      while (sqlite3_step(ordered) == SQLITE_ROW) {
        const auto* code = static_cast<const uint8_t*>(sqlite3_column_blob(ordered, 0));
        sqlite3_bind_blob(articleOf, 1, code, dict::Article::CodeArt.width, SQLITE_TRANSIENT);
        if (sqlite3_step(articleOf) == SQLITE_ROW)
          std::memcpy(copy.data(), sqlite3_column_blob(articleOf, 0),
                      std::min<size_t>(copy.size(), static_cast<size_t>(sqlite3_column_bytes(articleOf, 0))));
        sqlite3_reset(articleOf);
        statKey(key, copy.data());
        sqlite3_bind_blob(statOf, 1, key, sizeof key, SQLITE_STATIC);
        if (sqlite3_step(statOf) == SQLITE_ROW) {
          std::memcpy(stat.data(), sqlite3_column_blob(statOf, 0),
                      std::min<size_t>(stat.size(), static_cast<size_t>(sqlite3_column_bytes(statOf, 0))));
          double value = 0;
          for (int m = 0; m < 12; ++m) value += RecordGet<double>(stat.data(), S::MontantVentesNet.At(m));
          if (ranked == 0) out.Line(0, {std::string("Depot ") + kDepots[1]});
          out.Article(copy.data(), value);
          sum += value;
          ++ranked;
        }
        sqlite3_reset(statOf);
      }
      sqlite3_reset(ordered);
      if (ranked > 0) out.Totals(sum);
      out.Write(plainTrace, plainCsv);
    };
    const Alternated r = Alternate(rounds, 1, ranking, plainRanking);
    std::printf("ranking by turnover: export %lld bytes, plain rows %ld %s\n", QFileInfo(pdf).size(), ranked,
                LastReportError().GetString());
    std::printf("article statistics ranked %7.2f s | plain SQLite ORDER BY %7.3f s | ratio %.1f (%.1f-%.1f, %d rounds)\n",
                r.framework, r.plain, r.ratio, r.low, r.high, rounds);
    std::printf("of which the work table built %7.2f s a run\n", builds ? building / builds : 0.0);
    std::fflush(stdout);
    figures.push_back({articlesCount, a, r});
    ok = ok && built && ranked == articlesCount && bench::SameFileBytes(trace, QString::fromStdString(plainTrace)) &&
         bench::SameFileBytes(pdf, QString::fromStdString(plainCsv));
    sqlite3_finalize(insertRang);
    sqlite3_finalize(ordered);
    sqlite3_finalize(articleOf);
    sqlite3_finalize(byCode);
    sqlite3_finalize(statOf);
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
  std::printf("growth x2 of the articles, ranking: report x%.2f, plain x%.2f\n",
              figures[1].ranking.framework / figures[0].ranking.framework,
              figures[1].ranking.plain / figures[0].ranking.plain);
  return 0;
}
