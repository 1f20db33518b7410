// The due-date repair over a dossier of invoices (two due dates, two
// payments and their two links each, all consistent), beside plain SQLite
// reading the same documents, due dates, payments and links from the
// dossier's own database and gathering them by document. The repair is
// timed up to the data recalculation it ends with: the progress notes the
// time at the recalculation's first step and asks it to stop there, which
// leaves every figure as it was. The repair judges every document
// consistent and writes none, so that each round does the same work.
// Alternated blocks; prints each side's time and the ratio with its spread,
// for 25,000 then 50,000 invoices. Arguments: the rounds (3), then the
// invoices of the smaller size (25000).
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
#include "bench/BenchInvoices.h"
#include "bench/PlainSqlite.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/parties/CClient.h"
#include "business/parties/RegisterPartyEffects.h"
#include "dict/EchLink.h"
#include "dict/GEcheance.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "framework/orvasse/ESchema.h"
#include "management/repair/RepairDueDates.h"

namespace {

constexpr int kParPiece = 2;  // due dates, payments and links of each invoice
constexpr double kEcheance = 50;

// Invoice n of 100 fully paid: due date k of 50 pointed with payment k of
// 50, tied by one link.
bool FillReparation(int invoices) {
  CClient clients;
  clients.InitBuffer();
  RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kCode, CClient::kCodeSize, "C1");
  if (clients.GDataTable::Insert() < 0) return false;
  CPiece pieces;
  CGEcheance echeances;
  CPaiement paiements;
  CEchLink liens;
  if (!pieces.StartTransaction()) return false;
  for (int n = 0; n < invoices; ++n) {
    uint8_t* h = bench::NewInvoice(pieces, n);
    RecordPut<double>(h, CPiece::kNetAPayer, kParPiece * kEcheance);
    RecordPutText(h, CPiece::kCodeReglement, dict::Piece::CodeReglement.width, "CHQ");
    std::vector<uint8_t> entete(h, h + CPiece::kTailleRecord);
    if (pieces.GDataTable::Insert() < 0) return false;
    for (int k = 0; k < kParPiece; ++k) {
      const int32_t pointage = CGEcheance::kPremierLettrage + kParPiece * n + k;
      const int32_t numPaiement = kParPiece * n + k + 1;
      echeances.InitBuffer();
      auto* e = static_cast<uint8_t*>(echeances.GetBuffer());
      std::memcpy(e, entete.data(), CPiece::kTailleIdentite);
      RecordPut<int32_t>(e, CGEcheance::kNumEcheance, k + 1);
      RecordPut<double>(e, CGEcheance::kPosEcheance, 1);
      RecordPutText(e, CGEcheance::kCodeTiers, CGEcheance::kTailleCodeTiers, "C1");
      RecordPut<EDate>(e, CGEcheance::kDateEcheance, EDate(2027, 1 + k, 28));
      RecordPut<double>(e, CGEcheance::kMontant, kEcheance);
      RecordPut<double>(e, CGEcheance::kMontantRegle, kEcheance);
      RecordPut<int32_t>(e, CGEcheance::kNumLettrage, pointage);
      RecordPutText(e, CGEcheance::kCodeModeRegl, dict::GEcheance::CodeModeRegl.width, "CHQ");
      RecordPutText(e, CGEcheance::kCodeDeviseEcheance, CGEcheance::kTailleCodeDevise, "EUR");
      RecordPutText(e, CGEcheance::kCodeDevisePiece, CGEcheance::kTailleCodeDevise, "EUR");
      if (echeances.GDataTable::Insert() < 0) return false;

      paiements.InitBuffer();
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      RecordPutText(p, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers, "C1");
      std::memcpy(p + CPaiement::kTypePiece, entete.data(), CPiece::kTailleIdentite);
      RecordPut<int32_t>(p, CPaiement::kNumPaiement, numPaiement);
      RecordPut<double>(p, CPaiement::kPosPaiement, 1);
      RecordPut<double>(p, CPaiement::kMontant, kEcheance);
      RecordPut<int32_t>(p, CPaiement::kNumLettrage, pointage);
      RecordPutText(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, "CHQ");
      RecordPutText(p, CPaiement::kCodeDevise, CPaiement::kTailleCodeDevise, "EUR");
      RecordPutText(p, dict::Paiement::CodeDevisePiece.offset, dict::Paiement::CodeDevisePiece.width, "EUR");
      RecordPut<EDate>(p, CPaiement::kDatePaiement, RecordGet<EDate>(entete.data(), CPiece::kDatePiece));
      if (paiements.GDataTable::Insert() < 0) return false;

      liens.InitBuffer();
      auto* l = static_cast<uint8_t*>(liens.GetBuffer());
      l[CEchLink::kOrigine] = 2;
      RecordPutText(l, CEchLink::kCodeTiers, CGEcheance::kTailleCodeTiers, "C1");
      RecordPut<int32_t>(l, CEchLink::kNumPaiement, numPaiement);
      RecordPut<double>(l, CEchLink::kPosPaiement, 1);
      RecordPut<int32_t>(l, CEchLink::kNumEcheance, k + 1);
      RecordPut<double>(l, CEchLink::kPosEcheance, 1);
      RecordPut<double>(l, CEchLink::kMontant, kEcheance);
      std::memcpy(l + CEchLink::kPrefixePiece, entete.data() + CPiece::kPrefixePiece, 8);
      if (liens.GDataTable::Insert() < 0) return false;
    }
  }
  return pieces.CloseTransaction();
}

// The plain side: the headers, due dates, payments and links read in key
// order, each document's rows gathered beside its header and added up.
class PlainReparation {
 public:
  explicit PlainReparation(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    m_pieces = PlainPrepare(m_db, "SELECT pos, rec FROM Piece ORDER BY k0");
    m_echeances = PlainPrepare(m_db, "SELECT pos, rec FROM GEcheance ORDER BY k0");
    m_paiements = PlainPrepare(m_db, "SELECT pos, rec FROM Paiement ORDER BY k0");
    m_liens = PlainPrepare(m_db, "SELECT pos, rec FROM EchLink ORDER BY k1");
  }
  ~PlainReparation() {
    for (sqlite3_stmt* s : {m_pieces, m_echeances, m_paiements, m_liens}) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  PlainReparation(const PlainReparation&) = delete;
  PlainReparation& operator=(const PlainReparation&) = delete;
  bool IsReady() const { return m_pieces && m_echeances && m_paiements && m_liens; }

  // The rows read; `coherents` the documents whose due dates, payments and
  // links each add up to the total.
  long Run(long& coherents) {
    long rows = 0;
    coherents = 0;
    Cursor echeances{m_echeances, std::vector<uint8_t>(dict::GEcheance::kSize)};
    Cursor paiements{m_paiements, std::vector<uint8_t>(dict::Paiement::kSize)};
    Cursor liens{m_liens, std::vector<uint8_t>(dict::EchLink::kSize)};
    for (Cursor* c : {&echeances, &paiements, &liens}) c->Step();
    std::vector<uint8_t> h(dict::Piece::kSize);
    while (sqlite3_step(m_pieces) == SQLITE_ROW) {
      Copy(m_pieces, h);
      ++rows;
      const uint8_t* id = h.data() + CPiece::kTypePiece;
      double sommeEch = 0, sommePai = 0, sommeLiens = 0;
      for (; echeances.row && std::memcmp(echeances.rec.data() + CGEcheance::kTypePiece, id, CPiece::kTailleIdentite) == 0;
           echeances.Step(), ++rows)
        sommeEch += RecordGet<double>(echeances.rec.data(), CGEcheance::kMontant);
      for (; paiements.row && std::memcmp(paiements.rec.data() + CPaiement::kTypePiece, id, CPiece::kTailleIdentite) == 0;
           paiements.Step(), ++rows)
        sommePai += RecordGet<double>(paiements.rec.data(), CPaiement::kMontant);
      for (; liens.row && std::memcmp(liens.rec.data() + CEchLink::kPrefixePiece, id + 1, 8) == 0; liens.Step(), ++rows)
        sommeLiens += RecordGet<double>(liens.rec.data(), CEchLink::kMontant);
      const double total = RecordGet<double>(h.data(), CPiece::kNetAPayer);
      if (sommeEch == total && sommePai == total && sommeLiens == total) ++coherents;
    }
    for (sqlite3_stmt* s : {m_pieces, m_echeances, m_paiements, m_liens}) sqlite3_reset(s);
    g_plainPosition = coherents;
    return rows;
  }

 private:
  static void Copy(sqlite3_stmt* s, std::vector<uint8_t>& r) {
    std::memcpy(r.data(), sqlite3_column_blob(s, 1), std::min<size_t>(r.size(), sqlite3_column_bytes(s, 1)));
  }
  struct Cursor {
    sqlite3_stmt* stmt;
    std::vector<uint8_t> rec;
    bool row = false;
    void Step() {
      row = sqlite3_step(stmt) == SQLITE_ROW;
      if (row) Copy(stmt, rec);
    }
  };

  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_pieces = nullptr, *m_echeances = nullptr, *m_paiements = nullptr, *m_liens = nullptr;
};

// Notes when the recalculation begins and stops it there.
class ArretAuRecalcul : public RecalculProgress {
 public:
  void Etape(int) override {
    if (!m_arrete) m_fin = std::chrono::steady_clock::now();
    m_arrete = true;
  }
  bool Arreter() override { return m_arrete; }
  bool Atteint() const { return m_arrete; }
  std::chrono::steady_clock::time_point Fin() const { return m_fin; }

 private:
  bool m_arrete = false;
  std::chrono::steady_clock::time_point m_fin;
};

bool MeasureReparation(int invoices, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-reparation-XXXXXX");
  RegisterPartyEffects();
  if (!FillReparation(invoices)) {
    std::fprintf(stderr, "the dossier could not be filled\n");
    return false;
  }
  PlainReparation plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  bool ok = true;
  long rows = 0, coherents = 0;
  ReparationCompteurs compteurs;
  const Alternated a = AlternateTimed(
      rounds, 1,
      [&] {
        ArretAuRecalcul progress;
        const auto debut = std::chrono::steady_clock::now();
        const ReparationResultat r = ReparerEcheances(dossier.folder.c_str(), &progress);
        const auto fin = progress.Atteint() ? progress.Fin() : std::chrono::steady_clock::now();
        ok = ok && r.issue == ReparationResultat::issueFaite && progress.Atteint() &&
             r.recalcul.issue == RecalculResultat::issueArrete;
        compteurs = r.compteurs;
        return std::chrono::duration<double>(fin - debut).count();
      },
      [&] {
        const auto debut = std::chrono::steady_clock::now();
        rows = plain.Run(coherents);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
      });
  const long n = invoices, liens = kParPiece * n;
  std::printf("%ld invoices, %ld due dates, %ld payments, %ld links: plain rows %ld, consistent %ld\n", n, liens, liens,
              liens, rows, coherents);
  std::printf("repair %7.3f s | plain SQLite read %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework, a.plain,
              a.ratio, a.low, a.high, rounds);
  std::fflush(stdout);
  if (!ok) std::fprintf(stderr, "a run failed or did not reach the recalculation\n");
  // Every round judged every document consistent and wrote nothing.
  const bool egal = compteurs.conservees == n && compteurs.echRetenues == liens && compteurs.echCorrigees == 0 &&
                    compteurs.reparees == 0 && compteurs.echouees == 0 && compteurs.regenerees == 0;
  if (!egal) std::fprintf(stderr, "the repair did not judge every document consistent\n");
  return ok && egal && rows == n + 3 * liens && coherents == n;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  const int invoices = argc > 2 ? std::atoi(argv[2]) : 25000;
  if (!MeasureReparation(invoices, rounds)) return 1;
  return MeasureReparation(2 * invoices, rounds) ? 0 : 1;
}
