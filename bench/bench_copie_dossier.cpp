// The copy of invoices and their payments from another dossier
// (CCopieDossierDlg::CopierPieces, each invoice with its 4 lines and its due
// date, one transaction each; then CopierPaiements, each payment with its
// link to the due date it settles, the due date rewritten, one transaction
// each), beside plain SQLite reading the same source rows by the same keys
// and writing them into a plain database after the same existence checks
// and look-ups, one transaction per document and per payment. Sources of
// 10,000 and 20,000 invoices with 12,500 and 25,000 payments; each round
// times one whole copy of each side, the two targets emptied between them.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/PlainSqlite.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/documents/TypePiece.h"
#include "dict/EchLink.h"
#include "dict/GEcheance.h"
#include "dict/Ligne.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "framework/orvasse/EKeyCodec.h"
#include "management/maintenance/copy/CCopieDossierDlg.h"

namespace {

constexpr int kParJour = 250;
constexpr int kCopieBenchTiers = 100;

EDate CopieBenchJour(int j) { return EDate(2026, 1 + j / 28, 1 + j % 28); }

void CopieBenchIdentite(uint8_t* r, int32_t numero) {
  r[0] = TypePiece::kFacture;
  std::memcpy(r + 1, "FA", 2);
  std::memcpy(r + 5, &numero, sizeof numero);
}

void CopieBenchTiers(uint8_t* r, int32_t numero) {
  std::snprintf(reinterpret_cast<char*>(r), 11, "C%03d", numero % kCopieBenchTiers);
}

// The source dossier: `jours` days of kParJour invoices, each with its 4
// lines and its due date (settled under link number = the invoice's
// number), paid by one payment, every fourth by two, each payment with its
// link to the due date. The number of payments.
int CopieBenchSource(const std::string& folder, int jours) {
  namespace P = dict::Paiement;
  namespace K = dict::EchLink;
  DDicoHandler dico;
  if (!dico.Load(TRALON_DIC) || !dico.Save(0, (folder + "/tralon.dic").c_str(), 0)) std::abort();
  ESchema schema;
  if (!schema.Open(&dico, folder.c_str(), true)) std::abort();
  EDataTable pieces(CPiece::kTableId, &schema), lignes(dict::Ligne::kTableId, &schema),
      echeances(CGEcheance::kTableId, &schema), paiements(CPaiement::kTableId, &schema),
      liens(CEchLink::kTableId, &schema);
  pieces.StartTransaction();
  int32_t numero = 0;
  int nPaiements = 0;
  std::vector<int32_t> dernierPaiement(kCopieBenchTiers, 0);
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
      auto* e = static_cast<uint8_t*>(echeances.GetBuffer());
      CopieBenchIdentite(e, numero);
      const int32_t premiere = 1;
      const double du = 100;
      std::memcpy(e + CGEcheance::kNumEcheance, &premiere, sizeof premiere);
      std::memcpy(e + CGEcheance::kNumLettrage, &numero, sizeof numero);
      std::memcpy(e + CGEcheance::kMontantRegle, &du, sizeof du);
      std::memcpy(e + dict::GEcheance::DateEcheance.offset, &date, sizeof date);
      CopieBenchTiers(e + dict::GEcheance::CodeTiers.offset, numero);
      if (echeances.Insert() < 0) std::abort();
      for (int n = 0; n < (numero % 4 == 0 ? 2 : 1); ++n) {
        int32_t& num = dernierPaiement[numero % kCopieBenchTiers];
        ++num;
        const double position = 1, montant = n == 0 ? 100 : 20;
        paiements.InitBuffer();
        auto* r = static_cast<uint8_t*>(paiements.GetBuffer());
        CopieBenchTiers(r + P::CodeTiers.offset, numero);
        std::memcpy(r + P::NumPaiement.offset, &num, sizeof num);
        std::memcpy(r + P::PosPaiement.offset, &position, sizeof position);
        std::memcpy(r + P::Montant.offset, &montant, sizeof montant);
        std::memcpy(r + P::DatePaiement.offset, &date, sizeof date);
        std::memcpy(r + P::NumLettrage.offset, &numero, sizeof numero);
        std::memcpy(r + P::AffecteAlready.offset, &montant, sizeof montant);
        std::memcpy(r + P::MontantAffecteDevise.offset, &montant, sizeof montant);
        CopieBenchIdentite(r + P::TypePiece.offset, numero);
        if (paiements.Insert() < 0) std::abort();
        liens.InitBuffer();
        auto* k = static_cast<uint8_t*>(liens.GetBuffer());
        CopieBenchTiers(k + K::CodeTiers.offset, numero);
        std::memcpy(k + K::NumPaiement.offset, &num, sizeof num);
        std::memcpy(k + K::PosPaiement.offset, &position, sizeof position);
        std::memcpy(k + K::NumeroDateEch.offset, &premiere, sizeof premiere);
        std::memcpy(k + K::PrefixePiece.offset, "FA", 2);
        std::memcpy(k + K::NumeroPiece.offset, &numero, sizeof numero);
        if (liens.Insert() < 0) std::abort();
        ++nPaiements;
      }
    }
  }
  pieces.CloseTransaction();
  schema.Close();
  return nPaiements;
}

// The plain side: the source read by its key columns, the rows written
// into a plain database of five tables with every key column and index the
// framework keeps for them; the key bounds made by the framework's key
// codec from the same values the copy looks up.
struct CopieBenchPlain {
  enum { tPiece, tLigne, tEcheance, tPaiement, tLien, tNombre };
  sqlite3* source = nullptr;
  sqlite3* cible = nullptr;
  sqlite3_stmt *pieces, *lignes, *echeances, *paiements, *liens, *echeanceLettrage;
  sqlite3_stmt *existe[tNombre], *ecrire[tNombre], *echeanceIci, *echeanceUpdate, *echeanceCible;
  std::string premier, dernier;  // the invoices' first and last k1
  const DKey* cleLiens;
  const DKey* cleLettrage;

  // The key numbers of each table, 0 first.
  std::vector<int> cles[tNombre];

  // The key columns of table `t` after the record, as the source names them.
  std::string Colonnes(int t) const {
    std::string out = "rec";
    for (int k : cles[t]) out += ", k" + std::to_string(k);
    return out;
  }

  CopieBenchPlain(const std::string& dossier, const std::string& plain, const DKey* liens0, const DKey* echeances3)
      : cleLiens(liens0), cleLettrage(echeances3) {
    const uint32_t ids[tNombre] = {CPiece::kTableId, dict::Ligne::kTableId, CGEcheance::kTableId, CPaiement::kTableId,
                                   CEchLink::kTableId};
    for (int t = 0; t < tNombre; ++t) {
      cles[t] = EDataTable(ids[t], ESchema::GetCurrent()).GetKeyNumbers();
      std::sort(cles[t].begin(), cles[t].end());
      if (cles[t].empty() || cles[t][0] != 0) std::abort();
    }
    sqlite3_open_v2((dossier + "/tralon.db").c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open(plain.c_str(), &cible);
    PlainExec(cible, "PRAGMA journal_mode=WAL");
    PlainExec(cible, "PRAGMA synchronous=FULL");
    const char* noms[tNombre] = {"p", "l", "e", "y", "k"};
    for (int t = 0; t < tNombre; ++t) {
      const std::string n = noms[t];
      std::string create = "CREATE TABLE " + n + "(pos INTEGER PRIMARY KEY, rec BLOB NOT NULL";
      std::string valeurs = "?";
      for (int k : cles[t]) {
        create += ", k" + std::to_string(k) + " BLOB";
        valeurs += ", ?";
      }
      PlainExec(cible, (create + ")").c_str());
      PlainExec(cible, ("CREATE UNIQUE INDEX " + n + "_k0 ON " + n + "(k0)").c_str());
      for (size_t i = 1; i < cles[t].size(); ++i) {
        const std::string k = "k" + std::to_string(cles[t][i]);
        PlainExec(cible, ("CREATE INDEX " + n + "_" + k + " ON " + n + "(" + k + ", pos)").c_str());
      }
      existe[t] = PlainPrepare(cible, ("SELECT 1 FROM " + n + " WHERE k0=?").c_str());
      ecrire[t] = PlainPrepare(cible, ("INSERT INTO " + n + "(" + Colonnes(t) + ") VALUES(" + valeurs + ")").c_str());
    }
    echeanceIci = PlainPrepare(cible, "SELECT pos FROM e WHERE k0=?");
    echeanceUpdate = PlainPrepare(cible, "UPDATE e SET rec=? WHERE pos=?");
    echeanceCible = PlainPrepare(cible, "SELECT rec FROM e WHERE k3=? ORDER BY pos LIMIT 1");
    auto lire = [&](int t, const char* table, const char* ou) {
      return PlainPrepare(source, ("SELECT " + Colonnes(t) + " FROM \"" + table + "\" " + ou).c_str());
    };
    pieces = lire(tPiece, "Piece", "WHERE k1 BETWEEN ? AND ? ORDER BY k1, pos");
    lignes = lire(tLigne, "Ligne", "WHERE k0 >= ? AND k0 < ? ORDER BY k0");
    echeances = lire(tEcheance, "GEcheance", "WHERE k0 >= ? AND k0 < ? ORDER BY k0");
    paiements = lire(tPaiement, "Paiement", "WHERE k1 >= ? ORDER BY k1, pos");
    liens = lire(tLien, "EchLink", "WHERE k0 >= ? AND k0 < ? ORDER BY k0");
    echeanceLettrage = PlainPrepare(source, "SELECT rec, k0 FROM \"GEcheance\" WHERE k3 = ? ORDER BY pos LIMIT 1");
    sqlite3_stmt* bornes = PlainPrepare(source, "SELECT min(k1), max(k1) FROM \"Piece\"");
    if (sqlite3_step(bornes) != SQLITE_ROW) std::abort();
    premier.assign(static_cast<const char*>(sqlite3_column_blob(bornes, 0)), sqlite3_column_bytes(bornes, 0));
    dernier.assign(static_cast<const char*>(sqlite3_column_blob(bornes, 1)), sqlite3_column_bytes(bornes, 1));
    sqlite3_finalize(bornes);
  }
  ~CopieBenchPlain() {
    for (sqlite3_stmt* s : {pieces, lignes, echeances, paiements, liens, echeanceLettrage, echeanceIci, echeanceUpdate,
                            echeanceCible})
      sqlite3_finalize(s);
    for (int t = 0; t < tNombre; ++t) {
      sqlite3_finalize(existe[t]);
      sqlite3_finalize(ecrire[t]);
    }
    sqlite3_close(source);
    sqlite3_close(cible);
  }

  static void Lier(sqlite3_stmt* s, int n, const std::string& v) {
    sqlite3_bind_blob(s, n, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  static void Colonne(sqlite3_stmt* s, int n, sqlite3_stmt* lu, int c) {
    if (sqlite3_column_type(lu, c) == SQLITE_NULL)
      sqlite3_bind_null(s, n);
    else
      sqlite3_bind_blob(s, n, sqlite3_column_blob(lu, c), sqlite3_column_bytes(lu, c), SQLITE_TRANSIENT);
  }
  bool Existe(int t, sqlite3_stmt* lu) {
    Colonne(existe[t], 1, lu, 1);
    const bool la = sqlite3_step(existe[t]) == SQLITE_ROW;
    sqlite3_reset(existe[t]);
    return la;
  }
  bool Inserer(int t, sqlite3_stmt* lu) {
    for (int c = 0; c <= static_cast<int>(cles[t].size()); ++c) Colonne(ecrire[t], c + 1, lu, c);
    const bool ok = sqlite3_step(ecrire[t]) == SQLITE_DONE;
    sqlite3_reset(ecrire[t]);
    return ok;
  }
  void Enfants(int t, sqlite3_stmt* lecture, const std::string& debut) {
    std::string fin;
    EKeyCodec::PrefixUpperBound(debut, fin);
    Lier(lecture, 1, debut);
    Lier(lecture, 2, fin);
    while (sqlite3_step(lecture) == SQLITE_ROW)
      if (!Existe(t, lecture) && !Inserer(t, lecture)) std::abort();
    sqlite3_reset(lecture);
  }

  void Pieces() {
    Lier(pieces, 1, premier);
    Lier(pieces, 2, dernier);
    while (sqlite3_step(pieces) == SQLITE_ROW) {
      if (Existe(tPiece, pieces)) continue;
      const std::string k0(static_cast<const char*>(sqlite3_column_blob(pieces, 1)), sqlite3_column_bytes(pieces, 1));
      PlainExec(cible, "BEGIN IMMEDIATE");
      if (!Inserer(tPiece, pieces)) std::abort();
      Enfants(tLigne, lignes, k0);
      Enfants(tEcheance, echeances, k0);
      PlainExec(cible, "COMMIT");
    }
    sqlite3_reset(pieces);
  }

  void Paiements(uint8_t origine, const EDate& debut, const EDate& fin) {
    namespace P = dict::Paiement;
    const std::string k1(1, static_cast<char>(origine));
    Lier(paiements, 1, k1);
    while (sqlite3_step(paiements) == SQLITE_ROW) {
      const auto* s = static_cast<const uint8_t*>(sqlite3_column_blob(paiements, 0));
      if (s[P::Origine.offset] != origine) break;
      EDate date;
      std::memcpy(&date, s + P::DatePaiement.offset, sizeof date);
      if (date < debut || fin < date) continue;
      if (Existe(tPaiement, paiements)) continue;
      PlainExec(cible, "BEGIN IMMEDIATE");
      // The due date it settles, rewritten where the target holds it.
      uint8_t lettrage[CGEcheance::kTailleCleLettrage] = {origine};
      std::memcpy(lettrage + 1, s + P::CodeTiers.offset, P::CodeTiers.width);
      std::memcpy(lettrage + 1 + P::CodeTiers.width, s + P::NumLettrage.offset, sizeof(int32_t));
      std::string cle;
      bool exact = true;
      EKeyCodec::EncodePrefix(*cleLettrage, lettrage, sizeof lettrage, cle, exact);
      Lier(echeanceLettrage, 1, cle);
      bool ici = false;
      if (sqlite3_step(echeanceLettrage) == SQLITE_ROW) {
        sqlite3_bind_blob(echeanceIci, 1, sqlite3_column_blob(echeanceLettrage, 1),
                          sqlite3_column_bytes(echeanceLettrage, 1), SQLITE_TRANSIENT);
        if (sqlite3_step(echeanceIci) == SQLITE_ROW) {
          sqlite3_bind_blob(echeanceUpdate, 1, sqlite3_column_blob(echeanceLettrage, 0),
                            sqlite3_column_bytes(echeanceLettrage, 0), SQLITE_TRANSIENT);
          sqlite3_bind_int64(echeanceUpdate, 2, sqlite3_column_int64(echeanceIci, 0));
          ici = sqlite3_step(echeanceUpdate) == SQLITE_DONE;
          sqlite3_reset(echeanceUpdate);
        }
        sqlite3_reset(echeanceIci);
      }
      sqlite3_reset(echeanceLettrage);
      // Its links, then the payment, then its due date found again.
      if (ici) {
        uint8_t sesLiens[24] = {origine};
        std::memcpy(sesLiens + 1, s + P::CodeTiers.offset, P::CodeTiers.width);
        std::memcpy(sesLiens + 12, s + P::NumPaiement.offset, 4);
        std::memcpy(sesLiens + 16, s + P::PosPaiement.offset, 8);
        std::string debutLiens;
        EKeyCodec::EncodePrefix(*cleLiens, sesLiens, sizeof sesLiens, debutLiens, exact);
        Enfants(tLien, liens, debutLiens);
      }
      if (!Inserer(tPaiement, paiements)) std::abort();
      Lier(echeanceCible, 1, cle);
      if (sqlite3_step(echeanceCible) == SQLITE_ROW) g_plainPosition = sqlite3_column_bytes(echeanceCible, 0);
      sqlite3_reset(echeanceCible);
      PlainExec(cible, "COMMIT");
    }
    sqlite3_reset(paiements);
  }

  // The rows of table `n` of the plain target.
  int64_t Compter(const char* n) {
    sqlite3_stmt* c = PlainPrepare(cible, (std::string("SELECT count(*) FROM ") + n).c_str());
    const int64_t out = sqlite3_step(c) == SQLITE_ROW ? sqlite3_column_int64(c, 0) : -1;
    sqlite3_finalize(c);
    return out;
  }
  void Vider() {
    for (const char* n : {"p", "l", "e", "y", "k"}) PlainExec(cible, (std::string("DELETE FROM ") + n).c_str());
  }
};

// Empties the open dossier's tables that a copy fills.
void CopieBenchViderCible() {
  for (uint32_t id : std::initializer_list<uint32_t>{CPiece::kTableId, dict::Ligne::kTableId, CGEcheance::kTableId, CPaiement::kTableId,
                      CEchLink::kTableId}) {
    EDataTable t(id, ESchema::GetCurrent());
    if (t.GetFirst(0) >= 0 && t.DeleteLoop() < 0) std::abort();
  }
}

double CopieBenchMedian(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void CopieBenchMesurer(int jours, int rounds) {
  using Horloge = std::chrono::steady_clock;
  bench::CompanyDossier cible("/tmp/bench-copie-XXXXXX");
  const std::string source = cible.folder + "/source";
  std::filesystem::create_directories(source);
  const int nPaiements = CopieBenchSource(source, jours);
  const int nFactures = jours * kParJour;
  DDicoHandler dicoSource;
  if (!dicoSource.Load((source + "/tralon.dic").c_str())) std::abort();
  CopieDossierOptions options;
  options.m_strDossierSource = source.c_str();
  options[bFacturesCli] = 1;
  options.m_dateDebutPaiementsCli = CopieBenchJour(0);
  options.m_dateFinPaiementsCli = CopieBenchJour(jours - 1);
  CCopieDossierDlg dialogue(options, dicoSource);
  EDataTable liensSource(CEchLink::kTableId, &cible.schema), echeancesSource(CGEcheance::kTableId, &cible.schema);
  CopieBenchPlain plain(source, cible.folder + "/plain.db", liensSource.GetKeyDesc(0),
                        echeancesSource.GetKeyDesc(CGEcheance::kCleLettrage));
  std::vector<double> piecesF, paiementsF, piecesP, paiementsP;
  bool fautes = false;
  const Alternated a = AlternateTimed(
      rounds, nFactures,
      [&] {
        options[nFacturesCli] = 0;
        options[nPaiementsCli] = 0;
        const auto t0 = Horloge::now();
        if (!dialogue.CopierPieces(TypePiece::kFacture, CopieBenchJour(0), CopieBenchJour(jours - 1))) std::abort();
        const auto t1 = Horloge::now();
        if (!dialogue.CopierPaiements(0)) std::abort();
        const auto t2 = Horloge::now();
        fautes |= options[nFacturesCli] != nFactures || options[nPaiementsCli] != nPaiements;
        piecesF.push_back(std::chrono::duration<double>(t1 - t0).count());
        paiementsF.push_back(std::chrono::duration<double>(t2 - t1).count());
        return piecesF.back() + paiementsF.back();
      },
      [&] {
        const auto t0 = Horloge::now();
        plain.Pieces();
        const auto t1 = Horloge::now();
        plain.Paiements(0, options.m_dateDebutPaiementsCli, options.m_dateFinPaiementsCli);
        const auto t2 = Horloge::now();
        fautes |= plain.Compter("p") != nFactures || plain.Compter("l") != 4 * nFactures ||
                  plain.Compter("y") != nPaiements || plain.Compter("k") != nPaiements;
        piecesP.push_back(std::chrono::duration<double>(t1 - t0).count());
        paiementsP.push_back(std::chrono::duration<double>(t2 - t1).count());
        return piecesP.back() + paiementsP.back();
      },
      [&] {
        CopieBenchViderCible();
        plain.Vider();
      });
  char titre[96];
  std::snprintf(titre, sizeof titre, "copy of %d invoices and %d payments, per invoice", nFactures, nPaiements);
  PrintAlternated(titre, rounds, a);
  std::printf("  invoices: %.2f s beside %.2f s; payments: %.2f s beside %.2f s (medians of whole runs)\n",
              CopieBenchMedian(piecesF), CopieBenchMedian(piecesP), CopieBenchMedian(paiementsF),
              CopieBenchMedian(paiementsP));
  if (fautes) std::printf("  a run did not copy every invoice and payment!\n");
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  // The days of 250 invoices, and the timed rounds: TRALON_BENCH_SMALL for
  // a quick run.
  const bool petit = getenv("TRALON_BENCH_SMALL") != nullptr;
  CopieBenchMesurer(petit ? 4 : 40, petit ? 2 : 3);
  CopieBenchMesurer(petit ? 8 : 80, petit ? 2 : 3);
  return 0;
}
