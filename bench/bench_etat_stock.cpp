// The stock state of 200,000 articles over 3 depots written to PDF by the
// report (a block per depot with its total, the grand total), beside plain
// SQLite reading the same article rows in code order once per depot. The
// figures come from a statistics source that answers from the article code
// alone, so that both sides read the same rows and nothing more. Alternated
// blocks; prints each side's time and the ratio with its spread.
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
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/company/CSociete.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/stock/SPrintInventaire.h"
#include "tests/data/TestAppServices.h"

namespace {

constexpr int kArticles = 200000;
const char* const kDepots[] = {"D1", "D2", "D3"};

const char kModel[] = R"(<model family="EtatdeStock!sur 12 Mois" name="Etat" margin="10">
  <section number="0" height="8"><text x="0" y="0" w="100" h="6" bold="1">Depot {Depot.Code}</text></section>
  <section number="1" height="6">
    <text x="0" y="0" w="40" h="5">{Article.CodeArt}</text>
    <text x="40" y="0" w="90" h="5">{Article.Designation}</text>
    <text x="140" y="0" w="30" h="5" align="right">{EtatStock.StockFinal}</text>
  </section>
  <section number="6" height="8"><text x="0" y="0" w="170" h="6">Total depot {EtatStock.StockFinal}</text></section>
  <section number="7" height="8"><text x="0" y="0" w="170" h="6">Total {EtatStock.StockFinal}</text></section>
</model>)";

void Fill(uint8_t* r, int n) {
  std::snprintf(reinterpret_cast<char*>(r), dict::Article::CodeArt.width, "A%09d", n);
  std::snprintf(reinterpret_cast<char*>(r + dict::Article::Designation.offset), dict::Article::Designation.width,
                "ARTICLE %d", n);
}

// Figures from the code: a stock of 1 to 9.
class CodeStatistics : public IStockStateStatistics {
 public:
  bool CalcStats(const uint8_t* article, const Chaine&, const EDate&, const EDate&, StockFigures& f) override {
    return Figures(article, f);
  }
  bool CalcStatsAllDepots(const uint8_t* article, const EDate&, const EDate&, StockFigures& f) override {
    return Figures(article, f);
  }

 private:
  static bool Figures(const uint8_t* article, StockFigures& f) {
    f = StockFigures();
    f.stockFinal = 1 + article[9] % 9;
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  char name[] = "/tmp/bench-etat-stock-XXXXXX";
  const std::string folder = mkdtemp(name);
  DDicoHandler dico;
  ESchema schema;
  TestAppServices app;
  if (!bench::OpenDossier(dico, schema, app, folder)) return 1;
  auto societe = std::make_unique<CSociete>();
  if (societe->InitSociete() < 0) return 1;
  app.SetSociete(societe.get());
  {
    EDataTable depots(dict::Depot::kTableId, nullptr);
    for (const char* code : kDepots) {
      depots.InitBuffer();
      std::strcpy(static_cast<char*>(depots.GetBuffer()), code);
      if (depots.Insert() < 0) return 1;
    }
    CArticle articles;
    articles.StartTransaction();
    for (int n = 0; n < kArticles; ++n) {
      articles.InitBuffer();
      Fill(static_cast<uint8_t*>(articles.GetBuffer()), n);
      if (articles.Insert() < 0) return 1;
    }
    articles.CloseTransaction();
  }
  sqlite3* db = nullptr;
  sqlite3_open((folder + "/plain.db").c_str(), &db);
  PlainExec(db, "CREATE TABLE t(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB)");
  PlainExec(db, "CREATE INDEX t_k0 ON t(k0, pos)");
  {
    sqlite3_stmt* insert = PlainPrepare(db, "INSERT INTO t(rec, k0) VALUES(?1, ?2)");
    std::vector<uint8_t> record(dict::Article::kSize);
    PlainExec(db, "BEGIN");
    for (int n = 0; n < kArticles; ++n) {
      std::fill(record.begin(), record.end(), 0);
      Fill(record.data(), n);
      sqlite3_bind_blob(insert, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
      sqlite3_bind_blob(insert, 2, record.data(), dict::Article::CodeArt.width, SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) return 1;
      sqlite3_reset(insert);
    }
    PlainExec(db, "COMMIT");
    sqlite3_finalize(insert);
  }
  sqlite3_stmt* byCode = PlainPrepare(db, "SELECT pos, rec FROM t ORDER BY k0, pos");

  QDir dir(QString::fromStdString(folder));
  const QString model = dir.filePath(QStringLiteral("etat.xml"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(kModel);
  }
  const QString pdf = dir.filePath(QStringLiteral("etat.pdf"));
  CodeStatistics statistics;
  auto report = [&] {
    auto* provider = new SPrintInventaire;
    provider->m_statistics = &statistics;
    provider->m_options.debut = EDate(2024, 1, 1).GetSDate();
    provider->m_options.fin = EDate(2024, 12, 31).GetSDate();
    provider->m_depotFrom = "D1";
    provider->m_depotTo = "D3";
    provider->SetModelPath(FromQString(model));
    provider->SetOutputKind(SPrintBase::kOutputPdf);
    provider->SetPrinterId(SPrintOption::kPrinterPdf);
    provider->SetPrefOutputPathName(FromQString(pdf));
    provider->m_outputCommand = ID_REPORT_PDF;
    provider->RunReport(nullptr, &SPrintInventaire::Callback, "Etat de stock");
  };
  std::vector<uint8_t> copy(dict::Article::kSize);
  long rows = 0;
  auto plain = [&] {
    rows = 0;
    for (int d = 0; d < 3; ++d) {
      while (sqlite3_step(byCode) == SQLITE_ROW) {
        std::memcpy(copy.data(), sqlite3_column_blob(byCode, 1),
                    std::min<size_t>(copy.size(), static_cast<size_t>(sqlite3_column_bytes(byCode, 1))));
        ++rows;
      }
      sqlite3_reset(byCode);
    }
  };
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 2;
  const Alternated a = Alternate(rounds, 1, report, plain);
  std::printf("%d articles x 3 depots: PDF %lld bytes, plain rows %ld\n", kArticles, QFileInfo(pdf).size(), rows);
  std::printf("stock state to PDF %7.2f s | plain SQLite read %7.3f s | ratio %.1f (%.1f-%.1f, %d rounds)\n",
              a.framework, a.plain, a.ratio, a.low, a.high, rounds);
  sqlite3_finalize(byCode);
  sqlite3_close(db);
  app.SetSociete(nullptr);
  societe.reset();
  EAppServices::Register(nullptr);
  ESchema::SetCurrent(nullptr);
  schema.Close();
  std::filesystem::remove_all(folder);
  return rows == 3L * kArticles ? 0 : 1;
}
