#include "register/till/CommandesCaisse.h"

#include "device/config/CDevicesConfigDlg.h"
#include "framework/orvasse/ESchema.h"
#include "register/settings/CRegisterSettings.h"
#include "register/till/CFondCaisseDlg.h"
#include "register/till/CImpressionsCaisse.h"
#include "register/till/CListeTicketsView.h"
#include "register/till/CRechercheLigneTicketsView.h"
#include "register/till/CMvtCaisseDlg.h"
#include "register/till/EditeurModeles.h"
#include "register/till/ImpressionXZCaisse.h"
#include "register/till/ParametragePeripheriques.h"
#include "reports/register/CPrintRaccourcis.h"
#include "reports/statistics/SPrintChiffreAffairePostal.h"
#include "reports/statistics/SPrintHistoTiers.h"
#include "reports/statistics/SPrintHistoArticle.h"
#include "reports/statistics/ResultatVentes.h"
#include "reports/statistics/CPrintActiviteTrancheHoraire.h"
#include "reports/statistics/StatisticsCommands.h"
#include "reports/payments/CRemiseBqFenetre.h"
#include "reports/statistics/CDlgPrintStatArticle.h"

namespace commandes_caisse {

bool EstCommande(int id) {
  switch (id) {
    case kMouvementsCaisse:
    case kFondCaisse:
    case kClotureCaisse:
    case kParametragePeripheriques:
    case kModelesTickets:
    case kXCaisse:
    case kJournalCaisse:
    case kImpressionMouvementsCaisse:
    case kRegroupementTickets:
    case kRaccourcisClavier:
    case kListeTickets:
    case kRechercheLignesTickets:
    case kStatsCodePostal:
    case kResultatVentes:
    case kActiviteTrancheHoraire:
    case kActiviteVendeur:
    case kStatsClients:
    case kStatsFamillesArticles:
    case kStatsFamillesClients:
    case kHistoClients:
    case kStatsCollectionsArticles:
    case kHistoArticles:
    case kHistoArticlesOfferts:
    case kHistoBonsLivraisonArticles:
    case kRemiseBanque:
    case kHistoBonsLivraisonClients:
    case kStatsArticles:
      return true;
    default:
      return false;
  }
}

bool Executer(int id, const SContexte& contexte) {
  if (!EstCommande(id) || !contexte.settings) return false;
  CRegisterSettings& settings = *contexte.settings;
  ServicesXZCaisse services;
  services.parent = contexte.parent;
  switch (id) {
    case kMouvementsCaisse:
      // Without a cash payment mode (6636 shown), the preferences where it
      // is chosen.
      if (!CMvtCaisseDlg::Ouvrir(settings, contexte.parent) && contexte.preferencesCaisse) contexte.preferencesCaisse();
      break;
    case kFondCaisse: {
      CFondCaisseDlg dialogue(false, contexte.parent);
      dialogue.exec();
      break;
    }
    case kClotureCaisse:
      CommandeClotureCaisse(settings, services);
      break;
    case kXCaisse:
      CommandeXCaisse(settings, services);
      break;
    case kParametragePeripheriques:
      ParametragePeripheriques(settings, contexte.configuration ? contexte.configuration : [] {
        return ShowDeviceConfigDlg();
      });
      break;
    case kModelesTickets: {
      ESchema* schema = ESchema::GetCurrent();
      const Chaine dictionnaire = schema ? schema->GetPathFile() + "/" + ESchema::kDictionaryFile : Chaine();
      EditerModeleTicket(dictionnaire, Chaine(), Chaine(), Chaine(), contexte.parent);
      break;
    }
    case kJournalCaisse:
      CommandeJournalCaisse(contexte.application, contexte.parent);
      break;
    case kImpressionMouvementsCaisse:
      CommandeMouvementsCaisse(contexte.application, contexte.parent);
      break;
    case kRegroupementTickets:
      if (contexte.regrouperTickets) contexte.regrouperTickets();
      break;
    case kRaccourcisClavier:
      CommandeRaccourcisClavier(contexte.parent);
      break;
    case kResultatVentes:
      // The register's own till comes preselected.
      CommandeResultatVentes(contexte.parent, CaisseDuPoste());
      break;
    case kActiviteTrancheHoraire:
      CommandeActiviteTrancheHoraire(contexte.parent, CaisseDuPoste());
      break;
    case kActiviteVendeur:
      CommandeActiviteVendeur(contexte.parent, CaisseDuPoste());
      break;
    case kListeTickets: {
      SListeTicketsServices services;
      services.ouvrirEcranVente = contexte.ouvrirEcranVente;
      services.reprendreTicket = contexte.reprendreTicket;
      if (contexte.regrouperTickets) services.regrouperTickets = [&contexte](QWidget*) { contexte.regrouperTickets(); };
      OuvrirListeTickets(settings, std::move(services), contexte.parent);
      break;
    }
    case kRechercheLignesTickets: {
      SListeTicketsServices services;
      services.ouvrirEcranVente = contexte.ouvrirEcranVente;
      services.reprendreTicket = contexte.reprendreTicket;
      OuvrirRechercheLignesTickets(std::move(services), contexte.parent);
      break;
    }
    case kStatsCodePostal:
      RunStatsCodePostal(contexte.parent);
      break;
    case kStatsClients:
      // The register's form: no post codes, no advanced export.
      RunStatClient(contexte.parent, true);
      break;
    case kStatsFamillesArticles:
    case kStatsFamillesClients:
    case kStatsCollectionsArticles:
      RunStatFamille(contexte.parent, id, true);
      break;
    case kHistoClients:
    case kHistoBonsLivraisonClients:
      // The register's form: in the local currency, no currencies page.
      RunHistoClient(contexte.parent, id == kHistoBonsLivraisonClients ? 1 : 0, true);
      break;
    case kStatsArticles:
      // The register's form (the application says so): no suppliers page,
      // no advanced export.
      RunStatArticle(contexte.parent);
      break;
    case kHistoArticles:
    case kHistoArticlesOfferts:
    case kHistoBonsLivraisonArticles:
      // The register's tickets only.
      RunHistoArticle(contexte.parent, id == kHistoBonsLivraisonArticles, true, id == kHistoArticlesOfferts);
      break;
    case kRemiseBanque:
      // A window of its own over the main window, as the register's other
      // windows: the sales screen covers the main window's sub-windows.
      CRemiseBqFenetre::Ouvrir(nullptr, contexte.parent);
      break;
  }
  return true;
}

}  // namespace commandes_caisse
