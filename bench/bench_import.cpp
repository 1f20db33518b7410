// The article import conversion over 100,000 rows (BENCH_ROWS; a quarter of them
// variants of 1,000 generic articles on 25 axis values, every row with
// one of 200 main suppliers) beside plain SQLite writing the same rows
// into tables of the same columns and indexes, one transaction per
// imported row as the import engine writes them. The two run in
// alternating blocks of rows: each block of the import is followed, out of
// the timing, by reading the rows it inserted, which a later plain block
// writes. Prints both times per row and the ratio with its spread. Both
// databases are in WAL mode with synchronous=FULL.
//
// With BENCH_WIZARD=1 the import side is the whole article import: each
// block's rows in a CSV file (written out of the timing), read through the
// article import's wizard run headless (its pages, the engine, the
// article table's import), beside the plain side writing the same rows as
// the engine does: one transaction for the block's run, each row on a
// savepoint of its own.
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QLineEdit>
#include <fstream>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CArticleAuxImport.h"
#include "business/company/CSociete.h"
#include "data/ImportDestinationTable.h"
#include "management/maintenance/import/ImportArticle.h"
#include "data/ErBuffer.h"
#include "data/ErFieldComposite.h"
#include "data/ErFieldLocal.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "tests/data/TestAppServices.h"

namespace {

int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

const int kLignes = Setting("BENCH_ROWS", 100000);  // a multiple of kBloc, at least 5 blocks
constexpr int kBloc = 2000;

ErFieldLocal Colonne(const char* name, int type, int width) {
  ErFieldLocal f(type, width, 0);
  f.SetName(name);
  return f;
}

struct Ligne {
  char code[17], designation[81], fournisseur[11], generique[8], gamme[10];
  double achat, vente;
  bool variante;
};

Ligne Fabriquer(int n) {
  Ligne l{};
  l.variante = n % 4 == 0;
  std::snprintf(l.generique, sizeof l.generique, "G%04d", (n / 4) % 1000);
  std::snprintf(l.gamme, sizeof l.gamme, "V%02d", (n / 4000) % 25);
  // A variant's code: the generic code padded to 7, then the value.
  if (l.variante) std::snprintf(l.code, sizeof l.code, "%.5s00%.3s", l.generique, l.gamme);
  else std::snprintf(l.code, sizeof l.code, "A%09d", n);
  std::snprintf(l.designation, sizeof l.designation, "Article importé %d", n);
  std::snprintf(l.fournisseur, sizeof l.fournisseur, "F%03d", n % 200);
  l.achat = 10 + n % 50;
  l.vente = 2 * l.achat;
  return l;
}

// A stored row: every column's value, copied.
struct Rangee {
  std::vector<sqlite3_value*> valeurs;
  Rangee() = default;
  Rangee(Rangee&& o) noexcept : valeurs(std::move(o.valeurs)) {}
  ~Rangee() {
    for (sqlite3_value* v : valeurs) sqlite3_value_free(v);
  }
};

// The rows one block of the import inserted, table by table.
using Bloc = std::map<std::string, std::vector<Rangee>>;

// A block's rows as the article import reads them.
void EcrireCsv(const std::string& path, int premiere, int nombre) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "CodeArt;Designation;CodeFourn;PxAchat;PxVenteHT0;CodeGamme1;CodeArtMaster\r\n";
  char ligne[256];
  for (int n = premiere; n < premiere + nombre; ++n) {
    const Ligne l = Fabriquer(n);
    std::snprintf(ligne, sizeof ligne, "%s;%s;%s;%.2f;%.2f;%s;%s\r\n", l.variante ? "" : l.code, l.designation,
                  l.fournisseur, l.achat, l.vente, l.variante ? l.gamme : "", l.variante ? l.generique : "");
    out << ligne;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qt(argc, argv);
  const bool parAssistant = Setting("BENCH_WIZARD", 0) != 0;
  char name[] = "/tmp/bench-import-XXXXXX";
  const std::string folder = mkdtemp(name);
  const std::string base = folder + "/" + ESchema::kDatabaseFile;
  int acceptees = 0;
  int rounds = 0;
  Alternated a;
  {
    DDicoHandler dico;
    ESchema schema;
    TestAppServices app;
    if (!bench::OpenDossier(dico, schema, app, folder)) return 1;
    {
      CSociete societe;
      if (societe.InitSociete() < 0) return 1;
      app.SetSociete(&societe);
      auto* s = static_cast<uint8_t*>(societe.GetBuffer());
      RecordPut<int16_t>(s, CSociete::kNbGammes, 1);
      RecordPut<int16_t>(s, CSociete::kLgGamme, 3);

      CArticle articles;
      CArticleAuxImport options;
      ErFieldComposite row;
      row.AddField(Colonne("CodeArt", 0, 17));
      row.AddField(Colonne("Designation", 0, 81));
      row.AddField(Colonne("CodeFourn", 0, 11));
      row.AddField(Colonne("PxAchat", 2, 8));
      row.AddField(Colonne("PxVenteHT0", 2, 8));
      row.AddField(Colonne("CodeGamme1", 0, 10));
      row.AddField(Colonne("CodeArtMaster", 0, 8));
      if (!articles.InitImporte(row, &options)) return 1;

      // The dossier as another program sees it, and the plain database with
      // the same tables and indexes.
      sqlite3* dossier = nullptr;
      sqlite3_open_v2(base.c_str(), &dossier, SQLITE_OPEN_READONLY, nullptr);
      sqlite3* db = nullptr;
      sqlite3_open((folder + "/plain.db").c_str(), &db);
      PlainExec(db, "PRAGMA journal_mode=WAL");
      PlainExec(db, "PRAGMA synchronous=FULL");
      std::vector<std::string> tables;
      {
        sqlite3_stmt* st = PlainPrepare(dossier, "SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL AND "
                                                 "name NOT LIKE 'sqlite_%' ORDER BY type = 'index'");
        while (sqlite3_step(st) == SQLITE_ROW) {
          PlainExec(db, reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
          const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
          if (sql.rfind("CREATE TABLE", 0) == 0 && sql.find("WITHOUT ROWID") == std::string::npos)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
      }
      std::map<std::string, sqlite3_int64> dernier;
      auto nouvelles = [&] {
        Bloc bloc;
        for (const std::string& t : tables) {
          sqlite3_stmt* st = PlainPrepare(dossier, ("SELECT * FROM \"" + t + "\" WHERE rowid > ?1 ORDER BY rowid").c_str());
          sqlite3_bind_int64(st, 1, dernier[t]);
          while (sqlite3_step(st) == SQLITE_ROW) {
            Rangee r;
            for (int c = 0; c < sqlite3_column_count(st); ++c) r.valeurs.push_back(sqlite3_value_dup(sqlite3_column_value(st, c)));
            dernier[t] = sqlite3_column_int64(st, 0);
            bloc[t].push_back(std::move(r));
          }
          sqlite3_finalize(st);
        }
        return bloc;
      };
      nouvelles();  // what the dossier holds before the import
      std::map<std::string, sqlite3_stmt*> insertion;
      auto inserer = [&](const std::string& t, const Rangee& r) {
        sqlite3_stmt*& st = insertion[t];
        if (!st) {
          std::string marques = "?";
          for (size_t i = 1; i < r.valeurs.size(); ++i) marques += ", ?";
          st = PlainPrepare(db, ("INSERT INTO \"" + t + "\" VALUES(" + marques + ")").c_str());
        }
        for (size_t i = 0; i < r.valeurs.size(); ++i) sqlite3_bind_value(st, static_cast<int>(i + 1), r.valeurs[i]);
        if (sqlite3_step(st) != SQLITE_DONE) std::fprintf(stderr, "%s: %s\n", t.c_str(), sqlite3_errmsg(db));
        sqlite3_reset(st);
      };

      int suivante = 0;
      bool importe = false;
      std::deque<Bloc> aEcrire;
      const std::string csv = folder + "/bloc.csv";
      CArticle destinationTable;
      ImportEData destination(&destinationTable);
      // One block through the article import's wizard: the seconds of its
      // run, the file written before them.
      auto parLeWizard = [&]() -> double {
        EcrireCsv(csv, suivante, kBloc);
        const auto debut = std::chrono::steady_clock::now();
        CArticleAuxImport optionsRun;
        ImportArticle wizard(Chaine("Import Articles"), nullptr);
        wizard.Prepare(&destination, &optionsRun);
        wizard.restart();
        wizard.GetPathEdit()->setText(QString::fromStdString(csv));
        wizard.next();  // the format
        wizard.next();  // the options: a creation
        wizard.next();  // the columns, each by its title
        wizard.next();  // the import
        const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        if (wizard.currentId() != ImportWizard::ResultPage) std::fprintf(stderr, "the import did not run\n");
        acceptees += optionsRun.nbInserted() + optionsRun.nbUpdated();
        suivante += kBloc;
        importe = true;
        return secondes;
      };
      auto importer = [&] {
        if (parAssistant) {
          parLeWizard();
          return;
        }
        for (int i = 0; i < kBloc; ++i, ++suivante) {
          const Ligne l = Fabriquer(suivante);
          row.GetAt(0).GetBuffer()->SetText(l.variante ? "" : l.code);
          row.GetAt(1).GetBuffer()->SetText(l.designation);
          row.GetAt(2).GetBuffer()->SetText(l.fournisseur);
          row.GetAt(3).GetBuffer()->SetDouble(l.achat);
          row.GetAt(4).GetBuffer()->SetDouble(l.vente);
          row.GetAt(5).GetBuffer()->SetText(l.variante ? l.gamme : "");
          row.GetAt(6).GetBuffer()->SetText(l.variante ? l.generique : "");
          acceptees += articles.OnImporte(row, &options) ? 1 : 0;
        }
        importe = true;
      };
      // One transaction per imported row: its share of each table's rows.
      // Through the wizard, as the import engine writes: one transaction for
      // the run, each row on a savepoint of its own.
      auto ecrire = [&] {
        const Bloc bloc = std::move(aEcrire.front());
        aEcrire.pop_front();
        if (parAssistant) PlainExec(db, "BEGIN");
        for (int i = 0; i < kBloc; ++i) {
          PlainExec(db, parAssistant ? "SAVEPOINT ligne" : "BEGIN");
          for (const auto& [t, rangees] : bloc) {
            const size_t debut = rangees.size() * i / kBloc, fin = rangees.size() * (i + 1) / kBloc;
            for (size_t k = debut; k < fin; ++k) inserer(t, rangees[k]);
          }
          PlainExec(db, parAssistant ? "RELEASE ligne" : "COMMIT");
        }
        if (parAssistant) PlainExec(db, "COMMIT");
      };
      auto apres = [&] {
        if (importe) aEcrire.push_back(nouvelles());
        importe = false;
      };
      // One block ahead, so that a plain block always has rows to write.
      importer();
      apres();
      rounds = kLignes / kBloc - 3;
      if (parAssistant) {
        auto ecrireChrono = [&] {
          const auto debut = std::chrono::steady_clock::now();
          ecrire();
          return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        };
        a = AlternateTimed(rounds, kBloc, parLeWizard, ecrireChrono, apres);
      } else {
        a = Alternate(rounds, kBloc, importer, ecrire, apres);
      }
      while (suivante < kLignes) {
        importer();
        apres();
      }
      articles.EndImporte(&options);
      std::printf("import: %d of %d rows accepted; %s\n", acceptees, kLignes, options.RapportCreations().GetString());
      for (auto& [t, st] : insertion) sqlite3_finalize(st);
      sqlite3_close(db);
      sqlite3_close(dossier);
      app.SetSociete(nullptr);
    }
    EAppServices::Register(nullptr);
    ESchema::SetCurrent(nullptr);
    schema.Close();
  }
  std::filesystem::remove_all(folder);
  PrintAlternated(parAssistant ? "article import wizard, per row" : "import conversion, per row", rounds, a);
  return acceptees == kLignes ? 0 : 1;
}
