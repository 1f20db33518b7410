// The sales by tariff over a year of tickets (one article line each, the
// five tariffs and a few returns and invoiced tickets among them), summed
// into the day records and played into the trace output and the chart
// lists, beside plain SQLite doing the same work: the tickets read by their
// key (type, date) and summed by day and tariff, the lines read to leave
// out those that sold nothing. Alternated blocks; prints each side's time
// and the ratio with its spread for each count. Arguments: the rounds (3),
// then the ticket counts (50,000 and 100,000 by default: a ticket's header
// and line take some 12 KB, so a million tickets make a dossier of about
// 13 GB, and its filling transaction a journal as large).
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/GDataTable.h"
#include "data/Rounding.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/SStatParTarif.h"

namespace {

const EDate kDebut(2024, 1, 1), kFin(2024, 12, 31);

const char kModel[] = R"(<model family="StatVenteParTarif" name="Banc" margin="10">
  <section number="0" height="6"><text x="0" y="0" w="30" h="5">{StatParTarif.Date}</text>
    <text x="30" y="0" w="30" h="5">{StatParTarif.CA1}</text></section>
  <section number="1" height="40"><text x="0" y="0" w="30" h="5">{StatParTarif.NomTarifRang1}</text>
    <chart x="0" y="6" w="80" h="30" type="line" source="Graphique CA"/>
    <chart x="0" y="6" w="80" h="30" type="bar" source="Graphique Nombre de ventes"/>
    <chart x="0" y="6" w="80" h="30" type="pie" source="Répartition CA"/></section>
</model>)";

bool Fill(int tickets) {
  GDataTable pieces(CPiece::kTableId);
  GDataTable lignes(CLigne::kTableId);
  if (!pieces.StartTransaction()) return false;
  for (int n = 0; n < tickets; ++n) {
    EDate date = kDebut;
    date += n % 366;
    pieces.InitBuffer();
    auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
    p[CPiece::kTypePiece] = TypePiece::kTicketCaisse;
    RecordPutText(p, CPiece::kPrefixePiece, 4, "001");
    RecordPut<int32_t>(p, CPiece::kNumeroPiece, n + 1);
    RecordPut<EDate>(p, CPiece::kDatePiece, date);
    p[CPiece::kNumTarif] = static_cast<uint8_t>(n % 5);
    p[CPiece::kTypeTransfert] = n % 97 == 0 ? TypePiece::kFacture : 0;
    const double ht = 10 + (n % 900) / 100.0;
    RecordPut<double>(p, CPiece::kTotalHTBrut, ht);
    RecordPut<double>(p, CPiece::kTotalHTNet, ht);
    RecordPut<double>(p, CPiece::kTotalMarge, ht / 3);
    if (pieces.GDataTable::Insert() < 0) return false;
    lignes.InitBuffer();
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    std::memcpy(l, p, CPiece::kTailleIdentite);
    RecordPut<double>(l, CLigne::kPosition, 1);
    l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    RecordPut<double>(l, CLigne::kQuantite, n % 53 == 0 ? -1 : 1);
    RecordPut<EDate>(l, CLigne::kDatePiece, date);
    if (lignes.GDataTable::Insert() < 0) return false;
  }
  return pieces.CloseTransaction();
}

// The plain side: the same rows by SQL, the same sums by day and tariff.
class PlainStat {
 public:
  explicit PlainStat(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    m_pieces = PlainPrepare(m_db, "SELECT rec FROM Piece WHERE k1 >= ? AND k1 <= ? ORDER BY k1, pos");
    m_lignes = PlainPrepare(m_db, "SELECT rec FROM Ligne");
  }
  ~PlainStat() {
    sqlite3_finalize(m_pieces);
    sqlite3_finalize(m_lignes);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_pieces && m_lignes; }
  // The days summed.
  size_t Run() {
    std::set<int32_t> vendus;
    while (sqlite3_step(m_lignes) == SQLITE_ROW) {
      const auto* l = static_cast<const uint8_t*>(sqlite3_column_blob(m_lignes, 0));
      if (l[CPiece::kTypePiece] == TypePiece::kTicketCaisse && l[CLigne::kTypeLigne] != CLigne::kLigneBonAchat &&
          RecordGet<double>(l, CLigne::kQuantite) > 0)
        vendus.insert(RecordGet<int32_t>(l, CPiece::kNumeroPiece));
    }
    sqlite3_reset(m_lignes);
    // The stored key: the type, then the year (sign bit flipped,
    // big-endian), the month and the day.
    const auto cle = [](const EDate& d, uint8_t* k) {
      const int an = d.GetYear() ^ 0x8000;
      k[0] = TypePiece::kTicketCaisse;
      k[1] = static_cast<uint8_t>(an >> 8);
      k[2] = static_cast<uint8_t>(an & 0xFF);
      k[3] = static_cast<uint8_t>(d.GetMonth());
      k[4] = static_cast<uint8_t>(d.GetDay());
    };
    uint8_t bas[5], haut[5];
    cle(kDebut, bas);
    cle(kFin, haut);
    sqlite3_bind_blob(m_pieces, 1, bas, sizeof bas, SQLITE_STATIC);
    sqlite3_bind_blob(m_pieces, 2, haut, sizeof haut, SQLITE_STATIC);
    struct Entree {
      uint32_t nombre = 0;
      double ca = 0, marge = 0;
    };
    std::map<uint32_t, std::array<Entree, 5>> jours;
    while (sqlite3_step(m_pieces) == SQLITE_ROW) {
      const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(m_pieces, 0));
      if (p[CPiece::kTypeTransfert] == TypePiece::kFacture) continue;
      if (!vendus.count(RecordGet<int32_t>(p, CPiece::kNumeroPiece))) continue;
      const int t = p[CPiece::kNumTarif] > 4 ? 0 : p[CPiece::kNumTarif];
      Entree& e = jours[RecordGet<uint32_t>(p, CPiece::kDatePiece)][static_cast<size_t>(t)];
      ++e.nombre;
      e.ca += RoundedToDecimals(RecordGet<double>(p, CPiece::kTotalHTNet), 2);
      e.marge += RecordGet<double>(p, CPiece::kTotalMarge);
    }
    sqlite3_reset(m_pieces);
    g_plainPosition = static_cast<int64_t>(jours.size());
    return jours.size();
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_pieces = nullptr, *m_lignes = nullptr;
};

bool Measure(int tickets, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-stat-tarif-XXXXXX");
  if (!Fill(tickets)) {
    std::fprintf(stderr, "the dossier could not be filled\n");
    return false;
  }
  QDir dir(QString::fromStdString(dossier.folder));
  const QString model = dir.filePath(QStringLiteral("tarif.xml"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(kModel);
  }
  const QString trace = dir.filePath(QStringLiteral("trace.txt"));
  PlainStat plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  bool ok = true;
  size_t jours = 0;
  const Alternated a = Alternate(
      rounds, 1,
      [&] {
        auto* provider = new SStatParTarif;
        provider->m_options.debut = kDebut;
        provider->m_options.fin = kFin;
        provider->SetTarifs(0, 4);
        if (provider->Calculer() != SStatParTarif::Calcul::Rempli) {
          ok = false;
          delete provider;
          return;
        }
        provider->SetModelPath(FromQString(model));
        provider->SetTraceOutput(FromQString(trace));
        provider->SetOutputKind(SPrintBase::kOutputExport);
        provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("tarif.csv"))));
        provider->m_outputCommand = ID_REPORT_EXPORT;
        provider->RunReport(nullptr, &SStatParTarif::Callback, "Tarifs");
      },
      [&] { jours = plain.Run(); });
  QFile file(trace);
  long days = 0;
  if (file.open(QIODevice::ReadOnly))
    while (!file.atEnd()) days += file.readLine().startsWith("0\t") ? 1 : 0;
  std::printf("%d tickets over 2024: %ld days traced, plain days %zu\n", tickets, days, jours);
  std::printf("sales by tariff %7.3f s | plain SQLite %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework,
              a.plain, a.ratio, a.low, a.high, rounds);
  return ok && days == static_cast<long>(jours);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  std::vector<int> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {50000, 100000};
  for (int count : counts)
    if (!Measure(count, rounds)) return 1;
  return 0;
}
