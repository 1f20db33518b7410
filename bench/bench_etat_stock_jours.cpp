// The stock state of a period cut inside months (CStatArtEtatStock::
// CalcStats from 10 March to 20 May) for each of 20,000 articles of 3
// depots, four lines each (two replayed before the start, one taken out
// after the end), beside plain SQLite doing the same work in the same
// process: in a transaction it rolls back, it reads the same lines on the
// line table's article and date key, takes each one's stock and statistics
// back out of the article's and the statistics' records (and books those
// before the start again, a month earlier), then reads the article's
// statistics records of the depot and sums their months. Alternated blocks
// over 10,000 and 20,000 articles; prints both sides' time per article, the
// ratio with its spread and how each grows. Fails when the framework is
// more than 4 times slower. Arguments: the rounds (3), the articles
// (20,000).
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/CStatArtEtatStock.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "dict/Article.h"
#include "dict/Depot.h"
#include "dict/Ligne.h"
#include "dict/StatArt.h"
#include "framework/orvasse/EDataTable.h"

namespace {

namespace A = dict::Article;
namespace L = dict::Ligne;
namespace S = dict::StatArt;

const char* const kDepots[] = {"D1", "D2", "D3"};
void Code(uint8_t* r, int n) { std::snprintf(reinterpret_cast<char*>(r), A::CodeArt.width, "A%09d", n); }
const char* DepotDe(int n) { return kDepots[n % 3]; }

struct LigneBench {
  uint8_t type;
  double quantite;
  EDate date;
};
const LigneBench kLignes[] = {{13, 10, EDate(2025, 3, 2)},
                              {25, 1, EDate(2025, 3, 5)},
                              {25, 2, EDate(2025, 4, 15)},
                              {25, 3, EDate(2025, 5, 25)}};

// The stored form of the line table's key 1 (article, date) and of the
// statistics' key 0 (article, depot, year).
std::string CleLigne(int n, const EDate& d) {
  std::string k(A::CodeArt.width, '\0');
  Code(reinterpret_cast<uint8_t*>(k.data()), n);
  // The year as a signed 16-bit integer: its sign bit flipped.
  k += static_cast<char>((d.GetYear() >> 8) ^ 0x80);
  k += static_cast<char>(d.GetYear() & 0xFF);
  k += static_cast<char>(d.GetMonth());
  k += static_cast<char>(d.GetDay());
  return k;
}
std::string CleStat(int n, int annee) {
  std::string k(S::Annee.offset, '\0');
  Code(reinterpret_cast<uint8_t*>(k.data()), n);
  std::strcpy(k.data() + S::CodeDepot.offset, DepotDe(n));
  k += static_cast<char>(annee >> 8);
  k += static_cast<char>(annee & 0xFF);
  return k;
}

// The plain side.
struct Plain {
  sqlite3* db = nullptr;
  sqlite3_stmt *lignes = nullptr, *article = nullptr, *majArticle = nullptr, *stat = nullptr, *majStat = nullptr,
               *stats = nullptr;
  std::vector<uint8_t> rec;
  double total = 0;

  void Ouvrir(const std::string& folder) {
    sqlite3_open((folder + "/tralon.db").c_str(), &db);
    sqlite3_busy_timeout(db, 5000);
    lignes = PlainPrepare(db, "SELECT rec FROM Ligne WHERE k1 >= ?1 AND k1 <= ?2 ORDER BY k1");
    article = PlainPrepare(db, "SELECT pos, rec FROM Article WHERE k0 = ?1");
    majArticle = PlainPrepare(db, "UPDATE Article SET rec = ?2 WHERE pos = ?1");
    stat = PlainPrepare(db, "SELECT pos, rec FROM StatArt WHERE k0 = ?1");
    majStat = PlainPrepare(db, "UPDATE StatArt SET rec = ?2 WHERE pos = ?1");
    stats = PlainPrepare(db, "SELECT rec FROM StatArt WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0");
  }
  // Reads the record of `select` at `cle`, changes it, writes it.
  template <typename Fn>
  void Changer(sqlite3_stmt* select, sqlite3_stmt* update, const std::string& cle, Fn&& change) {
    sqlite3_bind_blob(select, 1, cle.data(), static_cast<int>(cle.size()), SQLITE_STATIC);
    if (sqlite3_step(select) == SQLITE_ROW) {
      const int64_t pos = sqlite3_column_int64(select, 0);
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(select, 1));
      rec.assign(r, r + sqlite3_column_bytes(select, 1));
      change(rec.data());
      sqlite3_reset(select);
      sqlite3_bind_int64(update, 1, pos);
      sqlite3_bind_blob(update, 2, rec.data(), static_cast<int>(rec.size()), SQLITE_STATIC);
      sqlite3_step(update);
      sqlite3_reset(update);
    }
    sqlite3_reset(select);
  }
  // The line's movement on the article and its statistics, at `date`.
  void Mouvoir(int n, const uint8_t* l, const EDate& date, double sens) {
    const double q = sens * RecordGet<double>(l, L::Quantite.offset);
    const bool entree = l[L::TypePiece.offset] == 13;
    std::string cle(A::CodeArt.width, '\0');
    Code(reinterpret_cast<uint8_t*>(cle.data()), n);
    Changer(article, majArticle, cle, [&](uint8_t* r) {
      const int champ = entree ? A::QteEntrees.offset : A::QteSorties.offset;
      RecordPut<double>(r, champ, RecordGet<double>(r, champ) + q);
      RecordPut<double>(r, champ + 8, RecordGet<double>(r, champ + 8) + 2 * q);
    });
    Changer(stat, majStat, CleStat(n, date.GetYear()), [&](uint8_t* r) {
      const int bucket = (entree ? S::EntreesMois : S::SortiesMois).At(date.GetMonth() - 1);
      RecordPut<double>(r, bucket, RecordGet<double>(r, bucket) + q);
      RecordPut<double>(r, bucket + 8, RecordGet<double>(r, bucket + 8) + 2 * q);
    });
  }
  void Rejouer(int n, const EDate& du, const EDate& au, bool avant) {
    const std::string bas = CleLigne(n, du), haut = CleLigne(n, au);
    sqlite3_bind_blob(lignes, 1, bas.data(), static_cast<int>(bas.size()), SQLITE_STATIC);
    sqlite3_bind_blob(lignes, 2, haut.data(), static_cast<int>(haut.size()), SQLITE_STATIC);
    std::vector<std::vector<uint8_t>> lues;
    while (sqlite3_step(lignes) == SQLITE_ROW) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(lignes, 0));
      if (std::strcmp(reinterpret_cast<const char*>(r + L::CodeDepot.offset), DepotDe(n)) != 0) continue;
      lues.emplace_back(r, r + sqlite3_column_bytes(lignes, 0));
    }
    sqlite3_reset(lignes);
    for (const std::vector<uint8_t>& l : lues) {
      Mouvoir(n, l.data(), RecordGet<EDate>(l.data(), L::DatePiece.offset), -1);
      if (avant) Mouvoir(n, l.data(), EDate(2025, 2, 28), 1);
    }
  }
  void Article(int n) {
    PlainExec(db, "BEGIN");
    Rejouer(n, EDate(2025, 3, 1), EDate(2025, 3, 9), true);
    Rejouer(n, EDate(2025, 5, 21), EDate(2025, 5, 31), false);
    const std::string bas = CleStat(n, 0), haut = CleStat(n, 0xFFFF);
    sqlite3_bind_blob(stats, 1, bas.data(), static_cast<int>(bas.size()), SQLITE_STATIC);
    sqlite3_bind_blob(stats, 2, haut.data(), static_cast<int>(haut.size()), SQLITE_STATIC);
    double stock = 0;
    while (sqlite3_step(stats) == SQLITE_ROW) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(stats, 0));
      if (RecordGet<uint16_t>(r, S::Annee.offset) > 2025) break;
      for (int m = 0; m < 5; ++m)
        stock += RecordGet<double>(r, S::EntreesMois.At(m)) - RecordGet<double>(r, S::SortiesMois.At(m));
    }
    sqlite3_reset(stats);
    PlainExec(db, "ROLLBACK");
    total += stock;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int kArticles = argc > 2 ? std::atoi(argv[2]) : 20000;
  bench::CompanyDossier dossier("/tmp/bench-etat-stock-jours-XXXXXX");
  std::vector<std::vector<uint8_t>> articles;
  {
    EDataTable depots(dict::Depot::kTableId, nullptr);
    for (const char* code : kDepots) {
      depots.InitBuffer();
      std::strcpy(static_cast<char*>(depots.GetBuffer()), code);
      if (depots.Insert() < 0) return 1;
    }
    CDepot().ChargerCache();
    CArticle fiches;
    EDataTable lignes(L::kTableId, nullptr);
    if (!fiches.StartTransaction()) return 1;
    int32_t numero = 0;
    for (int n = 0; n < kArticles; ++n) {
      fiches.InitBuffer();
      auto* a = static_cast<uint8_t*>(fiches.GetBuffer());
      Code(a, n);
      RecordPut(a, A::PxAchat.offset, 2.0);
      RecordPut(a, A::PxRevient.offset, 2.0);
      if (fiches.Insert() < 0) return 1;
      for (const LigneBench& lb : kLignes) {
        lignes.InitBuffer();
        auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
        l[L::TypePiece.offset] = lb.type;
        l[L::Prefixe.offset] = 'S';
        RecordPut<int32_t>(l, L::NumPiece.offset, ++numero);
        RecordPut<double>(l, L::Position.offset, 1);
        Code(l + L::CodeArticle.offset, n);
        RecordPut(l, L::DatePiece.offset, lb.date);
        RecordPut(l, L::Quantite.offset, lb.quantite);
        RecordPut(l, L::PxRevient.offset, 2.0);
        std::strcpy(reinterpret_cast<char*>(l + L::CodeDepot.offset), DepotDe(n));
        if (!fiches.MAJStockLigne(l, true) || lignes.Insert() < 0) return 1;
      }
      char cle[A::CodeArt.width] = {};
      Code(reinterpret_cast<uint8_t*>(cle), n);
      if (fiches.GetEqual(0, cle, sizeof cle) < 0) return 1;
      const auto* a2 = static_cast<const uint8_t*>(fiches.GetBuffer());
      articles.emplace_back(a2, a2 + fiches.GetSizeBuffer());
    }
    if (!fiches.CloseTransaction()) return 1;
  }
  Plain plain;
  plain.Ouvrir(dossier.folder);
  CStatArtEtatStock etat;
  const EDate debut(2025, 3, 10), fin(2025, 5, 20);
  double stock = 0, sorties = 0;
  int sansFigures = 0;
  Alternated mesures[2];
  const int nombres[2] = {kArticles / 2, kArticles};
  for (int i = 0; i < 2; ++i) {
    const int n = nombres[i];
    mesures[i] = Alternate(
        rounds, n,
        [&] {
          for (int a = 0; a < n; ++a) {
            if (!etat.CalcStats(articles[static_cast<size_t>(a)].data(), DepotDe(a), debut, fin)) ++sansFigures;
            const auto* r = static_cast<const uint8_t*>(etat.GetBuffer());
            stock += RecordGet<double>(r, S::QteStock.offset);
            sorties += RecordGet<double>(r, S::QteSorties4.offset);
          }
        },
        [&] {
          for (int a = 0; a < n; ++a) plain.Article(a);
        });
    std::printf("%6d articles x 3 depots, 10/03 to 20/05: CStatArtEtatStock %6.1f us | plain SQLite %6.1f us | "
                "ratio %.2f (%.2f-%.2f, %d rounds)\n",
                n, 1e6 * mesures[i].framework, 1e6 * mesures[i].plain, mesures[i].ratio, mesures[i].low,
                mesures[i].high, rounds);
  }
  std::printf("growth from %d to %d articles: framework x%.2f, plain x%.2f (2.00: linear)\n", nombres[0], nombres[1],
              2 * mesures[1].framework / mesures[0].framework, 2 * mesures[1].plain / mesures[0].plain);
  for (sqlite3_stmt* s : {plain.lignes, plain.article, plain.majArticle, plain.stat, plain.majStat, plain.stats})
    sqlite3_finalize(s);
  sqlite3_close(plain.db);
  // Each article: 10 in, 1 out before the period, 2 in it, 3 after it.
  const int calculs = rounds + 1;
  const double attendu = calculs * (nombres[0] + nombres[1]);
  if (sansFigures > 0 || stock != 7 * attendu || sorties != 2 * attendu || plain.total != 7 * attendu) {
    std::printf("figures wrong: %d without figures, stock %.0f, exits %.0f, plain %.0f (expected %.0f, %.0f, %.0f)\n",
                sansFigures, stock, sorties, plain.total, 7 * attendu, 2 * attendu, 7 * attendu);
    return 1;
  }
  return mesures[1].ratio <= 4 && mesures[0].ratio <= 4 ? 0 : 1;
}
