// The data recalculation over a dossier of invoices (three article lines
// and two customer payments each), beside plain SQLite reading the same
// documents, lines and payments from the dossier's own database and adding
// up the same figures (quantities by article, amounts and payments by
// customer). Alternated blocks; prints each side's time and the ratio with
// its spread, for 1,000 then 2,000 invoices. Argument: the rounds (3).
#include <sqlite3.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/BenchInvoices.h"
#include "bench/PlainSqlite.h"
#include "business/catalogue/CArticle.h"
#include "business/documents/CPaiement.h"
#include "business/parties/CClient.h"
#include "business/parties/RegisterPartyEffects.h"
#include "dict/Ligne.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "framework/orvasse/ESchema.h"
#include "management/repair/RecalculateData.h"

namespace {

bool FillRecalcul(int invoices) {
  CArticle articles;
  articles.InitBuffer();
  RecordPutText(static_cast<uint8_t*>(articles.GetBuffer()), CArticle::kCodeArt, CArticle::kCodeArtSize, "A");
  if (articles.GDataTable::Insert() < 0) return false;
  CClient clients;
  clients.InitBuffer();
  RecordPutText(static_cast<uint8_t*>(clients.GetBuffer()), CClient::kCode, CClient::kCodeSize, "C1");
  if (clients.GDataTable::Insert() < 0) return false;
  CPiece pieces;
  CLigne lignes;
  CPaiement paiements;
  if (!pieces.StartTransaction()) return false;
  for (int n = 0; n < invoices; ++n) {
    const uint8_t* h = bench::NewInvoice(pieces, n);
    std::vector<uint8_t> entete(h, h + CPiece::kTailleRecord);
    if (pieces.GDataTable::Insert() < 0) return false;
    for (int i = 0; i < 3; ++i) {
      bench::NewInvoiceLine(lignes, entete.data(), i, 10 + i, 1);
      RecordPut<EDate>(static_cast<uint8_t*>(lignes.GetBuffer()), CLigne::kDatePiece,
                       RecordGet<EDate>(entete.data(), CPiece::kDatePiece));
      if (lignes.GDataTable::Insert() < 0) return false;
    }
    for (int k = 0; k < 2; ++k) {
      paiements.InitBuffer();
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      RecordPutText(p, CPaiement::kCodeTiers, CPaiement::kTailleCodeTiers, "C1");
      std::memcpy(p + CPaiement::kTypePiece, entete.data(), CPiece::kTailleIdentite);
      RecordPut<int32_t>(p, CPaiement::kNumPaiement, 2 * n + k + 1);
      RecordPut<double>(p, CPaiement::kPosPaiement, 1);
      RecordPut<double>(p, CPaiement::kMontant, 5);
      RecordPut<EDate>(p, CPaiement::kDatePaiement, RecordGet<EDate>(entete.data(), CPiece::kDatePiece));
      if (paiements.GDataTable::Insert() < 0) return false;
    }
  }
  return pieces.CloseTransaction();
}

// The plain side: every header, line and payment read, the figures added.
class PlainRecalcul {
 public:
  explicit PlainRecalcul(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    m_pieces = PlainPrepare(m_db, "SELECT pos, rec FROM Piece ORDER BY k0");
    m_lignes = PlainPrepare(m_db, "SELECT pos, rec FROM Ligne ORDER BY k0");
    m_paiements = PlainPrepare(m_db, "SELECT pos, rec FROM Paiement ORDER BY pos");
  }
  ~PlainRecalcul() {
    for (sqlite3_stmt* s : {m_pieces, m_lignes, m_paiements}) sqlite3_finalize(s);
    sqlite3_close(m_db);
  }
  bool IsReady() const { return m_pieces && m_lignes && m_paiements; }
  long Run() {
    long rows = 0;
    std::map<std::string, double> quantites, montants, soldes;
    std::vector<uint8_t> r(dict::Piece::kSize);
    const auto lire = [&](sqlite3_stmt* s) {
      std::memcpy(r.data(), sqlite3_column_blob(s, 1), std::min<size_t>(r.size(), sqlite3_column_bytes(s, 1)));
      ++rows;
    };
    while (sqlite3_step(m_pieces) == SQLITE_ROW) {
      lire(m_pieces);
      montants[reinterpret_cast<const char*>(r.data() + CPiece::kCodeTiers)] += RecordGet<double>(r.data(), CPiece::kNetAPayer);
    }
    while (sqlite3_step(m_lignes) == SQLITE_ROW) {
      lire(m_lignes);
      quantites[reinterpret_cast<const char*>(r.data() + CLigne::kCodeArticle)] +=
          RecordGet<double>(r.data(), CLigne::kQuantite);
    }
    while (sqlite3_step(m_paiements) == SQLITE_ROW) {
      lire(m_paiements);
      soldes[reinterpret_cast<const char*>(r.data() + CPaiement::kCodeTiers)] += RecordGet<double>(r.data(), CPaiement::kMontant);
    }
    for (sqlite3_stmt* s : {m_pieces, m_lignes, m_paiements}) sqlite3_reset(s);
    g_plainPosition = static_cast<int64_t>(quantites["A"] + soldes["C1"]);
    return rows;
  }

 private:
  sqlite3* m_db = nullptr;
  sqlite3_stmt *m_pieces = nullptr, *m_lignes = nullptr, *m_paiements = nullptr;
};

bool MeasureRecalcul(int invoices, int rounds) {
  bench::CompanyDossier dossier("/tmp/bench-recalcul-XXXXXX");
  RegisterPartyEffects();
  if (!FillRecalcul(invoices)) {
    std::fprintf(stderr, "the dossier could not be filled\n");
    return false;
  }
  PlainRecalcul plain(dossier.folder + "/" + ESchema::kDatabaseFile);
  if (!plain.IsReady()) {
    std::fprintf(stderr, "the plain statements do not prepare\n");
    return false;
  }
  bool ok = true;
  long rows = 0;
  const Alternated a = Alternate(
      rounds, 1, [&] { ok = ok && RecalculerDonnees(nullptr).issue == RecalculResultat::issueFait; },
      [&] { rows = plain.Run(); });
  std::printf("%d invoices, %d lines, %d payments: plain rows %ld\n", invoices, 3 * invoices, 2 * invoices, rows);
  std::printf("recalculation %7.3f s | plain SQLite read %7.3f s | ratio %.2f (%.2f-%.2f, %d rounds)\n", a.framework,
              a.plain, a.ratio, a.low, a.high, rounds);
  if (!ok) std::fprintf(stderr, "a run failed\n");
  return ok && rows == 6L * invoices;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
  if (!MeasureRecalcul(1000, rounds)) return 1;
  return MeasureRecalcul(2000, rounds) ? 0 : 1;
}
