// The line search over 500,000 lines of 50,000 invoices (one line in ten a
// text line, which the search leaves out), in its window, beside plain
// SQLite reading the same rows:
//  - the window opened on the invoices, its first screen loaded and every
//    cell of the visible rows read; then the first screen alone, the tab
//    of the invoices chosen again: each against a LIMIT query of as many
//    article lines of the type on the same key;
//  - an article filter: the "Code Article" group searched for the first
//    letters of a code (its index built once, before the timing), against
//    a LIMIT query on a (type, article) index.
// The window is shown at a fixed size on the offscreen platform. Our time
// over SQLite's is printed for each.
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QMdiArea>
#include <QThread>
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
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/wistral/EWistral.h"
#include "ui/browse/CLigSearchPanel.h"
#include "management/editor/CRechercheLigPiecesDocTemplate.h"
#include "management/editor/CRechercheLigPiecesMDIChildWnd.h"
#include "management/editor/CRechercheLigPiecesView.h"
#include "tests/data/TestAppServices.h"
#include "ui/browse/CBrowseGridLignesMethod.h"
#include "ui/controls/CSortIndexBuild.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridData.h"

namespace {

namespace L = dict::Ligne;
namespace P = dict::Piece;

constexpr int kDocuments = 50000, kLinesPerDocument = 10;
constexpr uint8_t kType = 23;
constexpr int kWidth = 1000, kHeight = 700;
const char* const kArticle = "A01";

// Line `k` of document `n`: every tenth a text line; the articles spread
// over 1,000 codes.
void Remplir(uint8_t* r, int n, int k) {
  r[L::TypePiece.offset] = kType;
  std::memcpy(r + L::Prefixe.offset, "FA", 2);
  RecordPut<int32_t>(r, L::NumPiece.offset, n + 1);
  RecordPut<double>(r, L::Position.offset, k + 1);
  r[L::TypeLigne.offset] = k == 9 ? 2 : 1;
  std::snprintf(reinterpret_cast<char*>(r + L::CodeArticle.offset), L::CodeArticle.width, "A%03d", (n * 7 + k) % 1000);
  std::snprintf(reinterpret_cast<char*>(r + L::Designation.offset), L::Designation.width, "Article %d", (n + k) % 1000);
  RecordPut<EDate>(r, L::DatePiece.offset, EDate(2026, 1 + n % 12, 1 + n % 28));
  RecordPut<double>(r, L::Quantite.offset, 1 + k);
  RecordPut<double>(r, L::PxUnitHT.offset, 10.0 + n % 50);
}

struct Fixture {
  std::string folder;
  DDicoHandler dico;
  ESchema schema;
  TestAppServices app;
  std::unique_ptr<CSociete> societe;
  sqlite3* db = nullptr;
  sqlite3_stmt* byKey = nullptr;
  sqlite3_stmt* byArticle = nullptr;
  std::vector<uint8_t> record;

  Fixture() {
    char name[] = "/tmp/bench-recherche-lignes-XXXXXX";
    folder = mkdtemp(name);
    // Layouts and choices of this run only.
    setenv("TRALON_SETTINGS_ROOT", (folder + "/settings").c_str(), 1);
    if (!bench::OpenDossier(dico, schema, app, folder)) std::abort();
    societe = std::make_unique<CSociete>();
    if (societe->InitSociete() < 0) std::abort();
    app.SetSociete(societe.get());
    GDataTable pieces(P::kTableId);
    CLigne lignes;
    lignes.StartTransaction();
    for (int n = 0; n < kDocuments; ++n) {
      pieces.InitBuffer();
      auto* h = static_cast<uint8_t*>(pieces.GetBuffer());
      h[P::TypePiece.offset] = kType;
      std::memcpy(h + P::PrefixePiece.offset, "FA", 2);
      RecordPut<int32_t>(h, P::NumeroPiece.offset, n + 1);
      if (pieces.Insert() < 0) std::abort();
      for (int k = 0; k < kLinesPerDocument; ++k) {
        lignes.InitBuffer();
        Remplir(static_cast<uint8_t*>(lignes.GetBuffer()), n, k);
        if (lignes.GDataTable::Insert() < 0) std::abort();
      }
    }
    lignes.CloseTransaction();

    sqlite3_open((folder + "/plain.db").c_str(), &db);
    PlainExec(db, "PRAGMA journal_mode=WAL");
    PlainExec(db, "CREATE TABLE t(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, kind INTEGER, k0 BLOB, ka BLOB)");
    PlainExec(db, "CREATE INDEX t_k0 ON t(k0, pos)");
    PlainExec(db, "CREATE INDEX t_ka ON t(ka, pos)");
    sqlite3_stmt* insert = PlainPrepare(db, "INSERT INTO t(rec, kind, k0, ka) VALUES(?1, ?2, ?3, ?4)");
    record.assign(static_cast<size_t>(lignes.GetSizeBuffer()), 0);
    PlainExec(db, "BEGIN");
    for (int n = 0; n < kDocuments; ++n)
      for (int k = 0; k < kLinesPerDocument; ++k) {
        std::fill(record.begin(), record.end(), 0);
        Remplir(record.data(), n, k);
        std::vector<uint8_t> ka(1 + L::CodeArticle.width);
        ka[0] = kType;
        std::memcpy(ka.data() + 1, record.data() + L::CodeArticle.offset, L::CodeArticle.width);
        sqlite3_bind_blob(insert, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, record[L::TypeLigne.offset]);
        sqlite3_bind_blob(insert, 3, record.data(), L::Key0.length, SQLITE_STATIC);
        sqlite3_bind_blob(insert, 4, ka.data(), static_cast<int>(ka.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
        sqlite3_reset(insert);
      }
    PlainExec(db, "COMMIT");
    sqlite3_finalize(insert);
    byKey = PlainPrepare(db, "SELECT pos, rec FROM t WHERE k0 >= ?1 AND k0 < ?2 AND kind IN (1, 4, 5) "
                             "ORDER BY k0, pos LIMIT ?3");
    byArticle = PlainPrepare(db, "SELECT pos, rec FROM t WHERE ka >= ?1 AND ka < ?2 AND kind IN (1, 4, 5) "
                                 "ORDER BY ka, pos LIMIT ?3");
  }
  ~Fixture() {
    sqlite3_finalize(byKey);
    sqlite3_finalize(byArticle);
    sqlite3_close(db);
    app.SetSociete(nullptr);
    societe.reset();
    EAppServices::Register(nullptr);
    ESchema::SetCurrent(nullptr);
    schema.Close();
    std::filesystem::remove_all(folder);
  }
  // The first step of the rows of [low, high) in `stmt`.
  int Plain(sqlite3_stmt* stmt, const std::string& low, const std::string& high) {
    sqlite3_bind_blob(stmt, 1, low.data(), static_cast<int>(low.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 2, high.data(), static_cast<int>(high.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 3, CGridData::kStep);
    return PlainReadRows(stmt, record);
  }
  int PlainFirstScreen() { return Plain(byKey, std::string(1, char(kType)), std::string(1, char(kType + 1))); }
  int PlainArticle() {
    const std::string low = std::string(1, char(kType)) + kArticle;
    return Plain(byArticle, low, low + "\xFF");
  }
};

void WaitForIndex(CRechercheLigPiecesView* view) {
  const CSortIndexBuild* builder = view->GetMethod()->GetIndexBuilder();
  while (builder && builder->IsBuilding()) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  auto fixture = std::make_unique<Fixture>();
  EWistral::SetCurrentUser("ADMIN", {248}, true);
  {
    QMdiArea area;
    area.resize(kWidth, kHeight);
    area.show();
    CRechercheLigPiecesDocTemplate lineSearch(&area);
    constexpr int kRounds = 15;
    int listed = 0, plainRows = 0;
    const auto open = [&] {
      CRechercheLigPiecesMDIChildWnd* frame = lineSearch.RunCommand(CRechercheLigPiecesDocTemplate::ID_RECHERCHE_VENTES);
      frame->resize(kWidth, kHeight);
      listed = bench::ReadGridScreen(frame->GetView()->GetGrid());
      return frame;
    };
    const Alternated opening = Alternate(
        kRounds, 1,
        [&] {
          CRechercheLigPiecesMDIChildWnd* frame = open();
          frame->close();
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        },
        [&] { plainRows = fixture->PlainFirstScreen(); });
    std::printf("window opened: %d rows shown, SQLite %d rows\n", listed, plainRows);
    PrintAlternated("window opening (+ first screen)", kRounds, opening);

    CRechercheLigPiecesView* view = open()->GetView();
    const Alternated first = Alternate(
        kRounds, 1,
        [&] {
          view->SelectType(kType - 1);
          view->SelectType(kType);
          listed = bench::ReadGridScreen(view->GetGrid());
        },
        [&] {
          fixture->Plain(fixture->byKey, std::string(1, char(kType - 1)), std::string(1, char(kType)));
          plainRows = fixture->PlainFirstScreen();
        });
    std::printf("first screen: %d rows shown of %d loaded, SQLite %d rows\n", listed, view->GetData()->rowCount(),
                plainRows);
    PrintAlternated("first screen (tab + cells)", kRounds, first);

    CLigSearchPanel* panel = view->GetPanel();
    panel->GetArticle()->setText(QString::fromLatin1(kArticle));
    view->GetMethod()->SetArticle(kArticle);
    panel->ExpandOnlyGroup(CLigSearchPanel::kGroupeArticle);
    const auto built = std::chrono::steady_clock::now();
    view->RunSearch(true, true, false);
    WaitForIndex(view);
    std::printf("article index built once in %.2f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - built).count());
    const Alternated article = Alternate(
        kRounds, 1,
        [&] {
          view->RunSearch(true, true, false);
          listed = bench::ReadGridScreen(view->GetGrid());
        },
        [&] { plainRows = fixture->PlainArticle(); });
    std::printf("article \"%s\": %d rows shown of %d loaded, SQLite %d rows\n", kArticle, listed,
                view->GetData()->rowCount(), plainRows);
    PrintAlternated("article filter (search + cells)", kRounds, article);
    if (lineSearch.GetFrame()) lineSearch.GetFrame()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  fixture.reset();
  return 0;
}
