// The cashier's waits at the sales screen with 200,000 articles in the
// dossier: a code sent by the scanner to its line on screen (the screen's
// scan entry, the article read by its bar code, the line priced and written
// to the sale, the grid row drawn), each code that of an article not read
// before; and the save of a 30-line ticket paid in cash and by card (the
// document, its lines, its payments, the stock of its articles and its
// number). Each beside the same reads and writes done directly on the
// engine, in the same process: prepared statements on tables of the same
// record sizes and as many indexes, the sale's working rows in a file of
// their own as the screen keeps them, the row shown by a plain Qt model in
// a view of the same size. Alternated blocks; prints both sides' times per
// scan and per save, the ratio with its spread, and the statements each
// side ran. With "--pg" the dossier and the plain side's tables are on the
// PostgreSQL server that libpq's environment names (tools/bench-pg.sh),
// else on SQLite. "--articles N" makes a smaller catalogue, "--trace"
// prints the SQLite statements that the framework runs for one scan and
// one save. Fails when a scan or a save fails, when a scan takes more
// than 3 times the plain time or a save more than 4 times.
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTreeView>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/BenchStatements.h"
#include "bench/BenchTicketHost.h"
#include "bench/PlainBase.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/RegisterPartyEffects.h"
#include "dict/ArtDepot.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Paiement.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/orvasse/EPgDatabase.h"
#include "framework/orvasse/ESchema.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/settings/CRegisterSettings.h"
#include "register/ticket/CLigneRecord.h"
#include "register/ticket/CTicket.h"

namespace {

constexpr int kLignes = 30, kRoundsScan = 15, kRoundsSave = 25;

using bench::CodeBarre;

using bench::g_afficher;
using bench::g_compter;
using bench::Instructions;
using bench::InstructionsServeur;

// --- the plain side ---------------------------------------------------------------

constexpr int kClesArticle = 13, kClesLigne = 15, kClesPiece = 14, kClesPaiement = 19, kClesClient = 8;

using bench::BaseSqlite;
using bench::CreerTable;

// The article of catalogue line `i` as the plain side keeps it: its bar
// code leads the record, as its first key.
std::vector<uint8_t> ArticlePlain(int i, const uint8_t* a) {
  std::vector<uint8_t> r(a, a + dict::Article::kSize);
  const Chaine code = CodeBarre(i);
  std::memset(r.data(), 0, 21);
  std::memcpy(r.data(), code.GetString(), static_cast<size_t>(code.GetLength()));
  return r;
}

// What a sale does directly on the engine: the dossier's tables (`Base`),
// and the sale's working rows in a file of their own, unsynced, as the
// screen keeps them; its rows shown by a plain Qt model.
template <class Table, class Base>
struct VentePlain {
  Base& base;
  // The dossier's: the catalogue and what a sale reads of it, and what a
  // save writes.
  Table articles, descriptions, liens, devises, clients, fidelites;
  Table numeros, pieces, lignes, paiements, depots, statsClient, statsEcheances, tableau;
  // The sale's.
  bench::TablePlain vente, venteLignes, ventePaiements;
  std::vector<uint8_t> article = std::vector<uint8_t>(dict::Article::kSize);
  std::vector<uint8_t> ligne = std::vector<uint8_t>(dict::Ligne::kSize);
  std::vector<uint8_t> entete = std::vector<uint8_t>(dict::Piece::kSize);
  std::vector<uint8_t> paiement = std::vector<uint8_t>(dict::Paiement::kSize);
  std::vector<uint8_t> client = std::vector<uint8_t>(dict::Client::kSize);
  std::vector<uint8_t> petit = std::vector<uint8_t>(128), autre = std::vector<uint8_t>(dict::Client::kSize);
  std::vector<uint8_t> depot = std::vector<uint8_t>(dict::ArtDepot::kSize);
  std::vector<std::vector<uint8_t>> vendus;  // the sale's articles' keys, by line
  int64_t posVente = 0, posClient = 0, posStatCli = 0, posStatEch = 0, posTableau = 0;
  int numero = 0;
  QStandardItemModel modele;
  QTreeView vue;

  VentePlain(Base& b, const std::string& dossier, const QSize& taille) : base(b) {
    CreerTable(articles, base, "art", kClesArticle);
    CreerTable(descriptions, base, "descart", 1);
    CreerTable(liens, base, "artlie", 1);
    CreerTable(devises, base, "devises", 2);
    CreerTable(clients, base, "cli", kClesClient);
    CreerTable(fidelites, base, "fid", 5);
    CreerTable(numeros, base, "pieceid", 2);
    CreerTable(pieces, base, "ent", kClesPiece);
    CreerTable(lignes, base, "lig", kClesLigne);
    CreerTable(paiements, base, "pai", kClesPaiement);
    CreerTable(depots, base, "artdepot", 1);
    CreerTable(statsClient, base, "statcli", 2);
    CreerTable(statsEcheances, base, "statech", 1);
    CreerTable(tableau, base, "tableau", 1);
    vente.Creer(dossier, "vente", kClesPiece);
    venteLignes.CreerDans(vente.db, "vlig", kClesLigne);
    ventePaiements.CreerDans(vente.db, "vpai", kClesPaiement);
    base.Debut();
    devises.Inserer(petit);
    fidelites.Inserer(petit);
    posClient = clients.Inserer(client);
    posStatCli = statsClient.Inserer(petit);
    posStatEch = statsEcheances.Inserer(petit);
    posTableau = tableau.Inserer(petit);
    base.Fin();
    vue.setRootIsDecorated(false);
    vue.setModel(&modele);
    vue.resize(taille);
    vue.show();
  }
  // A new sale: the currency read for its screen.
  void NouvelleVente() {
    devises.Lire(petit.data(), 21, autre);
    vendus.clear();
    modele.clear();
    modele.setColumnCount(6);
    std::fill(entete.begin(), entete.end(), 0);
    vente.Debut();
    posVente = vente.Inserer(entete);
    vente.Fin();
  }
  // A scanned code: the article by its bar code, its description and
  // linked articles, the customer and his loyalty programme read on the
  // engine; the quantity already sold read from the sale's
  // lines; the line priced and written with the sale's header; the row
  // added, selected and drawn.
  bool Scanner(int i) {
    const Chaine code = CodeBarre(i);
    uint8_t cle[21] = {};
    std::memcpy(cle, code.GetString(), static_cast<size_t>(code.GetLength()));
    if (!articles.Lire(cle, 21, article)) return false;
    vendus.emplace_back(article.begin(), article.begin() + 21);
    descriptions.Lire(article.data() + dict::Article::CodeArt.offset, 21, autre);
    liens.Lire(article.data() + dict::Article::CodeArt.offset, 21, autre);
    clients.Lire(client.data(), 21, autre);
    fidelites.Lire(petit.data(), 21, autre);
    double vendu = 0;
    const uint8_t debut[21] = {}, fin[21] = {0xFF};
    sqlite3_bind_blob(venteLignes.plage, 1, debut, 21, SQLITE_STATIC);
    sqlite3_bind_blob(venteLignes.plage, 2, fin, 21, SQLITE_STATIC);
    while (sqlite3_step(venteLignes.plage) == SQLITE_ROW) {
      const auto* l = static_cast<const uint8_t*>(sqlite3_column_blob(venteLignes.plage, 1));
      if (std::memcmp(l + dict::Ligne::CodeArticle.offset, article.data() + dict::Article::CodeArt.offset, 17) == 0)
        vendu += RecordGet<double>(l, dict::Ligne::Quantite.offset);
    }
    sqlite3_reset(venteLignes.plage);
    g_plainPosition = static_cast<int64_t>(vendu);
    std::fill(ligne.begin(), ligne.end(), 0);
    std::memcpy(ligne.data() + dict::Ligne::CodeArticle.offset, article.data() + dict::Article::CodeArt.offset, 17);
    const double prix = RecordGet<double>(article.data(), CArticle::kPxVenteTTC);
    RecordPut<double>(ligne.data(), dict::Ligne::Quantite.offset, 1);
    RecordPut<double>(ligne.data(), dict::Ligne::PxUnitTTC.offset, prix);
    RecordPut<double>(ligne.data(), dict::Ligne::MontantTTC.offset, prix);
    RecordPut<int32_t>(ligne.data(), dict::Ligne::Groupe.offset, static_cast<int32_t>(vendus.size()));
    vente.Debut();
    venteLignes.Inserer(ligne);
    RecordPut<double>(entete.data(), dict::Piece::TotalTTCBrut.offset,
                      RecordGet<double>(entete.data(), dict::Piece::TotalTTCBrut.offset) + prix);
    vente.ModifierDonnees(posVente, entete);
    vente.Fin();
    const QString designation =
        QString::fromLatin1(reinterpret_cast<const char*>(article.data() + dict::Article::Designation.offset));
    modele.appendRow({new QStandardItem(QString::fromLatin1(code.GetString())), new QStandardItem(designation),
                      new QStandardItem(QStringLiteral("1")), new QStandardItem(QString::number(prix, 'f', 2)),
                      new QStandardItem(QStringLiteral("0.00")), new QStandardItem(QString::number(prix, 'f', 2))});
    vue.setCurrentIndex(modele.index(modele.rowCount() - 1, 0));
    QApplication::processEvents();
    return true;
  }
  // Two payments into the sale.
  void Payer() {
    vente.Debut();
    ventePaiements.Inserer(paiement);
    ventePaiements.Inserer(paiement);
    vente.Fin();
  }
  // The save: the sale's lines and payments read, then in one transaction
  // of the dossier its number taken, the document, its lines and payments
  // written, each article's stock and depot row moved, the customer's
  // figures and the day's dashboard; the sale's rows emptied and the grid
  // cleared for the next sale.
  void Enregistrer() {
    const std::vector<std::vector<uint8_t>> rows[2] = {venteLignes.Tous(), ventePaiements.Tous()};
    base.Debut();
    numeros.Lire(petit.data(), 21, autre);
    RecordPut<int32_t>(petit.data(), 40, ++numero);
    numeros.Inserer(petit);
    RecordPut<int32_t>(entete.data(), dict::Piece::NumeroPiece.offset, numero);
    const int64_t pos = pieces.Inserer(entete);
    for (size_t i = 0; i < rows[0].size(); ++i) {
      lignes.Inserer(rows[0][i]);
      if (i >= vendus.size()) continue;
      int64_t p = 0;
      if (articles.Lire(vendus[i].data(), 21, article, &p)) {
        RecordPut<double>(article.data(), dict::Article::StockReel.offset,
                          RecordGet<double>(article.data(), dict::Article::StockReel.offset) - 1);
        articles.ModifierDonnees(p, article);
      }
      std::memcpy(depot.data(), vendus[i].data(), 21);
      int64_t d = 0;
      if (depots.Lire(depot.data(), 21, depot, &d))
        depots.ModifierDonnees(d, depot);
      else
        depots.Inserer(depot);
    }
    for (const auto& r : rows[1]) paiements.Inserer(r);
    clients.ModifierDonnees(posClient, client);
    statsClient.Modifier(posStatCli, petit);
    statsEcheances.Modifier(posStatEch, petit);
    tableau.Modifier(posTableau, petit);
    pieces.ModifierDonnees(pos, entete);
    base.Fin();
    Annuler();
  }
  // The sale's rows emptied and the grid cleared for the next sale.
  void Annuler() {
    vente.Debut();
    venteLignes.Vider();
    ventePaiements.Vider();
    vente.Vider();
    vente.Fin();
    NouvelleVente();
    QApplication::processEvents();
  }
};

int Echec(const char* quoi) {
  std::printf("FAILED: %s could not be made\n", quoi);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool pg = false, trace = false;
  int nArticles = 200000;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--pg") pg = true;
    if (a == "--trace") trace = true;
    if (a == "--articles" && i + 1 < argc) nArticles = std::atoi(argv[++i]);
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  bench::CompterInstructions();
  int argcQt = 1;
  QApplication qt(argcQt, argv);
  const std::string schemaDossier = "benchcv" + std::to_string(std::random_device()());
  const char* moteur = pg ? "PostgreSQL" : "SQLite";
  bool erreur = false;
  Alternated scan, save;
  uint64_t instrScan = 0, instrSave = 0, instrScanPlain = 0, instrSavePlain = 0;
  uint64_t serveurScan = 0, serveurSave = 0, serveurScanPlain = 0, serveurSavePlain = 0;
  {
    bench::CompanyDossier dossier("/tmp/tralon-bench-caisse-XXXXXX", [&](const std::string& d) {
      if (pg) std::ofstream(d + "/" + ESchema::kConnectionFile) << "schema = " << schemaDossier << "\n";
    });
    const std::string reglages = dossier.folder + "/reglages", themes = dossier.folder + "/themes";
    std::filesystem::create_directories(themes);
    setenv("TRALON_SETTINGS_ROOT", reglages.c_str(), 1);
    CDepot().ChargerCache();
    RegisterPartyEffects();
    CRegisterSettings settings;
    CIDCaisse caisse;
    if (!bench::PreparerCaisse(dossier.folder, settings, caisse)) return Echec("the register");
    if (!bench::AjouterModesReglement()) return Echec("the payment modes");

    // The plain side's engine.
    const std::string plainDossier = dossier.folder + "/plain";
    std::filesystem::create_directory(plainDossier);
    std::unique_ptr<bench::BasePg> basePg;
    std::unique_ptr<BaseSqlite> baseSqlite;
    if (pg)
      basePg = std::make_unique<bench::BasePg>("plaincv" + std::to_string(std::random_device()()));
    else
      baseSqlite = std::make_unique<BaseSqlite>(plainDossier + "/dossier.db");

    QMainWindow principale;
    principale.setWindowTitle(QStringLiteral("Tessary"));
    principale.setGeometry(0, 0, 1024, 768);
    principale.show();
    SContexteEcranVente contexte;
    contexte.principale = &principale;
    contexte.settings = &settings;
    contexte.caisse = &caisse;
    contexte.titre = "Tessary";
    contexte.dossierTheme = themes.c_str();
    CEcranVenteFrame::SetContexte(contexte);
    CEcranVenteFrame* frame = CEcranVenteFrame::OuvrirEcranVente(false, true);
    if (!frame) return Echec("the sales screen");
    QApplication::processEvents();
    auto* grille = frame->findChild<QWidget*>(QStringLiteral("ctl%1").arg(int(CEcranVenteFrame::kIdGrille)));
    if (!grille) return Echec("the ticket grid");
    CTicket& ticket = frame->GetTicket();
    ticket.m_sinkImpressions = [](CTicket::Impression, bool) {};
    ticket.NouveauTicket(false, false);
    QApplication::processEvents();

    using PlainLite = VentePlain<bench::TablePlain, BaseSqlite>;
    using PlainServeur = VentePlain<bench::TablePg, bench::BasePg>;
    std::unique_ptr<PlainLite> plainLite;
    std::unique_ptr<PlainServeur> plainServeur;
    if (pg)
      plainServeur = std::make_unique<PlainServeur>(*basePg, plainDossier, grille->size());
    else
      plainLite = std::make_unique<PlainLite>(*baseSqlite, plainDossier, grille->size());

    // The catalogue of stocked articles, each with its bar code, written on
    // both sides, each side in one transaction.
    auto catalogue = [&](auto& plain) {
      plain.base.Debut();
      const bool fait = bench::AjouterCatalogue(
          nArticles, [&](int i, const uint8_t* a) { plain.articles.Inserer(ArticlePlain(i, a)); }, true);
      plain.base.Fin();
      return fait;
    };
    if (!(pg ? catalogue(*plainServeur) : catalogue(*plainLite))) return Echec("the catalogue");

    // The articles in the order they are scanned: spread over the
    // catalogue, none read twice on a side.
    int suivant = 0, suivantPlain = 0;
    auto prochain = [&](int& n) { return static_cast<int>((int64_t(n++) * 7919) % nArticles); };
    auto scanner = [&] {
      const int avant = frame->GetGrille()->GetCount();
      emit frame->codeScanne(QString::fromLatin1(CodeBarre(prochain(suivant)).GetString()));
      QApplication::processEvents();
      if (frame->GetGrille()->GetCount() != avant + 1) erreur = true;
    };
    auto payer = [&] {
      CPieceTemp& piece = ticket.GetPiece();
      const double net = RecordGet<double>(static_cast<const uint8_t*>(piece.GetBuffer()), dict::Piece::NetAPayer.offset);
      if (ticket.AjouterPaiement(CModeRegl::natEspeces, "ESP", net - 10) < 0 ||
          ticket.AjouterPaiement(CModeRegl::natCarte, "CB", 10) < 0)
        erreur = true;
      piece.CalcTotalReglements(nullptr, false);
      piece.CalcResteAPayer();
      piece.GDataTable::Update(piece.GetCurrent());
    };
    auto enregistrer = [&] {
      if (ticket.EnregistrerPiece(false, false, false) < 0) erreur = true;
      QApplication::processEvents();
    };
    if (trace) {
      g_compter = g_afficher = true;
      std::fprintf(stderr, "a scan, line %d:\n", kLignes);
      for (int i = 0; i < kLignes; ++i) {
        g_afficher = i == kLignes - 1;
        scanner();
      }
      g_afficher = false;
      payer();
      std::fprintf(stderr, "the save:\n");
      g_afficher = true;
      enregistrer();
      g_compter = g_afficher = false;
    }

    auto mesurer = [&](auto& plain) {
      auto scannerPlain = [&] {
        if (!plain.Scanner(prochain(suivantPlain))) erreur = true;
      };
      auto preparerPlain = [&] {
        for (int i = 0; i < kLignes; ++i) scannerPlain();
        plain.Payer();
      };
      // Statements of one scan and one save, apart from the timing.
      auto compter = [&](const std::function<void()>& quoi, uint64_t& serveur) {
        auto total = [&] { return Instructions() + (basePg ? basePg->instructions : 0); };
        auto surServeur = [&] { return InstructionsServeur() + (basePg ? basePg->instructions : 0); };
        const uint64_t avant = total(), avantServeur = surServeur();
        g_compter = true;
        quoi();
        g_compter = false;
        serveur = surServeur() - avantServeur;
        return total() - avant;
      };
      auto annuler = [&] {
        if (ticket.IsTicketEnCours()) ticket.NouveauTicket(false, false);
        QApplication::processEvents();
        plain.Annuler();
      };
      // Scans: blocks of one ticket's lines, the sales cancelled between.
      annuler();
      scan = Alternate(
          kRoundsScan, kLignes, [&] { for (int i = 0; i < kLignes; ++i) scanner(); },
          [&] { for (int i = 0; i < kLignes; ++i) scannerPlain(); }, annuler);
      for (int i = 0; i < kLignes - 1; ++i) scanner();
      instrScan = compter(scanner, serveurScan);
      for (int i = 0; i < kLignes - 1; ++i) scannerPlain();
      instrScanPlain = compter(scannerPlain, serveurScanPlain);
      annuler();
      // Saves: each sale prepared out of the timing.
      auto preparer = [&] {
        if (!ticket.IsTicketEnCours() || ticket.GetNbLignes() == 0) {
          for (int i = 0; i < kLignes; ++i) scanner();
          payer();
        }
        if (plain.vendus.empty()) preparerPlain();
      };
      preparer();
      save = Alternate(kRoundsSave, 1, enregistrer, [&] { plain.Enregistrer(); }, preparer);
      instrSave = compter(enregistrer, serveurSave);
      instrSavePlain = compter([&] { plain.Enregistrer(); }, serveurSavePlain);
    };
    if (pg)
      mesurer(*plainServeur);
    else
      mesurer(*plainLite);
    delete frame;
    CEcranVenteFrame::SetContexte(SContexteEcranVente());
  }
  if (pg) {
    PGconn* conn = PQconnectdb("");
    PQclear(PQexec(conn, "SET client_min_messages = warning"));
    PQclear(PQexec(conn, ("DROP SCHEMA \"" + schemaDossier + "\" CASCADE").c_str()));
    PQfinish(conn);
  }
  const char* plainNom = pg ? "libpq" : "SQLite";
  std::printf("%s, %d articles; column \"%s\": the same reads and writes done directly\n", moteur, nArticles, plainNom);
  PrintAlternated("scanned code to its line", kRoundsScan, scan, plainNom);
  PrintAlternated("paid 30-line ticket saved", kRoundsSave, save, plainNom);
  std::printf("cashier waits %.2f ms a scan, %.2f ms a save\n", scan.framework * 1e3, save.framework * 1e3);
  std::printf("statements a scan: framework %llu, plain %llu; a save: framework %llu, plain %llu\n",
              static_cast<unsigned long long>(instrScan), static_cast<unsigned long long>(instrScanPlain),
              static_cast<unsigned long long>(instrSave), static_cast<unsigned long long>(instrSavePlain));
  if (pg)
    std::printf("of which on the server: a scan framework %llu, plain %llu; a save framework %llu, plain %llu\n",
                static_cast<unsigned long long>(serveurScan), static_cast<unsigned long long>(serveurScanPlain),
                static_cast<unsigned long long>(serveurSave), static_cast<unsigned long long>(serveurSavePlain));
  if (erreur) {
    std::printf("FAILED: a scan or a save failed\n");
    return 1;
  }
  const bool ok = scan.ratio <= 3 && save.ratio <= 4;
  std::printf(ok ? "PASSED\n" : "FAILED: a scan above 3 times the plain time, or a save above 4 times\n");
  return ok ? 0 : 1;
}
