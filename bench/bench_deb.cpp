// The gathering of an exchange-of-goods declaration: a month of 20 lines
// per intra-EU supplier invoice (10,000 then 20,000 lines), each line made
// into a declaration line with its article's nomenclature and the
// company's defaults and stored, beside plain SQLite reading the same
// invoices and lines from the dossier's own database, looking up each
// article and writing the same records with their key into a table of its
// own, in one
// transaction rolled back after each block. Alternated blocks; prints each
// side's time and the ratio with its spread. Argument: the rounds (3).
#include <sqlite3.h>

#include <cmath>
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
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "data/GDataTable.h"
#include "dict/Article.h"
#include "dict/LDEB.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/orvasse/ESchema.h"
#include "management/declarations/CDEBDoc.h"

namespace {

constexpr int kLignesParFacture = 20;
const EDate kDebut(2024, 3, 1), kFin(2024, 3, 31);

bool Remplir(int factures) {
  GDataTable articles(dict::Article::kTableId);
  articles.SetReadLinks(false);
  articles.InitBuffer();
  auto* a = static_cast<uint8_t*>(articles.GetBuffer());
  RecordPutText(a, dict::Article::CodeArt.offset, dict::Article::CodeArt.width, "ART1");
  RecordPutText(a, dict::Article::CodeOption2.offset, dict::Article::CodeOption2.width, "84713000");
  if (articles.Insert() < 0) return false;
  GDataTable pieces(dict::Piece::kTableId);
  pieces.SetReadLinks(false);
  GDataTable lignes(dict::Ligne::kTableId);
  lignes.SetReadLinks(false);
  if (!pieces.StartTransaction()) return false;
  for (int f = 1; f <= factures; ++f) {
    pieces.InitBuffer();
    auto* e = static_cast<uint8_t*>(pieces.GetBuffer());
    e[CPiece::kTypePiece] = TypePiece::kFactureFournisseur;
    std::memcpy(e + CPiece::kPrefixePiece, "UE", 2);
    RecordPut<int32_t>(e, CPiece::kNumeroPiece, f);
    RecordPut<EDate>(e, CPiece::kDatePiece, kDebut + (f % 31));
    RecordPut<double>(e, CPiece::kTauxDevise, 1.0);
    e[dict::Piece::RegimeTaxe.offset] = 1;
    if (pieces.Insert() < 0) return false;
    for (int l = 1; l <= kLignesParFacture; ++l) {
      lignes.InitBuffer();
      auto* r = static_cast<uint8_t*>(lignes.GetBuffer());
      std::memcpy(r, e, CPiece::kTailleIdentite);
      RecordPut<int32_t>(r, CLigne::kGroupe, 1);
      RecordPut<double>(r, CLigne::kPosition, l);
      r[CLigne::kTypeLigne] = CLigne::kLigneArticle;
      RecordPutText(r, CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "ART1");
      RecordPut<double>(r, CLigne::kQuantite, 1);
      RecordPut<double>(r, CLigne::kMontantHTNet, 10.0 * l);
      RecordPut<double>(r, CLigne::kPoidsUniteTotal, 1.2 * l);
      r[CLigne::kUnitePoids] = CDEBDoc::kKilogrammes;
      if (lignes.Insert() < 0) return false;
    }
  }
  return pieces.CloseTransaction();
}

// The same reads and writes on SQLite: the supplier invoices of the period
// marked intra-EU, their undeclared article lines of a quantity, each
// line's article, one record written per line.
class PlainDEB {
 public:
  explicit PlainDEB(const std::string& path) {
    sqlite3_open(path.c_str(), &m_db);
    // The declaration lines with their key, as the dossier keeps them.
    PlainExec(m_db, "CREATE TEMP TABLE deb(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB)");
    PlainExec(m_db, "CREATE UNIQUE INDEX deb_k0 ON deb(k0)");
    m_pieces = PlainPrepare(m_db, "SELECT rec FROM Piece WHERE k1 >= ?1 AND k1 < ?2 ORDER BY k1, pos");
    m_lignes = PlainPrepare(m_db, "SELECT rec FROM Ligne WHERE k0 >= ?1 AND k0 < ?2 ORDER BY k0, pos");
    m_article = PlainPrepare(m_db, "SELECT rec FROM Article WHERE k0 = ?1");
    m_insert = PlainPrepare(m_db, "INSERT INTO deb(rec, k0) VALUES(?1, ?2)");
  }
  ~PlainDEB() {
    for (sqlite3_stmt* s : {m_pieces, m_lignes, m_article, m_insert}) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_pieces && m_lignes && m_article && m_insert; }
  long Run() {
    long made = 0;
    PlainExec(m_db, "BEGIN");
    const uint8_t low[1] = {TypePiece::kFactureFournisseur}, high[1] = {TypePiece::kFactureFournisseur + 1};
    std::set<std::string> intra;
    sqlite3_bind_blob(m_pieces, 1, low, 1, SQLITE_STATIC);
    sqlite3_bind_blob(m_pieces, 2, high, 1, SQLITE_STATIC);
    while (sqlite3_step(m_pieces) == SQLITE_ROW) {
      const auto* e = static_cast<const uint8_t*>(sqlite3_column_blob(m_pieces, 0));
      const EDate date = RecordGet<EDate>(e, CPiece::kDatePiece);
      if (date < kDebut || date > kFin || e[dict::Piece::RegimeTaxe.offset] != 1) continue;
      intra.emplace(reinterpret_cast<const char*>(e), CPiece::kTailleIdentite);
    }
    sqlite3_reset(m_pieces);
    sqlite3_bind_blob(m_lignes, 1, low, 1, SQLITE_STATIC);
    sqlite3_bind_blob(m_lignes, 2, high, 1, SQLITE_STATIC);
    std::vector<uint8_t> d(dict::LDEB::kSize);
    while (sqlite3_step(m_lignes) == SQLITE_ROW) {
      const auto* l = static_cast<const uint8_t*>(sqlite3_column_blob(m_lignes, 0));
      if (!intra.count(std::string(reinterpret_cast<const char*>(l), CPiece::kTailleIdentite))) continue;
      if (l[CLigne::kTypeLigne] != CLigne::kLigneArticle || l[dict::Ligne::EffacePieceAutreLigne.offset] != 0 ||
          RecordGet<double>(l, CLigne::kQuantite) == 0)
        continue;
      std::fill(d.begin(), d.end(), 0);
      uint8_t key[dict::Article::CodeArt.width] = {};
      std::memcpy(key, l + CLigne::kCodeArticle, strnlen(reinterpret_cast<const char*>(l + CLigne::kCodeArticle), sizeof key - 1));
      sqlite3_bind_blob(m_article, 1, key, sizeof key, SQLITE_STATIC);
      if (sqlite3_step(m_article) == SQLITE_ROW) {
        const auto* a = static_cast<const uint8_t*>(sqlite3_column_blob(m_article, 0));
        std::memcpy(d.data() + dict::LDEB::CCNC8.offset, a + dict::Article::CodeOption2.offset, dict::LDEB::CCNC8.width);
      }
      sqlite3_reset(m_article);
      RecordPut<int32_t>(d.data(), dict::LDEB::NumeroLigne.offset, static_cast<int32_t>(++made));
      RecordPut<double>(d.data(), dict::LDEB::MontantNetUnitesWhole.offset, std::round(RecordGet<double>(l, CLigne::kMontantHTNet)));
      RecordPut<double>(d.data(), dict::LDEB::MassNetKilograms.offset,
                        CDEBDoc::MasseKilogrammes(RecordGet<double>(l, CLigne::kPoidsUniteTotal), l[CLigne::kUnitePoids]));
      std::memcpy(d.data() + dict::LDEB::PrefixeFactureSource.offset, l + 1, 8);
      sqlite3_bind_blob(m_insert, 1, d.data(), static_cast<int>(d.size()), SQLITE_STATIC);
      // Flow, declaration number and line number, the line number's bytes
      // most significant first so that the key sorts by it.
      uint8_t k0[9] = {};
      for (int b = 0; b < 4; ++b) k0[5 + b] = static_cast<uint8_t>(made >> (24 - 8 * b));
      sqlite3_bind_blob(m_insert, 2, k0, sizeof k0, SQLITE_STATIC);
      sqlite3_step(m_insert);
      sqlite3_reset(m_insert);
    }
    sqlite3_reset(m_lignes);
    PlainExec(m_db, "ROLLBACK");
    return made;
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_pieces = nullptr, *m_lignes = nullptr, *m_article = nullptr, *m_insert = nullptr;
};

bool Mesurer(int lignes, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-deb-XXXXXX");
  if (!Remplir(lignes / kLignesParFacture)) return false;
  CDEBDoc doc;
  doc.NouvelleDeclaration(CDEBDoc::kIntroduction);
  doc.SetPeriode(kDebut, kFin);
  long faites = 0;
  auto framework = [&] { faites = doc.RechercherLignes(true); };
  auto effacer = [&] { doc.SupprimerLignes(); };
  PlainDEB plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  long lues = 0;
  const Alternated a = Alternate(rounds, 1, framework, [&] { lues = plain.Run(); }, effacer);
  std::printf("%d invoice lines: %ld declaration lines gathered, plain %ld\n", lignes, faites, lues);
  std::printf("gathering %7.3f s | plain SQLite %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework, a.plain,
              a.ratio, a.low, a.high, rounds);
  return faites == lignes && lues == lignes;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  if (!Mesurer(10000, rounds)) return 1;
  return Mesurer(20000, rounds) ? 0 : 1;
}
