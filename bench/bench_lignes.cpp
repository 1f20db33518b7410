// Document lines: the complete calculation of 100,000 lines with line and
// footer discounts, a second tax, packages and points; and 10,000 lines
// filled from a catalogue of 200,000 articles, each with a discount code.
// Figures are per line.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchDossier.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CRemise.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/LineAmountCalculator.h"
#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "tests/data/TestAppServices.h"

namespace {

constexpr int kArticles = 200000;
constexpr int kLignesCalculees = 100000;
constexpr int kLignesRemplies = 10000;

struct Dossier {
  DDicoHandler dico;
  ESchema schema;
  TestAppServices app;
  std::unique_ptr<CSociete> societe;
  std::unique_ptr<CArticle> articles;

  Dossier() {
    char name[] = "/tmp/bench-lignes-XXXXXX";
    const std::string folder = mkdtemp(name);
    if (!bench::OpenDossier(dico, schema, app, folder)) std::abort();
    societe = std::make_unique<CSociete>();
    if (societe->InitSociete() < 0) std::abort();
    app.SetSociete(societe.get());
    CRemise remises;
    remises.InitBuffer();
    auto* rr = static_cast<uint8_t*>(remises.GetBuffer());
    std::strcpy(reinterpret_cast<char*>(rr), "R1");
    rr[CRemise::kTypeRemiseVente] = 1;
    RecordPut(rr, CRemise::kSeuilVente, 1.0);
    RecordPut(rr, CRemise::kTauxVente, 5.0);
    if (remises.Insert() < 0) std::abort();
    articles = std::make_unique<CArticle>();
    articles->StartTransaction();
    for (int n = 0; n < kArticles; ++n) {
      articles->InitBuffer();
      auto* r = static_cast<uint8_t*>(articles->GetBuffer());
      std::snprintf(reinterpret_cast<char*>(r + CArticle::kCodeArt), dict::Article::CodeArt.width, "A%09d", n);
      std::snprintf(reinterpret_cast<char*>(r + CArticle::kDesignation), dict::Article::Designation.width,
                    "Article numero %d", n);
      std::strcpy(reinterpret_cast<char*>(r + CArticle::kCodeOption1), "R1");
      RecordPut(r, CArticle::kPxVenteHT, 10.0 + n % 50);
      RecordPut(r, CArticle::kPxVenteTTC, 12.0 + n % 50);
      RecordPut<float>(r, dict::Article::QteDefaut.offset, 2.0f);
      r[CArticle::kCodeTVA] = 1;
      if (articles->Insert() < 0) std::abort();
    }
    articles->CloseTransaction();
  }
};

Dossier& LeDossier() {
  static Dossier dossier;
  return dossier;
}

void CalculDesLignes(benchmark::State& state) {
  LeDossier();
  std::vector<uint8_t> piece(CPiece::kTailleRecord, 0);
  piece[CPiece::kTypePiece] = TypePiece::kFacture;
  RecordPut(piece.data(), CPiece::kTauxRemise, 3.0);
  RecordPut(piece.data(), CPiece::kTauxRemiseSupp, 2.0);
  CLigne lignes;
  lignes.SetEntete(piece.data());
  const double tva[10] = {0, 20, 5.5}, tpf[10] = {0, 1.5};
  for (auto _ : state) {
    for (int n = 0; n < kLignesCalculees; ++n) {
      lignes.InitBuffer();
      auto* r = static_cast<uint8_t*>(lignes.GetBuffer());
      r[CLigne::kTypePiece] = TypePiece::kFacture;
      r[CLigne::kCodeTVA] = 1 + n % 2;
      r[CLigne::kCodeTPF] = 1;
      r[CLigne::kCalculTPF] = n % 3;
      RecordPut(r, CLigne::kPxUnitHT, 0.01 * (n % 10000) + 1.005);
      RecordPut(r, CLigne::kQuantite, 1.0 + n % 40);
      RecordPut(r, CLigne::kTauxRemise, static_cast<double>(n % 15));
      RecordPut<float>(r, CLigne::kColisage, 12.0f);
      RecordPut<int32_t>(r, CLigne::kPointsUnitaires, 3);
      lignes.GetCalcul().CalcLigneDevise(tva, tpf, 0, false);
      benchmark::DoNotOptimize(r);
    }
  }
  state.counters["us_per_line"] = benchmark::Counter(static_cast<double>(kLignesCalculees) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(CalculDesLignes)->Unit(benchmark::kMillisecond)->Iterations(3);

void LignesDepuisArticles(benchmark::State& state) {
  Dossier& dossier = LeDossier();
  std::vector<uint8_t> piece(CPiece::kTailleRecord, 0);
  piece[CPiece::kTypePiece] = TypePiece::kFacture;
  CLigne lignes;
  lignes.SetEntete(piece.data());
  const double tva[10] = {0, 20};
  char code[dict::Article::CodeArt.width] = {};
  for (auto _ : state) {
    for (int n = 0; n < kLignesRemplies; ++n) {
      std::snprintf(code, sizeof code, "A%09d", (n * 7919) % kArticles);
      if (dossier.articles->GetEqual(dict::Article::Key0.number, code, sizeof code) < 0) std::abort();
      lignes.InitBuffer();
      static_cast<uint8_t*>(lignes.GetBuffer())[CLigne::kTypePiece] = TypePiece::kFacture;
      lignes.InitLigneArticle(*dossier.articles, piece.data());
      lignes.GetCalcul().CalcLigneDevise(tva, tva, 0, false);
    }
  }
  state.counters["us_per_line"] = benchmark::Counter(static_cast<double>(kLignesRemplies) * state.iterations(),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(LignesDepuisArticles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
