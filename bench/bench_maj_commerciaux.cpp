// The customer update after a change of a sales representative's
// departments, over a dossier of N customers (50,000, then 100,000 to see
// the growth) spread over 95 departments and five families: 10 departments
// given to the representative, 10 others taken away from him, families
// "A" to "C". Beside plain SQLite doing the same work on the dossier's own
// database: the same customer rows read by the same postal-code ranges on
// key 2, with the same checks, and the same ones written with their
// representative key. Both sides run in a transaction rolled back after
// each block. Alternated blocks; prints each side's time and the ratio
// with its spread. Argument: the rounds (3).
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "business/parties/CClient.h"
#include "dict/Client.h"
#include "dict/DeptCom.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "management/recordviews/CModifFicheClient.h"

namespace {

namespace CL = dict::Client;
namespace DC = dict::DeptCom;
constexpr const char* kRepresentant = "REP1";

DepartementCommercial Departement(int code) {
  DepartementCommercial d{};
  RecordPutText(d.data(), DC::CodeRepres.offset, DC::CodeRepres.width, kRepresentant);
  std::snprintf(reinterpret_cast<char*>(d.data() + DC::CodeDepartement.offset), DC::CodeDepartement.width, "%02d", code);
  return d;
}

bool Remplir(int n, int16_t pays) {
  CClient clients;
  clients.StartTransaction();
  for (int i = 0; i < n; ++i) {
    clients.InitBuffer();
    auto* r = static_cast<uint8_t*>(clients.GetBuffer());
    std::snprintf(reinterpret_cast<char*>(r + CL::Code.offset), CL::Code.width, "C%07u", static_cast<unsigned>(i % 10000000));
    std::snprintf(reinterpret_cast<char*>(r + CL::Nom.offset), CL::Nom.width, "Client %d", i);
    const int departement = 1 + i % 95;
    std::snprintf(reinterpret_cast<char*>(r + CL::CP.offset), CL::CP.width, "%02d%03d", departement, (i / 95) % 1000);
    const char famille[2] = {static_cast<char>('A' + i % 5), 0};
    RecordPutText(r, CL::CodeFamille.offset, CL::CodeFamille.width, famille);
    // The departments he leaves: a third of their customers are his.
    if (departement >= 20 && departement < 30 && i % 3 == 0)
      RecordPutText(r, CL::CodeRepresentant.offset, CL::CodeRepresentant.width, kRepresentant);
    RecordPut<int16_t>(r, CL::PaysFacturation.offset, pays);
    if (clients.Insert() < 0) return false;
  }
  return clients.CloseTransaction();
}

// The plain side on the dossier's database.
class PlainMaj {
 public:
  explicit PlainMaj(const std::string& path) {
    sqlite3_open(path.c_str(), &m_db);
    const std::string clients = CClient().GetRubric()->GetName().GetString();
    m_lire = PlainPrepare(m_db, ("SELECT pos, rec FROM \"" + clients + "\" WHERE k2 >= ?1 AND k2 <= ?2 ORDER BY k2, pos").c_str());
    m_ecrire = PlainPrepare(m_db, ("UPDATE \"" + clients + "\" SET rec = ?1, k3 = ?2 WHERE pos = ?3").c_str());
  }
  ~PlainMaj() {
    for (sqlite3_stmt* s : {m_lire, m_ecrire}) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_lire && m_ecrire; }

  int Run(const MajCommerciaux& maj, int16_t pays) {
    PlainExec(m_db, "BEGIN IMMEDIATE");
    int modifies = 0;
    for (const DepartementCommercial& d : maj.apres) modifies += Departement(d, pays, true);
    for (const DepartementCommercial& d : maj.avant) modifies += Departement(d, pays, false);
    return modifies;
  }
  void Annuler() { PlainExec(m_db, "ROLLBACK"); }

 private:
  int Departement(const DepartementCommercial& d, int16_t pays, bool donner) {
    uint8_t bas[CL::CP.width] = {}, haut[CL::CP.width];
    const size_t longueur = strnlen(reinterpret_cast<const char*>(d.data() + DC::CodeDepartement.offset), 3);
    std::memcpy(bas, d.data() + DC::CodeDepartement.offset, longueur);
    std::memset(haut, 0xFF, sizeof haut);
    std::memcpy(haut, bas, longueur);
    sqlite3_bind_blob(m_lire, 1, bas, sizeof bas, SQLITE_STATIC);
    sqlite3_bind_blob(m_lire, 2, haut, sizeof haut, SQLITE_STATIC);
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> ecrits;
    char code[CL::CodeRepresentant.width] = {};
    std::strncpy(code, kRepresentant, sizeof code - 1);
    while (sqlite3_step(m_lire) == SQLITE_ROW) {
      const auto* r = static_cast<const uint8_t*>(sqlite3_column_blob(m_lire, 1));
      if (RecordGet<int16_t>(r, CL::PaysFacturation.offset) != pays) continue;
      const char* famille = reinterpret_cast<const char*>(r + CL::CodeFamille.offset);
      if (std::strncmp(famille, "A", CL::CodeFamille.width) < 0 || std::strncmp(famille, "C", CL::CodeFamille.width) > 0)
        continue;
      const bool lui = std::strncmp(reinterpret_cast<const char*>(r + CL::CodeRepresentant.offset), code, sizeof code) == 0;
      if (donner == lui) continue;
      std::vector<uint8_t> rec(r, r + sqlite3_column_bytes(m_lire, 1));
      std::memset(rec.data() + CL::CodeRepresentant.offset, 0, sizeof code);
      if (donner) std::memcpy(rec.data() + CL::CodeRepresentant.offset, code, sizeof code);
      ecrits.emplace_back(sqlite3_column_int64(m_lire, 0), std::move(rec));
    }
    sqlite3_reset(m_lire);
    for (auto& [pos, rec] : ecrits) {
      sqlite3_bind_blob(m_ecrire, 1, rec.data(), static_cast<int>(rec.size()), SQLITE_STATIC);
      sqlite3_bind_blob(m_ecrire, 2, rec.data() + CL::CodeRepresentant.offset, CL::CodeRepresentant.width, SQLITE_STATIC);
      sqlite3_bind_int64(m_ecrire, 3, pos);
      sqlite3_step(m_ecrire);
      sqlite3_reset(m_ecrire);
    }
    return static_cast<int>(ecrits.size());
  }

  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_lire = nullptr, *m_ecrire = nullptr;
};

bool Mesurer(int n, int rounds, double& temps) {
  bench::CompanyDossier dossier("/tmp/bench-commerciaux-XXXXXX");
  const int16_t pays = RecordGet<int16_t>(static_cast<const uint8_t*>(dossier.societe->GetBuffer()), CSociete::kPaysSociete);
  if (!Remplir(n, pays)) return false;
  PlainMaj plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  MajCommerciaux maj;
  maj.paysSociete = pays;
  maj.familleDu = "A";
  maj.familleAu = "C";
  for (int d = 10; d < 20; ++d) maj.apres.push_back(Departement(d));
  for (int d = 20; d < 30; ++d) maj.avant.push_back(Departement(d));
  CClient transaction;
  int modifies = -1, modifiesPlain = -1;
  bool cotePlain = false;
  const Alternated a = Alternate(
      rounds, 1,
      [&] {
        transaction.StartTransaction();
        modifies = maj.Appliquer(kRepresentant, nullptr).modifies;
      },
      [&] {
        cotePlain = true;
        modifiesPlain = plain.Run(maj, pays);
      },
      [&] {
        if (cotePlain)
          plain.Annuler();
        else
          transaction.AbortTransaction();
        cotePlain = false;
      });
  std::printf("%d customers: %d changed (plain %d)\n", n, modifies, modifiesPlain);
  PrintAlternated("customer update, 20 departments", rounds, a);
  temps = a.framework;
  return modifies == modifiesPlain && modifies > 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  double t50 = 0, t100 = 0;
  if (!Mesurer(50000, rounds, t50) || !Mesurer(100000, rounds, t100)) return 1;
  std::printf("growth from 50,000 to 100,000 customers: x%.2f\n", t50 > 0 ? t100 / t50 : 0);
  return 0;
}
