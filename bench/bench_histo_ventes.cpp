// The article sales history of one year, invoice and ticket lines over
// their articles, selection and printing into the engine's trace output,
// beside plain SQLite reading the same line rows (type 23 then 24 per
// article on the lines' type-kind-article-date key) from the dossier's own
// database and writing the same rows into a temporary table, read back in
// its key's order. Alternated blocks; prints each side's time and the
// ratio with its spread for each number of lines given (default 20,000 and
// 40,000; "bench_histo_ventes 3 500000 1000000" for the large sizes), ten
// lines an article, ten lines a document, to show how the ratio grows with
// the data. "bench_histo_ventes --composants 3 20000" measures "Simples et
// Composants": one article in ten is composed of the two before it, each
// of its lines with its two component lines; the plain side reads them as
// the history does (the definitions, the component lines on their
// type-article-date key, each parent line by its key, a simple article's
// own component lines) and writes each component line once.
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "dict/Article.h"
#include "dict/Composant.h"
#include "dict/LigneComp.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/statistics/SPrintHistoArticle.h"

namespace {

namespace L = dict::Ligne;
namespace P = dict::Piece;

const char kModel[] = R"(<model family="Articles!Historique" name="Banc" margin="10">
  <section number="2" height="6">
    <text x="0" y="0" w="40" h="5">{Ligne.NumPiece}</text>
    <text x="40" y="0" w="30" h="5">{Ligne.Quantite}</text>
  </section>
  <section number="4" height="6"><text x="0" y="0" w="40" h="5">{Article.CodeArt}</text></section>
  <section number="9" height="6"><text x="0" y="0" w="40" h="5">Total</text></section>
  <section number="10" height="6">
    <text x="0" y="0" w="40" h="5">{LigneComp.NumPiece}</text>
    <text x="40" y="0" w="30" h="5">{LigneComp.Quantite}</text>
  </section>
</model>)";

std::string CodeArticle(int n) {
  char code[L::CodeArticle.width] = {};
  std::snprintf(code, sizeof code, "A%06d", n);
  return code;
}

// `lines` lines of 2024, ten a document and ten an article: invoices, and
// one document in four a ticket of which half were transferred into an
// invoice.
// With `composants`, one article in ten (from the tenth) composed of the
// two before it.
bool HistoBenchCompose(int a, bool composants) { return composants && a % 10 == 9; }

bool Fill(int lines, bool composants) {
  EDataTable articles(dict::Article::kTableId, nullptr), pieces(P::kTableId, nullptr), lignes(L::kTableId, nullptr),
      definitions(dict::Composant::kTableId, nullptr), sousLignes(dict::LigneComp::kTableId, nullptr);
  if (!articles.StartTransaction()) return false;
  for (int a = 0; a < lines / 10; ++a) {
    articles.InitBuffer();
    auto* r = static_cast<uint8_t*>(articles.GetBuffer());
    RecordPutText(r, dict::Article::CodeArt.offset, dict::Article::CodeArt.width, CodeArticle(a).c_str());
    if (HistoBenchCompose(a, composants)) {
      r[dict::Article::TypeArt.offset] = 1;
      for (int c = 1; c <= 2; ++c) {
        definitions.InitBuffer();
        auto* d = static_cast<uint8_t*>(definitions.GetBuffer());
        RecordPutText(d, dict::Composant::CodeCompose.offset, dict::Composant::CodeCompose.width, CodeArticle(a).c_str());
        RecordPutText(d, dict::Composant::CodeComposant.offset, dict::Composant::CodeComposant.width,
                      CodeArticle(a - c).c_str());
        RecordPut<double>(d, dict::Composant::Quantite.offset, c);
        RecordPut<double>(d, dict::Composant::Position.offset, c);
        if (definitions.Insert() < 0) return false;
      }
    }
    if (articles.Insert() < 0) return false;
  }
  for (int d = 0; d < lines / 10; ++d) {
    pieces.InitBuffer();
    auto* p = static_cast<uint8_t*>(pieces.GetBuffer());
    const bool ticket = d % 4 == 3;
    p[P::TypePiece.offset] = ticket ? TypePiece::kTicketCaisse : TypePiece::kFacture;
    if (ticket && d % 8 == 7) p[P::TypeTransfert.offset] = TypePiece::kFacture;
    std::strcpy(reinterpret_cast<char*>(p + P::PrefixePiece.offset), "D");
    RecordPut<int32_t>(p, P::NumeroPiece.offset, d + 1);
    const EDate date = EDate(2024, 1, 1) + (d % 366);
    RecordPut<EDate>(p, P::DatePiece.offset, date);
    RecordPut<double>(p, P::TauxDevise.offset, 1.0);
    if (pieces.Insert() < 0) return false;
    for (int i = 0; i < 10; ++i) {
      lignes.InitBuffer();
      auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
      std::memcpy(l, p, static_cast<size_t>(L::NumPiece.offset + L::NumPiece.width));
      RecordPut<int32_t>(l, L::Groupe.offset, 1);
      RecordPut<double>(l, L::Position.offset, i + 1);
      l[L::TypeLigne.offset] = 1;
      const int article = (d * 7 + i * 131) % (lines / 10);
      RecordPutText(l, L::CodeArticle.offset, L::CodeArticle.width, CodeArticle(article).c_str());
      RecordPut<double>(l, L::Quantite.offset, 1 + i);
      RecordPut<double>(l, L::PxUnitHT.offset, 2.5);
      RecordPut<EDate>(l, L::DatePiece.offset, date);
      if (lignes.Insert() < 0) return false;
      for (int c = 1; HistoBenchCompose(article, composants) && c <= 2; ++c) {
        namespace LC = dict::LigneComp;
        sousLignes.InitBuffer();
        auto* k = static_cast<uint8_t*>(sousLignes.GetBuffer());
        std::memcpy(k, l, static_cast<size_t>(LC::NumPiece.offset + LC::NumPiece.width));
        RecordPut<int32_t>(k, LC::NumeroLigneParent.offset, 1);
        RecordPut<double>(k, LC::Position.offset, i + 1);
        RecordPut<int16_t>(k, LC::NumComposant.offset, static_cast<int16_t>(c));
        RecordPutText(k, LC::CodeArticle.offset, LC::CodeArticle.width, CodeArticle(article - c).c_str());
        RecordPut<double>(k, LC::Quantite.offset, (1 + i) * c);
        RecordPut<EDate>(k, LC::DatePiece.offset, date);
        if (sousLignes.Insert() < 0) return false;
      }
    }
  }
  return articles.CloseTransaction();
}

// The stored form of key 5's prefix (type, kind, article) and of a date:
// the year a signed 16-bit integer with its sign bit flipped, most
// significant byte first, then the month and the day.
std::string CleLigne(uint8_t type, const std::string& article, const EDate& d) {
  std::string k(1, static_cast<char>(type));
  k += '\1';
  std::string code = article;
  code.resize(L::CodeArticle.width, '\0');
  k += code;
  k += static_cast<char>((d.GetYear() >> 8) ^ 0x80);
  k += static_cast<char>(d.GetYear() & 0xFF);
  k += static_cast<char>(d.GetMonth());
  k += static_cast<char>(d.GetDay());
  return k;
}

// The plain side: the same rows read on the same key, written into a
// temporary table keyed like the report's work table, read back in order.
class PlainHistory {
 public:
  PlainHistory(const std::string& path, bool composants) : m_composants(composants) {
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(m_db, "CREATE TEMP TABLE rows(k BLOB, rec BLOB)", nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, "CREATE INDEX temp.rows_k ON rows(k)", nullptr, nullptr, nullptr);
    m_lines = PlainPrepare(m_db, "SELECT rec FROM Ligne WHERE k5 >= ?1 AND k5 <= ?2 ORDER BY k5, pos");
    m_insert = PlainPrepare(m_db, "INSERT INTO rows VALUES (?1, ?2)");
    m_read = PlainPrepare(m_db, "SELECT rec FROM rows ORDER BY k, rowid");
    if (!m_composants) return;
    m_definitions = PlainPrepare(m_db, "SELECT rec FROM Composant WHERE k0 = ?1 ORDER BY k0, pos");
    m_sousLignes = PlainPrepare(m_db, "SELECT rec, k0 FROM LigneComp WHERE k4 >= ?1 AND k4 <= ?2 ORDER BY k4, pos");
    m_parent = PlainPrepare(m_db, "SELECT rec FROM Ligne WHERE k0 = substr(?1, 1, length(?1) - 2)");
  }
  ~PlainHistory() {
    for (sqlite3_stmt* s : {m_lines, m_insert, m_read, m_definitions, m_sousLignes, m_parent}) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_lines && m_insert && m_read && (!m_composants || (m_definitions && m_sousLignes && m_parent)); }
  long Run(int articles, const EDate& debut, const EDate& fin) {
    sqlite3_exec(m_db, "BEGIN; DELETE FROM rows", nullptr, nullptr, nullptr);
    m_ecrits.clear();
    for (int a = 0; a < articles; ++a) {
      if (HistoBenchCompose(a, m_composants)) {
        // The component lines under the article's lines, of each of its
        // components.
        std::string code = CodeArticle(a);
        code.resize(L::CodeArticle.width, '\0');
        sqlite3_bind_blob(m_definitions, 1, code.data(), static_cast<int>(code.size()), SQLITE_STATIC);
        std::vector<std::string> composants;
        while (sqlite3_step(m_definitions) == SQLITE_ROW)
          composants.emplace_back(static_cast<const char*>(sqlite3_column_blob(m_definitions, 0)) +
                                  dict::Composant::CodeComposant.offset);
        sqlite3_reset(m_definitions);
        for (const std::string& composant : composants)
          for (uint8_t type : {TypePiece::kFacture, TypePiece::kTicketCaisse}) SousLignes(type, composant, debut, fin, &code);
        continue;
      }
      for (uint8_t type : {TypePiece::kFacture, TypePiece::kTicketCaisse}) {
        const std::string bas = CleLigne(type, CodeArticle(a), debut), haut = CleLigne(type, CodeArticle(a), fin);
        sqlite3_bind_blob(m_lines, 1, bas.data(), static_cast<int>(bas.size()), SQLITE_STATIC);
        sqlite3_bind_blob(m_lines, 2, haut.data(), static_cast<int>(haut.size()), SQLITE_STATIC);
        while (sqlite3_step(m_lines) == SQLITE_ROW) {
          const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(m_lines, 0));
          std::string k(reinterpret_cast<const char*>(r + L::CodeArticle.offset), L::CodeArticle.width);
          k.append(reinterpret_cast<const char*>(r + L::DatePiece.offset), L::DatePiece.width);
          k.append(reinterpret_cast<const char*>(r), static_cast<size_t>(L::Position.offset + L::Position.width));
          sqlite3_bind_blob(m_insert, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
          sqlite3_bind_blob(m_insert, 2, r, sqlite3_column_bytes(m_lines, 0), SQLITE_TRANSIENT);
          sqlite3_step(m_insert);
          sqlite3_reset(m_insert);
        }
        sqlite3_reset(m_lines);
        // A simple article: also the component lines of which it is the
        // component.
        if (m_composants) SousLignes(type, CodeArticle(a), debut, fin, nullptr);
      }
    }
    long rows = 0;
    while (sqlite3_step(m_read) == SQLITE_ROW) ++rows;
    sqlite3_reset(m_read);
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    g_plainPosition = rows;
    return rows;
  }

 private:
  // The component lines of `article` of one type in the period, each
  // written once; under a parent line of `compose` only when given.
  void SousLignes(uint8_t type, const std::string& article, const EDate& debut, const EDate& fin,
                  const std::string* compose) {
    namespace LC = dict::LigneComp;
    std::string bas(1, static_cast<char>(type)), code = article;
    code.resize(LC::CodeArticle.width, '\0');
    bas += code;
    std::string haut = bas;
    bas += CleLigne(type, article, debut).substr(2 + L::CodeArticle.width);
    haut += CleLigne(type, article, fin).substr(2 + L::CodeArticle.width);
    haut.append(16, '\xff');
    sqlite3_bind_blob(m_sousLignes, 1, bas.data(), static_cast<int>(bas.size()), SQLITE_STATIC);
    sqlite3_bind_blob(m_sousLignes, 2, haut.data(), static_cast<int>(haut.size()), SQLITE_STATIC);
    while (sqlite3_step(m_sousLignes) == SQLITE_ROW) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(m_sousLignes, 0));
      const std::string cle(static_cast<const char*>(sqlite3_column_blob(m_sousLignes, 1)),
                            static_cast<size_t>(sqlite3_column_bytes(m_sousLignes, 1)));
      if (compose) {
        sqlite3_bind_blob(m_parent, 1, cle.data(), static_cast<int>(cle.size()), SQLITE_STATIC);
        const bool sous = sqlite3_step(m_parent) == SQLITE_ROW &&
                          std::memcmp(static_cast<const uint8_t*>(sqlite3_column_blob(m_parent, 0)) + L::CodeArticle.offset,
                                      compose->data(), L::CodeArticle.width) == 0;
        sqlite3_reset(m_parent);
        if (!sous) continue;
      }
      if (!m_ecrits.insert(cle).second) continue;
      std::string k(reinterpret_cast<const char*>(r + LC::CodeArticle.offset), LC::CodeArticle.width);
      k.append(reinterpret_cast<const char*>(r + LC::DatePiece.offset), LC::DatePiece.width);
      k.append(reinterpret_cast<const char*>(r), static_cast<size_t>(LC::NumComposant.offset + LC::NumComposant.width));
      sqlite3_bind_blob(m_insert, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
      sqlite3_bind_blob(m_insert, 2, r, sqlite3_column_bytes(m_sousLignes, 0), SQLITE_TRANSIENT);
      sqlite3_step(m_insert);
      sqlite3_reset(m_insert);
    }
    sqlite3_reset(m_sousLignes);
  }

  bool m_composants;
  std::set<std::string> m_ecrits;
  sqlite3_stmt* m_definitions = nullptr;
  sqlite3_stmt* m_sousLignes = nullptr;
  sqlite3_stmt* m_parent = nullptr;
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_lines = nullptr;
  sqlite3_stmt* m_insert = nullptr;
  sqlite3_stmt* m_read = nullptr;
};

bool Measure(int lines, int rounds, bool composants) {
  bench::CompanyDossier dossier("/tmp/bench-histo-ventes-XXXXXX");
  if (!Fill(lines, composants)) return false;
  QDir dir(QString::fromStdString(dossier.folder));
  const QString model = dir.filePath(QStringLiteral("hv.xml"));
  {
    QFile file(model);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(kModel);
  }
  const QString trace = dir.filePath(QStringLiteral("trace.txt"));
  const EDate debut(2024, 1, 1), fin(2024, 12, 31);
  auto report = [&] {
    auto* provider = new SPrintHistoArticle;
    provider->m_debut = debut;
    provider->m_fin = fin;
    provider->m_printEuro = 1;
    provider->m_composants = composants;
    provider->SetModelPath(FromQString(model));
    provider->SetTraceOutput(FromQString(trace));
    provider->SetOutputKind(SPrintBase::kOutputExport);
    provider->SetPrefOutputPathName(FromQString(dir.filePath(QStringLiteral("hv.csv"))));
    provider->m_outputCommand = ID_REPORT_EXPORT;
    if (!provider->Fill()) {
      delete provider;
      return;
    }
    provider->RunReport(nullptr, &SPrintHistoArticle::Callback, SPrintHistoArticle::TitreOf(false));
  };
  PlainHistory plain(dossier.folder + "/" + ESchema::kDatabaseFile, composants);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  long rows = 0;
  const Alternated a = Alternate(rounds, 1, report, [&] { rows = plain.Run(lines / 10, debut, fin); });
  QFile file(trace);
  long traced = 0;
  if (file.open(QIODevice::ReadOnly))
    while (!file.atEnd()) {
      const QByteArray line = file.readLine();
      traced += line.startsWith("2\t") || line.startsWith("10\t") ? 1 : 0;
    }
  std::printf("%d lines%s: %ld line and component sections traced, plain rows %ld\n", lines,
              composants ? " (Simples et Composants)" : "", traced, rows);
  std::printf("article sales history %7.3f s | plain SQLite rows %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
              a.framework, a.plain, a.ratio, a.low, a.high, rounds);
  std::fflush(stdout);
  return traced > 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  int first = 1;
  const bool composants = argc > 1 && std::strcmp(argv[1], "--composants") == 0;
  if (composants) ++first;
  const int rounds = argc > first ? std::atoi(argv[first]) : 3;
  std::vector<int> sizes;
  for (int i = first + 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {20000, 40000};
  for (int size : sizes)
    if (!Measure(size, rounds, composants)) return 1;
  return 0;
}
