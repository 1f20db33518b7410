// The customer crossed statistics as the command runs them on a dossier:
// the invoices of one year read by kind and date with their lines, the
// lines summed per combination of the six levels, the rows written into
// the work table in one transaction, read back in the key's order and
// played with every level's header and subtotal (the sections counted),
// beside plain SQLite grouping the same lines, held in a table of their
// own, by the same six columns with GROUP BY and ORDER BY. Alternated in
// one process at two line counts; prints the times, the ratio with its
// spread and the growth. Arguments: the rounds (3), then the larger line
// count (200,000 by default; half of it first).
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDataTable.h"
#include "reports/statistics/StatCroisees.h"

namespace {

namespace CxL = dict::Ligne;
namespace CxP = dict::Piece;
constexpr int kCxArticles = 5000, kCxCustomers = 2000, kCxRepresentatives = 20, kCxLinesPerDocument = 10;

EDate CxDate(int d) { return EDate(2024, 1 + d % 12, 1 + d % 28); }

void CxDocument(uint8_t* r, int d, const uint8_t* company) {
  r[CxP::TypePiece.offset] = TypePiece::kFacture;
  RecordPut<int32_t>(r, CxP::NumeroPiece.offset, d + 1);
  RecordPut(r, CxP::DatePiece.offset, CxDate(d));
  std::snprintf(reinterpret_cast<char*>(r + CxP::CodeTiers.offset), CxP::CodeTiers.width, "C%05d", d % kCxCustomers);
  std::memcpy(r + CxP::CodeDevise.offset, company, CxP::CodeDevise.width);
}

void CxLine(uint8_t* r, int n, const uint8_t* company) {
  const int d = n / kCxLinesPerDocument;
  r[CxL::TypePiece.offset] = TypePiece::kFacture;
  RecordPut<int32_t>(r, CxL::NumPiece.offset, d + 1);
  RecordPut<double>(r, CxL::Position.offset, n % kCxLinesPerDocument);
  r[CxL::TypeLigne.offset] = 1;
  std::snprintf(reinterpret_cast<char*>(r + CxL::CodeArticle.offset), CxL::CodeArticle.width, "A%06d",
                (n * 7919) % kCxArticles);
  RecordPut(r, CxL::DatePiece.offset, CxDate(d));
  std::snprintf(reinterpret_cast<char*>(r + CxL::CodeTiers.offset), CxL::CodeTiers.width, "C%05d", d % kCxCustomers);
  std::snprintf(reinterpret_cast<char*>(r + CxL::CodeRepresentant.offset), CxL::CodeRepresentant.width, "R%02d",
                n % kCxRepresentatives);
  std::memcpy(r + CxL::CodeDepot.offset, "1", 1);
  std::memcpy(r + CxL::CodeDevise.offset, company, CxL::CodeDevise.width);
  const double quantity = 1 + n % 5;
  RecordPut(r, CxL::Quantite.offset, quantity);
  RecordPut(r, CxL::QteCommandee.offset, quantity);
  RecordPut(r, CxL::MontantHTNet.offset, 10.0 * quantity);
  RecordPut(r, CxL::MargeNette.offset, 3.0 * quantity);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int larger = argc > 2 ? std::atoi(argv[2]) : 200000;
  bench::CompanyDossier dossier("/tmp/bench-crossed-XXXXXX");
  uint8_t company[CxP::CodeDevise.width] = {};
  std::memcpy(company, EAppServices::CurrentSocieteRecord() + CSociete::kCodeDevise, sizeof company - 1);
  {
    EDataTable articles(dict::Article::kTableId, nullptr);
    if (!articles.StartTransaction()) return 1;
    for (int n = 0; n < kCxArticles; ++n) {
      articles.InitBuffer();
      auto* a = static_cast<uint8_t*>(articles.GetBuffer());
      std::snprintf(reinterpret_cast<char*>(a), dict::Article::CodeArt.width, "A%06d", n);
      std::snprintf(reinterpret_cast<char*>(a + dict::Article::CodeFam.offset), dict::Article::CodeFam.width, "F%03d",
                    n % 50);
      if (articles.Insert() < 0) return 1;
    }
    if (!articles.CloseTransaction()) return 1;
  }
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  PlainExec(db,
            "CREATE TABLE l(annee INT, mois INT, vendeur TEXT, tiers TEXT, famille TEXT, article TEXT, qte REAL, "
            "pieces REAL, montant REAL, marge REAL)");
  sqlite3_stmt* insert = PlainPrepare(db, "INSERT INTO l VALUES(?,?,?,?,?,?,?,?,?,?)");
  sqlite3_stmt* query = PlainPrepare(db,
                                     "SELECT annee, mois, vendeur, tiers, famille, article, SUM(qte), SUM(pieces), "
                                     "SUM(montant), SUM(marge) FROM l GROUP BY 1,2,3,4,5,6 ORDER BY 1,2,3,4,5,6");
  size_t ours = 0, plain = 0, sections = 0;
  const auto crossedRun = [&] {
    SStatCroiseesClients provider;
    provider.DateDebut = EDate(2024, 1, 1);
    provider.DateFin = EDate(2024, 12, 31);
    provider.TotalAnnee = provider.TotalMois = provider.TotalCommercial = provider.TotalTiers = provider.TotalFamilles =
        provider.TotalArticles = true;
    provider.Prepare();
    statcroisees::Run& run = provider.GetRun();
    if (statcroisees::Compute(run, nullptr) != statcroisees::Computed::built) std::abort();
    const std::vector<crossed::Row> rows = statcroisees::WorkRows(run);
    crossed::PlayOptions play;
    play.report = crossed::Report::clients;
    play.order = run.order;
    play.subtotals = run.subtotals;
    crossed::Play(play, rows, [&](int, const crossed::Row&) { return ++sections, true; }, nullptr);
    ours = rows.size();
  };
  const auto plainRun = [&] {
    size_t n = 0;
    while (sqlite3_step(query) == SQLITE_ROW) {
      g_plainPosition = sqlite3_column_int64(query, 1);
      ++n;
    }
    sqlite3_reset(query);
    plain = n;
  };
  struct CxStep {
    int lines;
    Alternated a;
  };
  std::vector<CxStep> steps;
  int written = 0;
  for (const int target : {larger / 2, larger}) {
    EDataTable lines(CxL::kTableId, nullptr), documents(CxP::kTableId, nullptr);
    if (!lines.StartTransaction()) return 1;
    PlainExec(db, "BEGIN");
    for (; written < target; ++written) {
      if (written % kCxLinesPerDocument == 0) {
        documents.InitBuffer();
        CxDocument(static_cast<uint8_t*>(documents.GetBuffer()), written / kCxLinesPerDocument, company);
        if (documents.Insert() < 0) return 1;
      }
      lines.InitBuffer();
      auto* l = static_cast<uint8_t*>(lines.GetBuffer());
      CxLine(l, written, company);
      if (lines.Insert() < 0) return 1;
      // The same line for the plain side, with the article's family.
      const EDate date = RecordGet<EDate>(l, CxL::DatePiece.offset);
      char family[8];
      std::snprintf(family, sizeof family, "F%03d", ((written * 7919) % kCxArticles) % 50);
      sqlite3_bind_int(insert, 1, date.GetYear());
      sqlite3_bind_int(insert, 2, date.GetMonth());
      sqlite3_bind_text(insert, 3, reinterpret_cast<const char*>(l + CxL::CodeRepresentant.offset), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 4, reinterpret_cast<const char*>(l + CxL::CodeTiers.offset), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 5, family, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 6, reinterpret_cast<const char*>(l + CxL::CodeArticle.offset), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(insert, 7, RecordGet<double>(l, CxL::Quantite.offset));
      sqlite3_bind_double(insert, 8, 0);
      sqlite3_bind_double(insert, 9, RecordGet<double>(l, CxL::MontantHTNet.offset));
      sqlite3_bind_double(insert, 10, RecordGet<double>(l, CxL::MargeNette.offset));
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    PlainExec(db, "COMMIT");
    if (!lines.CloseTransaction()) return 1;
    steps.push_back({target, Alternate(rounds, 1, crossedRun, plainRun)});
    std::printf("%d lines, %zu rows (SQLite %zu), %zu sections: crossed %7.2f s | plain SQLite %7.2f s | ratio %.2f "
                "(%.2f-%.2f, %d rounds)\n",
                target, ours, plain, sections, steps.back().a.framework, steps.back().a.plain, steps.back().a.ratio,
                steps.back().a.low, steps.back().a.high, rounds);
    sections = 0;
  }
  std::printf("growth from %d to %d lines: crossed x%.2f, plain x%.2f\n", steps[0].lines, steps[1].lines,
              steps[1].a.framework / steps[0].a.framework, steps[1].a.plain / steps[0].a.plain);
  sqlite3_finalize(insert);
  sqlite3_finalize(query);
  sqlite3_close(db);
  return ours == plain ? 0 : 1;
}
