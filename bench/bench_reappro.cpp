// The reorder report of 100,000 articles over 3 depots into the engine's
// trace output (all depots together: each article's quantity is the sum of
// what each depot needs, with each depot's open orders read from the
// documents and its sales of the year taken off), beside plain SQLite
// reading the same rows from the dossier's own database: the articles in
// code order, each one's main-supplier record and, for each depot, its
// reorder record and its statistics, and the open order lines once per
// depot and type. Alternated blocks; prints each side's time and the ratio
// with its spread, for 100,000 articles and, with "scale", for a tenth of
// them (in a second dossier) to show how the ratio grows with the data.
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/ArtFourn.h"
#include "dict/ArtReappro.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/Fourn.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/StatArt.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/stock/SPrintReappro.h"

namespace {

// The company's main depot "1" and two more.
const char* const kDepots[] = {"1", "2", "3"};
constexpr int kOrders = 5000;  // of each type, two lines each

const char kModel[] = R"(<model family="Articles!Réappro" name="Banc" margin="10">
  <section number="1" height="6">
    <text x="0" y="0" w="40" h="5">{Article.CodeArt}</text>
    <text x="40" y="0" w="30" h="5">{Article.QteACommander}</text>
  </section>
  <section number="6" height="6"><text x="0" y="0" w="40" h="5">Fin</text></section>
</model>)";

void Code(uint8_t* at, int width, int n) { std::snprintf(reinterpret_cast<char*>(at), width, "A%09d", n); }

// The dossier's rows: articles with their stock in each depot, a main
// supplier and its record, reorder quantities per depot, the statistics of one article in
// twenty, and open orders of both types.
bool Fill(int articles) {
  if (!bench::AddDepots({kDepots[0], kDepots[1], kDepots[2]})) return false;
  {
    // The main supplier of every article.
    EDataTable suppliers(dict::Fourn::kTableId, nullptr);
    suppliers.InitBuffer();
    std::strcpy(static_cast<char*>(suppliers.GetBuffer()), "F1");
    if (suppliers.Insert() < 0) return false;
  }
  namespace A = dict::Article;
  EDataTable rows(A::kTableId, nullptr), fourn(dict::ArtFourn::kTableId, nullptr);
  EDataTable reappro(dict::ArtReappro::kTableId, nullptr), stats(dict::StatArt::kTableId, nullptr);
  rows.StartTransaction();
  for (int n = 0; n < articles; ++n) {
    rows.InitBuffer();
    auto* r = static_cast<uint8_t*>(rows.GetBuffer());
    Code(r, A::CodeArt.width, n);
    std::strcpy(reinterpret_cast<char*>(r + A::CodeFourn.offset), "F1");
    RecordPut<int16_t>(r, A::Statut.offset, CArticle::statutActif);
    for (int d = 0; d < 3; ++d) {
      uint8_t* e = r + CArticle::kDepots + CArticle::kTailleDepot * d;
      std::strcpy(reinterpret_cast<char*>(e), kDepots[d]);
      RecordPut<double>(e, CArticle::kDepotQteEntrees, (n + d) % 20);
    }
    if (rows.Insert() < 0) return false;
    fourn.InitBuffer();
    auto* f = static_cast<uint8_t*>(fourn.GetBuffer());
    Code(f, dict::ArtFourn::CodeArticle.width, n);
    std::strcpy(reinterpret_cast<char*>(f + dict::ArtFourn::CodeFournisseur.offset), "F1");
    if (fourn.Insert() < 0) return false;
    for (int d = 0; d < 3; ++d) {
      reappro.InitBuffer();
      auto* q = static_cast<uint8_t*>(reappro.GetBuffer());
      Code(q, dict::ArtReappro::CodeArt.width, n);
      std::strcpy(reinterpret_cast<char*>(q + dict::ArtReappro::CodeDepot.offset), kDepots[d]);
      RecordPut<float>(q, dict::ArtReappro::StockMaxi.offset, 10.f);
      RecordPut<float>(q, dict::ArtReappro::SeuilReappro.offset, 5.f);
      if (reappro.Insert() < 0) return false;
      if (n % 20) continue;
      stats.InitBuffer();
      auto* s = static_cast<uint8_t*>(stats.GetBuffer());
      Code(s, dict::StatArt::CodeArt.width, n);
      std::strcpy(reinterpret_cast<char*>(s + dict::StatArt::CodeDepot.offset), kDepots[d]);
      RecordPut<uint16_t>(s, dict::StatArt::Annee.offset, 2024);
      RecordPut<double>(s, dict::StatArt::VentesMois.offset + 16 * 2, 2);
      if (stats.Insert() < 0) return false;
    }
  }
  // Open orders, each with two lines of articles of one depot.
  EDataTable pieces(dict::Piece::kTableId, nullptr), lines(dict::Ligne::kTableId, nullptr);
  const EDate date(2024, 5, 2);
  for (int type : {10, 21}) {
    for (int o = 0; o < kOrders; ++o) {
      pieces.InitBuffer();
      auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
      p[dict::Piece::TypePiece.offset] = static_cast<uint8_t>(type);
      std::strcpy(reinterpret_cast<char*>(p + dict::Piece::PrefixePiece.offset), "C");
      RecordPut<int32_t>(p, dict::Piece::NumeroPiece.offset, o + 1);
      RecordPut<EDate>(p, dict::Piece::DatePiece.offset, date);
      if (pieces.Insert() < 0) return false;
      for (int l = 0; l < 2; ++l) {
        lines.InitBuffer();
        auto* r = static_cast<uint8_t*>(lines.GetBuffer());
        r[dict::Ligne::TypePiece.offset] = static_cast<uint8_t>(type);
        std::strcpy(reinterpret_cast<char*>(r + dict::Ligne::Prefixe.offset), "C");
        RecordPut<int32_t>(r, dict::Ligne::NumPiece.offset, o + 1);
        RecordPut<double>(r, dict::Ligne::Position.offset, l + 1);
        r[dict::Ligne::TypeLigne.offset] = 1;
        Code(r + dict::Ligne::CodeArticle.offset, dict::Ligne::CodeArticle.width, (o * 7 + l * 13) % articles);
        RecordPut<EDate>(r, dict::Ligne::DatePiece.offset, date);
        std::strcpy(reinterpret_cast<char*>(r + dict::Ligne::CodeDepot.offset), kDepots[(o + l) % 3]);
        RecordPut<double>(r, dict::Ligne::Quantite.offset, 3);
        RecordPut<double>(r, dict::Ligne::QteRestante.offset, 3);
        if (lines.Insert() < 0) return false;
      }
    }
  }
  return rows.CloseTransaction();
}

// The plain side: the same rows read from the dossier's database.
class PlainReorder {
 public:
  explicit PlainReorder(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    m_articles = PlainPrepare(m_db, "SELECT pos, rec FROM Article ORDER BY k0, pos");
    m_fourn = PlainPrepare(m_db, "SELECT pos, rec FROM ArtFourn WHERE k0 = ?1");
    m_reappro = PlainPrepare(m_db, "SELECT pos, rec FROM ArtReappro WHERE k0 = ?1");
    m_stats = PlainPrepare(m_db, "SELECT pos, rec FROM StatArt WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0, pos");
    m_lines = PlainPrepare(m_db, "SELECT pos, rec FROM Ligne ORDER BY pos");
  }
  ~PlainReorder() {
    for (sqlite3_stmt* s : {m_articles, m_fourn, m_reappro, m_stats, m_lines}) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_articles && m_fourn && m_reappro && m_stats && m_lines; }
  // Rows read.
  long Run() {
    long rows = 0;
    // The open quantities of each depot and type, gathered once.
    std::unordered_map<std::string, double> open[3][2];
    for (int d = 0; d < 3; ++d)
      for (int t = 0; t < 2; ++t) {
        while (sqlite3_step(m_lines) == SQLITE_ROW) {
          const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(m_lines, 1));
          ++rows;
          if (r[dict::Ligne::TypePiece.offset] != (t ? 21 : 10) ||
              std::strcmp(reinterpret_cast<const char*>(r + dict::Ligne::CodeDepot.offset), kDepots[d]) != 0)
            continue;
          open[d][t][reinterpret_cast<const char*>(r + dict::Ligne::CodeArticle.offset)] +=
              RecordGet<double>(r, dict::Ligne::QteRestante.offset);
        }
        sqlite3_reset(m_lines);
      }
    std::vector<uint8_t> record(dict::Article::kSize);
    uint8_t key[28] = {}, low[24] = {}, high[24] = {};
    double total = 0;
    while (sqlite3_step(m_articles) == SQLITE_ROW) {
      ++rows;
      std::memcpy(record.data(), sqlite3_column_blob(m_articles, 1), record.size());
      std::memset(key, 0, sizeof key);
      std::memcpy(key, record.data(), 17);
      std::memcpy(key + 17, record.data() + dict::Article::CodeFourn.offset, 11);
      rows += Step(m_fourn, key, 28);
      const std::string code(reinterpret_cast<const char*>(record.data()));
      for (int d = 0; d < 3; ++d) {
        std::memset(key, 0, sizeof key);
        std::memcpy(key, record.data(), 17);
        std::strcpy(reinterpret_cast<char*>(key + 17), kDepots[d]);
        rows += Step(m_reappro, key, 22);
        std::memcpy(low, key, 22);
        std::memcpy(high, key, 22);
        low[22] = low[23] = 0;
        high[22] = high[23] = 0xFF;
        sqlite3_bind_blob(m_stats, 1, low, 24, SQLITE_STATIC);
        sqlite3_bind_blob(m_stats, 2, high, 24, SQLITE_STATIC);
        while (sqlite3_step(m_stats) == SQLITE_ROW) ++rows;
        sqlite3_reset(m_stats);
        const auto supplier = open[d][0].find(code), customer = open[d][1].find(code);
        total += (supplier == open[d][0].end() ? 0 : supplier->second) -
                 (customer == open[d][1].end() ? 0 : customer->second);
      }
    }
    sqlite3_reset(m_articles);
    g_plainPosition = static_cast<int64_t>(total);
    return rows;
  }

 private:
  static long Step(sqlite3_stmt* s, const uint8_t* key, int size) {
    sqlite3_bind_blob(s, 1, key, size, SQLITE_STATIC);
    long rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) ++rows;
    sqlite3_reset(s);
    return rows;
  }

  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_articles = nullptr, *m_fourn = nullptr, *m_reappro = nullptr, *m_stats = nullptr,
               *m_lines = nullptr;
};

// One size: the dossier made, both sides alternated; false on a failure.
bool Measure(int articles, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-reappro-XXXXXX");
  if (!Fill(articles)) return false;
  QDir dir(QString::fromStdString(dossier.folder));
  const QString model = dir.filePath(QStringLiteral("reappro.xml"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(kModel);
  }
  const QString trace = dir.filePath(QStringLiteral("trace.txt"));
  auto report = [&] {
    auto* provider = new SPrintReappro;
    provider->m_mode = SPrintReappro::modeVirtuelComposants;
    provider->m_periodeVentes = true;
    provider->m_debut = EDate(2024, 1, 1);
    provider->m_fin = EDate(2024, 12, 31);
    provider->SetModelPath(FromQString(model));
    provider->SetTraceOutput(FromQString(trace));
    provider->SetOutputKind(SPrintBase::kOutputExport);
    provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("reappro.csv"))));
    provider->m_outputCommand = ID_REPORT_EXPORT;
    provider->RunReport(nullptr, &SPrintReappro::Callback, "Réapprovisionnement");
  };
  // "report" alone: the report only, for a profiler.
  if (std::getenv("BENCH_REPORT_ONLY")) {
    std::fprintf(stderr, "filled\n");
    for (int i = 0; i < rounds; ++i) report();
    return true;
  }
  PlainReorder plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  long rows = 0;
  const Alternated a = Alternate(rounds, 1, report, [&] { rows = plain.Run(); });
  QFile file(trace);
  long lines = 0;
  if (file.open(QIODevice::ReadOnly))
    while (!file.atEnd()) lines += file.readLine().startsWith("1\t") ? 1 : 0;
  std::printf("%d articles x 3 depots: %ld article lines traced, plain rows %ld\n", articles, lines, rows);
  std::printf("reorder report %7.2f s | plain SQLite read %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework,
              a.plain, a.ratio, a.low, a.high, rounds);
  return lines > 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const bool scale = argc > 2 && std::strcmp(argv[2], "scale") == 0;
  if (scale && !Measure(10000, rounds)) return 1;
  return Measure(100000, rounds) ? 0 : 1;
}
