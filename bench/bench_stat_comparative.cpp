// The comparative statistics of 20,000 customers over the four quarters of
// a year of invoice and ticket lines (ten lines a document), into the
// trace output, beside plain SQLite reading the same lines by customer and
// type through the same line key, the document of each new line by its
// row, and summing the same amounts by customer and period in a map, in
// one process. Alternated rounds at half the lines and at all of them;
// prints both sides' time, the ratio with its spread and how each grows.
// Fails when the framework is more than 3 times slower. Arguments: the
// rounds (3), the lines (200,000; the issue's figure is 1,000,000).
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/SPrintStatComparative.h"

namespace {

namespace L = dict::Ligne;
namespace P = dict::Piece;
constexpr int kCustomers = 20000, kPerDocument = 10;

const char kModel[] = R"(<model family="StatsComparatives" name="Bench" margin="10">
  <section number="1" height="6"><text x="0" y="0" w="40" h="5">{TQstat.Code}</text>
    <text x="40" y="0" w="30" h="5">{TQstat.Ranking}</text></section>
  <section number="3" height="6"><text x="0" y="0" w="60" h="5">{TQstat.Ranking}</text></section>
</model>)";

// Document d: a customer, invoice or ticket, a day of 2024.
uint8_t DocType(int d) { return d % 2 ? TypePiece::kFacture : TypePiece::kTicketCaisse; }
EDate DocDate(int d) { return EDate(2024, 1 + (d / 7) % 12, 1 + d % 28); }
void CustomerCode(char* to, int width, int d) { std::snprintf(to, width, "C%05d", d % kCustomers); }

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int kLines = argc > 2 ? std::atoi(argv[2]) : 200000;
  bench::CompanyDossier dossier("/tmp/bench-stat-comparative-XXXXXX");
  {
    EDataTable customers(dict::Client::kTableId, nullptr);
    if (!customers.StartTransaction()) return 1;
    for (int c = 0; c < kCustomers; ++c) {
      customers.InitBuffer();
      CustomerCode(static_cast<char*>(customers.GetBuffer()) + dict::Client::Code.offset, dict::Client::Code.width, c);
      if (customers.Insert() < 0) return 1;
    }
    if (!customers.CloseTransaction()) return 1;
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2((dossier.folder + "/tralon.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* customerRows = PlainPrepare(db, "SELECT rec FROM Client ORDER BY k0, pos");
  sqlite3_stmt* lineRows = PlainPrepare(db, "SELECT rec FROM Ligne WHERE k2 >= ?1 AND k2 < ?2 ORDER BY k2, pos");
  sqlite3_stmt* pieceRow = PlainPrepare(db, "SELECT rec FROM Piece WHERE pos = ?1");
  const QDir dir(QString::fromStdString(dossier.folder));
  const QString model = dir.filePath(QStringLiteral("comparative.xml")), trace = dir.filePath(QStringLiteral("trace.txt"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(kModel);
  }
  const EDate quarters[4][2] = {{EDate(2024, 1, 1), EDate(2024, 3, 31)},
                                {EDate(2024, 4, 1), EDate(2024, 6, 30)},
                                {EDate(2024, 7, 1), EDate(2024, 9, 30)},
                                {EDate(2024, 10, 1), EDate(2024, 12, 31)}};
  auto report = [&] {
    auto* provider = new SPrintStatComparative;
    for (int k = 0; k < 4; ++k) provider->SetPeriod(k, quarters[k][0], quarters[k][1]);
    provider->SetModelFamily("StatsComparatives");
    provider->SetModelPath(FromQString(model));
    provider->SetTraceOutput(FromQString(trace));
    provider->SetOutputKind(SPrintBase::kOutputExport);
    provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("comparative.csv"))));
    provider->m_outputCommand = ID_REPORT_EXPORT;
    if (!provider->CreateWorkTable()) std::abort();
    provider->RunReport(nullptr, &SPrintStatComparative::Callback, "Comparatives");
  };
  // The row of each document, read once before the rounds.
  std::map<std::pair<int, int32_t>, int64_t> documentRows;
  // The same lines by customer and type, the same documents, the same sums.
  long plainLines = 0;
  auto plain = [&] {
    plainLines = 0;
    std::map<std::string, std::array<double, 5>> sums;
    while (sqlite3_step(customerRows) == SQLITE_ROW) {
      const auto* c = static_cast<const uint8_t*>(sqlite3_column_blob(customerRows, 0));
      for (uint8_t type : {uint8_t{TypePiece::kFacture}, uint8_t{TypePiece::kTicketCaisse}}) {
        uint8_t low[L::CodeTiers.width + 1] = {}, high[L::CodeTiers.width + 1] = {};
        std::memcpy(low, c + dict::Client::Code.offset, L::CodeTiers.width - 1);
        std::memcpy(high, low, sizeof high);
        low[L::CodeTiers.width] = type;
        high[L::CodeTiers.width] = static_cast<uint8_t>(type + 1);
        sqlite3_bind_blob(lineRows, 1, low, sizeof low, SQLITE_TRANSIENT);
        sqlite3_bind_blob(lineRows, 2, high, sizeof high, SQLITE_TRANSIENT);
        int32_t lastNumber = -1;
        bool counts = false;
        while (sqlite3_step(lineRows) == SQLITE_ROW) {
          const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(lineRows, 0));
          ++plainLines;
          if (r[L::TypeLigne.offset] != 1) continue;
          const int32_t number = RecordGet<int32_t>(r, L::NumPiece.offset);
          if (number != lastNumber) {
            lastNumber = number;
            sqlite3_bind_int64(pieceRow, 1, documentRows[{type, number}]);
            counts = sqlite3_step(pieceRow) == SQLITE_ROW &&
                     static_cast<const uint8_t*>(sqlite3_column_blob(pieceRow, 0))[P::TypeTransfert.offset] != TypePiece::kFacture;
            sqlite3_reset(pieceRow);
          }
          if (!counts) continue;
          const EDate date = RecordGet<EDate>(r, L::DatePiece.offset);
          for (int k = 0; k < 4; ++k) {
            if (date < quarters[k][0] || quarters[k][1] < date) continue;
            auto& s = sums[reinterpret_cast<const char*>(low)];
            s[k] += RecordGet<double>(r, L::MontantHTNet.offset);
            s[4] += RecordGet<double>(r, L::MontantHTNet.offset);
          }
        }
        sqlite3_reset(lineRows);
      }
    }
    sqlite3_reset(customerRows);
    for (const auto& [code, s] : sums) g_plainPosition = g_plainPosition + static_cast<int64_t>(s[4]);
  };
  struct Step {
    int lines;
    Alternated a;
  };
  std::vector<Step> steps;
  int written = 0;
  for (const int target : {kLines / 2, kLines}) {
    EDataTable lines(L::kTableId, nullptr), pieces(P::kTableId, nullptr);
    if (!lines.StartTransaction()) return 1;
    for (; written < target; ++written) {
      const int d = written / kPerDocument;
      if (written % kPerDocument == 0) {
        pieces.InitBuffer();
        auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
        p[P::TypePiece.offset] = DocType(d);
        RecordPut<int32_t>(p, P::NumeroPiece.offset, d + 1);
        RecordPut(p, P::DatePiece.offset, DocDate(d));
        CustomerCode(reinterpret_cast<char*>(p + P::CodeTiers.offset), P::CodeTiers.width, d);
        // In the company's currency, as most documents are.
        if (const uint8_t* company = EAppServices::CurrentSocieteRecord())
          std::memcpy(p + P::CodeDevise.offset, company + CSociete::kCodeDevise, P::CodeDevise.width);
        const long pos = pieces.Insert();
        if (pos < 0) return 1;
        documentRows[{DocType(d), d + 1}] = pos;
      }
      lines.InitBuffer();
      auto* r = static_cast<uint8_t*>(lines.GetBuffer());
      r[L::TypePiece.offset] = DocType(d);
      RecordPut<int32_t>(r, L::NumPiece.offset, d + 1);
      RecordPut<double>(r, L::Position.offset, written % kPerDocument + 1);
      r[L::TypeLigne.offset] = 1;
      std::snprintf(reinterpret_cast<char*>(r + L::CodeArticle.offset), L::CodeArticle.width, "A%03d", written % 500);
      RecordPut(r, L::DatePiece.offset, DocDate(d));
      CustomerCode(reinterpret_cast<char*>(r + L::CodeTiers.offset), L::CodeTiers.width, d);
      RecordPut(r, L::Quantite.offset, 1.0);
      RecordPut(r, L::PxUnitHT.offset, 10.0 + written % 9);
      RecordPut(r, L::PxNetHT.offset, 10.0 + written % 9);
      RecordPut(r, L::MontantHTNet.offset, 10.0 + written % 9);
      if (lines.Insert() < 0) return 1;
    }
    if (!lines.CloseTransaction()) return 1;
    steps.push_back({target, Alternate(rounds, 1, report, plain)});
    std::printf("%d customers, %d lines: comparatives %7.2f s | plain SQLite %7.2f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
                kCustomers, target, steps.back().a.framework, steps.back().a.plain, steps.back().a.ratio,
                steps.back().a.low, steps.back().a.high, rounds);
  }
  std::printf("growth from %d to %d lines: comparatives x%.2f, plain x%.2f\n", steps[0].lines, steps[1].lines,
              steps[1].a.framework / steps[0].a.framework, steps[1].a.plain / steps[0].a.plain);
  for (sqlite3_stmt* s : {customerRows, lineRows, pieceRow}) sqlite3_finalize(s);
  sqlite3_close(db);
  return plainLines > 0 && steps[1].a.ratio <= 3 ? 0 : 1;
}
