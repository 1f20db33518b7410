// Saving a paid 50-line sale ticket (the document, its lines, its payment,
// the articles' stock and the customer's figures, in one transaction of
// the dossier) beside plain SQLite writing the same rows in one
// transaction, in the same process: a database in WAL mode with
// synchronous=FULL as the dossier, tables of the same record sizes and as
// many indexes. Alternated blocks; prints both sides' times and the ratio
// with its spread. Fails when the framework is more than 4 times slower,
// or when a save fails.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/BenchTicketHost.h"
#include "bench/PlainSqlite.h"
#include "bench/PlainTable.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/RegisterPartyEffects.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Ligne.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "register/settings/CRegisterSettings.h"
#include "register/ticket/CTicket.h"

namespace {

constexpr int kLignes = 50, kRounds = 25;
constexpr int kClesArticle = 13, kClesLigne = 15, kClesPiece = 12, kClesPaiement = 6, kClesClient = 10;

using bench::CodeBarre;
using bench::Hote;
using bench::TablePlain;

// The plain side: one database, one transaction a sale.
struct EnregistrementPlain {
  sqlite3* db = nullptr;
  TablePlain articles, lignes, pieces, paiements, clients;
  std::vector<uint8_t> article = std::vector<uint8_t>(dict::Article::kSize);
  std::vector<uint8_t> ligne = std::vector<uint8_t>(dict::Ligne::kSize);
  std::vector<uint8_t> entete = std::vector<uint8_t>(dict::Piece::kSize);
  std::vector<uint8_t> paiement = std::vector<uint8_t>(dict::Paiement::kSize);
  std::vector<uint8_t> client = std::vector<uint8_t>(dict::Client::kSize);
  int64_t posClient = 0;
  std::vector<int64_t> posArticles;

  void Ouvrir(const std::string& dossier) {
    sqlite3_open((dossier + "/plain.db").c_str(), &db);
    PlainExec(db, "PRAGMA journal_mode=WAL");
    PlainExec(db, "PRAGMA synchronous=FULL");
    articles.CreerDans(db, "art", kClesArticle);
    lignes.CreerDans(db, "lig", kClesLigne);
    pieces.CreerDans(db, "ent", kClesPiece);
    paiements.CreerDans(db, "pai", kClesPaiement);
    clients.CreerDans(db, "cli", kClesClient);
    PlainExec(db, "BEGIN IMMEDIATE");
    for (int i = 0; i < kLignes; ++i) posArticles.push_back(articles.Inserer(article));
    posClient = clients.Inserer(client);
    PlainExec(db, "COMMIT");
  }
  void Enregistrer(int numero) {
    PlainExec(db, "BEGIN IMMEDIATE");
    RecordPut<int32_t>(entete.data(), dict::Piece::NumeroPiece.offset, numero);
    const int64_t pos = pieces.Inserer(entete);
    for (int i = 0; i < kLignes; ++i) {
      RecordPut<int32_t>(ligne.data(), dict::Ligne::Groupe.offset, i + 1);
      lignes.Inserer(ligne);
      articles.Modifier(posArticles[static_cast<size_t>(i)], article);
    }
    paiements.Inserer(paiement);
    clients.Modifier(posClient, client);
    pieces.Modifier(pos, entete);
    PlainExec(db, "COMMIT");
  }
};

}  // namespace

int main() {
  bench::CompanyDossier dossier("/tmp/tralon-bench-ticket-save-XXXXXX");
  CDepot().ChargerCache();
  RegisterPartyEffects();
  CRegisterSettings settings;
  CIDCaisse caisse;
  if (!bench::PreparerCaisse(dossier.folder, settings, caisse)) return 1;
  if (!bench::AjouterCatalogue(kLignes)) return 1;

  Hote hote;
  CTicket ticket(&hote, &settings, &caisse);
  ticket.m_sinkImpressions = [](CTicket::Impression, bool) {};
  bool erreur = false;
  // The next sale, out of the timing: its lines and its cash payment.
  auto preparer = [&] {
    if (ticket.IsTicketEnCours()) return;
    for (int i = 0; i < kLignes; ++i) ticket.AjouterArticle(CodeBarre(i), 0, true, 0, 0, 0, 0);
    CPieceTemp& piece = ticket.GetPiece();
    CPaiement& paiements = *piece.GetPaiements();
    const auto* e = static_cast<const uint8_t*>(piece.GetBuffer());
    paiements.InitBuffer();
    auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
    p[CPaiement::kOrigine] = 1;
    p[CPaiement::kTypePiece] = e[CPiece::kTypePiece];
    std::memcpy(p + CPaiement::kCodeTiers, e + CPiece::kCodeTiers, CPaiement::kTailleCodeTiers);
    std::memcpy(p + CPaiement::kPrefixePiece, e + CPiece::kPrefixePiece, 8);
    std::memcpy(p + CPaiement::kCodeModeRegl, "ESP", 3);
    p[CPaiement::kNature] = 4;
    RecordPut<double>(p, CPaiement::kMontant, RecordGet<double>(e, dict::Piece::NetAPayer.offset));
    paiements.InitNumeroPaiement(true);
    if (paiements.Insert() < 0) erreur = true;
    piece.CalcTotalReglements(nullptr, false);
    piece.CalcResteAPayer();
    piece.GDataTable::Update(piece.GetCurrent());
  };
  preparer();
  EnregistrementPlain plain;
  plain.Ouvrir(dossier.folder);
  int numero = 0;
  auto enregistrer = [&] {
    if (ticket.EnregistrerPiece(false, false, false) < 0) erreur = true;
  };
  const Alternated a = Alternate(kRounds, 1, enregistrer, [&] { plain.Enregistrer(++numero); }, preparer);
  PrintAlternated("paid 50-line ticket saved", kRounds, a);
  if (erreur) {
    std::printf("FAILED: a sale was not saved\n");
    return 1;
  }
  const bool ok = a.ratio <= 4;
  std::printf(ok ? "PASSED\n" : "FAILED: above 4 times the plain time\n");
  return ok ? 0 : 1;
}
