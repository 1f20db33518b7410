// One register saving paid 5-line tickets (CTicket::EnregistrerPiece: the
// number, the document, its lines, its cash payment, the articles, their
// statistics and the customer's figures in one transaction of the dossier, the
// sale's working rows emptied) while its dossier grows, beside the same rows
// written directly on the engine in one transaction, in the same process:
// tables of the same record sizes and as many indexes, the same figures
// changed in them (stock, sales, the customer's turnover: a record written
// back unchanged costs SQLite no page), the sale's working rows in a file of
// their own as the screen keeps them. At each size of the dossier (1,000,
// 10,000 and 50,000 stored tickets of the register, each with its lines and
// payment, written directly on both sides) alternated blocks; prints both
// sides' times per save, the ratio with its spread, and the statements each
// side ran for one save. With "--pg" the dossier and the plain side's tables
// are on the PostgreSQL server that libpq's environment names
// (tools/bench-pg.sh), else on SQLite. "--lignes N" saves N-line tickets,
// "--paliers A,B,..." other sizes, "--tours N" N rounds (25), "--trace"
// prints the statements of one save, "--seules N" only makes N saves on a
// new dossier and ends (for a count of the syncs of N saves by strace, beside
// that of 0), "--seules-plain N" the same of the plain side. Fails when a save
// fails, when a save takes more than 1.3 times the plain time at the first
// size, or when the save's time grows by more than a fifth from the first size
// to the last.
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/Alternate.h"
#include "bench/BenchDossier.h"
#include "bench/BenchStatements.h"
#include "bench/BenchTicketHost.h"
#include "bench/PlainBase.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CIDCaisse.h"
#include "business/documents/CLigne.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/RegisterPartyEffects.h"
#include "dict/Article.h"
#include "dict/Client.h"
#include "dict/Ligne.h"
#include "dict/Paiement.h"
#include "dict/Piece.h"
#include "dict/PieceID.h"
#include "dict/StatArt.h"
#include "dict/StatCli.h"
#include "dict/StatEch.h"
#include "dict/TableauBord.h"
#include "framework/orvasse/ESchema.h"
#include "register/settings/CRegisterSettings.h"
#include "register/ticket/CTicket.h"

namespace {

int g_tours = 25;
constexpr int kTicketsParTransaction = 1000;
constexpr int kClesArticle = 13, kClesLigne = 15, kClesPiece = 14, kClesPaiement = 19, kClesClient = 8, kClesStatArt = 3;

using bench::CodeBarre;

void Ajouter(std::vector<uint8_t>& record, int offset, double valeur) {
  RecordPut<double>(record.data(), offset, RecordGet<double>(record.data(), offset) + valeur);
}

// This month's rank (0 for January), the index of the monthly figures.
int MoisCourant() {
  const std::time_t maintenant = std::time(nullptr);
  std::tm local{};
  localtime_r(&maintenant, &local);
  return local.tm_mon;
}

// What the save writes, written directly on the engine: the dossier's
// tables (`Base`), and the sale's working rows in a file of its own,
// unsynced.
template <class Table, class Base>
struct SauvegardePlain {
  Base& base;
  int lignesVente;
  Table pieces, lignes, paiements, articles, statsArticle, numeros, clients, statsClient, statsEcheances, tableau;
  bench::TablePlain vente, venteLignes, ventePaiements;
  std::vector<uint8_t> entete = std::vector<uint8_t>(dict::Piece::kSize);
  std::vector<uint8_t> ligne = std::vector<uint8_t>(dict::Ligne::kSize);
  std::vector<uint8_t> paiement = std::vector<uint8_t>(dict::Paiement::kSize);
  std::vector<uint8_t> article = std::vector<uint8_t>(dict::Article::kSize);
  // The stored part of an article's statistics record.
  std::vector<uint8_t> statArt = std::vector<uint8_t>(dict::StatArt::QteEntrees.offset);
  std::vector<uint8_t> client = std::vector<uint8_t>(dict::Client::kSize);
  std::vector<uint8_t> numero = std::vector<uint8_t>(dict::PieceID::kSize);
  std::vector<uint8_t> statCli = std::vector<uint8_t>(dict::StatCli::kSize);
  std::vector<uint8_t> statEch = std::vector<uint8_t>(dict::StatEch::kSize);
  std::vector<uint8_t> tableauBord = std::vector<uint8_t>(dict::TableauBord::kSize);
  std::vector<std::vector<uint8_t>> codes;  // the articles' keys
  int64_t posClient = 0, posStatCli = 0, posStatEch = 0, posTableau = 0;
  uint32_t dernier = 0;
  bool prete = false;

  SauvegardePlain(Base& b, const std::string& dossier, int n) : base(b), lignesVente(n) {
    bench::CreerTable(pieces, base, "ent", kClesPiece);
    bench::CreerTable(lignes, base, "lig", kClesLigne);
    bench::CreerTable(paiements, base, "pai", kClesPaiement);
    bench::CreerTable(articles, base, "art", kClesArticle);
    bench::CreerTable(statsArticle, base, "statart", kClesStatArt);
    bench::CreerTable(numeros, base, "pieceid", 2);
    bench::CreerTable(clients, base, "cli", kClesClient);
    bench::CreerTable(statsClient, base, "statcli", 2);
    bench::CreerTable(statsEcheances, base, "statech", 1);
    bench::CreerTable(tableau, base, "tableau", 1);
    vente.Creer(dossier, "vente", kClesPiece);
    venteLignes.CreerDans(vente.db, "vlig", kClesLigne);
    ventePaiements.CreerDans(vente.db, "vpai", kClesPaiement);
    base.Debut();
    for (int i = 0; i < lignesVente; ++i) {
      const Chaine code = CodeBarre(i);
      std::vector<uint8_t> cle(21, 0);
      std::memcpy(cle.data(), code.GetString(), static_cast<size_t>(code.GetLength()));
      std::memcpy(article.data(), cle.data(), cle.size());
      articles.Inserer(article);
      codes.push_back(cle);
      std::memcpy(statArt.data(), cle.data(), cle.size());
      statsArticle.Inserer(statArt);
    }
    posClient = clients.Inserer(client);
    posStatCli = statsClient.Inserer(statCli);
    posStatEch = statsEcheances.Inserer(statEch);
    posTableau = tableau.Inserer(tableauBord);
    base.Fin();
  }
  // The header, lines and payment of stored ticket `n` into the buffers.
  void Ticket(uint32_t n) {
    entete[0] = TypePiece::kTicketCaisse;
    std::memcpy(entete.data() + 1, "007", 4);
    RecordPut<uint32_t>(entete.data(), 5, n);
  }
  // `combien` stored tickets after the last one, with their lines and
  // payment, as the framework's side writes them.
  void Croitre(int combien) {
    for (int fait = 0; fait < combien;) {
      base.Debut();
      for (int i = 0; i < kTicketsParTransaction && fait < combien; ++i, ++fait) {
        Ticket(++dernier);
        pieces.Inserer(entete);
        for (int l = 0; l < lignesVente; ++l) lignes.Inserer(ligne);
        paiements.Inserer(paiement);
      }
      base.Fin();
    }
  }
  // The sale on screen: its working rows.
  void Preparer() {
    if (prete) return;
    vente.Debut();
    vente.Inserer(entete);
    for (int i = 0; i < lignesVente; ++i) venteLignes.Inserer(ligne);
    ventePaiements.Inserer(paiement);
    vente.Fin();
    prete = true;
  }
  // The save: the sale's rows read, then in one transaction the number
  // read from the last key of the register's tickets, the header, its
  // lines (each article read and its stock written, its statistics record
  // of the year read and written), its payment and id
  // written, the customer's figures and the day's dashboard written, the
  // header written again; the sale's rows emptied.
  void Enregistrer() {
    const std::vector<std::vector<uint8_t>> rows[2] = {venteLignes.Tous(), ventePaiements.Tous()};
    base.Debut();
    uint8_t bas[21] = {TypePiece::kTicketCaisse, '0', '0', '7'}, haut[21] = {TypePiece::kTicketCaisse, '0', '0', '8'};
    std::vector<uint8_t> cle(21);
    pieces.DerniereCle(bas, haut, 21, cle);
    Ticket(++dernier);
    const int64_t pos = pieces.Inserer(entete);
    // The figures the save changes, as it changes them: a line sells one
    // unit of its article at its rank's price.
    const int mois = MoisCourant();
    double total = 0;
    for (size_t i = 0; i < rows[0].size(); ++i) {
      lignes.Inserer(rows[0][i]);
      int64_t p = 0;
      const double montant = static_cast<double>(i + 1);
      total += montant;
      if (i < codes.size() && articles.Lire(codes[i].data(), 21, article, &p)) {
        namespace A = dict::Article;
        for (int champ : {A::QteSorties.offset, A::QteVenteCaisse.offset, A::QteVenteCaisseCalc.offset}) Ajouter(article, champ, 1.0);
        for (int champ : {A::ValVenteCaisse.offset, A::ValVenteCaisseCalc.offset}) Ajouter(article, champ, montant);
        for (int champ : {A::StockDepot.offset, A::StockReel.offset, A::StockVirtuel.offset}) Ajouter(article, champ, -1.0);
        RecordPut<uint32_t>(article.data(), A::NumeroDernierTicket.offset, dernier);
        articles.ModifierDonnees(p, article);
      }
      if (i < codes.size() && statsArticle.Lire(codes[i].data(), 21, statArt, &p)) {
        namespace S = dict::StatArt;
        for (int champ : {S::MontantVentesNet.offset, S::Marge.offset, S::MontantVentes.offset,
                          S::MontantVentesNetCaisse.offset, S::MargeCaisse.offset})
          Ajouter(statArt, champ, montant);
        Ajouter(statArt, S::MontantTTCMois.offset + 8 * mois, montant);
        statsArticle.ModifierDonnees(p, statArt);
      }
    }
    for (const auto& r : rows[1]) paiements.Inserer(r);
    numeros.Inserer(numero);
    {
      namespace C = dict::Client;
      for (int champ : {C::CAVentes.offset, C::Solde.offset, C::CATickets.offset}) Ajouter(client, champ, total);
      RecordPut<uint32_t>(client.data(), C::NumeroDernierTicket.offset, dernier);
      RecordPut<int32_t>(client.data(), C::NbTickets.offset, RecordGet<int32_t>(client.data(), C::NbTickets.offset) + 1);
      Ajouter(statCli, dict::StatCli::TaxeHTCAMois.offset + 8 * mois, total);
      Ajouter(statCli, dict::StatCli::MargeMois.offset + 8 * mois, total);
      Ajouter(statCli, dict::StatCli::TaxeTTCCAMois.offset + 8 * mois, total);
      const int pieces = dict::StatCli::NumeroPiecesMois.offset + 4 * mois;
      RecordPut<int32_t>(statCli.data(), pieces, RecordGet<int32_t>(statCli.data(), pieces) + 1);
      Ajouter(statEch, dict::StatEch::TaxeHTCA.offset, total);
      Ajouter(statEch, dict::StatEch::TaxeTTCCA.offset, total);
      for (int champ : {dict::TableauBord::MoisSerie.offset, dict::TableauBord::MoisSerie2.offset,
                        dict::TableauBord::MoisSerie3.offset})
        Ajouter(tableauBord, champ + 8 * mois, total);
    }
    clients.ModifierDonnees(posClient, client);
    statsClient.ModifierDonnees(posStatCli, statCli);
    statsEcheances.ModifierDonnees(posStatEch, statEch);
    tableau.ModifierDonnees(posTableau, tableauBord);
    pieces.ModifierDonnees(pos, entete);
    base.Fin();
    vente.Debut();
    venteLignes.Vider();
    ventePaiements.Vider();
    vente.Vider();
    vente.Fin();
    prete = false;
  }
};

// `combien` stored tickets of register 007 after `suivant`, each with
// `lignes` lines and a payment, written directly through the framework's
// tables; the number the next one would take.
uint64_t CroitreDossier(int combien, int lignes, uint64_t suivant) {
  GDataTable pieces(CPiece::kTableId), lignesTable(CLigne::kTableId), paiements(CPaiement::kTableId);
  for (int fait = 0; fait < combien;) {
    if (!pieces.StartTransaction()) return 0;
    for (int i = 0; i < kTicketsParTransaction && fait < combien; ++i, ++fait) {
      pieces.InitBuffer();
      auto* e = static_cast<uint8_t*>(pieces.GetBuffer());
      e[CPiece::kTypePiece] = TypePiece::kTicketCaisse;
      RecordPutText(e, CPiece::kPrefixePiece, CPiece::kTaillePrefixe, "007");
      RecordPut<uint32_t>(e, CPiece::kNumeroPiece, static_cast<uint32_t>(suivant));
      RecordPutText(e, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "DIV001");
      if (pieces.Insert() < 0) return 0;
      for (int l = 0; l < lignes; ++l) {
        lignesTable.InitBuffer();
        auto* r = static_cast<uint8_t*>(lignesTable.GetBuffer());
        std::memcpy(r, e, CPiece::kTailleIdentite);
        RecordPut<int32_t>(r, CLigne::kGroupe, l + 1);
        if (lignesTable.Insert() < 0) return 0;
      }
      paiements.InitBuffer();
      auto* p = static_cast<uint8_t*>(paiements.GetBuffer());
      p[CPaiement::kOrigine] = 1;
      std::memcpy(p + CPaiement::kTypePiece, e, CPiece::kTailleIdentite);
      RecordPut<int32_t>(p, CPaiement::kNumPaiement, 1);
      if (paiements.Insert() < 0) return 0;
      suivant = CRegisterSettings::NextTicketNumber(suivant);
    }
    if (!pieces.CloseTransaction()) return 0;
  }
  return suivant;
}

std::vector<int> Paliers(const std::string& texte) {
  std::vector<int> paliers;
  std::stringstream in(texte);
  std::string mot;
  while (std::getline(in, mot, ',')) paliers.push_back(std::atoi(mot.c_str()));
  return paliers;
}

}  // namespace

int main(int argc, char** argv) {
  bool pg = false, trace = false;
  int lignes = 5, seules = -1, seulesPlain = -1;
  std::vector<int> paliers = {1000, 10000, 50000};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--pg") pg = true;
    if (a == "--trace") trace = true;
    if (a == "--lignes" && i + 1 < argc) lignes = std::atoi(argv[++i]);
    if (a == "--seules" && i + 1 < argc) seules = std::atoi(argv[++i]);
    if (a == "--seules-plain" && i + 1 < argc) seulesPlain = std::atoi(argv[++i]);
    if (a == "--paliers" && i + 1 < argc) paliers = Paliers(argv[++i]);
    if (a == "--tours" && i + 1 < argc) g_tours = std::max(1, std::atoi(argv[++i]));
  }
  bench::CompterInstructions();
  const std::string schemaDossier = "benchte" + std::to_string(std::random_device()());
  const char* moteur = pg ? "PostgreSQL" : "SQLite";
  const char* plainNom = pg ? "libpq" : "SQLite";
  bool erreur = false;
  struct Mesure {
    int tickets;
    Alternated a;
  };
  std::vector<Mesure> mesures;
  uint64_t instr = 0, instrPlain = 0;
  {
    bench::CompanyDossier dossier("/tmp/tralon-bench-ticket-save-XXXXXX", [&](const std::string& d) {
      if (pg) std::ofstream(d + "/" + ESchema::kConnectionFile) << "schema = " << schemaDossier << "\n";
    });
    CDepot().ChargerCache();
    RegisterPartyEffects();
    CRegisterSettings settings;
    CIDCaisse caisse;
    if (!bench::PreparerCaisse(dossier.folder, settings, caisse) || !bench::AjouterModesReglement() ||
        !bench::AjouterCatalogue(lignes)) {
      std::printf("FAILED: the register could not be made\n");
      return 1;
    }
    bench::Hote hote;
    CTicket ticket(&hote, &settings, &caisse);
    ticket.m_sinkImpressions = [](CTicket::Impression, bool) {};
    // The next sale, out of the timing: its lines and its cash payment.
    auto preparer = [&] {
      if (ticket.IsTicketEnCours()) return;
      for (int i = 0; i < lignes; ++i)
        if (!ticket.AjouterArticle(CodeBarre(i), 0, true, 0, 0, 0, 0)) erreur = true;
      CPieceTemp& piece = ticket.GetPiece();
      const auto* e = static_cast<const uint8_t*>(piece.GetBuffer());
      if (ticket.AjouterPaiement(CModeRegl::natEspeces, "ESP", RecordGet<double>(e, dict::Piece::NetAPayer.offset)) < 0)
        erreur = true;
      piece.CalcTotalReglements(nullptr, false);
      piece.CalcResteAPayer();
      piece.GDataTable::Update(piece.GetCurrent());
    };
    int ventes = 0;
    auto enregistrer = [&] {
      if (ticket.EnregistrerPiece(false, false, false) < 0)
        erreur = true;
      else
        ++ventes;
    };
    if (seules >= 0) {
      for (int i = 0; i < seules; ++i) {
        preparer();
        enregistrer();
      }
      std::printf("%d saves%s\n", seules, erreur ? ": FAILED" : "");
      return erreur ? 1 : 0;
    }
    if (trace) {
      preparer();
      enregistrer();
      preparer();
      bench::g_compter = bench::g_afficher = true;
      std::fprintf(stderr, "a save of %d lines:\n", lignes);
      enregistrer();
      bench::g_compter = bench::g_afficher = false;
    }

    std::unique_ptr<bench::BasePg> basePg;
    std::unique_ptr<bench::BaseSqlite> baseSqlite;
    const std::string plainDossier = dossier.folder + "/plain";
    std::filesystem::create_directory(plainDossier);
    if (pg)
      basePg = std::make_unique<bench::BasePg>("plainte" + std::to_string(std::random_device()()));
    else
      baseSqlite = std::make_unique<bench::BaseSqlite>(plainDossier + "/dossier.db");

    auto mesurer = [&](auto& plain) {
      int stockes = ventes;  // tickets of the register in the dossier
      for (int palier : paliers) {
        // Both sides grow by the same tickets, written directly.
        if (palier > stockes) {
          const uint64_t suivant = CTicket::NumeroTicketSuivant("007", settings.GetFuturNoTicket());
          if (CroitreDossier(palier - stockes, lignes, suivant) == 0) erreur = true;
          plain.Croitre(palier - stockes);
          stockes = palier;
        }
        preparer();
        plain.Preparer();
        const int avant = ventes;
        const Alternated a = Alternate(g_tours, 1, enregistrer, [&] { plain.Enregistrer(); }, [&] {
          preparer();
          plain.Preparer();
        });
        stockes += ventes - avant;
        mesures.push_back({palier, a});
        char quoi[64];
        std::snprintf(quoi, sizeof quoi, "%d-line save, %6d tickets", lignes, palier);
        PrintAlternated(quoi, g_tours, a, plainNom);
        if (erreur) return;
      }
      // Statements of one save on each side, apart from the timing.
      auto compter = [&](const std::function<void()>& quoi) {
        const uint64_t avant = bench::Instructions() + (basePg ? basePg->instructions : 0);
        bench::g_compter = true;
        quoi();
        bench::g_compter = false;
        return bench::Instructions() + (basePg ? basePg->instructions : 0) - avant;
      };
      preparer();
      plain.Preparer();
      instr = compter(enregistrer);
      instrPlain = compter([&] { plain.Enregistrer(); });
    };
    if (seulesPlain >= 0 && !pg) {
      SauvegardePlain<bench::TablePlain, bench::BaseSqlite> plain(*baseSqlite, plainDossier, lignes);
      for (int i = 0; i < seulesPlain; ++i) {
        plain.Preparer();
        plain.Enregistrer();
      }
      std::printf("%d plain saves\n", seulesPlain);
      return 0;
    }
    std::printf("%s; column \"%s\": the same rows written directly\n", moteur, plainNom);
    if (pg) {
      SauvegardePlain<bench::TablePg, bench::BasePg> plain(*basePg, plainDossier, lignes);
      mesurer(plain);
    } else {
      SauvegardePlain<bench::TablePlain, bench::BaseSqlite> plain(*baseSqlite, plainDossier, lignes);
      mesurer(plain);
    }
  }
  if (pg) {
    PGconn* conn = PQconnectdb("");
    PQclear(PQexec(conn, "SET client_min_messages = warning"));
    PQclear(PQexec(conn, ("DROP SCHEMA \"" + schemaDossier + "\" CASCADE").c_str()));
    PQfinish(conn);
  }
  if (erreur || mesures.empty()) {
    std::printf("FAILED: a save or a write failed\n");
    return 1;
  }
  std::printf("statements a save: framework %llu, plain %llu\n", static_cast<unsigned long long>(instr),
              static_cast<unsigned long long>(instrPlain));
  const double croissance = mesures.back().a.framework / mesures.front().a.framework;
  std::printf("save time at %d tickets / at %d: %.2f\n", mesures.back().tickets, mesures.front().tickets, croissance);
  const bool ok = mesures.front().a.ratio <= 1.3 && croissance <= 1.2;
  std::printf(ok ? "PASSED\n" : "FAILED: a save above 1.3 times the plain time, or growing by more than a fifth\n");
  return ok ? 0 : 1;
}
