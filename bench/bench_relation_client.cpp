// The customer-relation actions print of one year of actions (2,000
// customers of 20 representatives, an invoice behind every eighth action
// and a sale line behind every eighth), gathered over the five levels and
// played into the trace output and a CSV export, beside plain SQLite
// reading the same action, customer, document and line rows, summing the
// same groups and writing the same trace and CSV bytes (checked), in one
// process. Alternated rounds at half the actions
// and at all of them; prints both sides' time, the ratio with its spread
// and how each grows. Fails when the print is more than 3 times slower.
// Arguments: the rounds (3), the actions (200,000).
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "bench/Alternate.h"
#include "bench/PageCacheSwitch.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CClient.h"
#include "business/parties/CHistAction.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/HistAction.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EKeyCodec.h"
#include "framework/qt/QtText.h"
#include "reports/lists/PrintRelationClient.h"

namespace {

namespace H = dict::HistAction;
namespace L = dict::Ligne;
namespace P = dict::Piece;
constexpr int kClients = 2000, kRepresentants = 20;

const char kBenchModel[] = R"(<model family="ImprRelationClient" name="Bench" margin="10">
  <section number="0" height="5"><text x="0" y="0" w="60" h="5">{TQstat.MontantAction:2}</text></section>
  <section number="1" height="5"><text x="0" y="0" w="60" h="5">{TQstat.CodeFourn}</text></section>
  <section number="2" height="5"><text x="0" y="0" w="60" h="5">{TQstat.MontantAction:2}</text></section>
  <section number="3" height="5"><text x="0" y="0" w="60" h="5">{TQstat.CodeFourn}</text></section>
  <section number="4" height="5"><text x="0" y="0" w="60" h="5">{TQstat.MontantAction:2}</text></section>
  <section number="5" height="5"><text x="0" y="0" w="60" h="5">{TQstat.CodeFourn}</text></section>
  <section number="6" height="5"><text x="0" y="0" w="60" h="5">{TQstat.MontantAction:2}</text></section>
  <section number="7" height="5"><text x="0" y="0" w="60" h="5">{TQstat.CodeFourn}</text></section>
  <section number="8" height="5"><text x="0" y="0" w="60" h="5">{TQstat.MontantAction:2}</text></section>
  <section number="9" height="5"><text x="0" y="0" w="60" h="5">{TQstat.CodeFourn}</text></section>
  <section number="10" height="5"><text x="0" y="0" w="60" h="5">{TQstat.MontantAction:2}</text></section>
  <section number="11" height="5"><text x="0" y="0" w="60" h="5">{TQstat.MontantAction:2}</text></section>
  <section number="12" height="5"><text x="0" y="0" w="60" h="5">{TQstat.MontantAction:2}</text></section>
  <section number="13" height="5"><text x="0" y="0" w="60" h="5">{TQstat.MontantAction:2}</text></section>
  <section number="14" height="5"><text x="0" y="0" w="60" h="5">{TQstat.MontantAction:2}</text></section>
  <section number="15" height="5"><text x="0" y="0" w="60" h="5">{TQstat.MontantAction:2}</text></section>
  <section number="16" height="5"><text x="0" y="0" w="60" h="5">{TQstat.MontantAction:2}</text></section>
  <section number="17" height="5"><text x="0" y="0" w="60" h="5">{TQstat.MontantAction:2}</text></section>
</model>)";

void RelBenchClient(char* target, int n) { std::snprintf(target, 11, "C%04d", n % kClients); }
// Action n: a day of 2024, of customer n % 2000, of the kinds 1 to 8; an
// invoice (kind 7) or a line of it (kind 8) behind the last two.
sDate RelBenchDate(int n) { return EDate(2024, 1 + n % 12, 1 + n / 12 % 28).GetSDate(); }
int32_t RelBenchDocument(int n) { return n / 8 + 1; }
// An amount as the model's text shows it: two decimals.
std::string RelBenchAmount(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

void RelBenchAction(uint8_t* r, int n) {
  RelBenchClient(reinterpret_cast<char*>(r + H::CodeTiers.offset), n);
  RecordPut<int32_t>(r, H::NumAction.offset, n + 1);
  RecordPut(r, H::DateAction.offset, RelBenchDate(n));
  RecordPut<int32_t>(r, H::Duree.offset, 30 + n % 60);
  const uint16_t type = static_cast<uint16_t>(1 + n % 8);
  RecordPut<uint16_t>(r, H::TypeAction.offset, type);
  std::snprintf(reinterpret_cast<char*>(r + H::CodeAffaire.offset), H::CodeAffaire.width, "AF%03d", n % 100);
  if (type >= 7) {
    r[H::TypePiece.offset] = TypePiece::kFacture;
    RecordPut<int32_t>(r, H::NumeroPiece.offset, RelBenchDocument(n));
    RecordPut<double>(r, H::PositionLigne.offset, 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int kActions = argc > 2 ? std::atoi(argv[2]) : 200000;
  bench::CompanyDossier dossier("/tmp/bench-relation-client-XXXXXX");
  uint8_t currency[P::CodeDevise.width] = {};
  std::memcpy(currency, EAppServices::CurrentSocieteRecord() + CSociete::kCodeDevise, sizeof currency - 1);
  {
    EDataTable clients(dict::Client::kTableId, nullptr);
    for (int c = 0; c < kClients; ++c) {
      clients.InitBuffer();
      auto* r = static_cast<uint8_t*>(clients.GetBuffer());
      RelBenchClient(reinterpret_cast<char*>(r + dict::Client::Code.offset), c);
      std::snprintf(reinterpret_cast<char*>(r + dict::Client::CodeRepresentant.offset),
                    dict::Client::CodeRepresentant.width, "R%02d", c % kRepresentants);
      if (clients.Insert() < 0) return 1;
    }
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2((dossier.folder + "/tralon.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* actionRows = PlainPrepare(db, "SELECT rec FROM HistAction ORDER BY k4, pos");
  sqlite3_stmt* clientRow = PlainPrepare(db, "SELECT rec FROM Client WHERE k0 = ?1");
  sqlite3_stmt* documentRow = PlainPrepare(db, "SELECT rec FROM Piece WHERE k0 = ?1");
  sqlite3_stmt* lineRow = PlainPrepare(db, "SELECT rec FROM Ligne WHERE k0 = ?1");
  const QDir dir(QString::fromStdString(dossier.folder));
  const QString model = dir.filePath(QStringLiteral("relation.xml")), trace = dir.filePath(QStringLiteral("trace.txt")),
                csvPath = dir.filePath(QStringLiteral("relation.csv"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(kBenchModel);
  }
  long kept = 0;
  double gathering = 0;  // seconds spent gathering, over every run
  auto report = [&] {
    SPrintRelationClient* provider = NewRelationClientProvider(nullptr);
    provider->m_criteres.debut = EDate(2024, 1, 1).GetSDate();
    provider->m_criteres.fin = EDate(2024, 12, 31).GetSDate();
    provider->SetModelPath(FromQString(model));
    provider->SetTraceOutput(FromQString(trace));
    provider->SetOutputKind(SPrintBase::kOutputExport);
    provider->SetPrefOutputPathName(FromQString(csvPath));
    provider->m_outputCommand = ID_REPORT_EXPORT;
    QElapsedTimer clock;
    clock.start();
    kept = provider->Rassembler();
    gathering += clock.nsecsElapsed() / 1e9;
    provider->RunReport(nullptr, PrintRelationClientCallback, "Relation Client");
  };
  // The same rows in the same order (the stored keys made as the tables
  // make them), the amounts of the same groups.
  EDataTable clientKeys(dict::Client::kTableId, nullptr), documentKeys(P::kTableId, nullptr), lineKeys(L::kTableId, nullptr);
  const DKey* clientKey = clientKeys.GetKeyDesc(0);
  const DKey* documentKey = documentKeys.GetKeyDesc(0);
  const DKey* lineKey = lineKeys.GetKeyDesc(CLigne::kCleLigne);
  long plainKept = 0;
  const std::string plainTrace = dossier.folder + "/plain-trace.txt", plainCsv = dossier.folder + "/plain.csv";
  auto plain = [&] {
    plainKept = 0;
    // The rows in the print's order: deal, type, date, customer,
    // representative, then the action's number and sub-key.
    using Key = std::tuple<std::string, uint16_t, uint32_t, std::string, std::string, int32_t, double>;
    std::map<Key, double> rows;
    std::vector<uint8_t> client(dict::Client::kSize), document(P::kSize), line(L::kSize);
    const uint32_t from = EDate(2024, 1, 1).GetSDate().Packed(), to = EDate(2024, 12, 31).GetSDate().Packed();
    std::string key;
    while (sqlite3_step(actionRows) == SQLITE_ROW) {
      const auto* a = static_cast<const uint8_t*>(sqlite3_column_blob(actionRows, 0));
      const uint32_t date = RecordGet<sDate>(a, H::DateAction.offset).Packed();
      if (date < from || date > to) continue;
      std::fill(client.begin(), client.end(), 0);
      std::memcpy(client.data() + dict::Client::Code.offset, a + H::CodeTiers.offset, H::CodeTiers.width);
      EKeyCodec::EncodeRecord(*clientKey, client.data(), key);
      sqlite3_bind_blob(clientRow, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      std::string representative;
      const bool found = sqlite3_step(clientRow) == SQLITE_ROW;
      if (found) {
        const auto* c = static_cast<const char*>(sqlite3_column_blob(clientRow, 0)) + dict::Client::CodeRepresentant.offset;
        representative.assign(c, strnlen(c, dict::Client::CodeRepresentant.width));
      }
      sqlite3_reset(clientRow);
      if (!found) continue;
      const uint16_t type = RecordGet<uint16_t>(a, H::TypeAction.offset);
      double amount = 0;
      if (a[H::TypePiece.offset] && type == 8) {
        std::fill(line.begin(), line.end(), 0);
        std::memcpy(line.data(), a + H::TypePiece.offset, H::NumeroPiece.End() - H::TypePiece.offset);
        RecordPut<int32_t>(line.data(), L::Groupe.offset, RecordGet<int32_t>(a, H::GroupeLigne.offset));
        RecordPut<double>(line.data(), L::Position.offset, RecordGet<double>(a, H::PositionLigne.offset));
        EKeyCodec::EncodeRecord(*lineKey, line.data(), key);
        sqlite3_bind_blob(lineRow, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(lineRow) == SQLITE_ROW)
          amount = RecordGet<double>(static_cast<const uint8_t*>(sqlite3_column_blob(lineRow, 0)), L::MontantHT.offset);
        sqlite3_reset(lineRow);
      } else if (a[H::TypePiece.offset]) {
        std::fill(document.begin(), document.end(), 0);
        std::memcpy(document.data(), a + H::TypePiece.offset, H::NumeroPiece.End() - H::TypePiece.offset);
        EKeyCodec::EncodeRecord(*documentKey, document.data(), key);
        sqlite3_bind_blob(documentRow, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(documentRow) == SQLITE_ROW)
          amount = RecordGet<double>(static_cast<const uint8_t*>(sqlite3_column_blob(documentRow, 0)),
                                     P::TotalHTNetPort.offset);
        sqlite3_reset(documentRow);
      }
      const char* customer = reinterpret_cast<const char*>(a + H::CodeTiers.offset);
      const char* deal = reinterpret_cast<const char*>(a + H::CodeAffaire.offset);
      rows.emplace(Key{std::string(deal, strnlen(deal, H::CodeAffaire.width)), type, date,
                       std::string(customer, strnlen(customer, H::CodeTiers.width)), representative,
                       RecordGet<int32_t>(a, H::NumAction.offset), RecordGet<double>(a, H::PositionLigne.offset)},
                   amount);
      ++plainKept;
    }
    sqlite3_reset(actionRows);
    // The sections the print plays, each line of the trace and the CSV
    // written as the model's one text: the amount in the even sections
    // up to 10 and from 11, the customer in the others.
    std::string trace, csv;
    auto play = [&](int section, const std::string& text) {
      trace += std::to_string(section);
      trace += '\t';
      trace += text;
      trace += '\n';
      csv += text;
      csv += '\n';
    };
    double sums[5] = {};
    std::string lastCustomer[5];
    double total = 0;
    const Key* previous = nullptr;
    std::map<std::pair<uint16_t, uint32_t>, int> typeDates;
    std::map<uint16_t, int> types;
    auto footer = [&](int level) {
      play(6 + level, level % 2 ? lastCustomer[level] : RelBenchAmount(sums[level]));
      sums[level] = 0;
    };
    for (const auto& [row, amount] : rows) {
      int change = 5;
      if (!previous) change = 0;
      else if (std::get<0>(row) != std::get<0>(*previous)) change = 0;
      else if (std::get<1>(row) != std::get<1>(*previous)) change = 1;
      else if (std::get<2>(row) != std::get<2>(*previous)) change = 2;
      else if (std::get<3>(row) != std::get<3>(*previous)) change = 3;
      else if (std::get<4>(row) != std::get<4>(*previous)) change = 4;
      if (previous)
        for (int level = 4; level >= change; --level) footer(level);
      const std::string text = RelBenchAmount(amount), customer = std::get<3>(row);
      for (int level = change; level < 5; ++level) play(1 + level, level % 2 ? text : customer);
      for (int level = 0; level < 5; ++level) {
        sums[level] += amount;
        lastCustomer[level] = customer;
      }
      total += amount;
      play(0, text);
      typeDates[{std::get<1>(row), std::get<2>(row)}] = 1;
      types[std::get<1>(row)] = 1;
      previous = &row;
    }
    if (previous) {
      for (int level = 4; level >= 0; --level) footer(level);
      play(11, RelBenchAmount(total));
      const std::string zero = RelBenchAmount(0);
      play(12, zero);
      for (size_t i = 0; i < typeDates.size(); ++i) play(13, zero);
      play(14, zero);
      play(15, zero);
      for (size_t i = 0; i < types.size(); ++i) play(16, zero);
      play(17, zero);
    }
    for (const auto& [path, bytes] : {std::pair{&plainTrace, &trace}, std::pair{&plainCsv, &csv}}) {
      FILE* file = std::fopen(path->c_str(), "wb");
      if (!file) return;
      std::fwrite(bytes->data(), 1, bytes->size(), file);
      std::fclose(file);
    }
    g_plainPosition = g_plainPosition + static_cast<int64_t>(trace.size());
  };
  struct Step {
    int actions;
    Alternated a;
  };
  std::vector<Step> steps;
  int written = 0;
  for (const int target : {kActions / 2, kActions}) {
    CHistAction actions;
    actions.SetLienCalendrier(false);
    EDataTable documents(P::kTableId, nullptr), lines(L::kTableId, nullptr);
    if (!actions.StartTransaction()) return 1;
    for (; written < target; ++written) {
      if (written % 8 == 6) {
        documents.InitBuffer();
        auto* d = static_cast<uint8_t*>(documents.GetBuffer());
        d[P::TypePiece.offset] = TypePiece::kFacture;
        RecordPut<int32_t>(d, P::NumeroPiece.offset, RelBenchDocument(written));
        RecordPut(d, P::DatePiece.offset, EDate(RelBenchDate(written)));
        std::memcpy(d + P::CodeDevise.offset, currency, P::CodeDevise.width);
        // The stored gross total the net total is computed from on
        // reading, and the net total stored beside it as a save leaves it.
        RecordPut(d, P::TotalHTBrut.offset, 100.0 + written % 50);
        RecordPut(d, P::TotalHTNetPort.offset, 100.0 + written % 50);
        if (documents.Insert() < 0) return 1;
        lines.InitBuffer();
        auto* l = static_cast<uint8_t*>(lines.GetBuffer());
        l[L::TypePiece.offset] = TypePiece::kFacture;
        RecordPut<int32_t>(l, L::NumPiece.offset, RelBenchDocument(written));
        RecordPut<double>(l, L::Position.offset, 1);
        l[L::TypeLigne.offset] = 1;
        RecordPut(l, L::MontantHT.offset, 10.0 + written % 90);
        std::memcpy(l + L::CodeDevise.offset, currency, L::CodeDevise.width);
        if (lines.Insert() < 0) return 1;
      }
      actions.InitBuffer();
      RelBenchAction(static_cast<uint8_t*>(actions.GetBuffer()), written);
      if (actions.Insert() < 0) return 1;
    }
    if (!actions.CloseTransaction()) return 1;
    gathering = 0;
    steps.push_back({target, bench::AlternateOrPageCache(rounds, 1, report, plain)});
    std::printf("gathering: %.2f s a run\n", gathering / (rounds + 1));
    std::printf("%d customers, %d actions: relation print %7.2f s | plain SQLite %7.2f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
                kClients, target, steps.back().a.framework, steps.back().a.plain, steps.back().a.ratio,
                steps.back().a.low, steps.back().a.high, rounds);
    if (kept != plainKept) {
      std::printf("the print kept %ld actions, plain SQLite %ld\n", kept, plainKept);
      return 1;
    }
    // Both sides wrote the same bytes.
    for (const auto& [real, other] : {std::pair{trace, plainTrace}, std::pair{csvPath, plainCsv}}) {
      QFile mineFile(real), theirsFile(QString::fromStdString(other));
      const QByteArray mine = mineFile.open(QIODevice::ReadOnly) ? mineFile.readAll() : QByteArray();
      const QByteArray theirs = theirsFile.open(QIODevice::ReadOnly) ? theirsFile.readAll() : QByteArray();
      if (mine.isEmpty() || mine != theirs) {
        qsizetype at = 0;
        while (at < mine.size() && at < theirs.size() && mine[at] == theirs[at]) ++at;
        std::printf("%s and the plain side's differ at byte %lld: \"%s\" / \"%s\"\n", qPrintable(real),
                    static_cast<long long>(at), mine.mid(std::max<qsizetype>(0, at - 40), 80).constData(),
                    theirs.mid(std::max<qsizetype>(0, at - 40), 80).constData());
        return 1;
      }
    }
  }
  std::printf("growth from %d to %d actions: relation print x%.2f, plain x%.2f\n", steps[0].actions, steps[1].actions,
              steps[1].a.framework / steps[0].a.framework, steps[1].a.plain / steps[0].a.plain);
  for (sqlite3_stmt* s : {actionRows, clientRow, documentRow, lineRow}) sqlite3_finalize(s);
  sqlite3_close(db);
  return plainKept > 0 && steps[1].a.ratio <= 3 ? 0 : 1;
}
