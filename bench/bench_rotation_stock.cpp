// The stock rotation ranking of one year for N articles (100,000 then
// 200,000), grouped by generic article then axis 1: the work table
// computed and the report played into its export and trace output, beside
// plain SQLite reading the same article and statistics rows of the
// dossier's own tables on their own keys, summing each article's exits and
// entries of the year, the group totals over the generic article, sorting
// by the same columns and writing the same trace and CSV bytes as the
// report (checked after the rounds). Alternated blocks; prints each side's
// time and the ratio with its spread for each N, so that the growth shows.
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QByteArray>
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
#include <algorithm>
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
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/StatArt.h"
#include "dict/TQstat.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/SPrintRotationStock.h"
#include "tests/data/TestAppServices.h"

namespace {

namespace S = dict::StatArt;
namespace A = dict::Article;
namespace Q = dict::TQstat;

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

// The plain side: the articles in code order, each one's statistics row of
// the year and depot on its key, the year's exits and entries summed, the
// rows with exits sorted by their generic article's total of exits
// (decreasing), generic article, axis 1 and code, the averages and covers
// computed and written as the report writes them: its trace (section, tab,
// each text) and its CSV (the texts of a section joined by ";"), each file
// written once at the end.
class RotationPlain {
 public:
  explicit RotationPlain(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    m_articles = PlainPrepare(m_db, "SELECT rec FROM Article ORDER BY k0");
    m_stats = PlainPrepare(m_db, "SELECT rec FROM StatArt WHERE k0 = ?1");
  }
  ~RotationPlain() {
    for (sqlite3_stmt* s : {m_articles, m_stats}) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_articles && m_stats; }

  long Run(const std::string& depot, int year, int days, const std::string& tracePath, const std::string& csvPath) {
    struct Row {
      std::string code, generic, axis;
      double average, stockCover, receiptCover, exits, total = 0;
    };
    std::vector<Row> rows;
    uint8_t key[S::Annee.offset + S::Annee.width] = {};
    std::strncpy(reinterpret_cast<char*>(key + S::CodeDepot.offset), depot.c_str(), S::CodeDepot.width);
    key[S::Annee.offset] = static_cast<uint8_t>(year >> 8);
    key[S::Annee.offset + 1] = static_cast<uint8_t>(year);
    PlainExec(m_db, "BEGIN");
    while (sqlite3_step(m_articles) == SQLITE_ROW) {
      const auto* a = static_cast<const uint8_t*>(sqlite3_column_blob(m_articles, 0));
      std::memcpy(key, a + A::CodeArt.offset, S::CodeArt.width);
      sqlite3_bind_blob(m_stats, 1, key, sizeof key, SQLITE_STATIC);
      if (sqlite3_step(m_stats) == SQLITE_ROW) {
        const auto* s = static_cast<const uint8_t*>(sqlite3_column_blob(m_stats, 0));
        double exits = 0, entries = 0;
        for (int m = 0; m < 12; ++m) {
          exits += RecordGet<double>(s, S::SortiesMois.At(m));
          entries += RecordGet<double>(s, S::EntreesMois.At(m));
        }
        if (exits != 0) {
          const auto text = [&](const DFieldLayout& f) {
            const char* t = reinterpret_cast<const char*>(a + f.offset);
            return std::string(t, strnlen(t, f.width));
          };
          Row& row = rows.emplace_back();
          row.code = text(A::CodeArt);
          row.generic = text(A::CodeArtMaster);
          row.axis = text(A::CodeGamme1);
          row.exits = exits;
          row.average = RoundedToDecimals(exits / days, 2);
          row.stockCover = row.average != 0 ? (entries - exits) / row.average : 0;
          row.receiptCover = row.average != 0 ? RecordGet<double>(a, A::DerniereQteAchat.offset) / row.average : 0;
        }
      }
      sqlite3_reset(m_stats);
    }
    sqlite3_reset(m_articles);
    PlainExec(m_db, "COMMIT");
    std::sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return x.generic < y.generic; });
    for (size_t i = 0, j = 0; i < rows.size(); i = j) {
      double total = 0;
      for (j = i; j < rows.size() && rows[j].generic == rows[i].generic; ++j) total += rows[j].exits;
      for (size_t k = i; k < j; ++k) rows[k].total = total;
    }
    std::sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
      if (x.total != y.total) return x.total > y.total;
      if (x.generic != y.generic) return x.generic < y.generic;
      if (x.axis != y.axis) return x.axis < y.axis;
      return x.code < y.code;
    });
    m_trace.clear();
    m_csv.clear();
    const auto number = [](double v) { return std::string(NumberFieldText(v, Q::MontantPeriode.decimals).GetString()); };
    const auto group = [&](const char* caption, const std::string& value, double averages) {
      const std::string text = caption + value + " " + number(averages);
      m_trace += "1\t" + text + "\n";
      m_csv += text + "\n";
    };
    double genericAverages = 0, axisAverages = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      const std::string figures[] = {number(r.average), number(r.stockCover), number(r.receiptCover)};
      m_trace += "0\t" + r.code;
      m_csv += r.code;
      for (const std::string& f : figures) {
        m_trace += "\t" + f;
        m_csv += ";" + f;
      }
      m_trace += '\n';
      m_csv += '\n';
      axisAverages += r.average;
      genericAverages += r.average;
      const bool last = i + 1 == rows.size();
      const bool newGeneric = last || rows[i + 1].generic != r.generic;
      if (newGeneric || rows[i + 1].axis != r.axis) {
        group("Gamme variante : ", r.axis, axisAverages);
        axisAverages = 0;
      }
      if (newGeneric) {
        group("Code article ma\xC3\xAEtre : ", r.generic, genericAverages);
        genericAverages = 0;
      }
    }
    for (const auto& [path, bytes] : {std::pair{&tracePath, &m_trace}, std::pair{&csvPath, &m_csv}}) {
      FILE* file = std::fopen(path->c_str(), "wb");
      if (!file) return -1;
      std::fwrite(bytes->data(), 1, bytes->size(), file);
      std::fclose(file);
    }
    return static_cast<long>(rows.size());
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_articles = nullptr;
  sqlite3_stmt* m_stats = nullptr;
  std::string m_trace, m_csv;
};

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
    {
      EDataTable depots(dict::Depot::kTableId, nullptr);
      depots.InitBuffer();
      std::strcpy(static_cast<char*>(depots.GetBuffer()), "D1");
      if (depots.Insert() < 0) return 1;
      CDepot cache;
      cache.ChargerCache();
      CArticle articles;
      EDataTable stats(S::kTableId, nullptr);
      articles.StartTransaction();
      for (int n = 0; n < articlesCount; ++n) {
        articles.InitBuffer();
        FillArticle(static_cast<uint8_t*>(articles.GetBuffer()), n);
        if (articles.Insert() < 0) return 1;
        stats.InitBuffer();
        FillStat(static_cast<uint8_t*>(stats.GetBuffer()), n, "D1");
        if (stats.Insert() < 0) return 1;
      }
      articles.CloseTransaction();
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
    RotationPlain plainSide(folder + "/" + ESchema::kDatabaseFile);
    if (!plainSide.IsReady()) {
      std::fprintf(stderr, "the plain statements do not prepare\n");
      return 1;
    }
    long rows = 0;
    const std::string plainTrace = folder + "/plain-trace.txt", plainCsv = folder + "/plain.csv";
    auto plain = [&] { rows = plainSide.Run("D1", 2024, 366, plainTrace, plainCsv); };
    const Alternated a = Alternate(rounds, 1, report, plain);
    std::printf("%d articles: export %lld bytes, trace %lld bytes, plain rows %ld %s\n", articlesCount,
                QFileInfo(out).size(), QFileInfo(trace).size(), rows, LastReportError().GetString());
    std::printf("of which the computation pass %.2f s a run\n", reports ? buildSeconds / reports : 0.0);
    std::printf("rotation ranked %7.2f s | plain SQLite rows and files %7.3f s | ratio %.1f (%.1f-%.1f, %d rounds)\n",
                a.framework, a.plain, a.ratio, a.low, a.high, rounds);
    std::fflush(stdout);
    figures.push_back({articlesCount, a});
    const bool ok = built && rows == articlesCount && bench::SameFileBytes(trace, QString::fromStdString(plainTrace)) &&
                    bench::SameFileBytes(out, QString::fromStdString(plainCsv));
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
