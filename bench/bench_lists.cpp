// The banks list's call-back over a table of 50,000 and 100,000 banks into
// the engine's trace output (section 0 per bank, the whole table in code
// order, every bound open so that each record also passes the list's
// filter) and its CSV export, beside plain SQLite reading the same rows in
// the same order from the dossier's own database and writing the same trace
// and CSV bytes (checked after the rounds). Alternated rounds in one process; prints each
// side's time, the ratio with its spread, and how each grows from 50,000 to
// 100,000 banks.
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "bench/SameFileBytes.h"
#include "dict/Banque.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/lists/ListReport.h"

namespace {

const char kModel[] = R"(<model family="Impression Banques" name="Banc" margin="10">
  <section number="0" height="6">
    <text x="0" y="0" w="40" h="5">{Banque.Code}</text>
    <text x="40" y="0" w="80" h="5">{Banque.NomBanque}</text>
  </section>
</model>)";

bool Fill(int banks) {
  namespace B = dict::Banque;
  EDataTable rows(B::kTableId, nullptr);
  rows.StartTransaction();
  for (int n = 0; n < banks; ++n) {
    rows.InitBuffer();
    auto* r = static_cast<char*>(rows.GetBuffer());
    std::snprintf(r + B::Code.offset, B::Code.width, "B%05d", n);
    std::snprintf(r + B::NomBanque.offset, B::NomBanque.width, "Banque %d", (n * 7919) % banks);
    if (rows.Insert() < 0) return false;
  }
  return rows.CloseTransaction();
}

struct Figures {
  Alternated a;
  long traced = 0, plainRows = 0;
};

bool Measure(int banks, int rounds, Figures& out) {
  bench::CompanyDossier dossier("/tmp/bench-lists-XXXXXX");
  if (!Fill(banks)) return false;
  QDir dir(QString::fromStdString(dossier.folder));
  const QString model = dir.filePath(QStringLiteral("banques.xml"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(kModel);
  }
  const QString trace = dir.filePath(QStringLiteral("trace.txt"));
  auto report = [&] {
    auto* provider = new SPrintList(BanksList());
    ListKeyRange(*provider, nullptr);
    provider->Table().SetFilter(provider, 0);
    provider->SetModelPath(FromQString(model));
    provider->SetTraceOutput(FromQString(trace));
    provider->SetOutputKind(SPrintBase::kOutputExport);
    provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("banques.csv"))));
    provider->m_outputCommand = ID_REPORT_EXPORT;
    provider->RunReport(nullptr, &ListReportCallback, "Liste des banques");
  };
  sqlite3* db = nullptr;
  sqlite3_open_v2((dossier.folder + "/" + ESchema::kDatabaseFile).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* all = PlainPrepare(db, "SELECT pos, rec FROM Banque ORDER BY k0, pos");
  if (!all) {
    std::fprintf(stderr, "the plain statement does not prepare\n");
    return false;
  }
  // The plain side: each bank's code and name written as the report writes
  // them, its trace (section, tab, each text) and its CSV (the texts
  // separated by ";"), each file written once at the end.
  namespace B = dict::Banque;
  const std::string plainTrace = dossier.folder + "/plain-trace.txt", plainCsv = dossier.folder + "/plain.csv";
  long rows = 0;
  std::string traceBytes, csvBytes;
  out.a = Alternate(rounds, 1, report, [&] {
    rows = 0;
    traceBytes.clear();
    csvBytes.clear();
    while (sqlite3_step(all) == SQLITE_ROW) {
      const auto* r = static_cast<const char*>(sqlite3_column_blob(all, 1));
      const char* code = r + B::Code.offset;
      const char* name = r + B::NomBanque.offset;
      const size_t codeSize = strnlen(code, B::Code.width), nameSize = strnlen(name, B::NomBanque.width);
      traceBytes += "0\t";
      traceBytes.append(code, codeSize);
      traceBytes += '\t';
      traceBytes.append(name, nameSize);
      traceBytes += '\n';
      csvBytes.append(code, codeSize);
      csvBytes += ';';
      csvBytes.append(name, nameSize);
      csvBytes += '\n';
      ++rows;
    }
    sqlite3_reset(all);
    for (const auto& [path, bytes] : {std::pair{&plainTrace, &traceBytes}, std::pair{&plainCsv, &csvBytes}}) {
      FILE* file = std::fopen(path->c_str(), "wb");
      if (!file) return;
      std::fwrite(bytes->data(), 1, bytes->size(), file);
      std::fclose(file);
    }
  });
  sqlite3_finalize(all);
  sqlite3_close(db);
  for (const auto& [real, other] : {std::pair{trace, QString::fromStdString(plainTrace)},
                                    std::pair{dir.filePath(QStringLiteral("banques.csv")), QString::fromStdString(plainCsv)}})
    if (!bench::SameFileBytes(real, other)) return false;
  QFile file(trace);
  long lines = 0;
  if (file.open(QIODevice::ReadOnly))
    while (!file.atEnd()) lines += file.readLine().startsWith("0\t") ? 1 : 0;
  out.traced = lines;
  out.plainRows = rows;
  std::printf("%d banks: %ld traced, plain rows %ld\n", banks, lines, rows);
  std::printf("banks list %7.3f s | plain SQLite read and write %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", out.a.framework,
              out.a.plain, out.a.ratio, out.a.low, out.a.high, rounds);
  return lines == banks && rows == banks;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  Figures half, full;
  if (!Measure(50000, rounds, half) || !Measure(100000, rounds, full)) return 1;
  std::printf("growth 50,000 -> 100,000: list x%.2f, plain x%.2f\n", full.a.framework / half.a.framework,
              full.a.plain / half.a.plain);
  return 0;
}
