// The preview of an accounting transfer of 100,000 entries with 200,000
// analytic lines (two sections of one kind per entry, in ten journals, one
// entry in fifty in a foreign currency) into the engine's trace output,
// beside plain SQLite reading the same work-table rows, with the same keys,
// from a private database of its own: the entries in journal order and each
// one's analytic lines. Alternated blocks, each preview on work tables
// filled anew between them; prints each side's time and the ratio with its
// spread. Arguments: the rounds (3), then "read" for the reads without the
// sections' layout.
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "dict/TransAna.h"
#include "dict/Transfert.h"
#include "framework/qt/QtText.h"
#include "reports/accounting/PrintTransfert.h"
#include "reports/accounting/SPrintTransfert.h"

namespace {

constexpr int kEntries = 100000;

const char kModel[] = R"(<model family="Transfert Comptable" name="Banc" margin="10">
  <section number="0" height="6">
    <text x="0" y="0" w="20" h="5">{Transfert.CodeJournal}</text>
    <text x="20" y="0" w="30" h="5">{Transfert.NumeroCompte}</text>
    <text x="50" y="0" w="30" h="5">{Transfert.Debit}</text>
  </section>
  <section number="1" height="6"><text x="0" y="0" w="30" h="5">{Transfert.Debit}</text></section>
  <section number="2" height="6"><text x="0" y="0" w="30" h="5">{Transfert.Credit}</text></section>
  <section number="3" height="6"><text x="0" y="0" w="30" h="5">{Transfert.CodeJournal}</text></section>
  <section number="5" height="6">
    <text x="0" y="0" w="30" h="5">{TransAna.CodeSection}</text>
    <text x="30" y="0" w="30" h="5">{TransAna.TotalsPreviewTrois[1]}</text>
  </section>
</model>)";
// With "read": a model of no section the preview plays, so that the time is
// that of the reads and the callback alone.
const char kModelReadOnly[] = R"(<model family="Transfert Comptable" name="Banc" margin="10">
  <section number="99" height="6"><text x="0" y="0" w="20" h="5">-</text></section>
</model>)";

// Fills the work tables of `provider` (temporary tables of its own, as a
// transfer makes them); false on a failure.
bool Fill(SPrintTransfert& provider) {
  if (!provider.CreerTablesTravail()) return false;
  CTransfert& entries = *provider.Ecritures();
  CTransAna& analytics = *provider.Analytiques();
  namespace T = dict::Transfert;
  namespace A = dict::TransAna;
  entries.StartTransaction();
  analytics.StartTransaction();
  for (int n = 0; n < kEntries; ++n) {
    entries.InitBuffer();
    auto* e = static_cast<uint8_t*>(entries.GetBuffer());
    RecordPut<int32_t>(e, T::ID.offset, n + 1);
    std::snprintf(reinterpret_cast<char*>(e + T::CodeJournal.offset), T::CodeJournal.width, "J%d", n % 10);
    std::snprintf(reinterpret_cast<char*>(e + T::NumeroCompte.offset), T::NumeroCompte.width, "%d", 400000 + n);
    std::strcpy(reinterpret_cast<char*>(e + T::CodeDevise.offset), n % 50 ? "EUR" : "USD");
    RecordPut<double>(e, n % 2 ? T::Debit.offset : T::Credit.offset, 10 + n % 100);
    if (entries.Insert() < 0) return false;
    for (int s = 0; s < 2; ++s) {
      analytics.InitBuffer();
      auto* a = static_cast<uint8_t*>(analytics.GetBuffer());
      RecordPut<int32_t>(a, A::Entier0.offset, n + 1);
      RecordPut<int32_t>(a, A::TypeLigne.offset, 1);
      std::snprintf(reinterpret_cast<char*>(a + A::CodeSection.offset), 10, "S%d", s);
      RecordPut<double>(a, A::Double26.offset, 5);
      if (analytics.Insert() < 0) return false;
    }
  }
  return entries.CloseTransaction() && analytics.CloseTransaction();
}

// A key segment of an int32 as the engine stores it.
void KeyInt(uint8_t* out, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value) ^ 0x80000000u;
  out[0] = static_cast<uint8_t>(v >> 24);
  out[1] = static_cast<uint8_t>(v >> 16);
  out[2] = static_cast<uint8_t>(v >> 8);
  out[3] = static_cast<uint8_t>(v);
}

// The plain side: the same rows, with the keys the preview reads them by,
// in a private database of plain SQLite, read in the preview's order: the
// entries in journal order and each one's analytic lines.
class PlainPreview {
 public:
  explicit PlainPreview(SPrintTransfert& filled) {
    sqlite3_open("", &m_db);
    PlainExec(m_db, "PRAGMA journal_mode=MEMORY");
    PlainExec(m_db, "CREATE TABLE Transfert(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k1 BLOB)");
    PlainExec(m_db, "CREATE INDEX Transfert_k1 ON Transfert(k1, pos)");
    PlainExec(m_db, "CREATE TABLE TransAna(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB)");
    PlainExec(m_db, "CREATE UNIQUE INDEX TransAna_k0 ON TransAna(k0)");
    PlainExec(m_db, "BEGIN");
    sqlite3_stmt* entry = PlainPrepare(m_db, "INSERT INTO Transfert VALUES(?1, ?2, ?3)");
    CTransfert& entries = *filled.Ecritures();
    for (long p = entries.GetNextPhysical(-1); p >= 0; p = entries.GetNextPhysical(p)) {
      const auto* r = static_cast<const uint8_t*>(entries.GetBuffer());
      sqlite3_bind_int64(entry, 1, p);
      sqlite3_bind_blob(entry, 2, r, dict::Transfert::kSize, SQLITE_TRANSIENT);
      sqlite3_bind_blob(entry, 3, r + dict::Transfert::CodeJournal.offset, dict::Transfert::CodeJournal.width,
                        SQLITE_TRANSIENT);
      sqlite3_step(entry);
      sqlite3_reset(entry);
    }
    sqlite3_finalize(entry);
    sqlite3_stmt* line = PlainPrepare(m_db, "INSERT INTO TransAna VALUES(?1, ?2, ?3)");
    CTransAna& analytics = *filled.Analytiques();
    for (long p = analytics.GetNextPhysical(-1); p >= 0; p = analytics.GetNextPhysical(p)) {
      const auto* r = static_cast<const uint8_t*>(analytics.GetBuffer());
      uint8_t key[18];
      KeyInt(key, RecordGet<int32_t>(r, dict::TransAna::Entier0.offset));
      KeyInt(key + 4, RecordGet<int32_t>(r, dict::TransAna::TypeLigne.offset));
      std::memcpy(key + 8, r + dict::TransAna::CodeSection.offset, 10);
      sqlite3_bind_int64(line, 1, p);
      sqlite3_bind_blob(line, 2, r, dict::TransAna::kSize, SQLITE_TRANSIENT);
      sqlite3_bind_blob(line, 3, key, sizeof key, SQLITE_TRANSIENT);
      sqlite3_step(line);
      sqlite3_reset(line);
    }
    sqlite3_finalize(line);
    PlainExec(m_db, "COMMIT");
    m_entries = PlainPrepare(m_db, "SELECT pos, rec FROM Transfert ORDER BY k1, pos");
    m_lines = PlainPrepare(m_db, "SELECT pos, rec FROM TransAna WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0");
  }
  ~PlainPreview() {
    sqlite3_finalize(m_entries);
    sqlite3_finalize(m_lines);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_entries && m_lines; }
  long Run() {
    long rows = 0;
    double total = 0;
    uint8_t record[dict::Transfert::kSize], line[dict::TransAna::kSize];
    uint8_t low[4], high[4];
    while (sqlite3_step(m_entries) == SQLITE_ROW) {
      ++rows;
      std::memcpy(record, sqlite3_column_blob(m_entries, 1), sizeof record);
      const int32_t id = RecordGet<int32_t>(record, dict::Transfert::ID.offset);
      KeyInt(low, id);
      KeyInt(high, id + 1);
      sqlite3_bind_blob(m_lines, 1, low, sizeof low, SQLITE_STATIC);
      sqlite3_bind_blob(m_lines, 2, high, sizeof high, SQLITE_STATIC);
      while (sqlite3_step(m_lines) == SQLITE_ROW) {
        ++rows;
        std::memcpy(line, sqlite3_column_blob(m_lines, 1), sizeof line);
        total += RecordGet<double>(line, dict::TransAna::Double26.offset);
      }
      sqlite3_reset(m_lines);
      total += RecordGet<double>(record, dict::Transfert::Debit.offset);
    }
    sqlite3_reset(m_entries);
    g_plainPosition = static_cast<int64_t>(total);
    return rows;
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_entries = nullptr, *m_lines = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const bool readOnly = argc > 2 && std::strcmp(argv[2], "read") == 0;
  bench::CompanyDossier dossier("/tmp/bench-transfert-XXXXXX");
  QDir dir(QString::fromStdString(dossier.folder));
  const QString model = dir.filePath(QStringLiteral("transfert.xml"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(readOnly ? kModelReadOnly : kModel);
  }
  const QString trace = dir.filePath(QStringLiteral("trace.txt"));
  // Each preview takes the provider of a transfer and its work tables: the
  // next one is filled between the timed blocks.
  std::unique_ptr<SPrintTransfert> next;
  auto fill = [&] {
    if (next) return true;
    next = std::make_unique<SPrintTransfert>();
    return Fill(*next);
  };
  if (!fill()) {
    std::fprintf(stderr, "the work tables cannot be filled\n");
    return 1;
  }
  PlainPreview plain(*next);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return 1;
  }
  auto preview = [&] {
    SPrintTransfert* provider = next.release();
    PrepareTransferProvider(*provider);
    provider->SetModelPath(FromQString(model));
    provider->SetTraceOutput(FromQString(trace));
    provider->SetOutputKind(SPrintBase::kOutputExport);
    provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("transfert.csv"))));
    provider->m_outputCommand = ID_REPORT_EXPORT;
    provider->RunReport(nullptr, &PrintTransfertCbk, "Transfert");
  };
  long rows = 0;
  const Alternated a = Alternate(rounds, 1, preview, [&] { rows = plain.Run(); }, [&] { fill(); });
  QFile file(trace);
  long entries = 0, sections = 0;
  if (file.open(QIODevice::ReadOnly))
    while (!file.atEnd()) {
      const QByteArray line = file.readLine();
      entries += line.startsWith("0\t") ? 1 : 0;
      sections += line.startsWith("5\t") ? 1 : 0;
    }
  std::printf("%d entries: %ld entries and %ld analytic sections traced, plain rows %ld\n", kEntries, entries,
              sections, rows);
  std::printf("transfer preview %7.2f s | plain SQLite read %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
              a.framework, a.plain, a.ratio, a.low, a.high, rounds);
  return 0;
}
