// The register's sale ticket: 300 article lines added by scanned code
// (the article read by its bar code, priced, the line written with the
// header's totals, the grid row built), then a stored 300-line held ticket
// reopened (its lines recalculated into the sale, the grid rows built),
// each beside plain SQLite doing the same reads and writes with prepared
// statements on tables of the same record sizes and as many indexes, in
// the same process. Alternated blocks; prints both sides' times and the
// ratio with its spread, and the time per line added over the first and
// the last hundred lines of a ticket. Fails when the framework is more than
// 3 times slower, or when adding a line slows with the lines on the ticket.
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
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
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/parties/CClient.h"
#include "dict/Article.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/ticket/CLigneRecord.h"
#include "register/ticket/CTicket.h"

namespace {

constexpr int kLignes = 300, kRounds = 7;
constexpr int kClesArticle = 13, kClesLigne = 15, kClesPiece = 12;

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

using bench::CodeBarre;
using bench::Hote;
using bench::TablePlain;

// What the plain side does for one scanned line: the article by its code,
// the line priced and inserted, the header's total written, the row built.
struct VentePlain {
  TablePlain articles, lignes, entetes, attente, composants;
  std::vector<uint8_t> article = std::vector<uint8_t>(dict::Article::kSize);
  std::vector<uint8_t> ligne = std::vector<uint8_t>(dict::Ligne::kSize);
  std::vector<uint8_t> entete = std::vector<uint8_t>(dict::Piece::kSize);
  int64_t posEntete = 0;
  CGrilleTicket grille;

  void Ouvrir(const std::string& dossier, const std::vector<std::vector<uint8_t>>& catalogue) {
    articles.Creer(dossier, "art", kClesArticle);
    lignes.Creer(dossier, "lig", kClesLigne);
    entetes.Creer(dossier, "ent", kClesPiece);
    attente.Creer(dossier, "fo", kClesLigne);
    composants.Creer(dossier, "comp", 8);
    articles.Debut();
    for (const auto& a : catalogue) articles.Inserer(a);
    articles.Fin();
  }
  void Debut() {
    entetes.Debut();
    std::fill(entete.begin(), entete.end(), 0);
    posEntete = entetes.Inserer(entete);
    entetes.Fin();
  }
  void Ligne(int i) {
    const Chaine code = CodeBarre(i);
    uint8_t cle[21] = {};
    std::memcpy(cle, code.GetString(), static_cast<size_t>(code.GetLength()));
    if (!articles.Lire(cle + 0, 21, article)) std::memcpy(article.data(), cle, 21);
    std::fill(ligne.begin(), ligne.end(), 0);
    std::memcpy(ligne.data() + dict::Ligne::CodeArticle.offset, article.data(), 17);
    const double prix = RecordGet<double>(article.data(), CArticle::kPxVenteTTC);
    RecordPut<double>(ligne.data(), dict::Ligne::Quantite.offset, 1);
    RecordPut<double>(ligne.data(), dict::Ligne::PxUnitTTC.offset, prix);
    RecordPut<double>(ligne.data(), dict::Ligne::MontantTTC.offset, prix);
    RecordPut<int32_t>(ligne.data(), dict::Ligne::Groupe.offset, i + 1);
    lignes.Debut();
    entetes.Debut();
    lignes.Inserer(ligne);
    RecordPut<double>(entete.data(), dict::Piece::TotalTTCBrut.offset,
                      RecordGet<double>(entete.data(), dict::Piece::TotalTTCBrut.offset) + prix);
    entetes.Modifier(posEntete, entete);
    lignes.Fin();
    entetes.Fin();
    auto row = std::make_unique<CLigneRecord>();
    row->m_code = code;
    row->m_prixUnitaire = prix;
    grille.AjouterLigne(std::move(row), true, true);
  }
  void Fin() {
    lignes.Vider();
    entetes.Vider();
    grille.RemoveAll();
  }
  // Reopening: the stored lines read in key order, each with its component
  // lines looked up and the sale's line of its key looked for, copied into
  // the sale's lines; the header written; then the sale's lines read again
  // with their articles into the rows, as the grid is rebuilt.
  void Reouvrir() {
    const uint8_t debut[21] = {}, fin[21] = {0xFF};
    std::vector<uint8_t> autre(ligne.size());
    sqlite3_bind_blob(attente.plage, 1, debut, 21, SQLITE_STATIC);
    sqlite3_bind_blob(attente.plage, 2, fin, 21, SQLITE_STATIC);
    lignes.Debut();
    entetes.Debut();
    std::fill(entete.begin(), entete.end(), 0);
    posEntete = entetes.Inserer(entete);
    while (sqlite3_step(attente.plage) == SQLITE_ROW) {
      std::memcpy(ligne.data(), sqlite3_column_blob(attente.plage, 1), ligne.size());
      composants.Lire(ligne.data(), 21, autre);
      lignes.Lire(ligne.data(), 21, autre);
      lignes.Inserer(ligne);
    }
    sqlite3_reset(attente.plage);
    entetes.Modifier(posEntete, entete);
    lignes.Fin();
    entetes.Fin();
    sqlite3_bind_blob(lignes.plage, 1, debut, 21, SQLITE_STATIC);
    sqlite3_bind_blob(lignes.plage, 2, fin, 21, SQLITE_STATIC);
    while (sqlite3_step(lignes.plage) == SQLITE_ROW) {
      std::memcpy(ligne.data(), sqlite3_column_blob(lignes.plage, 1), ligne.size());
      uint8_t cle[21] = {};
      std::memcpy(cle, ligne.data() + dict::Ligne::CodeArticle.offset, 17);
      articles.Lire(cle, 21, article);
      auto row = std::make_unique<CLigneRecord>();
      row->m_code = reinterpret_cast<const char*>(cle);
      row->m_prixUnitaire = RecordGet<double>(ligne.data(), dict::Ligne::PxUnitTTC.offset);
      grille.AjouterLigne(std::move(row), false, false);
    }
    sqlite3_reset(lignes.plage);
  }
};

}  // namespace

int main() {
  bench::CompanyDossier dossier("/tmp/tralon-bench-ticket-XXXXXX");
  CDepot().ChargerCache();
  CRegisterSettings settings;
  CIDCaisse caisse;
  if (!bench::PreparerCaisse(dossier.folder, settings, caisse)) return 1;
  // The catalogue: one article a line, each with its bar code.
  std::vector<std::vector<uint8_t>> catalogue;
  if (!bench::AjouterCatalogue(kLignes, [&](int i, const uint8_t* a) {
        std::vector<uint8_t> copie(a, a + dict::Article::kSize);
        std::memcpy(copie.data(), CodeBarre(i).GetString(), 9);  // the plain side reads by the bar code
        catalogue.push_back(std::move(copie));
      }))
    return 1;

  Hote hote;
  CTicket ticket(&hote, &settings, &caisse);
  VentePlain plain;
  const std::string plainDossier = dossier.folder + "/plain";
  std::filesystem::create_directory(plainDossier);
  plain.Ouvrir(plainDossier, catalogue);

  // Adding lines; the first and the last hundred timed apart.
  std::vector<double> premiers, derniers;
  bool erreur = false;
  auto vente = [&] {
    for (int i = 0; i < kLignes; ++i) {
      const auto t = std::chrono::steady_clock::now();
      if (!ticket.AjouterArticle(CodeBarre(i), 0, true, 0, 0, 0, 0)) erreur = true;
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
      if (i < 100) premiers.push_back(s);
      if (i >= kLignes - 100) derniers.push_back(s);
    }
  };
  auto ventePlain = [&] {
    plain.Debut();
    for (int i = 0; i < kLignes; ++i) plain.Ligne(i);
  };
  auto finir = [&] {
    if (ticket.IsTicketEnCours()) {
      if (ticket.GetNbLignes() != kLignes) erreur = true;
      ticket.NouveauTicket(false, false);
    }
    plain.Fin();
  };
  const Alternated ajout = Alternate(kRounds, kLignes, vente, ventePlain, finir);
  PrintAlternated("ticket line added by scan", kRounds, ajout);
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  const double debut = median(premiers), fin = median(derniers);
  std::printf("%-32s lines 1-100 %8.2f us  lines 201-300 %8.2f us  growth %5.2f\n", "time per line added",
              debut * 1e6, fin * 1e6, debut > 0 ? fin / debut : 0);

  // A stored 300-line held ticket, reopened.
  for (int i = 0; i < kLignes; ++i) ticket.AjouterArticle(CodeBarre(i), 0, true, 0, 0, 0, 0);
  CPieceFO attente;
  {
    CPieceTemp& vente = ticket.GetPiece();
    std::memcpy(attente.GetBuffer(), vente.GetBuffer(), CPiece::kTailleRecord);
    RecordPut<int32_t>(R(attente), dict::Piece::NumeroPiece.offset, 42);
    attente.StartTransaction();
    if (attente.Insert() < 0) return 1;
    attente.SetKeyRangeLignes();
    vente.SetKeyRangeLignes();
    CLigne& source = *vente.GetLignes();
    CLigne& cible = *attente.GetLignes();
    for (long p = source.GetFirst(CLigne::kCleLigne); p >= 0; p = source.GetNext()) {
      cible.InitBuffer();
      std::memcpy(cible.GetBuffer(), source.GetBuffer(), CLigne::kTailleDonnees);
      RecordPut<int32_t>(R(cible), dict::Ligne::NumPiece.offset, 42);
      if (cible.Insert() < 0) return 1;
      std::vector<uint8_t> copie(R(cible), R(cible) + dict::Ligne::kSize);
      plain.attente.Inserer(copie);
    }
    attente.CloseTransaction();
    ticket.NouveauTicket(false, false);
  }
  const long position = attente.GetPiece(24, "007", 42);
  auto reouvrir = [&] {
    if (attente.RePos(position) < 0 || !ticket.OuvrirTicket(attente, Chaine()) || hote.grille.GetCount() != kLignes)
      erreur = true;
  };
  const Alternated ouverture = Alternate(kRounds, 1, reouvrir, [&] { plain.Reouvrir(); }, finir);
  PrintAlternated("300-line ticket reopened", kRounds, ouverture);

  if (erreur) {
    std::printf("FAILED: a line was not added or a ticket not reopened\n");
    return 1;
  }
  bool ok = true;
  for (const Alternated* a : {&ajout, &ouverture})
    if (a->ratio > 3) ok = false;
  if (debut > 0 && fin / debut > 1.5) ok = false;
  std::printf(ok ? "PASSED\n" : "FAILED: above 3 times the plain time, or adding lines slows down\n");
  return ok ? 0 : 1;
}
