// The sales screen's article pad of 63 buttons paged ">>" after ">>"
// through the 20,000 articles of one family (beside 20,000 of another),
// against plain SQLite reading the same 63 records of each page on the
// same index from the page's first one. Alternated blocks of a whole walk
// in one process; prints the time per page of both sides with the ratio
// and its spread, then the pad's time per page over the first and over
// the last pages, which are to be the same.
#include <sqlite3.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/Famille.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/pads/CButtonFormArticle.h"
#include "register/touch/CXTCaptionCaisse.h"

namespace {

constexpr int kParFamille = 20000;
constexpr int kBoutons = 63;  // 9 × 7 cells of 70 × 40
constexpr int kRounds = 8;  // per side
constexpr int kPages = (kParFamille + kBoutons - 1) / kBoutons;

void Article(uint8_t* a, const char* famille, int n) {
  char code[CArticle::kCodeArtSize];
  std::snprintf(code, sizeof code, "%s%07d", famille, n);
  RecordPutText(a, CArticle::kCodeArt, CArticle::kCodeArtSize, code);
  RecordPutText(a, CArticle::kDesignation, CArticle::kDesignationSize, code);
  RecordPutText(a, CArticle::kCodeFam, CArticle::kCodeFamSize, famille);
  RecordPut<int16_t>(a, CArticle::kStatut, CArticle::statutActif);
}

double Secondes(std::chrono::steady_clock::time_point depuis) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - depuis).count();
}

double Moyenne(const std::vector<double>& v) {
  double somme = 0;
  for (double x : v) somme += x;
  return v.empty() ? 0 : somme / double(v.size());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  bench::CompanyDossier dossier("/tmp/bench-article-pad-XXXXXX");

  std::vector<uint8_t> famille(dict::Famille::kSize, 0);
  RecordPutText(famille.data(), dict::Famille::Code.offset, dict::Famille::Code.width, "FRUITS");
  RecordPutText(famille.data(), dict::Famille::Libelle.offset, dict::Famille::Libelle.width, "Fruits");
  sqlite3* db = PlainOpenTable(dossier.folder + "/plain.db", 1);
  sqlite3_stmt* insert = PlainPrepare(db, "INSERT INTO t(rec, k0) VALUES(?1, ?2)");
  {
    CArticle articles;
    articles.StartTransaction();
    PlainExec(db, "BEGIN");
    for (const char* code : {"FRUITS", "LEGUMES"}) {
      for (int n = 0; n < kParFamille; ++n) {
        articles.InitBuffer();
        auto* a = static_cast<uint8_t*>(articles.GetBuffer());
        Article(a, code, n);
        if (articles.Insert() < 0) std::abort();
        sqlite3_bind_blob(insert, 1, a, articles.GetSizeBuffer(), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 2, a + CArticle::kCodeFam, CArticle::kCodeFamSize, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
        sqlite3_reset(insert);
      }
    }
    articles.CloseTransaction();
    PlainExec(db, "COMMIT");
  }
  sqlite3_finalize(insert);
  std::vector<uint8_t> record(static_cast<size_t>(CArticle().GetSizeBuffer()));
  // A page: the 63 records from the page's first, and the first of the next.
  sqlite3_stmt* page = PlainPrepare(db, "SELECT pos, rec FROM t WHERE k0 = ?1 AND pos >= ?2 ORDER BY k0, pos LIMIT ?3");
  std::vector<uint8_t> cle(CArticle::kCodeFamSize, 0);
  std::memcpy(cle.data(), "FRUITS", 6);

  CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(true, false);
  if (!frame) std::abort();
  CButtonFormArticle& pad = *frame->GetPadArticles();
  pad.SetFamille(famille.data());
  pad.CalculerDisposition(9 * 70, 7 * 40);
  pad.CreerBoutons(true);
  if (pad.GetNbBoutons() != kBoutons) std::abort();

  std::vector<double> parPage(kPages, 0);
  int pagesPad = 0, pagesPlain = 0;
  const Alternated a = Alternate(
      kRounds, kPages,
      [&] {
        pad.SetFamille(nullptr);
        pad.SetFamille(famille.data());
        pad.CreerBoutons(false);
        pagesPad = 1;
        for (int p = 1; p < kPages; ++p) {
          const auto debut = std::chrono::steady_clock::now();
          pad.OnPaneCommand(CXTCaptionCaisse::kCmdNext, nullptr);
          parPage[size_t(p)] += Secondes(debut);
          if (pad.GetPagination().Page() == p) ++pagesPad;
        }
      },
      [&] {
        pagesPlain = 0;
        int64_t depuis = 0;
        for (int p = 0; p < kPages; ++p) {
          sqlite3_bind_blob(page, 1, cle.data(), int(cle.size()), SQLITE_STATIC);
          sqlite3_bind_int64(page, 2, depuis);
          sqlite3_bind_int(page, 3, kBoutons + 1);
          int lignes = 0;
          while (sqlite3_step(page) == SQLITE_ROW) {
            if (lignes++ == kBoutons) {
              depuis = sqlite3_column_int64(page, 0);
              break;
            }
            std::memcpy(record.data(), sqlite3_column_blob(page, 1), record.size());
            g_plainPosition = sqlite3_column_int64(page, 0);
          }
          sqlite3_reset(page);
          if (lignes > 0) ++pagesPlain;
        }
      });
  std::printf("pages walked: pad %d, SQLite %d of %d\n", pagesPad, pagesPlain, kPages);
  PrintAlternated("article pad, per page", kRounds, a);
  // The pad's time per page at the start and at the end of the family.
  const std::vector<double> premieres(parPage.begin() + 1, parPage.begin() + 31);
  const std::vector<double> dernieres(parPage.end() - 31, parPage.end() - 1);
  const double debut = Moyenne(premieres), fin = Moyenne(dernieres);
  std::printf("pad per page: pages 1-30 %.2f us, last 30 pages %.2f us, ratio %.2f\n", debut / (kRounds + 1) * 1e6,
              fin / (kRounds + 1) * 1e6, debut > 0 ? fin / debut : 0);
  delete frame;
  sqlite3_finalize(page);
  sqlite3_close(db);
  return a.ratio <= 3 && pagesPad == kPages && pagesPlain == kPages && fin <= 1.5 * debut ? 0 : 1;
}
