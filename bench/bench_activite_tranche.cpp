// The activity by time slot over a year of tickets of three registers
// (one article line each, five salespersons, hours from 8:00 to 19:59, a
// few returns and invoiced tickets among them), summed into the work rows
// and played into the trace output, beside plain SQLite doing the same
// work: the tickets read by their key (type, date), their lines read for
// the quantities, and both sums by day, salesperson and hour and by day
// and hour. Alternated blocks; prints each side's time and the ratio with
// its spread for each count. Arguments: the rounds (3), then the ticket
// counts (50,000 and 100,000 by default: a ticket's header and line take
// some 12 KB, so a million tickets make a dossier of about 13 GB).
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
#include "reports/statistics/SActiviteTrancheHoraire.h"

namespace {

const EDate kDebut(2024, 1, 1), kFin(2024, 12, 31);

const char kModel[] = R"(<model family="StatCA!ActivitéHeure" name="Banc" margin="10">
  <section number="3" height="6"><text x="0" y="0" w="30" h="5">{TQstat.DebutTranche}</text>
    <text x="30" y="0" w="30" h="5">{TQstat.CAHT}</text></section>
  <section number="5" height="40"><text x="0" y="0" w="30" h="5">{TQstat.CAHT}</text>
    <chart x="0" y="6" w="80" h="30" type="line" source="Graphique Jour"/></section>
  <section number="8" height="6"><text x="0" y="0" w="30" h="5">{TQstat.DebutTranche}</text>
    <text x="30" y="0" w="30" h="5">{TQstat.CAHT}</text></section>
</model>)";
const char* const kCaisses[] = {"001", "002", "003"};
const char* const kVendeurs[] = {"V1", "V2", "V3", "V4", "V5"};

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
    RecordPutText(p, CPiece::kPrefixePiece, 4, kCaisses[n % 3]);
    RecordPutText(p, CPiece::kCodeRepresentant, 7, kVendeurs[(n / 3) % 5]);
    RecordPut<sTime>(p, CPiece::kHeureModif, sTime(8 + (n / 7) % 12, (n * 13) % 60, 0));
    RecordPut<int32_t>(p, CPiece::kNumeroPiece, n + 1);
    RecordPut<EDate>(p, CPiece::kDatePiece, date);
    p[CPiece::kTypeTransfert] = n % 97 == 0 ? TypePiece::kFacture : 0;
    const double ht = 10 + (n % 900) / 100.0;
    RecordPut<double>(p, CPiece::kTotalHTBrut, ht);
    RecordPut<double>(p, CPiece::kTotalHTNet, ht);
    RecordPut<double>(p, CPiece::kNetAPayer, ht);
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

// The plain side: the same rows by SQL, the same sums by day,
// salesperson and hour, then by day and hour, each row's share of its day.
class PlainActivite {
 public:
  explicit PlainActivite(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    m_pieces = PlainPrepare(m_db, "SELECT rec FROM Piece WHERE k1 >= ? AND k1 <= ? ORDER BY k1, pos");
    m_lignes = PlainPrepare(m_db, "SELECT rec FROM Ligne");
  }
  ~PlainActivite() {
    sqlite3_finalize(m_pieces);
    sqlite3_finalize(m_lignes);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_pieces && m_lignes; }
  // The rows summed.
  size_t Run() {
    struct Qte {
      double vendue = 0, retournee = 0;
      int bons = 0;
    };
    std::map<std::string, Qte> quantites;
    while (sqlite3_step(m_lignes) == SQLITE_ROW) {
      const auto* l = static_cast<const uint8_t*>(sqlite3_column_blob(m_lignes, 0));
      if (l[CPiece::kTypePiece] != TypePiece::kTicketCaisse) continue;
      Qte& q = quantites[std::string(reinterpret_cast<const char*>(l), CPiece::kTailleIdentite)];
      const double n = RecordGet<double>(l, CLigne::kQuantite);
      if (l[CLigne::kTypeLigne] == CLigne::kLigneBonAchat)
        ++q.bons;
      else if (n > 0)
        q.vendue += n;
      else
        q.retournee -= n;
    }
    sqlite3_reset(m_lignes);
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
    struct Somme {
      double ca = 0, ttc = 0, marge = 0, tickets = 0, articles = 0, part = 0;
      int bons = 0;
    };
    std::map<std::string, Somme> lignes;
    std::map<std::string, double> jours;
    while (sqlite3_step(m_pieces) == SQLITE_ROW) {
      const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(m_pieces, 0));
      if (p[CPiece::kTypeTransfert] == TypePiece::kFacture) continue;
      const sTime h = RecordGet<sTime>(p, CPiece::kHeureModif);
      if (h.hours < 8 || h.hours >= 20) continue;
      const Qte& q = quantites[std::string(reinterpret_cast<const char*>(p), CPiece::kTailleIdentite)];
      const std::string jour(reinterpret_cast<const char*>(p + CPiece::kDatePiece), 4);
      const std::string vendeur(reinterpret_cast<const char*>(p + CPiece::kCodeRepresentant));
      for (const std::string& k : {"SHV" + jour + vendeur + char(h.hours), "SH" + jour + char(h.hours)}) {
        Somme& s = lignes[k];
        s.ca += RecordGet<double>(p, CPiece::kTotalHTNet);
        s.ttc += RecordGet<double>(p, CPiece::kNetAPayer);
        s.marge += RecordGet<double>(p, CPiece::kTotalMarge);
        s.tickets += 1;
        s.articles += q.vendue - q.retournee;
        s.bons += q.bons;
        jours[k.substr(0, k[2] == 'V' ? 7 : 6)] += RecordGet<double>(p, CPiece::kTotalHTNet);
      }
    }
    sqlite3_reset(m_pieces);
    for (auto& [k, s] : lignes) {
      const double total = jours[k.substr(0, k[2] == 'V' ? 7 : 6)];
      if (total != 0) s.part = s.ca / total * 100;
    }
    g_plainPosition = static_cast<int64_t>(lignes.size());
    return lignes.size();
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_pieces = nullptr, *m_lignes = nullptr;
};

bool Measure(int tickets, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-activite-XXXXXX");
  if (!Fill(tickets)) {
    std::fprintf(stderr, "the dossier could not be filled\n");
    return false;
  }
  QDir dir(QString::fromStdString(dossier.folder));
  const QString model = dir.filePath(QStringLiteral("activite.xml"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(kModel);
  }
  const QString trace = dir.filePath(QStringLiteral("trace.txt"));
  PlainActivite plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  bool ok = true;
  size_t rows = 0;
  long lignesTravail = 0;
  const Alternated a = Alternate(
      rounds, 1,
      [&] {
        auto* provider = new SActiviteTrancheHoraire;
        provider->m_options.debut = kDebut;
        provider->m_options.fin = kFin;
        provider->m_options.ouverture = sTime(8, 0, 0);
        provider->m_options.fermeture = sTime(20, 0, 0);
        provider->m_options.drapeaux[SActiviteTrancheHoraire::kParVendeur] = 1;
        provider->m_options.drapeaux[SActiviteTrancheHoraire::kRecapJour] = 1;
        if (provider->Calculer(nullptr) != SActiviteCaisse::Calcul::Rempli) {
          ok = false;
          delete provider;
          return;
        }
        lignesTravail = provider->m_travail->GetNbTotalDatas(true);
        provider->SetModelPath(FromQString(model));
        provider->SetTraceOutput(FromQString(trace));
        provider->SetOutputKind(SPrintBase::kOutputExport);
        provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("activite.csv"))));
        provider->m_outputCommand = ID_REPORT_EXPORT;
        provider->RunReport(nullptr, &SActiviteTrancheHoraire::Callback, "Activite");
      },
      [&] { rows = plain.Run(); });
  QFile file(trace);
  long played = 0;
  if (file.open(QIODevice::ReadOnly))
    while (!file.atEnd()) {
      const QByteArray line = file.readLine();
      played += line.startsWith("3\t") || line.startsWith("8\t") ? 1 : 0;
    }
  std::printf("%d tickets over 2024: %ld rows, %ld played, plain rows %zu\n", tickets, lignesTravail, played, rows);
  std::printf("activity by time slot %7.3f s | plain SQLite %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework,
              a.plain, a.ratio, a.low, a.high, rounds);
  return ok && lignesTravail == static_cast<long>(rows) && played == lignesTravail;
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
