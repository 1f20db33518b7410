// The commissions of 20 sales representatives over one year of invoice and
// ticket lines (ten lines a document, each representative with a line
// formula and a per-document formula), played into the trace output and
// the export, beside plain SQLite reading the same representative,
// formula, line, article and document rows of the dossier's database in
// the same order, computing the same commissions, the per-document
// formula once per document, and writing the same trace and CSV bytes;
// both sides' files are compared. Alternated rounds in one process at half
// the lines and at all of them; prints both sides' time, the ratio with
// its spread and how each grows. Fails when the report is more than 3
// times slower. Arguments: the rounds (3), the lines (200,000; the
// issue's figure is 1,000,000).
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <set>
#include <unordered_map>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "bench/SameFileBytes.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFormule.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Article.h"
#include "dict/Formule.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/Representant.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EKeyCodec.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/SPrintComRep.h"

namespace {

namespace L = dict::Ligne;
namespace P = dict::Piece;
namespace F = dict::Formule;
constexpr int kRepresentants = 20, kArticles = 1000, kLinesPerDocument = 10;

const char kBenchModel[] = R"(<model family="CommissionsCommerci" name="Bench" margin="10">
  <section number="0" height="6"><text x="0" y="0" w="60" h="5">{Representant.Code}</text></section>
  <section number="1" height="6"><text x="0" y="0" w="60" h="5">{Ligne.NumPiece}</text>
    <text x="60" y="0" w="30" h="5">{Representant.Commission}</text></section>
  <section number="3" height="6"><text x="0" y="0" w="60" h="5">{Representant.Commission}</text></section>
  <section number="4" height="6"><text x="0" y="0" w="60" h="5">{Representant.Commission}</text></section>
</model>)";

// Document d: an invoice or a ticket of one representative, a day of 2024.
uint8_t BenchType(int d) { return d % 2 ? TypePiece::kTicketCaisse : TypePiece::kFacture; }
EDate BenchDate(int d) { return EDate(2024, 1 + d % 12, 1 + d % 28); }
void BenchRep(char* target, int d) { std::snprintf(target, 7, "R%02d", d % kRepresentants); }

void BenchDocument(uint8_t* r, int d, const uint8_t* company) {
  r[P::TypePiece.offset] = BenchType(d);
  RecordPut<int32_t>(r, P::NumeroPiece.offset, d + 1);
  RecordPut(r, P::DatePiece.offset, BenchDate(d));
  std::memcpy(r + P::CodeDevise.offset, company, P::CodeDevise.width);
  RecordPut(r, P::TotalHTNetPort.offset, 100.0 * kLinesPerDocument);
  BenchRep(reinterpret_cast<char*>(r + P::CodeRepresentant.offset), d);
}

void BenchLine(uint8_t* r, int n, const uint8_t* company) {
  const int d = n / kLinesPerDocument;
  r[L::TypePiece.offset] = BenchType(d);
  RecordPut<int32_t>(r, L::NumPiece.offset, d + 1);
  RecordPut<double>(r, L::Position.offset, n % kLinesPerDocument);
  r[L::TypeLigne.offset] = 1;
  std::snprintf(reinterpret_cast<char*>(r + L::CodeArticle.offset), L::CodeArticle.width, "A%05d", n % kArticles);
  RecordPut(r, L::DatePiece.offset, BenchDate(d));
  BenchRep(reinterpret_cast<char*>(r + L::CodeRepresentant.offset), d);
  std::memcpy(r + L::CodeDevise.offset, company, L::CodeDevise.width);
  RecordPut(r, L::Quantite.offset, 1.0);
  RecordPut(r, L::PxUnitHT.offset, 10.0 + n % 90);
  RecordPut(r, L::MontantHTNet.offset, 10.0 + n % 90);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int kLines = argc > 2 ? std::atoi(argv[2]) : 200000;
  bench::CompanyDossier dossier("/tmp/bench-commissions-XXXXXX");
  uint8_t company[P::CodeDevise.width] = {};
  std::memcpy(company, EAppServices::CurrentSocieteRecord() + CSociete::kCodeDevise, sizeof company - 1);
  {
    EDataTable reps(dict::Representant::kTableId, nullptr), formulas(F::kTableId, nullptr);
    EDataTable articles(dict::Article::kTableId, nullptr);
    for (int r = 0; r < kRepresentants; ++r) {
      reps.InitBuffer();
      BenchRep(static_cast<char*>(reps.GetBuffer()), r);
      if (reps.Insert() < 0) return 1;
      for (int global = 0; global < 2; ++global) {
        formulas.InitBuffer();
        auto* f = static_cast<uint8_t*>(formulas.GetBuffer());
        BenchRep(reinterpret_cast<char*>(f), r);
        f[F::BaseCalcul.offset] = CFormule::baseCA;
        f[F::Portee.offset] = CFormule::porteeTous;
        RecordPut(f, F::Maximum.offset, 1e12);
        f[F::ModeCalcul.offset] = global ? CFormule::modeMontant : CFormule::modePourcentageCA;
        RecordPut(f, F::Valeur.offset, global ? 3.0 : 5.0);
        f[F::Globale.offset] = static_cast<uint8_t>(global);
        if (formulas.Insert() < 0) return 1;
      }
    }
    for (int n = 0; n < kArticles; ++n) {
      articles.InitBuffer();
      std::snprintf(static_cast<char*>(articles.GetBuffer()), dict::Article::CodeArt.width, "A%05d", n);
      if (articles.Insert() < 0) return 1;
    }
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2((dossier.folder + "/tralon.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* repRows = PlainPrepare(db, "SELECT rec FROM Representant ORDER BY k0, pos");
  sqlite3_stmt* formulaRows = PlainPrepare(db, "SELECT rec FROM Formule WHERE k0 = ?1 ORDER BY pos");
  sqlite3_stmt* lineRows = PlainPrepare(db, "SELECT rec FROM Ligne WHERE k6 >= ?1 AND k6 < ?2 ORDER BY k6, pos");
  sqlite3_stmt* articleRow = PlainPrepare(db, "SELECT rec FROM Article WHERE k0 = ?1");
  sqlite3_stmt* documentRow = PlainPrepare(db, "SELECT rec FROM Piece WHERE k0 = ?1");
  const QDir dir(QString::fromStdString(dossier.folder));
  const QString model = dir.filePath(QStringLiteral("commissions.xml")), trace = dir.filePath(QStringLiteral("trace.txt"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(kBenchModel);
  }
  auto report = [&] {
    auto* provider = new SPrintComRep;
    provider->m_options.ventesDebut = EDate(2024, 1, 1).GetSDate();
    provider->m_options.ventesFin = EDate(2024, 12, 31).GetSDate();
    provider->SetModelFamily(comrep::kReportName);
    provider->SetModelPath(FromQString(model));
    provider->SetTraceOutput(FromQString(trace));
    provider->SetOutputKind(SPrintBase::kOutputExport);
    provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("commissions.csv"))));
    provider->m_outputCommand = ID_REPORT_EXPORT;
    provider->RunReport(nullptr, &SPrintComRep::Callback, "Commissions");
  };
  // The same rows in the same order, the same commissions, written into
  // the same trace (section, tab, each text) and CSV (the texts separated
  // by ";") as the report writes them, each file once at the end.
  const int decimals = EAppServices::CurrentDecimals().amounts;
  const std::string plainTrace = dossier.folder + "/plain-trace.txt", plainCsv = dossier.folder + "/plain.csv";
  long plainLines = 0;
  EDataTable articleKeys(dict::Article::kTableId, nullptr), documentKeys(P::kTableId, nullptr);
  const DKey& articleKey = *articleKeys.GetKeyDesc(dict::Article::Key0.number);
  const DKey& documentKey = *documentKeys.GetKeyDesc(P::Key0.number);
  auto plain = [&] {
    plainLines = 0;
    std::string sought;
    bool exact = false;
    std::string trace, csv;
    const auto number = [](double value) {
      Chaine text;
      text.SetDouble(value, -1);
      return std::string(text.GetString());
    };
    const auto played = [&](const char* section, const std::string& first, const std::string* second) {
      trace += section;
      trace += '\t';
      trace += first;
      csv += first;
      if (second) {
        trace += '\t';
        trace += *second;
        csv += ';';
        csv += *second;
      }
      trace += '\n';
      csv += '\n';
    };
    double totalAll = 0, ca = 0;
    bool printed = false;
    std::unordered_map<std::string, bool> articles;
    std::string identity;
    while (sqlite3_step(repRows) == SQLITE_ROW) {
      const auto* rep = static_cast<const char*>(sqlite3_column_blob(repRows, 0));
      uint8_t code[7] = {};
      std::memcpy(code, rep, 6);
      std::vector<std::vector<uint8_t>> formulas;
      sqlite3_bind_blob(formulaRows, 1, code, sizeof code, SQLITE_TRANSIENT);
      while (sqlite3_step(formulaRows) == SQLITE_ROW) {
        const auto* f = static_cast<const uint8_t*>(sqlite3_column_blob(formulaRows, 0));
        formulas.emplace_back(f, f + sqlite3_column_bytes(formulaRows, 0));
      }
      sqlite3_reset(formulaRows);
      if (formulas.empty()) continue;
      std::set<std::string> applied;
      double total = 0;
      bool header = false;
      for (uint8_t type : {uint8_t(TypePiece::kFacture), uint8_t(TypePiece::kTicketCaisse)}) {
        uint8_t low[9] = {type, 1}, high[14] = {type, 1};
        std::memcpy(low + 2, code, 7);
        std::memcpy(high + 2, code, 7);
        std::memset(high + 9, 0xff, 5);
        sqlite3_bind_blob(lineRows, 1, low, sizeof low, SQLITE_TRANSIENT);
        sqlite3_bind_blob(lineRows, 2, high, sizeof high, SQLITE_TRANSIENT);
        while (sqlite3_step(lineRows) == SQLITE_ROW) {
          const auto* l = static_cast<const uint8_t*>(sqlite3_column_blob(lineRows, 0));
          ++plainLines;
          // Each article looked up once, each document once for its lines.
          const std::string articleCode(reinterpret_cast<const char*>(l + L::CodeArticle.offset),
                                        strnlen(reinterpret_cast<const char*>(l + L::CodeArticle.offset), L::CodeArticle.width));
          auto known = articles.find(articleCode);
          if (known == articles.end()) {
            EKeyCodec::EncodePrefix(articleKey, l + L::CodeArticle.offset, L::CodeArticle.width, sought, exact);
            sqlite3_bind_blob(articleRow, 1, sought.data(), static_cast<int>(sought.size()), SQLITE_TRANSIENT);
            known = articles.emplace(articleCode, sqlite3_step(articleRow) == SQLITE_ROW).first;
            sqlite3_reset(articleRow);
          }
          if (!known->second) continue;
          if (identity.compare(0, std::string::npos, reinterpret_cast<const char*>(l), P::NumeroPiece.End()) != 0) {
            identity.assign(reinterpret_cast<const char*>(l), P::NumeroPiece.End());
            EKeyCodec::EncodePrefix(documentKey, l, P::NumeroPiece.End(), sought, exact);
            sqlite3_bind_blob(documentRow, 1, sought.data(), static_cast<int>(sought.size()), SQLITE_TRANSIENT);
            ca = 0;
            if (sqlite3_step(documentRow) == SQLITE_ROW)
              ca = RecordGet<double>(static_cast<const uint8_t*>(sqlite3_column_blob(documentRow, 0)),
                                     P::TotalHTNetPort.offset);
            sqlite3_reset(documentRow);
          }
          const std::string document = std::to_string(RecordGet<int32_t>(l, L::NumPiece.offset));
          int global = 0;
          for (const std::vector<uint8_t>& f : formulas) {
            double commission = 0;
            if (f[F::Globale.offset]) {
              std::string key(reinterpret_cast<const char*>(l), 9);
              key += static_cast<char>(global++);
              if (!applied.insert(key).second) continue;
              commission = ca > 0 ? RecordGet<double>(f.data(), F::Valeur.offset) : 0;
            } else {
              commission = RecordGet<double>(f.data(), F::Valeur.offset) * RecordGet<double>(l, L::MontantHTNet.offset) / 100;
            }
            RoundToDecimals(commission, decimals);
            total += commission;
            if (commission == 0) continue;
            if (!header) {
              played("0", reinterpret_cast<const char*>(code), nullptr);
              header = true;
            }
            const std::string text = number(commission);
            played("1", document, &text);
            printed = true;
          }
        }
        sqlite3_reset(lineRows);
      }
      if (header) {
        played("3", number(RoundedToDecimals(total, decimals)), nullptr);
        totalAll += total;
      }
    }
    sqlite3_reset(repRows);
    if (printed) played("4", number(RoundedToDecimals(totalAll, decimals)), nullptr);
    for (const auto& [path, bytes] : {std::pair{&plainTrace, &trace}, std::pair{&plainCsv, &csv}}) {
      FILE* file = std::fopen(path->c_str(), "wb");
      if (!file) std::abort();
      std::fwrite(bytes->data(), 1, bytes->size(), file);
      std::fclose(file);
    }
  };
  struct Step {
    int lines;
    Alternated a;
  };
  std::vector<Step> steps;
  int written = 0;
  for (const int target : {kLines / 2, kLines}) {
    EDataTable lines(L::kTableId, nullptr), documents(P::kTableId, nullptr);
    if (!lines.StartTransaction()) return 1;
    for (; written < target; ++written) {
      if (written % kLinesPerDocument == 0) {
        documents.InitBuffer();
        BenchDocument(static_cast<uint8_t*>(documents.GetBuffer()), written / kLinesPerDocument, company);
        if (documents.Insert() < 0) return 1;
      }
      lines.InitBuffer();
      BenchLine(static_cast<uint8_t*>(lines.GetBuffer()), written, company);
      if (lines.Insert() < 0) return 1;
    }
    if (!lines.CloseTransaction()) return 1;
    steps.push_back({target, Alternate(rounds, 1, report, plain)});
    // Both sides wrote the same bytes.
    if (!bench::SameFileBytes(trace, QString::fromStdString(plainTrace)) ||
        !bench::SameFileBytes(dir.filePath(QStringLiteral("commissions.csv")), QString::fromStdString(plainCsv)))
      return 1;
    std::printf("%d representatives, %d lines: commissions %7.2f s | plain SQLite %7.2f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
                kRepresentants, target, steps.back().a.framework, steps.back().a.plain, steps.back().a.ratio,
                steps.back().a.low, steps.back().a.high, rounds);
  }
  std::printf("growth from %d to %d lines: commissions x%.2f, plain x%.2f\n", steps[0].lines, steps[1].lines,
              steps[1].a.framework / steps[0].a.framework, steps[1].a.plain / steps[0].a.plain);
  for (sqlite3_stmt* s : {repRows, formulaRows, lineRows, articleRow, documentRow}) sqlite3_finalize(s);
  sqlite3_close(db);
  return plainLines > 0 && steps[1].a.ratio <= 3 ? 0 : 1;
}
