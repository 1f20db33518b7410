// The preparation of a full inventory of every depot (one line per
// article and depot with its stock proposed, in one transaction) over
// 100,000 articles and 3 depots, beside plain SQLite inserting the same
// 300,000 line rows in one transaction into a database of the same table
// and indexes, written as the dossier is (WAL, synchronous=FULL).
// Alternated blocks, each followed out of the timing by the removal of
// what it wrote; prints each side's time and the ratio with its spread,
// for 50,000 and 100,000 articles, to show how it grows with the data.
// With BENCH_VALIDATION set, rounds of a preparation followed by its
// validation through the inventory's window: the window's opening and the
// validating save timed apart, each beside the preparation of its round
// (medians and the spread of the rounds' ratios). BENCH_KEEP_DOSSIER=path
// keeps the dossier after each validation (path-N.db for the first of
// size N, path-N-R.db for round R after it, whose records existed before
// the validation) for comparing its records.
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/Ligne.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "management/stock/CPieceStockMultiDocTemplate.h"
#include "management/stock/CPreparationInventaire.h"
#include "management/stock/CStockDoc.h"
#include "business/documents/CPiece.h"

#include <QPushButton>
#include <QTimer>
#include <chrono>

namespace {

const char* const kDepots[] = {"1", "2", "3"};

bool Fill(int articles) {
  if (!bench::AddDepots({kDepots[0], kDepots[1], kDepots[2]})) return false;
  namespace A = dict::Article;
  EDataTable rows(A::kTableId, nullptr);
  rows.StartTransaction();
  for (int n = 0; n < articles; ++n) {
    rows.InitBuffer();
    auto* r = static_cast<uint8_t*>(rows.GetBuffer());
    std::snprintf(reinterpret_cast<char*>(r), A::CodeArt.width, "A%09d", n);
    std::snprintf(reinterpret_cast<char*>(r + A::Designation.offset), A::Designation.width, "Article %d", n);
    RecordPut<int16_t>(r, A::Statut.offset, CArticle::statutActif);
    for (int d = 0; d < 3; ++d) {
      uint8_t* e = r + CArticle::kDepots + CArticle::kTailleDepot * d;
      std::strcpy(reinterpret_cast<char*>(e), kDepots[d]);
      RecordPut<double>(e, CArticle::kDepotQteEntrees, (n + d) % 20);
    }
    if (rows.Insert() < 0) return false;
  }
  return rows.CloseTransaction();
}

// The plain side: the Ligne table's definition and indexes copied from the
// dossier into a database of its own, and the rows the preparation wrote.
class PlainLines {
 public:
  PlainLines(const std::string& dossier, const std::string& path) {
    sqlite3_open_v2(dossier.c_str(), &m_source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open(path.c_str(), &m_db);
    PlainExec(m_db, "PRAGMA journal_mode=WAL");
    PlainExec(m_db, "PRAGMA synchronous=FULL");
    sqlite3_stmt* st = PlainPrepare(m_source, "SELECT sql FROM sqlite_master WHERE tbl_name = 'Ligne' AND sql IS NOT "
                                              "NULL ORDER BY type = 'index'");
    while (st && sqlite3_step(st) == SQLITE_ROW) PlainExec(m_db, reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
  }
  ~PlainLines() {
    for (sqlite3_stmt* s : {m_insert, m_clear}) sqlite3_finalize(s);
    for (sqlite3_value* v : m_values) sqlite3_value_free(v);
    sqlite3_close(m_db);
    sqlite3_close(m_source);
  }
  // The rows of the Ligne table as they stand (the preparation's lines).
  size_t Take() {
    for (sqlite3_value* v : m_values) sqlite3_value_free(v);
    m_values.clear();
    sqlite3_stmt* st = PlainPrepare(m_source, "SELECT * FROM Ligne");
    if (!st) return 0;
    m_columns = sqlite3_column_count(st);
    size_t rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      ++rows;
      for (int c = 0; c < m_columns; ++c) m_values.push_back(sqlite3_value_dup(sqlite3_column_value(st, c)));
    }
    sqlite3_finalize(st);
    std::string marks = "?";
    for (int c = 1; c < m_columns; ++c) marks += ", ?";
    if (!m_insert) m_insert = PlainPrepare(m_db, ("INSERT INTO Ligne VALUES(" + marks + ")").c_str());
    if (!m_clear) m_clear = PlainPrepare(m_db, "DELETE FROM Ligne");
    return rows;
  }
  bool IsReady() const { return m_insert && m_clear && !m_values.empty(); }
  void Insert() {
    PlainExec(m_db, "BEGIN");
    for (size_t i = 0; i < m_values.size(); i += static_cast<size_t>(m_columns)) {
      for (int c = 0; c < m_columns; ++c) sqlite3_bind_value(m_insert, c + 1, m_values[i + static_cast<size_t>(c)]);
      sqlite3_step(m_insert);
      sqlite3_reset(m_insert);
    }
    PlainExec(m_db, "COMMIT");
  }
  void Clear() {
    sqlite3_step(m_clear);
    sqlite3_reset(m_clear);
  }

 private:
  sqlite3* m_source = nullptr;
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_insert = nullptr;
  sqlite3_stmt* m_clear = nullptr;
  int m_columns = 0;
  std::vector<sqlite3_value*> m_values;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Opens the prepared inventory in its window and saves it with its
// validation: the seconds of each, false when the save failed.
bool ValiderInventaire(const PieceIdentite& id, double& ouverture, double& validation) {
  CPieceStockMultiDocTemplate windows;
  windows.SetDemanderType(false);
  EMessageRecorder answers;
  for (int i = 0; i < 4; ++i) answers.QueueAnswer(EAppServices::kIdYes);
  const auto begin = std::chrono::steady_clock::now();
  CStockDoc* doc = windows.OpenDocumentFile(&id, false);
  if (!doc) return false;
  const auto opened = std::chrono::steady_clock::now();
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("ctl1"))) {
      timer->stop();
      timer->deleteLater();
      ok->click();
    }
  });
  timer->start();
  const bool saved = doc->OnFileSave();
  const auto end = std::chrono::steady_clock::now();
  ouverture = std::chrono::duration<double>(opened - begin).count();
  validation = std::chrono::duration<double>(end - opened).count();
  windows.CloseAllDocuments(false);
  return saved;
}

// A copy of the dossier's database as it stands (VACUUM INTO keeps every
// row with its position).
void KeepDossier(const std::string& dossier, const std::string& copie) {
  std::remove(copie.c_str());
  sqlite3* db = nullptr;
  sqlite3_open_v2(dossier.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  PlainExec(db, ("VACUUM INTO '" + copie + "'").c_str());
  sqlite3_close(db);
}

bool Measure(int articles, int rounds) {
  // The dossier where TMPDIR says (it takes some gigabytes at 100,000
  // articles), else in /tmp.
  const char* tmp = std::getenv("TMPDIR");
  bench::CompanyDossier dossier(std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-inventaire-XXXXXX");
  if (!Fill(articles)) return false;
  CPreparationInventaire::Parametres p;
  p.date = EDate(2026, 12, 31);
  std::unique_ptr<CPreparationInventaire> run;
  int lines = 0;
  const auto prepare = [&] {
    run = std::make_unique<CPreparationInventaire>(p);
    if (!run->Generer()) std::abort();
    lines = run->GetNbLignes();
  };
  // One run gives the plain side its rows.
  prepare();
  PlainLines plain(dossier.folder + "/" + ESchema::kDatabaseFile, dossier.folder + "/plain.db");
  const size_t rows = plain.Take();
  if (!run->Abandonner() || !plain.IsReady()) {
    std::fprintf(stderr, "the plain side is not ready\n");
    return false;
  }
  const Alternated a = Alternate(rounds, 1, prepare, [&] { plain.Insert(); }, [&] {
    if (run && run->IsNouvelle() && !run->Abandonner()) std::abort();
    run.reset();
    plain.Clear();
  });
  // Then rounds of one more preparation and its validation through the
  // inventory's window (the dialog's OK and every question answered yes),
  // the validated inventory deleted after each round out of the timing.
  std::vector<double> preparations, ouvertures, validations;
  if (std::getenv("BENCH_VALIDATION")) {
    for (int round = 0; round < rounds; ++round) {
      double ouverture = 0, validation = 0;
      const auto start = std::chrono::steady_clock::now();
      prepare();
      preparations.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      const PieceIdentite id = run->GetIdentite();
      run.reset();
      if (!ValiderInventaire(id, ouverture, validation)) {
        std::fprintf(stderr, "the validation failed\n");
        return false;
      }
      ouvertures.push_back(ouverture);
      validations.push_back(validation);
      // The validated dossier kept for a comparison of its records.
      if (const char* copie = std::getenv("BENCH_KEEP_DOSSIER"))
        KeepDossier(dossier.folder + "/" + ESchema::kDatabaseFile,
                    std::string(copie) + "-" + std::to_string(articles) +
                        (round == 0 ? std::string() : "-" + std::to_string(round)) + ".db");
      CPiece pieces;
      pieces.SetCascade(false);
      const long pos = pieces.GetPiece(id.type, id.prefixe, id.numero);
      if (pos < 0 || !pieces.DeleteOne(pos)) return false;
    }
  }
  std::printf("%d articles x 3 depots: %d lines prepared, %zu rows inserted plain\n", articles, lines, rows);
  std::printf("inventory preparation %7.2f s | plain SQLite insert %7.2f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
              a.framework, a.plain, a.ratio, a.low, a.high, rounds);
  if (!validations.empty()) {
    std::vector<double> saves, whole;
    for (size_t i = 0; i < validations.size(); ++i) {
      saves.push_back(validations[i] / preparations[i]);
      whole.push_back((ouvertures[i] + validations[i]) / preparations[i]);
    }
    std::printf("validation save %7.2f s | window opening %7.2f s | its preparation %7.2f s (medians, %zu rounds)\n",
                Median(validations), Median(ouvertures), Median(preparations), validations.size());
    std::printf("  validation save / preparation %.2f (%.2f-%.2f) | opening and save / preparation %.2f (%.2f-%.2f)\n",
                Median(saves), *std::min_element(saves.begin(), saves.end()),
                *std::max_element(saves.begin(), saves.end()), Median(whole),
                *std::min_element(whole.begin(), whole.end()), *std::max_element(whole.begin(), whole.end()));
  }
  std::fflush(stdout);
  return lines == 3 * articles;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int most = argc > 2 ? std::atoi(argv[2]) : 100000;
  return Measure(most / 2, rounds) && Measure(most, rounds) ? 0 : 1;
}
