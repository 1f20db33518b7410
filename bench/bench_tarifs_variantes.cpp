// A coefficient of tariff 1 typed on the root of a generic article, as the
// tariffs page of its window takes it: the value handed to every variant
// row of the tree's cursor cache, whose notifier has each row recomputed
// by the article price calculator bound to the row (its sale prices with
// and without tax, rounded). Beside it, the same rows' prices recomputed
// by the price calculator bound to one article buffer, in a plain loop
// over copies of the same records. Generic articles of 10x10x5, 20x20x5
// (2,000 variants) and 40x20x5 values; alternated blocks in one process,
// each side's median and the ratio with its spread.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/AlternateBenchmark.h"
#include "bench/BenchDossier.h"
#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/Gamme1.h"
#include "dict/Gamme2.h"
#include "dict/Gamme3.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "management/variants/CArtMasterFiche.h"
#include "management/variants/CArtMasterGammeDataTreeCtrl.h"
#include "management/variants/CArtMasterGestionGrille.h"
#include "management/variants/EDataTreeArtGeneCursorEData.h"

namespace {

constexpr int kRounds = 9;
constexpr int kCups = 5;

struct Sizes {
  int colours, sizes;
  const char* generic;
};
const Sizes kSizes[] = {{10, 10, "T1"}, {20, 20, "T2"}, {40, 20, "T3"}};

void Code(char* out, int size, const char* prefix, int n) { std::snprintf(out, static_cast<size_t>(size), "%s%02d", prefix, n); }

struct Fixture {
  bench::CompanyDossier dossier{"/tmp/bench-tarifs-variantes-XXXXXX"};
  std::vector<long> positions;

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
    CArticle articles;
    CArtMaster generics;
    articles.StartTransaction();
    for (const Sizes& size : kSizes) {
      generics.InitBuffer();
      auto* g = static_cast<uint8_t*>(generics.GetBuffer());
      RecordPutText(g, CArtMaster::kCode, CArtMaster::kCodeSize, size.generic);
      RecordPutText(g, CArtMaster::kDesignation, CArtMaster::kDesignationSize, "Chemise");
      RecordPut<int32_t>(g, CArtMaster::kMasqueGammes, 2 | 4 | 8);
      positions.push_back(generics.Insert());
      if (positions.back() < 0) std::abort();
      for (int c = 0; c < size.colours; ++c)
        for (int s = 0; s < size.sizes; ++s)
          for (int u = 0; u < kCups; ++u) {
            articles.InitBuffer();
            auto* a = static_cast<uint8_t*>(articles.GetBuffer());
            std::snprintf(reinterpret_cast<char*>(a + CArticle::kCodeArt), CArticle::kCodeArtSize, "%s%02d%02d%d",
                          size.generic, c, s, u);
            std::snprintf(reinterpret_cast<char*>(a + CArticle::kCodeArtMaster), CArticle::kCodeArtMasterSize, "%s",
                          size.generic);
            Code(reinterpret_cast<char*>(a + CArticle::kCodeGamme1), CArticle::kCodeGammeSize, "C", c);
            Code(reinterpret_cast<char*>(a + CArticle::kCodeGamme1 + CArticle::kCodeGammeSize), CArticle::kCodeGammeSize, "S", s);
            Code(reinterpret_cast<char*>(a + CArticle::kCodeGamme1 + 2 * CArticle::kCodeGammeSize), CArticle::kCodeGammeSize,
                 "U", u);
            RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
            RecordPut<double>(a, CArticle::kPxAchat, 10 + c);
            RecordPut<double>(a, CArticle::kPxRevient, 10 + c);
            if (articles.Insert() < 0) std::abort();
          }
    }
    articles.CloseTransaction();
  }
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

void CoefficientOnTheRoot(benchmark::State& state) {
  const Sizes& size = kSizes[state.range(0)];
  Fixture& f = Data();
  const int variants = size.colours * size.sizes * kCups;

  // The framework: the window's tree over the variants, its cursor cache
  // and the tariffs page behind the notifier, made once as the window
  // makes them when it opens.
  CArtMaster generics;
  if (generics.RePos(f.positions[static_cast<size_t>(state.range(0))]) < 0) std::abort();
  std::vector<uint8_t> record(static_cast<const uint8_t*>(generics.GetBuffer()),
                              static_cast<const uint8_t*>(generics.GetBuffer()) + generics.GetSizeBuffer());
  CArtMasterFiche fiche(record.data());
  CArticle articles;
  char key[CArtMaster::kCodeSize] = {};
  std::strncpy(key, size.generic, sizeof key - 1);
  articles.SetKeyRange(CArtMaster::kCleVariantes, key, sizeof key, key, sizeof key);
  CArtMasterGammeDataTreeCtrl tree(&fiche);
  tree.SetFillMode(EDataTreeCtrl::fillDirect);
  tree.InitGammeTree(&articles, std::make_unique<EDataTreeArtGeneCursorEData>(&fiche, &articles), 0);
  tree.AttacherFiller();
  tree.SetAxisMask(2 | 4 | 8);
  tree.SetCursorPrefix("CodeArtMaster", Chaine(size.generic), Chaine("Chemise"));
  tree.GetCursorCache()->ClearCache();
  tree.Refill();
  EDataExplorerCursorCache& cache = *tree.GetCursorCache();
  CArtMasterTarifs page(&tree, {[] { return std::vector<uint8_t>(); }, [] { return false; }, [] {}, [](bool) {}});
  GNotifierCacheArtMaster notifier(&page, nullptr, [&page] { return static_cast<QWidget*>(&page); });
  tree.AjouterNotifierCache(&notifier);
  if (static_cast<int>(cache.Rows().size()) != variants) state.SkipWithError("rows missing");

  double coefficient = 2;
  char value[16];
  auto framework = [&] {
    coefficient = coefficient == 2 ? 2.5 : 2;
    std::snprintf(value, sizeof value, "%.1f", coefficient);
    if (cache.Update(EDataExplorerTag(), "Coeff0", value) != EDataExplorerCursor::statusOK)
      state.SkipWithError("edit refused");
    const auto& last = cache.Rows().back().record;
    if (RecordGet<double>(last.data(), dict::Article::PxVenteHT0.offset) !=
        coefficient * RecordGet<double>(last.data(), dict::Article::PxRevient.offset))
      state.SkipWithError("prices not recomputed");
  };

  // Plain: copies of the same article records, each put in one article
  // buffer, its coefficient set and its prices recomputed by the
  // calculator bound to that buffer, then copied back.
  const auto articleSize = static_cast<size_t>(articles.GetSizeBuffer());
  std::vector<std::vector<uint8_t>> rows;
  for (const auto& row : cache.Rows()) rows.emplace_back(row.record.begin(), row.record.begin() + static_cast<long>(articleSize));
  CArticle plainArticle;
  plainArticle.InitBuffer();
  plainArticle.InitCalculPrix();
  ArticlePriceCalculator* calculator = plainArticle.GetCalculPrix();
  auto* buffer = static_cast<uint8_t*>(plainArticle.GetBuffer());
  double plainCoefficient = 2;
  auto plain = [&] {
    plainCoefficient = plainCoefficient == 2 ? 2.5 : 2;
    for (auto& r : rows) {
      std::memcpy(buffer, r.data(), articleSize);
      RecordPut<double>(buffer, dict::Article::Coeff0.offset, plainCoefficient);
      calculator->CalcTarifFromCoeff(0, false, false, 0);
      calculator->ArrondirPxVente(0, 0, false);
      std::memcpy(r.data(), buffer, articleSize);
    }
    if (RecordGet<double>(rows.back().data(), dict::Article::PxVenteHT0.offset) !=
        plainCoefficient * RecordGet<double>(rows.back().data(), dict::Article::PxRevient.offset))
      state.SkipWithError("plain prices not recomputed");
  };
  Run(state, [&] { return Alternate(kRounds, 1, framework, plain); });
  state.counters["variants"] = variants;
}

}  // namespace

BENCHMARK(CoefficientOnTheRoot)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
