// Saving a 50-line invoice with two payments through the working copy's
// save, with the dossier on PostgreSQL, beside plain libpq writing the same
// rows in one transaction per invoice: the rows each save inserted and
// changed, read from the dossier's schema after it, into a schema of the
// same tables and indexes, with prepared statements and bound values. The
// two run alternated invoice by invoice and the ratio is printed with its
// spread, with what the machine's load moves less: the round trips and
// statements per save on each side, and the processor time that the
// program and the server's process spent on it. The server is the one
// libpq's environment names: tools/bench-pg.sh starts a throw-away one.
#include <libpq-fe.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "business/parties/RegisterPartyEffects.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/EPgDatabase.h"
#include "framework/orvasse/ESchema.h"
#include "tests/data/TestAppServices.h"
#include "tests/fixtures/CopieFacture.h"

namespace {

constexpr int kPieces = 100, kLignes = 50, kArticles = 10;
constexpr double kPaiements[] = {60, 40};

bool PreparerCopie(CPiece& pieces, CPiece& copie, const uint8_t* societe) {
  return essai::RemplirCopieFacture(
      pieces, copie, societe, kLignes,
      [](uint8_t* l, int i) {
        std::snprintf(reinterpret_cast<char*>(l + CLigne::kCodeArticle), 17, "A%02d", i % kArticles);
        RecordPut(l, CLigne::kQuantite, 1.0 + i % 3);
      },
      kPaiements);
}

// Processor time of the calling thread, in seconds.
double TempsThread() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Processor time that the server's process of `conn` used so far, in
// seconds (over a unix socket it runs on this computer); -1 when unknown.
double TempsServeur(PGconn* conn) {
  std::ifstream in("/proc/" + std::to_string(PQbackendPID(conn)) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const size_t fin = stat.rfind(')');
  if (fin == std::string::npos) return -1;
  std::istringstream champs(stat.substr(fin + 2));
  std::string champ;
  long long utilisateur = -1, systeme = -1;
  // After the name: the state is field 3, user and system times 14 and 15.
  for (int i = 3; i <= 15 && champs >> champ; ++i) {
    if (i == 14) utilisateur = std::atoll(champ.c_str());
    if (i == 15) systeme = std::atoll(champ.c_str());
  }
  if (utilisateur < 0 || systeme < 0) return -1;
  return static_cast<double>(utilisateur + systeme) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

PGconn* Connecter(const std::string& schema) {
  PGconn* conn = PQconnectdb("");
  if (PQstatus(conn) != CONNECTION_OK) {
    std::fprintf(stderr, "%s", PQerrorMessage(conn));
    std::abort();
  }
  PQclear(PQexec(conn, ("SET search_path = \"" + schema + "\"").c_str()));
  PQclear(PQexec(conn, "SET client_min_messages = warning"));
  return conn;
}

void Executer(PGconn* conn, const std::string& sql) {
  PGresult* r = PQexec(conn, sql.c_str());
  if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), PQresultErrorMessage(r));
    std::abort();
  }
  PQclear(r);
}

// A stored row: its columns in binary form (none: null).
using Ligne = std::vector<std::optional<std::string>>;
struct Table {
  std::vector<std::string> colonnes;
  std::map<std::string, Ligne> lignes;  // by identity: the position (and variable)
};
using Contenu = std::map<std::string, Table>;

// The columns that name a row: the position, and the variable of a value.
int Identite(const std::string& table) {
  return table.size() > 7 && table.compare(table.size() - 7, 7, "$values") == 0 ? 2 : 1;
}

Contenu Lire(PGconn* conn) {
  Contenu c;
  PGresult* noms = PQexec(conn, "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() AND "
                                "tablename NOT IN ('$keys', '$commit_tables')");
  for (int t = 0; t < PQntuples(noms); ++t) {
    const std::string nom = PQgetvalue(noms, t, 0);
    Table& table = c[nom];
    PGresult* r = PQexecParams(conn, ("SELECT * FROM \"" + nom + "\"").c_str(), 0, nullptr, nullptr, nullptr,
                               nullptr, 1);
    for (int i = 0; i < PQnfields(r); ++i) table.colonnes.emplace_back(PQfname(r, i));
    for (int i = 0; i < PQntuples(r); ++i) {
      Ligne ligne(PQnfields(r));
      std::string identite;
      for (int j = 0; j < PQnfields(r); ++j) {
        if (!PQgetisnull(r, i, j)) ligne[j] = std::string(PQgetvalue(r, i, j), PQgetlength(r, i, j));
        if (j < Identite(nom)) identite += *ligne[j];
      }
      table.lignes[identite] = std::move(ligne);
    }
    PQclear(r);
  }
  PQclear(noms);
  return c;
}

struct Ecrits {
  std::map<std::string, std::vector<Ligne>> inseres, modifies;
  size_t nInseres = 0, nModifies = 0;
};

Ecrits Difference(const Contenu& avant, const Contenu& apres) {
  Ecrits e;
  for (const auto& [nom, table] : apres) {
    const auto trouve = avant.find(nom);
    for (const auto& [identite, ligne] : table.lignes) {
      const auto* ancien = trouve == avant.end() ? nullptr : &trouve->second.lignes;
      const auto a = ancien ? ancien->find(identite) : table.lignes.end();
      if (!ancien || a == ancien->end()) e.inseres[nom].push_back(ligne), ++e.nInseres;
      else if (a->second != ligne) e.modifies[nom].push_back(ligne), ++e.nModifies;
    }
  }
  return e;
}

}  // namespace

int main() {
  char name[] = "/tmp/bench-enregistrement-pg-XXXXXX";
  const std::string folder = mkdtemp(name);
  const std::string dossier = "bench" + std::to_string(std::random_device()());
  const std::string plainSchema = "plain" + std::to_string(std::random_device()());
  std::ofstream(folder + "/" + ESchema::kConnectionFile) << "schema = " << dossier << "\n";
  int rounds = kPieces - 3;
  size_t inseres = 0, modifies = 0;
  uint64_t allersRetours = 0, enregistrements = 0, allersRetoursPlain = 0, ecritures = 0;
  uint64_t instructions = 0, instructionsPlain = 0;
  // Processor seconds of this program and of the server's process, each
  // taken around the save or the plain transaction alone (the server's in
  // clock ticks, whose rounding evens out over the saves); -1: unknown.
  double processeur = 0, processeurPlain = 0, serveur = 0, serveurPlain = 0;
  Alternated a;
  {
    DDicoHandler dico;
    ESchema schema;
    TestAppServices app;
    if (!dico.Load(TRALON_DIC) || !schema.Open(&dico, folder.c_str(), true)) {
      std::fprintf(stderr, "dossier: %s\n", schema.GetError().GetString());
      return 1;
    }
    ESchema::SetCurrent(&schema);
    app.SetDossierOpen(true);
    EAppServices::Register(&app);
    RegisterPartyEffects();
    {
      CSociete societe;
      if (societe.InitSociete() < 0) return 1;
      app.SetSociete(&societe);
      CDepot().ChargerCache();
      CClient clients;
      clients.InitBuffer();
      std::strcpy(static_cast<char*>(clients.GetBuffer()) + CClient::kCode, "C1");
      if (clients.Insert() < 0) return 1;
      CArticle articles;
      for (int i = 0; i < kArticles; ++i) {
        articles.InitBuffer();
        std::snprintf(static_cast<char*>(articles.GetBuffer()), CArticle::kCodeArtSize, "A%02d", i);
        if (articles.Insert() < 0) return 1;
      }
      CPiece pieces;
      std::unique_ptr<CPieceTemp> copie;
      auto preparer = [&] {
        copie = std::make_unique<CPieceTemp>();
        if (!PreparerCopie(pieces, *copie, static_cast<uint8_t*>(societe.GetBuffer()))) std::abort();
      };
      auto* moteur = dynamic_cast<EPgDatabase*>(schema.GetDatabase());
      if (!moteur) return 1;
      auto enregistrer = [&] {
        const uint64_t avant = moteur->RoundTrips(), envoyees = moteur->StatementsRun();
        const double debut = TempsThread(), debutServeur = TempsServeur(moteur->Handle());
        if (!pieces.EnregistrerCopieTravail(false, *copie)) {
          std::fprintf(stderr, "%s\n", pieces.GetErreurEnregistrement().GetString());
          std::abort();
        }
        processeur += TempsThread() - debut;
        const double finServeur = TempsServeur(moteur->Handle());
        serveur = serveur < 0 || debutServeur < 0 || finServeur < 0 ? -1 : serveur + finServeur - debutServeur;
        allersRetours += moteur->RoundTrips() - avant;
        instructions += moteur->StatementsRun() - envoyees;
        ++enregistrements;
      };
      preparer();
      enregistrer();

      // The plain schema: the dossier's tables and indexes, made by the
      // engine as it makes them; its rows written by plain libpq.
      {
        EPgConnection connection;
        connection.schema = plainSchema;
        std::string error;
        std::unique_ptr<EPgDatabase> made = EPgDatabase::Open(connection, true, error);
        if (!made) {
          std::fprintf(stderr, "%s\n", error.c_str());
          return 1;
        }
        for (const EDbStoredTable& table : schema.GetDatabase()->StoredTables())
          if (!made->OpenTable(table.name, table.keys, true)) return 1;
      }
      PGconn* source = Connecter(dossier);
      PGconn* db = Connecter(plainSchema);
      std::map<std::string, std::string> insertion, miseAJour;  // statement names by table
      Contenu dernier = Lire(source);
      auto cible = [&](const std::string& nom, bool remplacer) {
        std::string& st = (remplacer ? miseAJour : insertion)[nom];
        if (st.empty()) {
          const Table& table = dernier.at(nom);
          std::string noms, marques, cle, maj;
          for (size_t i = 0; i < table.colonnes.size(); ++i) {
            const std::string colonne = "\"" + table.colonnes[i] + "\"";
            noms += (i ? ", " : "") + colonne;
            marques += (i ? ", $" : "$") + std::to_string(i + 1);
            if (static_cast<int>(i) < Identite(nom))
              cle += (i ? ", " : "") + colonne;
            else
              maj += (maj.empty() ? "" : ", ") + colonne + " = EXCLUDED." + colonne;
          }
          st = "s" + std::to_string(insertion.size() + miseAJour.size());
          std::string sql = "INSERT INTO \"" + nom + "\"(" + noms + ") VALUES(" + marques + ")";
          if (remplacer) sql += " ON CONFLICT (" + cle + ") DO UPDATE SET " + maj;
          PGresult* r = PQprepare(db, st.c_str(), sql.c_str(), 0, nullptr);
          if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "%s: %s\n", sql.c_str(), PQresultErrorMessage(r));
            std::abort();
          }
          PQclear(r);
        }
        return st;
      };
      auto ecrire = [&](const Ecrits& e) {
        allersRetoursPlain += 2 + e.nInseres + e.nModifies;
        instructionsPlain += 2 + e.nInseres + e.nModifies;
        ++ecritures;
        const double debut = TempsThread(), debutServeur = TempsServeur(db);
        Executer(db, "BEGIN");
        std::vector<const char*> valeurs;
        std::vector<int> longueurs, formats;
        for (const auto* lignes : {&e.inseres, &e.modifies})
          for (const auto& [nom, rows] : *lignes) {
            const std::string& st = cible(nom, lignes == &e.modifies);
            for (const Ligne& l : rows) {
              valeurs.clear();
              longueurs.clear();
              for (const auto& v : l) {
                valeurs.push_back(v ? v->data() : nullptr);
                longueurs.push_back(v ? static_cast<int>(v->size()) : 0);
              }
              formats.assign(l.size(), 1);
              PGresult* r = PQexecPrepared(db, st.c_str(), static_cast<int>(l.size()), valeurs.data(),
                                           longueurs.data(), formats.data(), 1);
              if (PQresultStatus(r) != PGRES_COMMAND_OK)
                std::fprintf(stderr, "%s: %s\n", nom.c_str(), PQresultErrorMessage(r));
              PQclear(r);
            }
          }
        Executer(db, "COMMIT");
        processeurPlain += TempsThread() - debut;
        const double finServeur = TempsServeur(db);
        serveurPlain =
            serveurPlain < 0 || debutServeur < 0 || finServeur < 0 ? -1 : serveurPlain + finServeur - debutServeur;
      };
      ecrire(Difference(Contenu(), dernier));
      allersRetours = enregistrements = allersRetoursPlain = ecritures = 0;  // the first ones prepare
      instructions = instructionsPlain = 0;
      processeur = processeurPlain = serveur = serveurPlain = 0;

      // Each save is followed, out of the timing, by reading what it wrote,
      // which a later plain block writes in one transaction, and by the
      // next working copy.
      auto lireEcrits = [&] {
        Contenu maintenant = Lire(source);
        Ecrits ecrits = Difference(dernier, maintenant);
        inseres += ecrits.nInseres;
        modifies += ecrits.nModifies;
        dernier = std::move(maintenant);
        preparer();
        return ecrits;
      };
      preparer();
      a = AlternateSavesOneAhead<Ecrits>(rounds, enregistrer, lireEcrits, ecrire);
      Executer(db, "DROP SCHEMA \"" + plainSchema + "\" CASCADE");
      Executer(db, "DROP SCHEMA \"" + dossier + "\" CASCADE");
      PQfinish(db);
      PQfinish(source);
      copie.reset();
      app.SetSociete(nullptr);
    }
    EAppServices::Register(nullptr);
    ESchema::SetCurrent(nullptr);
    schema.Close();
  }
  std::filesystem::remove_all(folder);
  const int saves = rounds + 2;
  std::printf("PostgreSQL: %d invoices of %d lines and %zu payments; %zu rows inserted and %zu rows changed per "
              "invoice (column \"libpq\": plain libpq)\n",
              saves, kLignes, std::size(kPaiements), inseres / saves, modifies / saves);
  PrintAlternated("save", rounds, a, "libpq");
  auto par = [](double total, uint64_t n) { return n ? total / static_cast<double>(n) : 0.0; };
  std::printf("round trips per save: framework %.1f, plain libpq %.1f\n",
              par(static_cast<double>(allersRetours), enregistrements),
              par(static_cast<double>(allersRetoursPlain), ecritures));
  std::printf("statements per save: framework %.1f, plain libpq %.1f\n",
              par(static_cast<double>(instructions), enregistrements),
              par(static_cast<double>(instructionsPlain), ecritures));
  std::printf("processor ms per save, program + server: framework %.2f + ", par(processeur, enregistrements) * 1e3);
  if (serveur < 0 || serveurPlain < 0)
    std::printf("?, plain libpq %.2f + ?\n", par(processeurPlain, ecritures) * 1e3);
  else
    std::printf("%.2f, plain libpq %.2f + %.2f\n", par(serveur, enregistrements) * 1e3,
                par(processeurPlain, ecritures) * 1e3, par(serveurPlain, ecritures) * 1e3);
  return 0;
}
