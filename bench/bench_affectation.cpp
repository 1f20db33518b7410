// The allocation of one payment for a customer with N open due dates
// (10,000, then 20,000 to see the growth): the allocation engine opened on
// the payment (the total due read through the open due dates' rule, the
// totals and what may be done), one due date allocated (its link, the due
// date and the payment written in one transaction), beside plain SQLite
// doing the same work on the dossier's own database: the customer's due
// dates read by key 1, the remaining amounts added up, then the link
// inserted and the due date and the
// payment written in one transaction. Both sides are rolled back after
// each block. Also timed: the window's first screen alone (the first
// step of each list), which must not grow with N. Alternated blocks;
// prints each side's time and the ratio with its spread. Argument: the
// rounds (5).
#include <sqlite3.h>

#include <QApplication>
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
#include "business/documents/CPaiement.h"
#include "business/payments/CAffectationPaiement.h"
#include "dict/Client.h"
#include "dict/EchLink.h"
#include "dict/GEcheance.h"
#include "dict/Paiement.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "ui/grid/CGridData.h"

namespace {

namespace C = dict::Client;
namespace E = dict::GEcheance;
constexpr char kCode[] = "C0000001";

struct Rempli {
  long paiement = -1, premiere = -1;
  std::string devise;
};

bool Remplir(int n, Rempli& r) {
  char devise[CHistDev::kTailleCode] = {};
  CHistDev::GetDeviseDossier(devise);
  r.devise = devise;
  EDataTable clients(C::kTableId, nullptr), dues(E::kTableId, nullptr);
  clients.StartTransaction();
  clients.InitBuffer();
  std::strcpy(static_cast<char*>(clients.GetBuffer()) + C::Code.offset, kCode);
  if (clients.Insert() < 0) return false;
  for (int d = 0; d < n; ++d) {
    dues.InitBuffer();
    auto* e = static_cast<uint8_t*>(dues.GetBuffer());
    e[E::TypePiece.offset] = 23;
    std::strcpy(reinterpret_cast<char*>(e + E::PrefixePiece.offset), "FA");
    RecordPut<int32_t>(e, E::NumeroPiece.offset, d + 1);
    RecordPut<int32_t>(e, E::NumEcheance.offset, 1);
    RecordPut<double>(e, E::PosEcheance.offset, 1.0);
    std::strcpy(reinterpret_cast<char*>(e + E::CodeTiers.offset), kCode);
    RecordPut<EDate>(e, E::DateEcheance.offset, EDate(2024, 1, 1) + d % 700);
    RecordPut<double>(e, E::Montant.offset, 100 + d % 50);
    RecordPut<double>(e, E::MontantDevise.offset, 100 + d % 50);
    std::strcpy(reinterpret_cast<char*>(e + E::CodeDevise.offset), devise);
    std::strcpy(reinterpret_cast<char*>(e + E::CodeDevisePiece.offset), devise);
    const long pos = dues.Insert();
    if (pos < 0) return false;
    if (d == 0) r.premiere = pos;
  }
  if (!clients.CloseTransaction()) return false;
  CPaiement paiements;
  paiements.InitBuffer();
  auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
  std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeTiers), kCode);
  std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeModeRegl), "CHQ");
  RecordPut<double>(p, CPaiement::kMontant, 100.0);
  RecordPut<double>(p, CPaiement::kMontantDevise, 100.0);
  std::strcpy(reinterpret_cast<char*>(p + CPaiement::kCodeDevise), devise);
  std::strcpy(reinterpret_cast<char*>(p + dict::Paiement::CodeDevisePiece.offset), devise);
  paiements.InitNumeroPaiement(false);
  r.paiement = paiements.Insert();
  return r.paiement >= 0;
}

// The plain side on the dossier's database.
class PlainAffectation {
 public:
  explicit PlainAffectation(const std::string& path) {
    sqlite3_open(path.c_str(), &m_db);
    const std::string dues = CGEcheance().GetRubric()->GetName().GetString();
    const std::string liens = CEchLink().GetRubric()->GetName().GetString();
    const std::string paiements = CPaiement().GetRubric()->GetName().GetString();
    m_dues = PlainPrepare(m_db, ("SELECT pos, rec FROM \"" + dues + "\" WHERE k1 >= ?1 AND k1 < ?2 ORDER BY k1, pos").c_str());
    m_lien = PlainPrepare(m_db, ("SELECT pos FROM \"" + liens + "\" WHERE k0 = ?1").c_str());
    m_insert = PlainPrepare(m_db, ("INSERT INTO \"" + liens + "\"(rec, k0, k1) VALUES(?1, ?2, ?3)").c_str());
    m_due = PlainPrepare(m_db, ("UPDATE \"" + dues + "\" SET rec = ?1 WHERE pos = ?2").c_str());
    m_paiement = PlainPrepare(m_db, ("SELECT rec FROM \"" + paiements + "\" WHERE pos = ?1").c_str());
    m_paiementEcrit = PlainPrepare(m_db, ("UPDATE \"" + paiements + "\" SET rec = ?1 WHERE pos = ?2").c_str());
  }
  ~PlainAffectation() {
    for (sqlite3_stmt* s : {m_dues, m_lien, m_insert, m_due, m_paiement, m_paiementEcrit}) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_dues && m_lien && m_insert && m_due && m_paiement && m_paiementEcrit; }
  long Run(long paiement) {
    long lignes = 0;
    PlainExec(m_db, "BEGIN");
    std::vector<uint8_t> p(CPaiement().GetSizeBuffer());
    sqlite3_bind_int64(m_paiement, 1, paiement);
    if (sqlite3_step(m_paiement) == SQLITE_ROW)
      std::memcpy(p.data(), sqlite3_column_blob(m_paiement, 0), std::min<size_t>(p.size(), sqlite3_column_bytes(m_paiement, 0)));
    sqlite3_reset(m_paiement);
    uint8_t bas[12] = {0}, haut[12] = {0};
    std::strcpy(reinterpret_cast<char*>(bas + 1), kCode);
    std::memcpy(haut, bas, sizeof haut);
    haut[11] = 1;
    sqlite3_bind_blob(m_dues, 1, bas, sizeof bas, SQLITE_STATIC);
    sqlite3_bind_blob(m_dues, 2, haut, sizeof haut, SQLITE_STATIC);
    double total = 0;
    long premiere = -1;
    std::vector<uint8_t> due(E::kSize), cle(CEchLink::kTailleCleLien);
    while (sqlite3_step(m_dues) == SQLITE_ROW) {
      ++lignes;
      std::memcpy(due.data(), sqlite3_column_blob(m_dues, 1), std::min<size_t>(due.size(), sqlite3_column_bytes(m_dues, 1)));
      cle[0] = 0;
      std::memcpy(cle.data() + 1, p.data() + CPaiement::kCodeTiers, 11);
      std::memcpy(cle.data() + 12, p.data() + CPaiement::kNumPaiement, 12);
      std::memcpy(cle.data() + 24, due.data() + E::NumEcheance.offset, 12);
      std::memcpy(cle.data() + 36, due.data() + E::PrefixePiece.offset, 8);
      const double reste = RecordGet<double>(due.data(), E::Montant.offset) - RecordGet<double>(due.data(), E::MontantRegle.offset);
      if (reste == 0) continue;
      total += reste;
      if (premiere < 0) {
        premiere = sqlite3_column_int64(m_dues, 0);
        m_premiere = due;
      }
    }
    sqlite3_reset(m_dues);
    // The link, the due date and the payment.
    std::vector<uint8_t> lien(dict::EchLink::kSize, 0);
    std::memcpy(lien.data(), cle.data(), 24);
    std::memcpy(lien.data() + 24, m_premiere.data() + E::NumEcheance.offset, 12);
    RecordPut<double>(lien.data(), CEchLink::kMontant, 100.0);
    std::memcpy(lien.data() + CEchLink::kPrefixePiece, m_premiere.data() + E::PrefixePiece.offset, 8);
    sqlite3_bind_blob(m_insert, 1, lien.data(), static_cast<int>(lien.size()), SQLITE_STATIC);
    sqlite3_bind_blob(m_insert, 2, lien.data(), CEchLink::kTailleCleLien, SQLITE_STATIC);
    sqlite3_bind_blob(m_insert, 3, lien.data(), CEchLink::kTailleCleEcheance, SQLITE_STATIC);
    sqlite3_step(m_insert);
    sqlite3_reset(m_insert);
    RecordPut<double>(m_premiere.data(), E::MontantRegle.offset, 100.0);
    RecordPut<int32_t>(m_premiere.data(), E::NumLettrage.offset, 10);
    sqlite3_bind_blob(m_due, 1, m_premiere.data(), static_cast<int>(m_premiere.size()), SQLITE_STATIC);
    sqlite3_bind_int64(m_due, 2, premiere);
    sqlite3_step(m_due);
    sqlite3_reset(m_due);
    RecordPut<double>(p.data(), CPaiement::kMontantAffecte, 100.0);
    sqlite3_bind_blob(m_paiementEcrit, 1, p.data(), CPaiement::kTailleRecord, SQLITE_STATIC);
    sqlite3_bind_int64(m_paiementEcrit, 2, paiement);
    sqlite3_step(m_paiementEcrit);
    sqlite3_reset(m_paiementEcrit);
    m_total = total;
    return lignes;
  }
  void Annuler() { PlainExec(m_db, "ROLLBACK"); }
  double Total() const { return m_total; }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_dues = nullptr, *m_lien = nullptr, *m_insert = nullptr, *m_due = nullptr, *m_paiement = nullptr,
               *m_paiementEcrit = nullptr;
  std::vector<uint8_t> m_premiere;
  double m_total = 0;
};

bool Mesurer(int n, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-affectation-XXXXXX");
  Rempli r;
  if (!Remplir(n, r)) return false;
  PlainAffectation plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  CEchLink transaction;
  double total = 0;
  bool pointe = false;
  const auto moteur = [&] {
    transaction.StartTransaction();
    CAffectationPaiement a(CAffectationPaiement::kClient, Chaine(kCode), Chaine(r.devise.c_str()));
    a.ChargerPaiement(r.paiement);
    a.CalculerTotalEchu();
    a.RafraichirTotaux({r.premiere}, {});
    total = a.GetTotaux().totalEchu.ToDouble();
    pointe = a.Pointer({r.premiere}).ok;
  };
  bool cotePlain = false;
  const Alternated a = Alternate(
      rounds, 1, moteur, [&] { cotePlain = true; plain.Run(r.paiement); },
      [&] {
        if (cotePlain)
          plain.Annuler();
        else
          transaction.AbortTransaction();
        cotePlain = false;
      });
  // The first screen alone: a step of each list.
  CAffectationPaiement ecran(CAffectationPaiement::kClient, Chaine(kCode), Chaine(r.devise.c_str()));
  ecran.ChargerPaiement(r.paiement);
  CGridData gauche, droite;
  gauche.SetData(&ecran.Gauche());
  droite.SetData(&ecran.Droite());
  gauche.AddColumn(E::DateEcheance.id, nullptr, 80, 0);
  droite.AddColumn(E::DateEcheance.id, nullptr, 80, 0);
  const Alternated premier = Alternate(
      rounds, 1, [&] { gauche.Refresh(-1, true); droite.Refresh(-1, true); }, [] {});
  std::printf("%d open due dates: total due %.2f (plain %.2f), allocated %s\n", n, total, plain.Total(),
              pointe ? "yes" : "NO");
  std::printf("open and allocate %7.4f s | plain SQLite %7.4f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework,
              a.plain, a.ratio, a.low, a.high, rounds);
  std::printf("first screen of both lists %7.4f s (%d rows on the left)\n", premier.framework, gauche.rowCount());
  return pointe && total == plain.Total();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  if (!Mesurer(10000, rounds)) return 1;
  return Mesurer(20000, rounds) ? 0 : 1;
}
