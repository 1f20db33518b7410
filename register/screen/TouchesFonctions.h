#pragma once
// The function keys of the sales screen: the right each command needs,
// whichever way it comes (a touch on its key or a keyboard shortcut), the
// command of each shortcut action, and the enabled and checked state of
// every key computed from a small picture of the sale. Pure: the frame
// gathers the state, the function-key pad applies the result.
#include <array>
#include <functional>
#include <vector>

namespace touches_fonctions {

// Command ids of the function keys.
enum Commande : int {
  kCommentaire = 4558,
  kClient = 4559,
  kVendeur = 4560,
  kDesignation = 4561,
  kSupprimerLigne = 4562,
  kAnnulerTicket = 4563,
  kMettreEnAttente = 4564,
  kOptionsImpression = 4568,
  kQuitter = 4569,
  kReglements = 4571,
  kRegroupement = 4820,
  kOuvertureTiroir = 5525,
  kModeFormation = 5526,
  kRappelTicket = 5527,
  kRechercheArticle = 5528,
  kSousTotal = 5529,
  kAvoir = 5530,
  kEnCompte = 5531,
  kOffrir = 5532,
  kRetourArticle = 6509,
  kTarifs = 6510,
  kModeReglement1 = 6557,
  kModeReglement2 = 6558,
  kModeReglement3 = 6559,
  kTarif1 = 6613,
  kChequesCadeau = 6648,
  kSaisieDimensions = 6983,
  kTicketTTC = 7087,
  kTarif2 = 7114,
  kTarif3 = 7115,
  kPrixUnitaire = 7199,
  kAImprimer = 7201,
  kVendreAbonnement = 7354,
  kUtiliserAbonnement = 7355,
  kValidationTicket = 7380,
  kReservation = 7392,
  kArticlesReserves = 7393,
  kVerrouiller = 7410,
  kTare = 7435,
  kNumeroSerie = 26367,
  kAnnulationLigne = 28020,
  kTarif4 = 28108,
  kTarif5 = 28109,
};

// The function-key pad's functions: the built-in keys, in display order,
// then the functions offered besides them.
inline constexpr int kTouchesDefaut[] = {
    kQuitter,          kAnnulerTicket,     kAvoir,          kClient,          kChequesCadeau,
    kCommentaire,      kDesignation,       kEnCompte,       kMettreEnAttente, kTarif1,
    kTarif2,           kTarif3,            kModeReglement1, kModeReglement2,  kModeReglement3,
    kOffrir,           kOptionsImpression, kOuvertureTiroir, kRappelTicket,   kRechercheArticle,
    kReglements,       kRegroupement,      kRetourArticle,  kSousTotal,       kSupprimerLigne,
    kTarifs,           kVendeur,           kSaisieDimensions, kNumeroSerie,   kPrixUnitaire,
    kAImprimer,        kTicketTTC,         kVendreAbonnement, kUtiliserAbonnement, kValidationTicket};
inline constexpr int kTouchesAutres[] = {kModeFormation, kReservation, kArticlesReserves, kVerrouiller,
                                         kTarif4,        kTarif5,      kAnnulationLigne,  kTare};

// The right that command `commande` needs; 0 when it needs none.
int DroitCommande(int commande);
// The command of shortcut action `action` (1 to 28); 0 when the action
// runs no command.
int CommandeRaccourci(int action);
// Whether the command acts in layout-edit mode (the others do nothing
// there).
bool ActifEnParametrage(int commande);

// What a payment-mode key reads of its mode.
struct SModeTouche {
  bool connu = false;            // the key names a mode of the payment-mode table
  int genre = 0;                 // the mode's kind
  bool bloqueFidelite = false;   // the customer's loyalty programme forbids payments yet
};

// The sale as the function keys see it.
struct SEtatVente {
  bool ticketVide = true;        // no ticket open, or no line
  bool parametrage = false;      // layout-edit mode
  bool repris = false;           // the ticket was taken back
  bool formation = false;        // training mode
  double valeur = 0;             // the value keyed on the numeric pad, rounded
  double reste = 0;              // the remaining amount to pay
  double resteDocument = 0;      // the remaining amount the document holds
  bool sousTotalAffiche = false; // the grid shows its sub-totals
  // Facts of the selected lines (read only outside layout-edit mode on a
  // ticket with lines).
  bool dim = false, art = false, verrouillee = false, liee = false;
  bool clientDefaut = true;      // the ticket's customer is the default one
  bool balance = false;          // the ticket has a scale link
  bool prixUnitaire = false;     // the pad gives unit prices (the key is checked)
  bool ticketTTC = false;        // the document is a VAT-inclusive ticket
  bool depassementGenre0 = false;  // the company lets kind-0 payments exceed the amount due
  bool depassementGenre3 = false;  // the same for kind 3
  std::array<SModeTouche, 3> modes;  // the keys "Mode de règlement 1" to "3"
  // Whether the current user holds a right; null: every right.
  std::function<bool(int)> droit;
};

struct SEtatTouche {
  int commande = 0;
  bool actif = false;
  int coche = -1;  // -1 left as it is, 0 unchecked, 1 checked
};

struct SEtatTouches {
  std::vector<SEtatTouche> touches;  // in the order the keys are set
  bool finPrixUnitaire = false;      // the pad stops giving unit prices
  bool finTicketTTC = false;         // the document's VAT-inclusive flag is cleared
  // The state of `commande`; null when it was not computed.
  const SEtatTouche* Touche(int commande) const;
};

// The state of a payment-mode key: `autorise` the payment keys' common
// condition, `valeur` the keyed value.
bool EtatModeReglement(const SModeTouche& mode, double valeur, bool autorise, const SEtatVente& vente);
// Every key's state. A key whose command needs a right the user lacks is
// disabled outside layout-edit mode, and so is "Ouverture Tiroir" in
// layout-edit mode too, since it acts there.
SEtatTouches Calculer(const SEtatVente& vente);

}  // namespace touches_fonctions
