// The dashboard page generated over a dossier of a year of invoices and
// tickets, 5,000 customers and 20,000 articles with their statistics of
// the two calendar years the twelve months span, beside plain SQLite
// computing the same: the five rankings (top 5 by turnover, quantity and
// margin) from the same statistics records, the twelve months' totals,
// the day's turnover from the day's documents and the due totals from the
// day table. Alternated blocks; prints each side's time and the ratio with
// its spread, for 100,000 then 200,000 documents. Arguments: the rounds
// (3), then the document counts.
#include <sqlite3.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/GDataTable.h"
#include "dict/Piece.h"
#include "dict/StatArt.h"
#include "dict/StatArtMaster.h"
#include "dict/StatCli.h"
#include "dict/StatEch.h"
#include "dict/StatFamArt.h"
#include "dict/StatFamCli.h"
#include "framework/orvasse/ESchema.h"
#include "reports/dashboard/DashboardPage.h"

namespace {

const EDate kToday(2026, 6, 30);
constexpr int kCustomers = 5000, kArticles = 20000, kFamilies = 50, kMasters = 500;

std::string Code(char prefix, int n) { return prefix + std::to_string(n); }

bool Insert(GDataTable& table, const std::function<void(uint8_t*)>& fill) {
  table.InitBuffer();
  fill(static_cast<uint8_t*>(table.GetBuffer()));
  return table.GDataTable::Insert() >= 0;
}

// Statistics of the two years for `count` codes of one table.
bool FillStats(int id, int count, char prefix, int codeWidth, int annee, int ht, int qte, int marge) {
  GDataTable table(id);
  for (int year : {2025, 2026})
    for (int n = 0; n < count; ++n)
      if (!Insert(table, [&](uint8_t* r) {
            RecordPutText(r, 0, codeWidth, Code(prefix, n).c_str());
            RecordPut<int16_t>(r, annee, static_cast<int16_t>(year));
            for (int m = 0; m < 12; ++m) {
              const double v = 1 + (n * 7919 + m * 31 + year) % 1000;
              RecordPut<double>(r, ht + 8 * m, v);
              if (qte >= 0) RecordPut<double>(r, qte + 16 * m, v / 10);
              if (marge >= 0) RecordPut<double>(r, marge + 8 * m, v / 3);
            }
          }))
        return false;
  return true;
}

bool Fill(int documents) {
  GDataTable pieces(CPiece::kTableId);
  if (!pieces.StartTransaction()) return false;
  for (int n = 0; n < documents; ++n) {
    EDate date = kToday;
    date += -(n % 365);
    if (!Insert(pieces, [&](uint8_t* p) {
          p[CPiece::kTypePiece] = n % 3 == 0 ? TypePiece::kFacture : TypePiece::kTicketCaisse;
          RecordPut<int32_t>(p, CPiece::kNumeroPiece, n + 1);
          RecordPut<EDate>(p, CPiece::kDatePiece, date);
          RecordPutText(p, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, Code('C', n % kCustomers).c_str());
          RecordPut<double>(p, CPiece::kTotalHTNet, 10 + n % 90);
          RecordPut<double>(p, CPiece::kNetAPayerHorsPort, 12 + n % 90);
        }))
      return false;
  }
  GDataTable jours(dict::StatEch::kTableId);
  for (int d = 0; d < 365; ++d) {
    EDate date = kToday;
    date += 30 - d;
    if (!Insert(jours, [&](uint8_t* r) {
          RecordPut<EDate>(r, dict::StatEch::DateEch.offset, date);
          RecordPut<double>(r, dict::StatEch::TotalEch.offset, 100);
        }))
      return false;
  }
  namespace A = dict::StatArt;
  namespace F = dict::StatFamArt;
  namespace M = dict::StatArtMaster;
  return FillStats(dict::StatCli::kTableId, kCustomers, 'C', 11, dict::StatCli::Annee.offset,
                   dict::StatCli::TaxeHTCAMois.offset, -1, -1) &&
         FillStats(dict::StatFamCli::kTableId, kFamilies, 'F', 7, dict::StatFamCli::Annee.offset,
                   dict::StatFamCli::TaxeHTCAMois.offset, -1, -1) &&
         FillStats(A::kTableId, kArticles, 'A', 17, A::Annee.offset, A::MontantVentesNet.offset, A::VentesMois.offset,
                   A::Marge.offset) &&
         FillStats(F::kTableId, kFamilies, 'G', 9, F::Annee.offset, F::MontantVentesNet.offset, F::Ventes.offset,
                   F::Marge.offset) &&
         FillStats(M::kTableId, kMasters, 'M', 8, M::Annee.offset, M::MontantVentesNet.offset, M::Ventes.offset,
                   M::Marge.offset) &&
         pieces.CloseTransaction();
}

// The plain side: the same records read with SQL, the same sums and
// rankings made.
class PlainDashboard {
 public:
  explicit PlainDashboard(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    for (const char* table : {"StatCli", "StatFamCli", "StatArt", "StatFamArt", "StatArtMaster"})
      m_stats.push_back(PlainPrepare(m_db, (std::string("SELECT pos, rec FROM ") + table).c_str()));
    m_day = PlainPrepare(m_db, "SELECT pos, rec FROM Piece WHERE k1 = ?");
    m_due = PlainPrepare(m_db, "SELECT pos, rec FROM StatEch");
  }
  ~PlainDashboard() {
    for (sqlite3_stmt* s : m_stats) sqlite3_finalize(s);
    sqlite3_finalize(m_day);
    sqlite3_finalize(m_due);
    sqlite3_close(m_db);
  }
  bool IsReady() const {
    return m_day && m_due && std::all_of(m_stats.begin(), m_stats.end(), [](sqlite3_stmt* s) { return s; });
  }
  double Run() {
    struct Source {
      int code, annee, ht, qte, marge;
    };
    const Source sources[] = {
        {11, dict::StatCli::Annee.offset, dict::StatCli::TaxeHTCAMois.offset, -1, -1},
        {7, dict::StatFamCli::Annee.offset, dict::StatFamCli::TaxeHTCAMois.offset, -1, -1},
        {17, dict::StatArt::Annee.offset, dict::StatArt::MontantVentesNet.offset, dict::StatArt::VentesMois.offset,
         dict::StatArt::Marge.offset},
        {9, dict::StatFamArt::Annee.offset, dict::StatFamArt::MontantVentesNet.offset, dict::StatFamArt::Ventes.offset,
         dict::StatFamArt::Marge.offset},
        {8, dict::StatArtMaster::Annee.offset, dict::StatArtMaster::MontantVentesNet.offset,
         dict::StatArtMaster::Ventes.offset, dict::StatArtMaster::Marge.offset},
    };
    const int y = kToday.GetYear(), mois = kToday.GetMonth();
    double check = 0;
    m_dayRows = 0;
    for (size_t t = 0; t < m_stats.size(); ++t) {
      const Source& s = sources[t];
      struct Row {
        double ca = 0, qte = 0, marge = 0;
      };
      std::unordered_map<std::string, Row> rows;
      while (sqlite3_step(m_stats[t]) == SQLITE_ROW) {
        const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(m_stats[t], 1));
        const int an = RecordGet<int16_t>(r, s.annee);
        const int du = an == y - 1 ? mois + 1 : 1, au = an == y - 1 ? 12 : an == y ? mois : 0;
        Row* row = nullptr;
        for (int m = du; m <= au; ++m) {
          if ((s.qte >= 0 ? RecordGet<double>(r, s.qte + 16 * (m - 1)) : RecordGet<double>(r, s.ht + 8 * (m - 1))) == 0)
            continue;
          if (!row) row = &rows[std::string(reinterpret_cast<const char*>(r), strnlen(reinterpret_cast<const char*>(r), s.code))];
          row->ca += RecordGet<double>(r, s.ht + 8 * (m - 1));
          if (s.qte >= 0) {
            row->qte += RecordGet<double>(r, s.qte + 16 * (m - 1));
            row->marge += RecordGet<double>(r, s.marge + 8 * (m - 1));
          }
        }
        if (row) row->ca = std::round(row->ca);
      }
      sqlite3_reset(m_stats[t]);
      std::vector<std::pair<std::string, Row>> all(rows.begin(), rows.end());
      for (double Row::*figure : {&Row::ca, &Row::qte, &Row::marge}) {
        const size_t n = std::min<size_t>(5, all.size());
        std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), all.end(),
                          [figure](const auto& a, const auto& b) {
                            return a.second.*figure != b.second.*figure ? a.second.*figure > b.second.*figure
                                                                        : a.first < b.first;
                          });
        if (n) check += all[0].second.*figure;
      }
    }
    // The day's documents by their key (type, date).
    for (const uint8_t type : {TypePiece::kFacture, TypePiece::kTicketCaisse}) {
      // The stored key: the type, then the year (sign bit flipped, big-endian),
      // the month and the day.
      const int an = kToday.GetYear() ^ 0x8000;
      const uint8_t key[5] = {type, static_cast<uint8_t>(an >> 8), static_cast<uint8_t>(an & 0xFF),
                              static_cast<uint8_t>(kToday.GetMonth()), static_cast<uint8_t>(kToday.GetDay())};
      sqlite3_bind_blob(m_day, 1, key, sizeof key, SQLITE_STATIC);
      while (sqlite3_step(m_day) == SQLITE_ROW) {
        const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(m_day, 1));
        check += RecordGet<double>(p, CPiece::kTotalHTNet);
        ++m_dayRows;
      }
      sqlite3_reset(m_day);
    }
    while (sqlite3_step(m_due) == SQLITE_ROW)
      check += RecordGet<double>(static_cast<const uint8_t*>(sqlite3_column_blob(m_due, 1)), dict::StatEch::TotalEch.offset);
    sqlite3_reset(m_due);
    g_plainPosition = static_cast<int64_t>(check);
    return check;
  }
  long DayRows() const { return m_dayRows; }

 private:
  sqlite3* m_db = nullptr;
  std::vector<sqlite3_stmt*> m_stats;
  sqlite3_stmt *m_day = nullptr, *m_due = nullptr;
  long m_dayRows = 0;
};

bool Measure(int documents, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-dashboard-XXXXXX");
  if (!Fill(documents)) {
    std::fprintf(stderr, "the dossier could not be filled\n");
    return false;
  }
  PlainDashboard plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  QTemporaryDir work;
  const std::string templateText =
      "<html><head></head><body>${Variable.CAJour} ${Variable.CAAnnee} ${Variable.Retard}"
      "<!--CliDeb-->${TQstat.Code}<!--CliFin--><!--FamCliDeb-->${TQstat.Code}<!--FamCliFin-->"
      "<!--ArtCaDeb-->${TQstat.Code}<!--ArtCaFin--><!--ArtQteDeb-->${TQstat.Code}<!--ArtQteFin-->"
      "<!--ArtMargeDeb-->${TQstat.Code}<!--ArtMargeFin--><!--FamArtCaDeb-->${TQstat.Code}<!--FamArtCaFin-->"
      "<!--ArtMasterCaDeb-->${TQstat.Code}<!--ArtMasterCaFin--></body></html>";
  dashboard::PageContext context;
  context.today = kToday;
  context.workFolder = work.path().toStdString().c_str();
  bool ok = true;
  const Alternated a = Alternate(
      rounds, 1,
      [&] {
        Chaine path;
        ok = ok && dashboard::GenerateDashboardPage(templateText.c_str(), context, path);
      },
      [&] { plain.Run(); });
  std::printf("%d documents, %d customers, %d articles (two years of statistics): day rows %ld\n", documents,
              kCustomers, kArticles, plain.DayRows());
  std::printf("page generation %7.3f s | plain SQLite %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework,
              a.plain, a.ratio, a.low, a.high, rounds);
  if (!ok) std::fprintf(stderr, "a generation failed\n");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  std::vector<int> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {100000, 200000};
  for (int count : counts)
    if (!Measure(count, rounds)) return 1;
  return 0;
}
