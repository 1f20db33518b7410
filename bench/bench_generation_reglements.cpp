// The payment generation over N open invoice due dates of one year (25,000
// then 50,000 to see the growth): the run proposes one payment per due
// date (each invoice locked), every proposal is ticked, then the payments
// are written with their due-date links, the due dates settled and the
// balances moved, in one transaction; beside plain SQLite on the dossier's
// own database reading the same due dates by key 2, testing them alike and
// inserting the same payment and link records in one transaction. Both
// sides are rolled back after each block. Alternated blocks; prints each
// side's time and the ratio with its spread. Argument: the rounds (3).
#include <sqlite3.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CHistDev.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "dict/Client.h"
#include "dict/EchLink.h"
#include "dict/GEcheance.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "management/wizards/GenerationReglements.h"

namespace {

namespace E = dict::GEcheance;
namespace P = dict::Paiement;
constexpr int kClients = 200;

std::string CodeClient(int i) {
  char code[12];
  std::snprintf(code, sizeof code, "C%07d", i % kClients);
  return code;
}

bool Remplir(int n, std::string& devise) {
  char d[CHistDev::kTailleCode] = {};
  CHistDev::GetDeviseDossier(d);
  devise = d;
  EDataTable clients(dict::Client::kTableId, nullptr), pieces(dict::Piece::kTableId, nullptr),
      dues(E::kTableId, nullptr), modes(dict::ModeRegl::kTableId, nullptr);
  clients.StartTransaction();
  modes.InitBuffer();
  std::strcpy(static_cast<char*>(modes.GetBuffer()) + CModeRegl::kCode, "ZPR");
  static_cast<uint8_t*>(modes.GetBuffer())[CModeRegl::kNature] = 2;
  if (modes.Insert() < 0) return false;
  for (int c = 0; c < kClients; ++c) {
    clients.InitBuffer();
    std::strcpy(static_cast<char*>(clients.GetBuffer()) + dict::Client::Code.offset, CodeClient(c).c_str());
    if (clients.Insert() < 0) return false;
  }
  for (int i = 0; i < n; ++i) {
    pieces.InitBuffer();
    auto* r = static_cast<uint8_t*>(pieces.GetBuffer());
    r[CPiece::kTypePiece] = 23;
    std::strcpy(reinterpret_cast<char*>(r + CPiece::kPrefixePiece), "FA");
    RecordPut<int32_t>(r, CPiece::kNumeroPiece, i + 1);
    std::strcpy(reinterpret_cast<char*>(r + CPiece::kCodeTiers), CodeClient(i).c_str());
    if (pieces.Insert() < 0) return false;
    dues.InitBuffer();
    auto* e = static_cast<uint8_t*>(dues.GetBuffer());
    e[E::TypePiece.offset] = 23;
    std::strcpy(reinterpret_cast<char*>(e + E::PrefixePiece.offset), "FA");
    RecordPut<int32_t>(e, E::NumeroPiece.offset, i + 1);
    RecordPut<int32_t>(e, E::NumEcheance.offset, 1);
    RecordPut<double>(e, E::PosEcheance.offset, 1.0);
    std::strcpy(reinterpret_cast<char*>(e + E::CodeTiers.offset), CodeClient(i).c_str());
    std::strcpy(reinterpret_cast<char*>(e + E::CodeModeRegl.offset), "ZPR");
    RecordPut<EDate>(e, E::DateEcheance.offset, EDate(2026, 1, 1) + i % 365);
    RecordPut<double>(e, E::Montant.offset, 100 + i % 50);
    RecordPut<double>(e, E::MontantDevise.offset, 100 + i % 50);
    std::strcpy(reinterpret_cast<char*>(e + E::CodeDevise.offset), devise.c_str());
    std::strcpy(reinterpret_cast<char*>(e + E::CodeDevisePiece.offset), devise.c_str());
    if (dues.Insert() < 0) return false;
  }
  return clients.CloseTransaction();
}

// The plain side on the dossier's database.
class PlainGeneration {
 public:
  PlainGeneration(const std::string& path, const std::string& devise) : m_devise(devise) {
    sqlite3_open(path.c_str(), &m_db);
    const std::string dues = CGEcheance().GetRubric()->GetName().GetString();
    const std::string liens = CEchLink().GetRubric()->GetName().GetString();
    const std::string paiements = CPaiement().GetRubric()->GetName().GetString();
    m_dues = PlainPrepare(m_db, ("SELECT pos, rec FROM \"" + dues + "\" WHERE k2 >= ?1 AND k2 < ?2 ORDER BY k2, pos").c_str());
    m_lien = PlainPrepare(m_db, ("INSERT INTO \"" + liens + "\"(rec, k0, k1) VALUES(?1, ?2, ?3)").c_str());
    m_paiement = PlainPrepare(m_db, ("INSERT INTO \"" + paiements + "\"(rec, k0) VALUES(?1, ?2)").c_str());
  }
  ~PlainGeneration() {
    for (sqlite3_stmt* s : {m_dues, m_lien, m_paiement}) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_dues && m_lien && m_paiement; }
  long Run() {
    long ecrits = 0;
    PlainExec(m_db, "BEGIN");
    const uint8_t bas[1] = {23}, haut[1] = {24};
    sqlite3_bind_blob(m_dues, 1, bas, 1, SQLITE_STATIC);
    sqlite3_bind_blob(m_dues, 2, haut, 1, SQLITE_STATIC);
    std::vector<uint8_t> e(E::kSize), p(P::kSize), lien(dict::EchLink::kSize);
    while (sqlite3_step(m_dues) == SQLITE_ROW) {
      std::memcpy(e.data(), sqlite3_column_blob(m_dues, 1), std::min<size_t>(e.size(), sqlite3_column_bytes(m_dues, 1)));
      if (!e[E::CodeModeRegl.offset] || m_devise != reinterpret_cast<const char*>(e.data() + E::CodeDevisePiece.offset) ||
          RecordGet<double>(e.data(), E::Montant.offset) == 0 || RecordGet<double>(e.data(), E::MontantRegle.offset) != 0 ||
          RecordGet<int32_t>(e.data(), E::NumLettrage.offset) != 0)
        continue;
      std::fill(p.begin(), p.end(), 0);
      std::memcpy(p.data() + P::CodeTiers.offset, e.data() + E::CodeTiers.offset, 11);
      RecordPut<int32_t>(p.data(), P::NumPaiement.offset, static_cast<int32_t>(ecrits + 2));
      std::memcpy(p.data() + P::CodeModeRegl.offset, e.data() + E::CodeModeRegl.offset, 7);
      RecordPut<EDate>(p.data(), P::DatePaiement.offset, EDate(2027, 1, 5));
      for (int o : {P::Montant.offset, P::AffecteAlready.offset}) std::memcpy(p.data() + o, e.data() + E::Montant.offset, 8);
      for (int o : {P::MontantDevise.offset, P::MontantAffecteDevise.offset})
        std::memcpy(p.data() + o, e.data() + E::MontantDevise.offset, 8);
      std::memcpy(p.data() + P::CodeDevise.offset, e.data() + E::CodeDevise.offset, 9);
      std::memcpy(p.data() + P::CodeDevisePiece.offset, e.data() + E::CodeDevisePiece.offset, 9);
      RecordPut<double>(p.data(), P::Taux.offset, 1.0);
      sqlite3_bind_blob(m_paiement, 1, p.data(), CPaiement::kTailleRecord, SQLITE_STATIC);
      sqlite3_bind_blob(m_paiement, 2, p.data(), 33, SQLITE_STATIC);
      sqlite3_step(m_paiement);
      sqlite3_reset(m_paiement);
      std::fill(lien.begin(), lien.end(), 0);
      std::memcpy(lien.data() + 1, p.data() + P::CodeTiers.offset, 11);
      std::memcpy(lien.data() + 12, p.data() + P::NumPaiement.offset, 12);
      std::memcpy(lien.data() + 24, e.data() + E::NumEcheance.offset, 12);
      std::memcpy(lien.data() + CEchLink::kPrefixePiece, e.data() + E::PrefixePiece.offset, 8);
      RecordPut<double>(lien.data(), CEchLink::kMontant, RecordGet<double>(e.data(), E::Montant.offset));
      sqlite3_bind_blob(m_lien, 1, lien.data(), static_cast<int>(lien.size()), SQLITE_STATIC);
      sqlite3_bind_blob(m_lien, 2, lien.data(), CEchLink::kTailleCleLien, SQLITE_STATIC);
      sqlite3_bind_blob(m_lien, 3, lien.data(), CEchLink::kTailleCleEcheance, SQLITE_STATIC);
      sqlite3_step(m_lien);
      sqlite3_reset(m_lien);
      ++ecrits;
    }
    sqlite3_reset(m_dues);
    return ecrits;
  }
  void Annuler() { PlainExec(m_db, "ROLLBACK"); }

 private:
  std::string m_devise;
  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_dues = nullptr, *m_lien = nullptr, *m_paiement = nullptr;
};

bool Mesurer(int n, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-generation-XXXXXX");
  std::string devise;
  if (!Remplir(n, devise)) return false;
  PlainGeneration plain(dossier.folder + "/" + ESchema::kDatabaseFile, devise);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  ChoixGeneration choix;
  choix.du = EDate(2026, 1, 1);
  choix.au = EDate(2026, 12, 31);
  choix.devise = devise.c_str();
  choix.type = 2;
  choix.datePaiement = EDate(2027, 1, 5);
  long generes = 0, plains = 0;
  double preparation = 0, pointage = 0, ecriture = 0;  // the last block's phases
  CPaiement transaction;
  using Horloge = std::chrono::steady_clock;
  const auto secondes = [](Horloge::time_point debut) {
    return std::chrono::duration<double>(Horloge::now() - debut).count();
  };
  const auto moteur = [&] {
    transaction.StartTransaction();
    GenerationReglements run(choix);
    Horloge::time_point debut = Horloge::now();
    if (run.Preparer(nullptr) != GenerationReglements::Preparation::proposee) return;
    preparation = secondes(debut);
    debut = Horloge::now();
    CPaiementTempValidRegl& t = run.Propositions();
    for (long p = t.GetFirst(0); p >= 0; p = t.GetNext()) {
      static_cast<uint8_t*>(t.GetBuffer())[CPaiementTempValidRegl::kCoche] = 1;
      t.Update(p);
    }
    pointage = secondes(debut);
    debut = Horloge::now();
    generes = run.Generer(nullptr);
    ecriture = secondes(debut);
  };
  bool cotePlain = false;
  const Alternated a = Alternate(
      rounds, 1, moteur, [&] { cotePlain = true; plains = plain.Run(); },
      [&] {
        if (cotePlain)
          plain.Annuler();
        else
          transaction.AbortTransaction();
        cotePlain = false;
      });
  std::printf("%d open due dates: %ld payments generated (plain %ld)\n", n, generes, plains);
  std::printf("generation %8.3f s | plain SQLite %8.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework, a.plain,
              a.ratio, a.low, a.high, rounds);
  std::printf("last block: preparation %.3f s, ticks %.3f s, writes %.3f s\n", preparation, pointage, ecriture);
  std::fflush(stdout);
  return generes == n && plains == n;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int petit = argc > 2 ? std::atoi(argv[2]) : 25000;
  if (!Mesurer(petit, rounds)) return 1;
  return Mesurer(2 * petit, rounds) ? 0 : 1;
}
