// The upgrade 8.1 of an older dossier of 50,000 invoices (BENCH_DOCUMENTS)
// with one due date each and 100,000 payments, two per invoice, stored
// without their currency codes and amounts in the document currency, run
// through the dossier's upgrade step and its marker in one transaction;
// beside plain SQLite reading every row of the same tables and writing each
// one back in one transaction, on a copy of the same database. The two run
// alternated, the older dossier put back out of the timing before every
// run, and the ratio is printed with its spread.
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "data/CFolder.h"
#include "data/GDataTable.h"
#include "data/reorg/TralonLoader.h"
#include "dict/Client.h"
#include "dict/Devises.h"
#include "dict/Societe.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/ESchema.h"
#include "management/app/CTralonApp.h"
#include "tests/fixtures/QtWindows.h"

namespace fs = std::filesystem;

namespace {

int Setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

const int kDocuments = Setting("BENCH_DOCUMENTS", 50000);
const int kRounds = Setting("BENCH_ROUNDS", 4);
constexpr int kClients = 500;

class BenchApp : public CTralonApp {
 public:
  bool Upgrade81() {
    GDataTable company(CSociete::kTableId);
    if (company.GetFirst(0) < 0) return false;
    return RunUpgradeInTransaction(company, upgradeMiseANiveau81, [](char* record, bool) {
      record[dict::Societe::PassageMarqueurPassage.offset] = 1;
      return true;
    });
  }

 protected:
  std::unique_ptr<TralonLoader> NewDicoLoader(const Chaine& dataFolder) override {
    return std::make_unique<TralonLoader>(dataFolder + "/tralon.dic", TRALON_DIC, Chaine(), Chaine());
  }
};

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

// The older dossier: every upgrade done but 8.1, its documents, due dates,
// payments and customers without their currency codes.
bool Fill(const std::string& data) {
  DDicoHandler dico;
  ESchema schema;
  if (!dico.Load(TRALON_DIC) || !schema.Open(&dico, data.c_str(), false)) return false;
  EDataTable company(CSociete::kTableId, &schema);
  company.InitBuffer();
  uint8_t* s = R(company);
  for (int offset : {dict::Societe::RecalculStatsArticles.offset, dict::Societe::InsererComposants.offset,
                     dict::Societe::RelierPaiementsEcheances.offset, dict::Societe::ReconstruireLiensEcheancier.offset,
                     dict::Societe::MAJTempsAlertes.offset, dict::Societe::MiseANiveauV10.offset,
                     dict::Societe::AppliquerStrategieStatuts.offset, dict::Societe::RoundedTauxTVAMarqueur.offset,
                     dict::Societe::MiseANiveauV14.offset, dict::Societe::Option9.offset,
                     dict::Societe::MAJReapproMultiDepot.offset, dict::Societe::IdTextePied2.offset,
                     dict::Societe::Option11.offset})
    s[offset] = 1;
  s[dict::Societe::MiseANiveauComptesClients.offset] = 2;
  s[dict::Societe::ModeGenerationNumeroCompte.offset] = 2;
  RecordPut<uint16_t>(s, dict::Societe::CompteurPalierPassage.offset, 8);
  RecordPutText(s, CSociete::kCodeDevise, CSociete::kTailleCodeDevise, "EUR");
  if (company.Insert() < 0) return false;
  if (!company.StartTransaction()) return false;
  EDataTable devises(CDevises::kTableId, &schema);
  devises.InitBuffer();
  RecordPutText(R(devises), dict::Devises::Code.offset, dict::Devises::Code.width, "EUR");
  RecordPut<double>(R(devises), dict::Devises::TauxCourant.offset, 1.0);
  bool ok = devises.Insert() >= 0;
  EDataTable clients(CClient::kTableId, &schema);
  for (int c = 0; c < kClients; ++c) {
    clients.InitBuffer();
    std::snprintf(reinterpret_cast<char*>(R(clients) + dict::Client::Code.offset), dict::Client::Code.width, "C%04d", c);
    ok = ok && clients.Insert() >= 0;
  }
  EDataTable pieces(CPiece::kTableId, &schema), echeances(CGEcheance::kTableId, &schema),
      paiements(CPaiement::kTableId, &schema);
  for (int n = 1; ok && n <= kDocuments; ++n) {
    char tiers[12];
    std::snprintf(tiers, sizeof tiers, "C%04d", n % kClients);
    const double montant = 100 + n % 900;
    pieces.InitBuffer();
    uint8_t* p = R(pieces);
    p[CPiece::kTypePiece] = 23;
    RecordPutText(p, CPiece::kPrefixePiece, 4, "FA");
    RecordPut<int32_t>(p, CPiece::kNumeroPiece, n);
    RecordPutText(p, CPiece::kCodeTiers, 11, tiers);
    ok = pieces.Insert() >= 0;
    echeances.InitBuffer();
    uint8_t* e = R(echeances);
    e[CGEcheance::kTypePiece] = 23;
    RecordPutText(e, CGEcheance::kPrefixePiece, 4, "FA");
    RecordPut<int32_t>(e, CGEcheance::kNumeroPiece, n);
    RecordPut<int32_t>(e, CGEcheance::kNumEcheance, 1);
    RecordPut<double>(e, CGEcheance::kPosEcheance, 1);
    RecordPut<EDate>(e, CGEcheance::kDateEcheance, EDate(2024, 2, 15));
    RecordPutText(e, CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers, tiers);
    RecordPut<double>(e, CGEcheance::kMontant, montant);
    RecordPut<double>(e, CGEcheance::kMontantRegle, montant);
    ok = ok && echeances.Insert() >= 0;
    for (int k = 0; ok && k < 2; ++k) {
      paiements.InitBuffer();
      uint8_t* r = R(paiements);
      r[CPaiement::kTypePiece] = 23;
      RecordPutText(r, CPaiement::kPrefixePiece, 4, "FA");
      RecordPut<int32_t>(r, CPaiement::kNumeroPiece, n);
      RecordPutText(r, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers, tiers);
      RecordPut<int32_t>(r, CPaiement::kNumPaiement, 2 * n + k);
      RecordPut<double>(r, CPaiement::kPosPaiement, 2 * n + k);
      RecordPut<EDate>(r, CPaiement::kDatePaiement, EDate(2024, 1, 10));
      RecordPut<double>(r, CPaiement::kMontant, montant / 2);
      ok = paiements.Insert() >= 0;
    }
  }
  ok = ok && company.CloseTransaction();
  schema.Close();
  return ok;
}

// Every column of every row of `tables` read, and each row written back
// with the values read, in one transaction.
size_t ReadAndWrite(sqlite3* db, const std::vector<std::string>& tables) {
  size_t rows = 0;
  PlainExec(db, "BEGIN");
  for (const std::string& t : tables) {
    sqlite3_stmt* read = PlainPrepare(db, ("SELECT rowid, * FROM \"" + t + "\"").c_str());
    sqlite3_stmt* write = nullptr;
    while (sqlite3_step(read) == SQLITE_ROW) {
      const int columns = sqlite3_column_count(read);
      if (!write) {
        std::string sets;
        for (int c = 1; c < columns; ++c)
          sets += (c > 1 ? ", \"" : "\"") + std::string(sqlite3_column_name(read, c)) + "\" = ?" + std::to_string(c + 1);
        write = PlainPrepare(db, ("UPDATE \"" + t + "\" SET " + sets + " WHERE rowid = ?1").c_str());
      }
      for (int c = 0; c < columns; ++c) sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
      if (sqlite3_step(write) != SQLITE_DONE) std::fprintf(stderr, "%s: %s\n", t.c_str(), sqlite3_errmsg(db));
      sqlite3_reset(write);
      ++rows;
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
  }
  PlainExec(db, "COMMIT");
  return rows;
}

}  // namespace

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  char name[] = "/tmp/bench-upgrade-XXXXXX";
  const std::string root = mkdtemp(name);
  setenv("TRALON_SETTINGS_ROOT", (root + "/settings").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
  EnsureQt();
  const std::string data = root + "/Societe/Fenk.0";
  fs::create_directories(data);
  std::string path;
  {
    DDicoHandler dico;
    ESchema schema;
    if (!dico.Load(TRALON_DIC) || !dico.Save(0, (data + "/tralon.dic").c_str(), 0) ||
        !schema.Open(&dico, data.c_str(), true))
      return 1;
    schema.Close();
    CFolder folder;
    if (!folder.Create((root + "/Societe").c_str(), "Test", 1, 0, "")) return 1;
    path = folder.GetPath().GetString();
  }
  if (!Fill(data)) return 1;
  const std::string base = data + "/" + ESchema::kDatabaseFile;
  const std::string older = root + "/older.db", plainBase = root + "/plain.db";
  fs::copy_file(base, older);
  fs::copy_file(base, plainBase);

  auto owned = std::make_unique<BenchApp>();
  BenchApp& app = *owned;
  std::vector<std::string> tables;
  {
    if (!app.OpenDossier(path.c_str())) return 1;
    for (int id : {CPiece::kTableId, CGEcheance::kTableId, CPaiement::kTableId, CClient::kTableId})
      tables.emplace_back(GDataTable(id).GetRubric()->GetFileName().GetString());
  }
  bool upgraded = true;
  size_t rows = 0;
  const Alternated a = Alternate(
      kRounds, 1, [&] { upgraded = app.Upgrade81() && upgraded; },
      [&] {
        sqlite3* db = nullptr;
        sqlite3_open(plainBase.c_str(), &db);
        PlainExec(db, "PRAGMA journal_mode=WAL");
        PlainExec(db, "PRAGMA synchronous=FULL");
        rows = ReadAndWrite(db, tables);
        sqlite3_close(db);
      },
      [&] {
        // The older dossier back, for both sides.
        app.CloseAllFiles();
        for (const char* suffix : {"", "-wal", "-shm"}) {
          fs::remove(base + suffix);
          fs::remove(plainBase + suffix);
        }
        fs::copy_file(older, base);
        fs::copy_file(older, plainBase);
        if (!app.OpenDossier(path.c_str())) std::abort();
      });
  // What the step made of the older dossier: the invoices' currency.
  upgraded = app.Upgrade81() && upgraded;
  {
    GDataTable pieces(CPiece::kTableId);
    upgraded = upgraded && pieces.GetFirst(0) >= 0 &&
               std::strcmp(reinterpret_cast<const char*>(R(pieces) + CPiece::kCodeDevise), "EUR") == 0;
  }
  app.CloseAllFiles();
  owned.reset();  // its settings written before the folder goes
  std::printf("upgrade 8.1: %d documents, %d payments; plain SQLite read and wrote %zu rows\n", kDocuments,
              2 * kDocuments, rows);
  PrintAlternated("upgrade 8.1, whole dossier", kRounds, a);
  fs::remove_all(root);
  return upgraded ? 0 : 1;
}
