// The purchase history of a supplier with 100,000 invoice lines over one
// year (ten lines an invoice), by date, beside plain SQLite reading the
// same line rows on an index of (supplier, type, date): the history shown
// on its first screen, then read down to its last line and scrolled to the
// end, against the LIMIT query of the first screen's rows and the full
// ordered scan. Both sides are timed in alternating blocks in one process;
// the half year (50,000 lines) and the whole year (100,000) show how the
// cost grows. The window is shown at a fixed size on the offscreen
// platform.
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/GridBench.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFourn.h"
#include "dict/Fourn.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CHistoriqueView.h"
#include "tests/data/TestAppServices.h"
#include "ui/grid/CGridData.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace {

namespace L = dict::Ligne;
namespace P = dict::Piece;
constexpr int kLines = 100000;
constexpr int kParPiece = 10;
constexpr int kWidth = 900, kHeight = 700;
constexpr char kFourn[dict::Fourn::Code.width] = "FRN1";

std::unique_ptr<GDataTable> NewTable(uint32_t id) {
  if (id == CFourn::kTableId) return std::make_unique<CFourn>();
  return std::make_unique<GDataTable>(static_cast<int>(id));
}

// Line n of the supplier's invoices: ten an invoice, spread over the year.
void Remplir(uint8_t* r, int n, const EDate& first) {
  r[L::TypePiece.offset] = TypePiece::kFactureFournisseur;
  RecordPutText(r, L::Prefixe.offset, L::Prefixe.width, "FF");
  RecordPut<int32_t>(r, L::NumPiece.offset, n / kParPiece + 1);
  RecordPut<double>(r, L::Position.offset, n % kParPiece + 1);
  r[L::TypeLigne.offset] = CLigne::kLigneArticle;
  RecordPutText(r, L::CodeTiers.offset, L::CodeTiers.width, kFourn);
  RecordPutText(r, L::CodeArticle.offset, L::CodeArticle.width, ("VIS" + std::to_string(n % 97)).c_str());
  RecordPutText(r, L::Designation.offset, L::Designation.width, "Vis de la visite");
  RecordPutText(r, L::CodeDevise.offset, L::CodeDevise.width, "EUR");
  RecordPut<EDate>(r, L::DatePiece.offset, first + (n / kParPiece) * 365 / (kLines / kParPiece));
  RecordPut<double>(r, L::Quantite.offset, 1 + n % 7);
  RecordPut<double>(r, L::PxUnitHT.offset, 10 + n % 13);
}

struct Fixture {
  std::string folder;
  DDicoHandler dico;
  ESchema schema;
  TestAppServices app;
  std::unique_ptr<CSociete> societe;
  std::unique_ptr<QMdiArea> area;
  std::unique_ptr<CFichiersDocTemplate> docs;
  CHistoriqueFourn* view = nullptr;
  sqlite3* db = nullptr;
  EDate first, last;
  int recordSize = 0;

  Fixture() {
    char name[] = "/tmp/bench-histo-fourn-XXXXXX";
    folder = mkdtemp(name);
    if (!bench::OpenDossier(dico, schema, app, folder)) std::abort();
    societe = std::make_unique<CSociete>();
    if (societe->InitSociete() < 0) std::abort();
    app.SetSociete(societe.get());
    EWistral::SetCurrentUser("ADMIN", {}, true);
    EDate today;
    today.Today();
    first = today - 364;
    last = today;

    CFourn fournisseurs;
    fournisseurs.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(fournisseurs.GetBuffer()), dict::Fourn::Code.offset, dict::Fourn::Code.width,
                  kFourn);
    RecordPutText(static_cast<uint8_t*>(fournisseurs.GetBuffer()), dict::Fourn::CodeDevise.offset,
                  dict::Fourn::CodeDevise.width, "EUR");
    const long fournisseur = fournisseurs.Insert();
    if (fournisseur < 0) std::abort();
    GDataTable pieces(P::kTableId);
    GDataTable lines(L::kTableId);
    recordSize = lines.GetSizeBuffer();
    lines.StartTransaction();
    for (int n = 0; n < kLines; ++n) {
      lines.InitBuffer();
      auto* r = static_cast<uint8_t*>(lines.GetBuffer());
      Remplir(r, n, first);
      if (lines.Insert() < 0) std::abort();
      if (n % kParPiece) continue;
      pieces.InitBuffer();
      auto* h = static_cast<uint8_t*>(pieces.GetBuffer());
      std::memcpy(h, r, 9);
      RecordPutText(h, P::CodeTiers.offset, P::CodeTiers.width, kFourn);
      RecordPutText(h, P::CodeDevise.offset, P::CodeDevise.width, "EUR");
      RecordPut<double>(h, P::TauxDevise.offset, 1);
      if (pieces.Insert() < 0) std::abort();
    }
    lines.CloseTransaction();

    sqlite3_open((folder + "/plain.db").c_str(), &db);
    PlainExec(db, "PRAGMA journal_mode=WAL");
    PlainExec(db, "CREATE TABLE t(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, tiers BLOB, type INTEGER, d INTEGER)");
    PlainExec(db, "CREATE INDEX t_k2 ON t(tiers, type, d, pos)");
    sqlite3_stmt* insert = PlainPrepare(db, "INSERT INTO t(rec, tiers, type, d) VALUES(?1, ?2, ?3, ?4)");
    std::vector<uint8_t> record(static_cast<size_t>(recordSize));
    PlainExec(db, "BEGIN");
    for (int n = 0; n < kLines; ++n) {
      std::fill(record.begin(), record.end(), 0);
      Remplir(record.data(), n, first);
      sqlite3_bind_blob(insert, 1, record.data(), recordSize, SQLITE_STATIC);
      sqlite3_bind_blob(insert, 2, record.data() + L::CodeTiers.offset, L::CodeTiers.width, SQLITE_STATIC);
      sqlite3_bind_int(insert, 3, record[L::TypePiece.offset]);
      sqlite3_bind_int(insert, 4, RecordGet<EDate>(record.data(), L::DatePiece.offset).DateEnJulien());
      if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
      sqlite3_reset(insert);
    }
    PlainExec(db, "COMMIT");
    sqlite3_finalize(insert);

    area = std::make_unique<QMdiArea>();
    area->resize(kWidth, kHeight);
    area->show();
    docs = std::make_unique<CFichiersDocTemplate>(CFichiersDocTemplate::IDR_FICHES, area.get(), &NewTable,
                                                  CViewFactory());
    CFichiersDoc* document = docs->OpenFiche(CFourn::kTableId, [] { return new CHistoriqueFourn; }, fournisseur);
    view = document ? dynamic_cast<CHistoriqueFourn*>(document->GetViews().back()) : nullptr;
    if (!view) std::abort();
    view->parentWidget()->showMaximized();
    QApplication::processEvents();
  }
  ~Fixture() {
    docs->CloseAllDocuments(true);
    docs.reset();
    area.reset();
    sqlite3_close(db);
    EWistral::ResetCurrentUser();
    app.SetSociete(nullptr);
    societe.reset();
    EAppServices::Register(nullptr);
    ESchema::SetCurrent(nullptr);
    schema.Close();
    std::filesystem::remove_all(folder);
  }
};

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qt(argc, argv);
  const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 7;
  Fixture f;
  CGridData* data = f.view->GetGrid()->GetDataSource();
  sqlite3_stmt* debut = PlainPrepare(f.db, "SELECT pos, rec FROM t WHERE tiers = ?1 AND type = ?2 AND d BETWEEN ?3 AND ?4 "
                                           "ORDER BY tiers, type, d DESC, pos DESC LIMIT ?5");
  sqlite3_stmt* tout = PlainPrepare(f.db, "SELECT pos, rec FROM t WHERE tiers = ?1 AND type = ?2 AND d BETWEEN ?3 AND ?4 "
                                          "ORDER BY tiers, type, d DESC, pos DESC");
  std::vector<uint8_t> record(static_cast<size_t>(f.recordSize));
  std::printf("supplier purchase history, %d invoice lines over a year, %d rounds\n", kLines, rounds);
  double perLine[2] = {};
  int step = 0;
  for (const int days : {182, 364}) {
    const EDate fin = f.first + days;
    f.view->SetPeriod(f.first, fin);
    int rows = 0;
    int expected = 0;
    auto bind = [&](sqlite3_stmt* stmt) {
      sqlite3_bind_blob(stmt, 1, kFourn, sizeof kFourn, SQLITE_STATIC);
      sqlite3_bind_int(stmt, 2, TypePiece::kFactureFournisseur);
      sqlite3_bind_int(stmt, 3, f.first.DateEnJulien());
      sqlite3_bind_int(stmt, 4, fin.DateEnJulien());
    };
    double premierEcran = 0, plainEcran = 0;
    const Alternated a = AlternateTimed(
        rounds, 1,
        [&] {
          premierEcran = Seconds([&] {
            f.view->ApplyCriteria(true);
            f.view->GetGrid()->verticalScrollBar()->setValue(0);
            QApplication::processEvents();
            rows = bench::ReadGridScreen(f.view->GetGrid());
          });
          const double reste = Seconds([&] {
            while (data->canFetchMore(QModelIndex())) data->fetchMore(QModelIndex());
            f.view->GetGrid()->scrollToBottom();
            QApplication::processEvents();
            bench::ReadGridScreen(f.view->GetGrid());
          });
          return premierEcran + reste;
        },
        [&] {
          plainEcran = Seconds([&] {
            bind(debut);
            sqlite3_bind_int(debut, 5, std::max(rows, 30));
            PlainReadRows(debut, record);
          });
          const double reste = Seconds([&] {
            bind(tout);
            expected = PlainReadRows(tout, record);
          });
          return plainEcran + reste;
        });
    if (data->rowCount() != expected || expected == 0) {
      std::fprintf(stderr, "the history lists %d lines, SQLite %d\n", data->rowCount(), expected);
      return 1;
    }
    perLine[step++] = a.framework / expected;
    std::printf("%6d lines: history %8.4f s | plain SQLite %8.4f s | ratio %.2f (%.2f-%.2f) | first screen %.4f s "
                "(%d rows) vs %.4f s\n",
                expected, a.framework, a.plain, a.ratio, a.low, a.high, premierEcran, rows, plainEcran);
  }
  std::printf("cost per line: %.3f us at the half year, %.3f us at the year (growth %.2f)\n", perLine[0] * 1e6,
              perLine[1] * 1e6, perLine[0] > 0 ? perLine[1] / perLine[0] : 0);
  sqlite3_finalize(debut);
  sqlite3_finalize(tout);
  std::fflush(stdout);
  return 0;
}
