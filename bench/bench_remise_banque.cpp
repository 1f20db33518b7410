// The bank remittance on N unremitted customer cheques (25,000, then
// 50,000 to see the growth), N/10 of them ticked: the window's list read
// whole with its filter and its totals, then the remittance of the ticked
// payments recorded (the counter and every ticked payment in one
// transaction), beside plain SQLite doing the same work on the dossier's
// own database: the same rows read by key 4 with the same checks and sums,
// then, in one transaction, the company record and every ticked payment
// written with its keys; the plain side once reading the list again at the
// validation as the window does, once reading it only once. Both sides are rolled back after each block. Also
// timed: the window's first screen alone (the list's first 30 rows), which
// must not grow with N. Alternated blocks; prints each side's time and the
// ratio with its spread. Argument: the rounds (3).
#include <sqlite3.h>

#include <cmath>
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
#include "business/company/CSociete.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/payments/CPaiementRemise.h"
#include "dict/ModeRegl.h"
#include "dict/Paiement.h"
#include "dict/Societe.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"

namespace {

namespace P = dict::Paiement;

bool Remplir(int n, const char* devise) {
  CModeRegl modes;
  modes.InitBuffer();
  std::strcpy(static_cast<char*>(modes.GetBuffer()) + CModeRegl::kCode, "RCHQ");
  if (modes.Insert() < 0) return false;
  CPaiement paiements;
  paiements.StartTransaction();
  for (int i = 0; i < n; ++i) {
    paiements.InitBuffer();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    std::snprintf(reinterpret_cast<char*>(p + P::CodeTiers.offset), P::CodeTiers.width, "C%06d", i % 5000);
    RecordPut<int32_t>(p, P::NumPaiement.offset, i / 5000 + 1);
    std::strcpy(reinterpret_cast<char*>(p + P::CodeModeRegl.offset), "RCHQ");
    RecordPut<double>(p, P::Montant.offset, 10 + i % 90);
    RecordPut<double>(p, P::MontantDevise.offset, 10 + i % 90);
    RecordPut<EDate>(p, P::DatePaiement.offset, EDate(2024, 1, 1) + i % 365);
    std::strcpy(reinterpret_cast<char*>(p + P::CodeDevise.offset), devise);
    p[P::TickDialogValidation.offset] = i % 10 == 0 ? 1 : 0;
    if (paiements.Insert() < 0) return false;
  }
  return paiements.CloseTransaction();
}

// The plain side on the dossier's database.
class PlainRemise {
 public:
  explicit PlainRemise(const std::string& path) {
    sqlite3_open(path.c_str(), &m_db);
    const std::string paiements = CPaiement().GetRubric()->GetName().GetString();
    const std::string modes = CModeRegl().GetRubric()->GetName().GetString();
    const std::string societes = CSociete().GetRubric()->GetName().GetString();
    m_liste = PlainPrepare(
        m_db, ("SELECT pos, rec FROM \"" + paiements + "\" WHERE k4 >= X'0000' AND k4 < X'0001' ORDER BY k4, pos").c_str());
    m_mode = PlainPrepare(m_db, ("SELECT rec FROM \"" + modes + "\" WHERE k0 = ?1").c_str());
    m_ecrire = PlainPrepare(m_db, ("UPDATE \"" + paiements +
                                   "\" SET rec = ?1, k1 = ?2, k4 = ?3, k6 = ?4, k16 = ?5, k18 = ?6, k19 = ?7 WHERE pos = ?8")
                                      .c_str());
    m_societe = PlainPrepare(m_db, ("SELECT pos, rec FROM \"" + societes + "\" ORDER BY pos LIMIT 1").c_str());
    m_societeEcrite = PlainPrepare(m_db, ("UPDATE \"" + societes + "\" SET rec = ?1 WHERE pos = ?2").c_str());
  }
  ~PlainRemise() {
    for (sqlite3_stmt* s : {m_liste, m_mode, m_ecrire, m_societe, m_societeEcrite}) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_liste && m_mode && m_ecrire && m_societe && m_societeEcrite; }

  // The list and its totals, then the remittance of the ticked payments;
  // with `relire`, the validation reads the list again, as the window does
  // (ticks may have changed since it was shown).
  void Run(const char* devise, int32_t numero, bool relire) {
    PlainExec(m_db, "BEGIN IMMEDIATE");
    std::vector<std::pair<long, std::vector<uint8_t>>> pointes;
    Lire(devise, pointes);
    if (relire) {
      pointes.clear();
      Lire(devise, pointes);
    }
    Ecrire(pointes, numero);
  }

 private:
  void Lire(const char* devise, std::vector<std::pair<long, std::vector<uint8_t>>>& pointes) {
    std::vector<uint8_t> p(P::kSize);
    m_total = 0;
    const EDate du(2024, 1, 1), au(2024, 12, 31);
    while (sqlite3_step(m_liste) == SQLITE_ROW) {
      std::memcpy(p.data(), sqlite3_column_blob(m_liste, 1), std::min<size_t>(p.size(), sqlite3_column_bytes(m_liste, 1)));
      if (std::strncmp(reinterpret_cast<const char*>(p.data() + P::CodeDevise.offset), devise, P::CodeDevise.width)) continue;
      const EDate date = RecordGet<EDate>(p.data(), P::DatePaiement.offset);
      if (date < du || au < date || p[P::Nature.offset] == 15) continue;
      char code[CModeRegl::kTailleCode] = {};
      std::memcpy(code, p.data() + P::CodeModeRegl.offset, P::CodeModeRegl.width);
      sqlite3_bind_blob(m_mode, 1, code, sizeof code, SQLITE_STATIC);
      const bool ecart = sqlite3_step(m_mode) == SQLITE_ROW &&
                         static_cast<const uint8_t*>(sqlite3_column_blob(m_mode, 0))[dict::ModeRegl::Nature.offset] == 13;
      sqlite3_reset(m_mode);
      if (ecart) continue;
      if (!p[P::TickDialogValidation.offset]) continue;
      m_total += std::fabs(RecordGet<double>(p.data(), P::Montant.offset));
      pointes.emplace_back(sqlite3_column_int64(m_liste, 0), p);
    }
    sqlite3_reset(m_liste);
  }
  void Ecrire(std::vector<std::pair<long, std::vector<uint8_t>>>& pointes, int32_t numero) {
    // The counter.
    if (sqlite3_step(m_societe) == SQLITE_ROW) {
      const long pos = sqlite3_column_int64(m_societe, 0);
      std::vector<uint8_t> s(static_cast<const uint8_t*>(sqlite3_column_blob(m_societe, 1)),
                             static_cast<const uint8_t*>(sqlite3_column_blob(m_societe, 1)) + sqlite3_column_bytes(m_societe, 1));
      sqlite3_reset(m_societe);
      RecordPut<int32_t>(s.data(), dict::Societe::PrefixeRemiseSuivant.offset + CSociete::kTaillePrefixe, numero);
      sqlite3_bind_blob(m_societeEcrite, 1, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
      sqlite3_bind_int64(m_societeEcrite, 2, pos);
      sqlite3_step(m_societeEcrite);
      sqlite3_reset(m_societeEcrite);
    } else {
      sqlite3_reset(m_societe);
    }
    // Every ticked payment remitted, with the keys that hold its marks.
    for (auto& [pos, r] : pointes) {
      uint8_t* q = r.data();
      std::memcpy(q + P::PrefixeRemise.offset, "RE", 3);
      RecordPut<int32_t>(q, P::NumeroRemise.offset, numero);
      RecordPutText(q, P::CodeBanque.offset, P::CodeBanque.width, "BQ1");
      RecordPutText(q, P::Libelle.offset, P::Libelle.width, "Remise");
      RecordPut<EDate>(q, P::DateRemise.offset, EDate(2024, 12, 31));
      std::memset(q + P::Code.offset, 0, P::Code.width);
      q[P::RemisEnBanque.offset] = 1;
      auto cle = [q](std::initializer_list<DFieldLayout> segments) {
        std::vector<uint8_t> k;
        for (const DFieldLayout& f : segments) k.insert(k.end(), q + f.offset, q + f.offset + f.width);
        return k;
      };
      const std::vector<uint8_t> keys[] = {
          cle({P::Origine, P::RemisEnBanque, P::CodeModeRegl, P::DatePaiement}),
          cle({P::Origine, P::RemisEnBanque, P::DatePaiement}),
          cle({P::Origine, P::PrefixeRemise, P::NumeroRemise}),
          cle({P::TypePiece, P::Nature, P::RemisEnBanque, P::Remboursement, P::DatePaiement, P::HeureCreation}),
          cle({P::RemisEnBanque, P::DatePaiement}),
          cle({P::RemisEnBanque, P::CodeModeRegl, P::DatePaiement})};
      sqlite3_bind_blob(m_ecrire, 1, q, CPaiement::kTailleRecord, SQLITE_STATIC);
      for (int k = 0; k < 6; ++k)
        sqlite3_bind_blob(m_ecrire, k + 2, keys[k].data(), static_cast<int>(keys[k].size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(m_ecrire, 8, pos);
      sqlite3_step(m_ecrire);
      sqlite3_reset(m_ecrire);
    }
    m_remis = pointes.size();
  }

 public:
  void Annuler() { PlainExec(m_db, "ROLLBACK"); }
  double Total() const { return m_total; }
  size_t Remis() const { return m_remis; }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_liste = nullptr, *m_mode = nullptr, *m_ecrire = nullptr, *m_societe = nullptr,
               *m_societeEcrite = nullptr;
  double m_total = 0;
  size_t m_remis = 0;
};

bool Mesurer(int n, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-remise-XXXXXX");
  char devise[CHistDev::kTailleCode] = {};
  CHistDev::GetDeviseDossier(devise);
  if (!Remplir(n, devise)) return false;
  PlainRemise plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  remise_bq::Filtre filtre;
  filtre.devise = devise;
  filtre.du = EDate(2024, 1, 1);
  filtre.au = EDate(2024, 12, 31);
  CPaiement transaction;
  double total = 0;
  remise_bq::Resultat resultat = remise_bq::Resultat::echec;
  size_t remis = 0;
  const auto moteur = [&] {
    transaction.StartTransaction();
    CPaiementRemise liste;
    liste.SetLeger(true);
    liste.SetFiltre(&filtre);
    total = liste.Totaliser().absolu;
    remise_bq::Enregistrement remise;
    remise_bq::NumeroSuivant(*dossier.societe, remise.numero);
    remise.codeBanque = "BQ1";
    remise.libelle = "Remise";
    remise.date = EDate(2024, 12, 31);
    std::vector<std::vector<uint8_t>> lignes;
    resultat = remise_bq::Enregistrer(liste, *dossier.societe, remise, nullptr, &lignes);
    remis = lignes.size();
  };
  bool cotePlain = false;
  const auto annuler = [&] {
    if (cotePlain)
      plain.Annuler();
    else
      transaction.AbortTransaction();
    cotePlain = false;
  };
  const Alternated a = Alternate(
      rounds, 1, moteur,
      [&] {
        cotePlain = true;
        plain.Run(devise, 1, true);
      },
      annuler);
  const Alternated une = Alternate(
      rounds, 1, moteur,
      [&] {
        cotePlain = true;
        plain.Run(devise, 1, false);
      },
      annuler);
  // The first screen alone: the list's first 30 rows.
  int lignes = 0;
  const Alternated premier = Alternate(
      rounds, 1,
      [&] {
        CPaiementRemise liste;
        liste.SetFiltre(&filtre);
        lignes = 0;
        for (long pos = liste.GetFirst(); pos >= 0 && lignes < 30; pos = liste.GetNext()) ++lignes;
      },
      [] {});
  std::printf("%d payments: ticked total %.2f (plain %.2f), %zu remitted (plain %zu)%s\n", n, total, plain.Total(),
              remis, plain.Remis(), resultat == remise_bq::Resultat::enregistre ? "" : ", NOT RECORDED");
  std::printf("list and remittance %7.4f s | plain SQLite reading again at validation %7.4f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
              a.framework, a.plain, a.ratio, a.low, a.high, rounds);
  std::printf("list and remittance %7.4f s | plain SQLite reading once %7.4f s | ratio %.2f (%.2f-%.2f, %d rounds)\n",
              une.framework, une.plain, une.ratio, une.low, une.high, rounds);
  std::printf("first screen %7.5f s (%d rows)\n", premier.framework, lignes);
  return resultat == remise_bq::Resultat::enregistre && total == plain.Total() && remis == plain.Remis();
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  if (!Mesurer(25000, rounds)) return 1;
  return Mesurer(50000, rounds) ? 0 : 1;
}
