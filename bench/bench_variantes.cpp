// The matrix of the variants of a generic article for a stock document,
// on three depots: the variants read through their cursor (the article
// table restricted to the generic article, 14 line values per depot for
// each), the root's matrix laid out (colours by sizes, each cell the
// quantity the variants of its crossing share) and one value typed in a
// cell, which reaches the variants of that crossing and is read again in
// that cell alone. Beside it, plain SQLite reading the same article rows
// with a prepared statement, grouped in a std::map by the first two axes,
// and the same value set on the rows of one crossing. Generic articles of
// 10x10x5, 20x20x5 (2,000 variants) and 40x20x5 values; alternated blocks
// in one process, each side's median and the ratio with its spread.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/AlternateBenchmark.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "dict/Ligne.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "framework/vashti/EDataExplorerGridFiller.h"
#include "framework/vashti/EDataExplorerGridUIBuildEData.h"
#include "management/variants/EDataTreeCursorLigne.h"
#include "ui/controls/gammes/GammeLevels.h"

namespace {

constexpr int kRounds = 9;
constexpr int kCups = 5;
const char* const kDepots[] = {"1", "2", "3"};

struct Sizes {
  int colours, sizes;
  const char* generic;
};
const Sizes kSizes[] = {{10, 10, "T1"}, {20, 20, "T2"}, {40, 20, "T3"}};

class Depots : public EDataTreeCursorLigne::IDepots {
 public:
  int GetNbDepots() const override { return 3; }
  Chaine GetCodeDepot(int index) const override { return kDepots[index]; }
  int GetDepotCourant() const override { return 0; }
};

void Code(char* out, int size, const char* prefix, int n) { std::snprintf(out, static_cast<size_t>(size), "%s%02d", prefix, n); }

// The variant of `generic` in colour c, size s, cup u.
void Fill(uint8_t* a, const char* generic, int c, int s, int u) {
  std::snprintf(reinterpret_cast<char*>(a + CArticle::kCodeArt), CArticle::kCodeArtSize, "%s%02d%02d%d", generic, c, s, u);
  std::snprintf(reinterpret_cast<char*>(a + CArticle::kCodeArtMaster), CArticle::kCodeArtMasterSize, "%s", generic);
  Code(reinterpret_cast<char*>(a + CArticle::kCodeGamme1), CArticle::kCodeGammeSize, "C", c);
  Code(reinterpret_cast<char*>(a + CArticle::kCodeGamme1 + CArticle::kCodeGammeSize), CArticle::kCodeGammeSize, "S", s);
  Code(reinterpret_cast<char*>(a + CArticle::kCodeGamme1 + 2 * CArticle::kCodeGammeSize), CArticle::kCodeGammeSize, "U", u);
  RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
}

struct Fixture {
  bench::CompanyDossier dossier{"/tmp/bench-variantes-XXXXXX"};
  sqlite3* db = nullptr;

  Fixture() {
    auto* societe = static_cast<uint8_t*>(dossier.societe->GetBuffer());
    RecordPut<int16_t>(societe, CSociete::kNbGammes, 3);
    for (int axe = 0; axe < 3; ++axe) RecordPut<int16_t>(societe, CSociete::kLgGamme + 2 * axe, 3);
    const std::pair<int, const char*> axes[] = {{dict::Gamme1::kTableId, "C"}, {dict::Gamme2::kTableId, "S"},
                                                {dict::Gamme3::kTableId, "U"}};
    for (const auto& [table, prefix] : axes) {
      GDataTable values(table);
      for (int n = 0; n < 40; ++n) {
        values.InitBuffer();
        auto* r = static_cast<uint8_t*>(values.GetBuffer());
        Code(reinterpret_cast<char*>(r + dict::Gamme1::Code.offset), dict::Gamme1::Code.width, prefix, n);
        std::snprintf(reinterpret_cast<char*>(r + dict::Gamme1::Libelle.offset), dict::Gamme1::Libelle.width,
                      "Valeur %s %d", prefix, n);
        if (values.Insert() < 0) std::abort();
      }
    }
    db = PlainOpenTable(dossier.folder + "/plain.db", 1);
    sqlite3_stmt* insert = PlainPrepare(db, "INSERT INTO t(rec, k0) VALUES(?1, ?2)");
    CArticle articles;
    CArtMaster generics;
    articles.StartTransaction();
    PlainExec(db, "BEGIN");
    for (const Sizes& size : kSizes) {
      generics.InitBuffer();
      RecordPutText(static_cast<uint8_t*>(generics.GetBuffer()), CArtMaster::kCode, CArtMaster::kCodeSize, size.generic);
      RecordPut<int32_t>(static_cast<uint8_t*>(generics.GetBuffer()), CArtMaster::kMasqueGammes, 2 | 4 | 8);
      if (generics.Insert() < 0) std::abort();
      for (int c = 0; c < size.colours; ++c)
        for (int s = 0; s < size.sizes; ++s)
          for (int u = 0; u < kCups; ++u) {
            articles.InitBuffer();
            auto* a = static_cast<uint8_t*>(articles.GetBuffer());
            Fill(a, size.generic, c, s, u);
            if (articles.Insert() < 0) std::abort();
            sqlite3_bind_blob(insert, 1, a, articles.GetSizeBuffer(), SQLITE_STATIC);
            sqlite3_bind_blob(insert, 2, a + CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize, SQLITE_STATIC);
            if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
            sqlite3_reset(insert);
          }
    }
    articles.CloseTransaction();
    PlainExec(db, "COMMIT");
    sqlite3_finalize(insert);
  }
  ~Fixture() { sqlite3_close(db); }
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

// Counts the rows a value typed reached.
class Touched : public EDataExplorerCursorCache::INotifier {
 public:
  int rows = 0;
  void OnValueChanged(const EDataExplorerVariableID&, EFieldSet&) override { ++rows; }
};

void Matrix(benchmark::State& state) {
  const Sizes& size = kSizes[state.range(0)];
  Fixture& f = Data();
  const int variants = size.colours * size.sizes * kCups;

  // The framework: the dialog's cursor and cache, made once as the dialog
  // makes them when it opens.
  std::vector<uint8_t> document(CPiece::kTailleRecord, 0);
  document[CPiece::kTypePiece] = TypePiece::kSortieStock;
  CArticle articles;
  char key[CArtMaster::kCodeSize] = {};
  std::strncpy(key, size.generic, sizeof key - 1);
  articles.SetKeyRange(CArtMaster::kCleVariantes, key, sizeof key, nullptr, 0);
  Depots depots;
  EDataExplorerLevels levels;
  for (int axe = 1; axe <= 3; ++axe) AddGammeLevel(levels, "Article", axe, "CodeGamme%d");
  EDataTreeCursorLigne cursor(document.data(), &articles, &depots);
  cursor.Init(&levels, &articles, false);
  EDataExplorerCursorCache cache(&cursor);
  cache.Init(&levels);
  Touched touched;
  cache.AddCacheNotifier(&touched);
  EDataExplorerSortDesc sort;
  sort.SetKeys({{0, false, false}, {1, false, false}, {2, false, false}});
  EDataExplorerGridFiller filler(&cache);
  std::unique_ptr<EDataExplorerGridUIBuildEData> matrix;
  const Chaine quantity = cursor.NomVariable(dict::Ligne::Quantite.id, 0);
  long cellsChanged = 0;
  auto framework = [&] {
    if (cache.Load() != EDataExplorerCursor::statusOK || static_cast<int>(cache.Rows().size()) != variants)
      state.SkipWithError("rows missing");
    EDataExplorerCalculations calculations;
    calculations.Add({kAggregationCommonValue, quantity, 2, 8, "Quantité", 3});
    filler.SetParams(calculations, 2, sort);
    matrix = std::make_unique<EDataExplorerGridUIBuildEData>(filler, 1);
    filler.SendTo(*matrix, EDataExplorerTag());
    const std::vector<uint8_t> before(matrix->GetRecord(0), matrix->GetRecord(0) + matrix->GetRecordSize() * matrix->GetCount());
    EDataExplorerVariableID variable;
    EDataExplorerTag tag;
    touched.rows = 0;
    if (!matrix->GetSelection(3, 2, variable, tag) || cache.Update(tag, variable, "3") != EDataExplorerCursor::statusOK)
      state.SkipWithError("edit refused");
    matrix->RefreshCell(2, 3);
    // The edit reached the rows of one crossing, and changed one cell.
    cellsChanged = 0;
    for (size_t b = 0; b < before.size(); ++b) cellsChanged += before[b] != matrix->GetRecord(0)[b] ? 1 : 0;
    if (touched.rows != kCups || cellsChanged == 0) state.SkipWithError("the edit reached other rows");
  };

  // Plain SQLite: the same rows, grouped by colour and size, each with
  // its three depots' quantities, and the value set on one crossing.
  sqlite3_stmt* select = PlainPrepare(f.db, "SELECT pos, rec FROM t WHERE k0 = ?1 ORDER BY k0, pos");
  struct PlainRow {
    std::vector<uint8_t> record;
    double quantity[3] = {};
  };
  std::vector<PlainRow> rows;
  std::map<std::pair<std::string, std::string>, std::vector<size_t>> cells;
  auto plain = [&] {
    rows.clear();
    cells.clear();
    sqlite3_bind_blob(select, 1, key, sizeof key, SQLITE_STATIC);
    while (sqlite3_step(select) == SQLITE_ROW) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(select, 1));
      rows.push_back({std::vector<uint8_t>(r, r + sqlite3_column_bytes(select, 1))});
      const uint8_t* a = rows.back().record.data();
      cells[{reinterpret_cast<const char*>(a + CArticle::kCodeGamme1),
             reinterpret_cast<const char*>(a + CArticle::kCodeGamme1 + CArticle::kCodeGammeSize)}]
          .push_back(rows.size() - 1);
    }
    sqlite3_reset(select);
    if (static_cast<int>(rows.size()) != variants) state.SkipWithError("plain rows missing");
    for (const size_t i : cells[{"C02", "S03"}]) rows[i].quantity[0] = 3;
  };
  Run(state, [&] { return Alternate(kRounds, 1, framework, plain); });
  state.counters["variants"] = variants;
  state.counters["rows_touched_by_edit"] = touched.rows;
  sqlite3_finalize(select);
}

}  // namespace

BENCHMARK(Matrix)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
