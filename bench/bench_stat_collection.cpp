// The purchases and sales summary by collection over 100 collections of 10
// articles each and their supplier invoice, invoice and ticket lines of
// one year, into the trace output, beside plain SQLite reading the same
// collection, article and line rows of the dossier's database in the same
// order and summing the same figures per supplier in a map, in one
// process. Alternated rounds at half the lines and at all of them; prints
// both sides' time, the ratio with its spread and how each grows. Fails
// when the framework is more than 3 times slower. Arguments: the rounds
// (3), the lines (200,000; the issue's figure is 1,000,000).
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "dict/Collection.h"
#include "dict/Fourn.h"
#include "dict/Ligne.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/SPrintStatCollection.h"

namespace {

namespace A = dict::Article;
namespace L = dict::Ligne;
constexpr int kCollections = 100, kPerCollection = 10, kArticles = kCollections * kPerCollection;

const char kModel[] = R"(<model family="StatistiquesCollecti" name="Bench" margin="10">
  <section number="0" height="6"><text x="0" y="0" w="60" h="5">{Collection.Code}</text></section>
  <section number="1" height="6"><text x="0" y="0" w="60" h="5">{Fourn.Code}</text>
    <text x="60" y="0" w="30" h="5">{TQstatColl.QteAchete}</text><text x="90" y="0" w="30" h="5">{TQstatColl.QteVendu[4]}</text></section>
  <section number="2" height="6"><text x="0" y="0" w="60" h="5">{TQstatColl.QteVendu[4]}</text></section>
</model>)";

void Article(uint8_t* r, int n) {
  std::snprintf(reinterpret_cast<char*>(r), A::CodeArt.width, "A%06d", n);
  std::snprintf(reinterpret_cast<char*>(r + A::CodeCollection.offset), A::CodeCollection.width, "C%03d",
                n / kPerCollection);
  std::snprintf(reinterpret_cast<char*>(r + A::CodeFourn.offset), A::CodeFourn.width, "S%d", n % 7);
}

// Line n: an article, a type (supplier invoice, invoice, ticket), a day of
// 2024 and its figures.
void Line(uint8_t* r, int n) {
  static const uint8_t kTypes[] = {TypePiece::kFactureFournisseur, TypePiece::kFacture, TypePiece::kTicketCaisse};
  const uint8_t type = kTypes[n % 3];
  r[L::TypePiece.offset] = type;
  RecordPut<int32_t>(r, L::NumPiece.offset, n + 1);
  std::snprintf(reinterpret_cast<char*>(r + L::CodeArticle.offset), L::CodeArticle.width, "A%06d", (n / 3) % kArticles);
  RecordPut(r, L::DatePiece.offset, EDate(2024, 1 + n % 12, 1 + n % 28));
  std::snprintf(reinterpret_cast<char*>(r + L::CodeTiers.offset), L::CodeTiers.width, "S%d", n % 5);
  std::snprintf(reinterpret_cast<char*>(r + L::CodeFournisseur.offset), L::CodeFournisseur.width, "S%d", n % 5);
  RecordPut(r, L::Quantite.offset, 1.0 + n % 4);
  RecordPut(r, L::MontantHTNet.offset, 10.0 + n % 9);
  RecordPut(r, L::MargeHT.offset, 2.0);
}

struct Sums {
  double qteAchat = 0, montantAchat = 0, qte[4] = {}, montant[4] = {}, marge[4] = {};
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int kLines = argc > 2 ? std::atoi(argv[2]) : 200000;
  bench::CompanyDossier dossier("/tmp/bench-stat-collection-XXXXXX");
  {
    EDataTable collections(dict::Collection::kTableId, nullptr), articles(A::kTableId, nullptr);
    EDataTable suppliers(dict::Fourn::kTableId, nullptr);
    for (int s = 0; s < 7; ++s) {
      suppliers.InitBuffer();
      std::snprintf(static_cast<char*>(suppliers.GetBuffer()), dict::Fourn::Code.width, "S%d", s);
      if (suppliers.Insert() < 0) return 1;
    }
    for (int c = 0; c < kCollections; ++c) {
      collections.InitBuffer();
      std::snprintf(static_cast<char*>(collections.GetBuffer()), dict::Collection::Code.width, "C%03d", c);
      if (collections.Insert() < 0) return 1;
    }
    for (int n = 0; n < kArticles; ++n) {
      articles.InitBuffer();
      Article(static_cast<uint8_t*>(articles.GetBuffer()), n);
      if (articles.Insert() < 0) return 1;
    }
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2((dossier.folder + "/tralon.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* collectionRows = PlainPrepare(db, "SELECT rec FROM Collection ORDER BY k0, pos");
  sqlite3_stmt* articleRows = PlainPrepare(db, "SELECT rec FROM Article WHERE k7 >= ?1 AND k7 < ?2 ORDER BY k7, pos");
  sqlite3_stmt* lineRows[2] = {
      PlainPrepare(db, "SELECT rec FROM Ligne WHERE k8 >= ?1 AND k8 < ?2 ORDER BY k8, pos"),
      PlainPrepare(db, "SELECT rec FROM Ligne WHERE k7 >= ?1 AND k7 < ?2 ORDER BY k7, pos")};
  const QDir dir(QString::fromStdString(dossier.folder));
  const QString model = dir.filePath(QStringLiteral("collection.xml")), trace = dir.filePath(QStringLiteral("trace.txt"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(kModel);
  }
  const EDate start(2024, 1, 1), end(2024, 12, 31);
  auto report = [&] {
    auto* provider = new SPrintStatCollection;
    StatCollectionOptions& o = provider->m_options;
    o.receptionDebut = o.debut1 = start.GetSDate();
    o.fin1 = EDate(2024, 4, 30).GetSDate();
    o.debut2 = EDate(2024, 5, 1).GetSDate();
    o.fin2 = EDate(2024, 8, 31).GetSDate();
    o.debut3 = EDate(2024, 9, 1).GetSDate();
    o.receptionFin = o.fin3 = end.GetSDate();
    provider->SetModelFamily(statcollection::kReportName);
    provider->SetModelPath(FromQString(model));
    provider->SetTraceOutput(FromQString(trace));
    provider->SetOutputKind(SPrintBase::kOutputPdf);
    provider->SetPrinterId(SPrintOption::kPrinterPdf);
    provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("collection.pdf"))));
    provider->m_outputCommand = ID_REPORT_PDF;
    if (!provider->CreateWorkTable()) std::abort();
    provider->RunReport(nullptr, &SPrintStatCollection::Callback, "Collections");
  };
  // The same reads in the same order, the same sums per supplier.
  long plainLines = 0;
  auto plain = [&] {
    plainLines = 0;
    const EDate periods[3][2] = {{start, EDate(2024, 4, 30)}, {EDate(2024, 5, 1), EDate(2024, 8, 31)},
                                 {EDate(2024, 9, 1), end}};
    while (sqlite3_step(collectionRows) == SQLITE_ROW) {
      std::map<std::string, Sums> sums;
      uint8_t low[A::CodeCollection.width] = {}, high[A::CodeCollection.width] = {};
      std::memcpy(low, sqlite3_column_blob(collectionRows, 0), sizeof low - 1);
      std::memcpy(high, low, sizeof high);
      high[sizeof high - 1] = 1;
      sqlite3_bind_blob(articleRows, 1, low, sizeof low, SQLITE_TRANSIENT);
      sqlite3_bind_blob(articleRows, 2, high, sizeof high, SQLITE_TRANSIENT);
      while (sqlite3_step(articleRows) == SQLITE_ROW) {
        const auto* art = static_cast<const uint8_t*>(sqlite3_column_blob(articleRows, 0));
        const std::string main(reinterpret_cast<const char*>(art + A::CodeFourn.offset));
        uint8_t from[L::CodeArticle.width] = {}, to[L::CodeArticle.width] = {};
        std::memcpy(from, art + A::CodeArt.offset, sizeof from - 1);
        std::memcpy(to, from, sizeof to);
        to[sizeof to - 1] = 1;
        for (int side = 0; side < 2; ++side) {
          sqlite3_stmt* rows = lineRows[side];
          sqlite3_bind_blob(rows, 1, from, sizeof from, SQLITE_TRANSIENT);
          sqlite3_bind_blob(rows, 2, to, sizeof to, SQLITE_TRANSIENT);
          while (sqlite3_step(rows) == SQLITE_ROW) {
            const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(rows, 0));
            const uint8_t type = r[L::TypePiece.offset];
            const EDate date = RecordGet<EDate>(r, L::DatePiece.offset);
            const double q = RecordGet<double>(r, L::Quantite.offset), m = RecordGet<double>(r, L::MontantHTNet.offset);
            ++plainLines;
            if (side == 0 && type == TypePiece::kFactureFournisseur && !(date < start) && !(end < date)) {
              Sums& s = sums[reinterpret_cast<const char*>(r + L::CodeFournisseur.offset)];
              s.qteAchat += q;
              s.montantAchat += m;
            } else if (side == 1 && (type == TypePiece::kFacture || type == TypePiece::kTicketCaisse) &&
                       !(date < start) && !(end < date)) {
              Sums& s = sums[main];
              for (int p = 0; p < 4; ++p) {
                if (p < 3 && (date < periods[p][0] || periods[p][1] < date)) continue;
                s.qte[p] += q;
                s.montant[p] += m;
                s.marge[p] += RecordGet<double>(r, L::MargeHT.offset);
              }
            }
          }
          sqlite3_reset(rows);
        }
      }
      sqlite3_reset(articleRows);
      for (const auto& [code, s] : sums) g_plainPosition = g_plainPosition + static_cast<int64_t>(s.qte[3] + s.qteAchat);
    }
    sqlite3_reset(collectionRows);
  };
  struct Step {
    int lines;
    Alternated a;
  };
  std::vector<Step> steps;
  int written = 0;
  for (const int target : {kLines / 2, kLines}) {
    EDataTable lines(L::kTableId, nullptr);
    if (!lines.StartTransaction()) return 1;
    for (; written < target; ++written) {
      lines.InitBuffer();
      Line(static_cast<uint8_t*>(lines.GetBuffer()), written);
      RecordPut<double>(static_cast<uint8_t*>(lines.GetBuffer()), L::Position.offset, written);
      if (lines.Insert() < 0) return 1;
    }
    if (!lines.CloseTransaction()) return 1;
    steps.push_back({target, Alternate(rounds, 1, report, plain)});
    std::printf("%d collections, %d articles, %d lines: summary %7.2f s | plain SQLite %7.2f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
                kCollections, kArticles, target, steps.back().a.framework, steps.back().a.plain, steps.back().a.ratio,
                steps.back().a.low, steps.back().a.high, rounds);
  }
  std::printf("growth from %d to %d lines: summary x%.2f, plain x%.2f\n", steps[0].lines, steps[1].lines,
              steps[1].a.framework / steps[0].a.framework, steps[1].a.plain / steps[0].a.plain);
  for (sqlite3_stmt* s : {collectionRows, articleRows, lineRows[0], lineRows[1]}) sqlite3_finalize(s);
  sqlite3_close(db);
  return plainLines > 0 && steps[1].a.ratio <= 3 ? 0 : 1;
}
