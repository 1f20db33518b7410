#pragma once
// The register's till and peripheral commands of the main window's menus:
// the float, the cash movements, the X and the closing, the cash journal
// and movements prints, the peripheral configuration and the ticket
// templates. The program routes them here; each runs on the
// user-interface thread with the open dossier's register settings.
#include <functional>

class CPiece;
class CRegisterSettings;
class QObject;
class QWidget;

namespace commandes_caisse {

enum {
  kMouvementsCaisse = 20311,
  kFondCaisse = 20312,
  kClotureCaisse = 20313,
  kParametragePeripheriques = 20315,
  kModelesTickets = 20316,
  kXCaisse = 20347,
  kJournalCaisse = 20253,
  kImpressionMouvementsCaisse = 20350,
  kRegroupementTickets = 20542,
  kRaccourcisClavier = 20376,
  kListeTickets = 20304,
  kRechercheLignesTickets = 20392,
  kStatsCodePostal = 20773,
  kResultatVentes = 20327,
  kActiviteTrancheHoraire = 20325,
  kActiviteVendeur = 20326,
  kStatsClients = 20035,
  kStatsFamillesArticles = 20115,
  kStatsFamillesClients = 20116,
  kHistoClients = 6159,
  kStatsCollectionsArticles = 20419,
  kHistoArticles = 6160,
  kHistoArticlesOfferts = 20583,
  kHistoBonsLivraisonArticles = 20784,
  kRemiseBanque = 5748,
  kHistoBonsLivraisonClients = 20783,
  kStatsArticles = 20036,
};

// What a command needs of the program. `configuration` shows the
// peripheral configuration and gives its answer (1 for OK); empty: the
// device library's dialog.
struct SContexte {
  CRegisterSettings* settings = nullptr;
  QObject* application = nullptr;
  QWidget* parent = nullptr;
  std::function<int()> configuration;
  // The register's preferences on their "Caisse" page; empty: none.
  std::function<void()> preferencesCaisse;
  // The grouping of the tickets on account into invoices (the back
  // office's grouping wizard); empty: none.
  std::function<void()> regrouperTickets;
  // The sales screen opened (false when it could not be), then the ticket
  // current in `pieces` loaded into it (`repris`: a stored ticket taken
  // back); empty: the ticket list takes no ticket back.
  std::function<bool()> ouvrirEcranVente;
  std::function<bool(CPiece& pieces, bool repris)> reprendreTicket;
};

// Whether `id` is one of these commands.
bool EstCommande(int id);
// Runs command `id`; false when it is not one of these or there is no
// register settings file to run it on.
bool Executer(int id, const SContexte& contexte);

}  // namespace commandes_caisse
