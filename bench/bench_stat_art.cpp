// The article statistics of a year over every depot (CStatArt::
// CalcStatsAllDepots) for each of 100,000 articles of 3 depots and 3
// years of records, beside plain SQLite reading the same records of the
// same table and summing the same monthly buckets (before the year and in
// it) in the same process. Alternated blocks over the first 50,000 articles
// and over all of them; prints both sides' time per article, the ratio
// with its spread, and how each side grows from 50,000 to 100,000. Fails
// when the framework is more than 3 times slower. Arguments: the rounds
// (3), the articles (100,000).
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CStatArt.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/StatArt.h"
#include "framework/orvasse/EDataTable.h"

namespace {

namespace S = dict::StatArt;

constexpr int kAnneeFin = 2025;
const char* const kDepots[] = {"D1", "D2", "D3"};

void Code(uint8_t* r, int n) { std::snprintf(reinterpret_cast<char*>(r), S::CodeArt.width, "A%09d", n); }

// The stored families the computation sums, and whether each holds pairs.
struct Famille {
  int offset, doubles;
};
const Famille kFamilles[] = {
    {S::EntreesMois.offset, 2},      {S::SortiesMois.offset, 2},    {S::VentesMois.offset, 2},
    {S::CdesClientMois.offset, 2},   {S::CdesFournMois.offset, 2},  {S::MontantVentesNet.offset, 1},
    {S::Marge.offset, 1},            {S::MontantVentes.offset, 1},  {S::VentesCaisseMois.offset, 2},
    {S::MontantVentesNetCaisse.offset, 1}, {S::MargeCaisse.offset, 1},
};

// The plain side: per article and depot, its records up to the year in key
// order, each family's months summed before the year and in it.
struct Plain {
  sqlite3* db = nullptr;
  sqlite3_stmt* range = nullptr;
  std::vector<double> avant, periode;
  double total = 0;

  void Ouvrir(const std::string& folder) {
    sqlite3_open_v2((folder + "/tralon.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    range = PlainPrepare(db, "SELECT rec FROM StatArt WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0");
    avant.assign(2 * std::size(kFamilles), 0);
    periode.assign(2 * std::size(kFamilles), 0);
  }
  void Article(int n) {
    for (const char* depot : kDepots) {
      uint8_t bas[S::CodeDepot.End()] = {}, haut[S::CodeDepot.End()] = {};
      Code(bas, n);
      std::strcpy(reinterpret_cast<char*>(bas + S::CodeDepot.offset), depot);
      std::memcpy(haut, bas, sizeof bas);
      ++haut[sizeof haut - 1];
      sqlite3_bind_blob(range, 1, bas, sizeof bas, SQLITE_STATIC);
      sqlite3_bind_blob(range, 2, haut, sizeof haut, SQLITE_STATIC);
      std::fill(avant.begin(), avant.end(), 0.0);
      std::fill(periode.begin(), periode.end(), 0.0);
      while (sqlite3_step(range) == SQLITE_ROW) {
        const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(range, 0));
        const int annee = RecordGet<uint16_t>(r, S::Annee.offset);
        if (annee > kAnneeFin) break;
        std::vector<double>& sommes = annee < kAnneeFin ? avant : periode;
        for (size_t f = 0; f < std::size(kFamilles); ++f)
          for (int m = 0; m < 12; ++m)
            for (int k = 0; k < kFamilles[f].doubles; ++k)
              sommes[2 * f + k] += RecordGet<double>(r, kFamilles[f].offset + 8 * (kFamilles[f].doubles * m + k));
      }
      sqlite3_reset(range);
      total += periode[0] + avant[0];
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Rounds, then articles (100,000 unless told).
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int kArticles = argc > 2 ? std::atoi(argv[2]) : 100000;
  bench::CompanyDossier dossier("/tmp/bench-stat-art-XXXXXX");
  {
    EDataTable depots(dict::Depot::kTableId, nullptr);
    for (const char* code : kDepots) {
      depots.InitBuffer();
      std::strcpy(static_cast<char*>(depots.GetBuffer()), code);
      if (depots.Insert() < 0) return 1;
    }
    CDepot().ChargerCache();
    // The year records: every month of every family booked.
    CStatArt stats;
    auto* r = static_cast<uint8_t*>(stats.GetBuffer());
    if (!stats.StartTransaction()) return 1;
    for (int n = 0; n < kArticles; ++n)
      for (const char* depot : kDepots)
        for (int annee = kAnneeFin - 2; annee <= kAnneeFin; ++annee) {
          stats.InitBuffer();
          Code(r, n);
          std::strcpy(reinterpret_cast<char*>(r + S::CodeDepot.offset), depot);
          RecordPut<uint16_t>(r, S::Annee.offset, static_cast<uint16_t>(annee));
          for (int m = 1; m <= 12; ++m) {
            stats.MajEntrees(m, m + 2, 2 * (m + 2), true);
            stats.MajSorties(m, m, 2 * m, true);
            stats.MajVentes(m, m, m, 3 * m, true);
            stats.MajMarges(m, 5 * m, 6 * m, m, true);
            stats.MajCommandesClient(m, 1, 2, true);
          }
          if (stats.Insert() < 0) return 1;
        }
    if (!stats.CloseTransaction()) return 1;
  }
  Plain plain;
  plain.Ouvrir(dossier.folder);
  CStatArt stats;
  std::vector<uint8_t> article(static_cast<size_t>(dict::Article::kSize), 0);
  RecordPut(article.data(), dict::Article::PxRevient.offset, 2.0);
  const EDate debut(kAnneeFin, 1, 1), fin(kAnneeFin, 12, 31);
  double stock = 0;
  int sansFigures = 0;
  Alternated mesures[2];
  const int nombres[2] = {kArticles / 2, kArticles};
  for (int i = 0; i < 2; ++i) {
    const int n = nombres[i];
    mesures[i] = Alternate(
        rounds, n,
        [&] {
          for (int a = 0; a < n; ++a) {
            Code(article.data(), a);
            if (!stats.CalcStatsAllDepots(article.data(), debut, fin)) ++sansFigures;
            stock += RecordGet<double>(static_cast<const uint8_t*>(stats.GetBuffer()), S::QteStock.offset);
          }
        },
        [&] {
          for (int a = 0; a < n; ++a) plain.Article(a);
        });
    std::printf("%6d articles x 3 depots x 3 years: CalcStatsAllDepots %6.1f us | plain SQLite %6.1f us | ratio %.2f "
                "(%.2f-%.2f, %d rounds)\n",
                n, 1e6 * mesures[i].framework, 1e6 * mesures[i].plain, mesures[i].ratio, mesures[i].low,
                mesures[i].high, rounds);
  }
  // Per article the times stay: the whole grows with the articles.
  std::printf("growth from %d to %d articles: framework x%.2f, plain x%.2f (2.00: linear)\n", nombres[0], nombres[1],
              2 * mesures[1].framework / mesures[0].framework, 2 * mesures[1].plain / mesures[0].plain);
  sqlite3_finalize(plain.range);
  sqlite3_close(plain.db);
  if (sansFigures > 0 || stock <= 0) {
    std::printf("figures missing: %d articles\n", sansFigures);
    return 1;
  }
  return mesures[1].ratio <= 3 && mesures[0].ratio <= 3 ? 0 : 1;
}
