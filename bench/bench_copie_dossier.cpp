// The copy of invoices from another dossier (CCopieDossierDlg::CopierPieces:
// each invoice with its 4 lines and its due date, one transaction each),
// beside plain SQLite reading the same source rows by the same keys and
// inserting them into a plain database, one transaction per document,
// after the same existence checks. Sources of 10,000 and 20,000 invoices;
// the two sides alternate a day of invoices at a time.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/TypePiece.h"
#include "dict/GEcheance.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "management/maintenance/copy/CCopieDossierDlg.h"

namespace {

constexpr int kParJour = 250;

EDate CopieBenchJour(int j) { return EDate(2026, 1 + j / 28, 1 + j % 28); }

void CopieBenchIdentite(uint8_t* r, int32_t numero) {
  r[0] = TypePiece::kFacture;
  std::memcpy(r + 1, "FA", 2);
  std::memcpy(r + 5, &numero, sizeof numero);
}

// The source dossier: `jours` days of kParJour invoices.
void CopieBenchSource(const std::string& folder, int jours) {
  DDicoHandler dico;
  if (!dico.Load(TRALON_DIC) || !dico.Save(0, (folder + "/tralon.dic").c_str(), 0)) std::abort();
  ESchema schema;
  if (!schema.Open(&dico, folder.c_str(), true)) std::abort();
  EDataTable pieces(CPiece::kTableId, &schema), lignes(dict::Ligne::kTableId, &schema),
      echeances(CGEcheance::kTableId, &schema);
  pieces.StartTransaction();
  int32_t numero = 0;
  for (int j = 0; j < jours; ++j) {
    const EDate date = CopieBenchJour(j);
    for (int i = 0; i < kParJour; ++i) {
      ++numero;
      pieces.InitBuffer();
      CopieBenchIdentite(static_cast<uint8_t*>(pieces.GetBuffer()), numero);
      std::memcpy(static_cast<uint8_t*>(pieces.GetBuffer()) + dict::Piece::DatePiece.offset, &date, sizeof date);
      if (pieces.Insert() < 0) std::abort();
      for (int l = 0; l < 4; ++l) {
        lignes.InitBuffer();
        auto* r = static_cast<uint8_t*>(lignes.GetBuffer());
        CopieBenchIdentite(r, numero);
        const double position = l + 1;
        std::memcpy(r + dict::Ligne::Position.offset, &position, sizeof position);
        std::snprintf(reinterpret_cast<char*>(r + dict::Ligne::Designation.offset), 20, "Article %d", l);
        if (lignes.Insert() < 0) std::abort();
      }
      echeances.InitBuffer();
      CopieBenchIdentite(static_cast<uint8_t*>(echeances.GetBuffer()), numero);
      if (echeances.Insert() < 0) std::abort();
    }
  }
  pieces.CloseTransaction();
  schema.Close();
}

// The plain side: the source read by its key columns, the rows written
// into a plain database of three tables keyed as the framework keys them.
struct CopieBenchPlain {
  sqlite3* source = nullptr;
  sqlite3* cible = nullptr;
  sqlite3_stmt *pieces, *lignes, *echeances, *existe[3], *ecrire[3];
  std::map<int, std::pair<std::string, std::string>> bornes;  // day: first and last k1

  CopieBenchPlain(const std::string& dossier, const std::string& plain) {
    sqlite3_open_v2((dossier + "/tralon.db").c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open(plain.c_str(), &cible);
    PlainExec(cible, "PRAGMA journal_mode=WAL");
    PlainExec(cible, "PRAGMA synchronous=FULL");
    const char* noms[3] = {"p", "l", "e"};
    for (int t = 0; t < 3; ++t) {
      const std::string n = noms[t];
      PlainExec(cible, ("CREATE TABLE " + n + "(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL, k0 BLOB UNIQUE)").c_str());
      existe[t] = PlainPrepare(cible, ("SELECT 1 FROM " + n + " WHERE k0=?").c_str());
      ecrire[t] = PlainPrepare(cible, ("INSERT INTO " + n + "(rec, k0) VALUES(?, ?)").c_str());
    }
    pieces = PlainPrepare(source, "SELECT rec, k0 FROM \"Piece\" WHERE k1 BETWEEN ? AND ? ORDER BY k1, pos");
    lignes = PlainPrepare(source, "SELECT rec, k0 FROM \"Ligne\" WHERE k0 >= ? AND k0 < ? ORDER BY k0");
    echeances = PlainPrepare(source, "SELECT rec, k0 FROM \"GEcheance\" WHERE k0 >= ? AND k0 < ? ORDER BY k0");
    // The key bounds of each day, read once: the framework finds them from
    // the dates themselves.
    sqlite3_stmt* tout = PlainPrepare(source, "SELECT rec, k1 FROM \"Piece\" ORDER BY k1");
    while (sqlite3_step(tout) == SQLITE_ROW) {
      EDate date;
      std::memcpy(&date, static_cast<const uint8_t*>(sqlite3_column_blob(tout, 0)) + dict::Piece::DatePiece.offset,
                  sizeof date);
      const std::string k1(static_cast<const char*>(sqlite3_column_blob(tout, 1)), sqlite3_column_bytes(tout, 1));
      const int jour = (date.GetMonth() - 1) * 28 + date.GetDay() - 1;
      auto [it, nouveau] = bornes.try_emplace(jour, k1, k1);
      if (!nouveau) it->second.second = k1;
    }
    sqlite3_finalize(tout);
  }
  ~CopieBenchPlain() {
    for (sqlite3_stmt* s : {pieces, lignes, echeances, existe[0], existe[1], existe[2], ecrire[0], ecrire[1], ecrire[2]})
      sqlite3_finalize(s);
    sqlite3_close(source);
    sqlite3_close(cible);
  }

  bool Ecrire(int t, sqlite3_stmt* lu) {
    sqlite3_bind_blob(existe[t], 1, sqlite3_column_blob(lu, 1), sqlite3_column_bytes(lu, 1), SQLITE_TRANSIENT);
    const bool la = sqlite3_step(existe[t]) == SQLITE_ROW;
    sqlite3_reset(existe[t]);
    if (la) return true;
    sqlite3_bind_blob(ecrire[t], 1, sqlite3_column_blob(lu, 0), sqlite3_column_bytes(lu, 0), SQLITE_TRANSIENT);
    sqlite3_bind_blob(ecrire[t], 2, sqlite3_column_blob(lu, 1), sqlite3_column_bytes(lu, 1), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(ecrire[t]) == SQLITE_DONE;
    sqlite3_reset(ecrire[t]);
    return ok;
  }

  void Enfants(int t, sqlite3_stmt* lecture, const std::string& k0) {
    const std::string fin = k0 + std::string(8, '\xff');
    sqlite3_bind_blob(lecture, 1, k0.data(), static_cast<int>(k0.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(lecture, 2, fin.data(), static_cast<int>(fin.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(lecture) == SQLITE_ROW) Ecrire(t, lecture);
    sqlite3_reset(lecture);
  }

  void Jour(int jour) {
    const auto& b = bornes.at(jour);
    sqlite3_bind_blob(pieces, 1, b.first.data(), static_cast<int>(b.first.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(pieces, 2, b.second.data(), static_cast<int>(b.second.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(pieces) == SQLITE_ROW) {
      const std::string k0(static_cast<const char*>(sqlite3_column_blob(pieces, 1)), sqlite3_column_bytes(pieces, 1));
      PlainExec(cible, "BEGIN IMMEDIATE");
      Ecrire(0, pieces);
      Enfants(1, lignes, k0);
      Enfants(2, echeances, k0);
      PlainExec(cible, "COMMIT");
    }
    sqlite3_reset(pieces);
  }
};

void CopieBenchMesurer(int jours) {
  bench::CompanyDossier cible("/tmp/bench-copie-XXXXXX");
  const std::string source = cible.folder + "/source";
  std::filesystem::create_directories(source);
  CopieBenchSource(source, jours);
  DDicoHandler dicoSource;
  if (!dicoSource.Load((source + "/tralon.dic").c_str())) std::abort();
  CopieDossierOptions options;
  options.m_strDossierSource = source.c_str();
  CCopieDossierDlg dialogue(options, dicoSource);
  CopieBenchPlain plain(source, cible.folder + "/plain.db");
  // Each side copies every other day, the first of them untimed.
  int jourFramework = 0, jourPlain = 1;
  const Alternated a = Alternate(
      jours / 2 - 1, kParJour,
      [&] {
        const EDate jour = CopieBenchJour(jourFramework);
        if (!dialogue.CopierPieces(TypePiece::kFacture, jour, jour)) std::abort();
        jourFramework += 2;
      },
      [&] {
        plain.Jour(jourPlain);
        jourPlain += 2;
      });
  char titre[64];
  std::snprintf(titre, sizeof titre, "copy of an invoice (%d)", jours * kParJour);
  PrintAlternated(titre, jours / 2 - 1, a);
  if (options[nFacturesCli] != jours / 2 * kParJour) std::printf("  copied %d invoices!\n", options[nFacturesCli]);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  CopieBenchMesurer(40);
  CopieBenchMesurer(80);
  return 0;
}
