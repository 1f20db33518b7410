#pragma once
// The sections and keys of the register's settings file, spelt as the file
// holds them (the sources are compiled to Windows-1252, so an accented name
// here is the file's byte for byte). Every reader and writer takes them from
// here.
namespace register_settings {

// Sections.
inline constexpr const char* kVentes = "Ventes";
inline constexpr const char* kCaisse = "Caisse";
inline constexpr const char* kReglements = "Reglements";
inline constexpr const char* kImpressions = "Impressions";
inline constexpr const char* kPeripheriques = "Peripheriques";
inline constexpr const char* kOpenScale = "OpenScale";
inline constexpr const char* kCashDro = "CashDro";

// [Ventes]
inline constexpr const char* kClientParDefaut = "Client par défaut";
inline constexpr const char* kFuturNoTicket = "Futur No Ticket";
inline constexpr const char* kCodePostalVente = "Code postal vente";
inline constexpr const char* kVenteOuverture = "Vente Ouverture";
inline constexpr const char* kSaisirCodeVendeurOuverture = "Saisir Code Vendeur Ouverture";
inline constexpr const char* kSaisirCodeVendeur = "Saisir Code Vendeur";
inline constexpr const char* kClavierTactile = "Clavier Tactile";
inline constexpr const char* kEcranParametre = "Ecran paramétré";
inline constexpr const char* kModificationPrixUnitaire = "Modification prix unitaire";
inline constexpr const char* kExclureDeLaFidelite = "Exclure de la fidélité";
inline constexpr const char* kVerrousEdv = "Verrous EDV";
inline constexpr const char* kTimerVerrousEdv = "Timer Verrous EDV";
inline constexpr const char* kSaisiePrixUnitaire = "Saisie Prix Unitaire";
inline constexpr const char* kModeImprimerTicket = "Mode Imprimer Ticket";

// [Caisse]
inline constexpr const char* kModeReglementEspeces = "Mode règlement Espèces";
inline constexpr const char* kProposerInitialisation = "Proposer Initialisation";
inline constexpr const char* kDeclarationMontants = "Déclaration Montants";
inline constexpr const char* kThemeEdv = "Theme EDV";

// [Reglements]: whether the drawer opens for each kind of payment.
inline constexpr const char* kEspeces = "Especes";
inline constexpr const char* kCheques = "Cheques";
inline constexpr const char* kCB = "CB";
inline constexpr const char* kTR = "TR";
inline constexpr const char* kChequeVacances = "ChequeVacances";
inline constexpr const char* kBA = "BA";
inline constexpr const char* kMonnaieTR = "MonnaieTR";
inline constexpr const char* kTropPercu = "TropPercu";

// [Impressions]
inline constexpr const char* kImprimanteTicketSpecifique = "Imprimante Ticket Spécifique";
inline constexpr const char* kImprimanteFactureSpecifique = "Imprimante Facture Spécifique";
inline constexpr const char* kImprimanteAttenteSpecifique = "Imprimante Attente Spécifique";
inline constexpr const char* kImprimerTicketsEnAttente = "Imprimer les tickets en attente";
inline constexpr const char* kImprimerBandeDeControle = "Imprimer sur la bande de contrôle";
inline constexpr const char* kPasDeTicketEnPlusDeFacturette = "Ne Pas imprimer le Ticket en plus de la Facturette";
inline constexpr const char* kModeleTicketWin = "Modèle Ticket Win";
inline constexpr const char* kModeleTicketSpecifique = "Modèle Ticket Spec";
inline constexpr const char* kModeleTicketAttenteWin = "Modèle Ticket Attente Win";
inline constexpr const char* kModeleTicketAttenteSpecifique = "Modèle Ticket Attente Spec";
inline constexpr const char* kModeleFactureWin = "Modèle Facture Win";
inline constexpr const char* kModeleFactureSpecifique = "Modèle Facture Spec";
inline constexpr const char* kImprimanteTicket = "Imprimante Ticket";
inline constexpr const char* kImprimanteFacture = "Imprimante Facture";
inline constexpr const char* kImprimanteAttente = "Imprimante Attente";
inline constexpr const char* kNombreExemplaires = "Nombre d'exemplaires";
inline constexpr const char* kNombreExemplairesAttente = "Nombre d'exemplaires Attente";
inline constexpr const char* kTriFamTick = "TriFamTick";
inline constexpr const char* kTriFamTickAttente = "TriFamTickAttente";
inline constexpr const char* kModeleCheque = "Modèle Chèque";
inline constexpr const char* kImprimanteCheque = "Imprimante Cheque";
inline constexpr const char* kImpressionCheque = "Impression cheque";
inline constexpr const char* kConfirmerImpressionCheque = "Confirmer Impression cheque OK";
inline constexpr const char* kImprimanteCouponSpecifique = "Imprimante Coupon Spécifique";
inline constexpr const char* kModeleCouponWin = "Modèle Coupon Win";
inline constexpr const char* kModeleCouponSpecifique = "Modèle Coupon Spec";
inline constexpr const char* kImprimanteCoupon = "Imprimante Coupon";
inline constexpr const char* kImprimanteEchangeSpecifique = "Imprimante Echange Spécifique";
inline constexpr const char* kModeleTicketEchangeWin = "Modèle Ticket Echange Win";
inline constexpr const char* kModeleTicketEchangeSpecifique = "Modèle Ticket Echange Spec";
inline constexpr const char* kImprimanteEchange = "Imprimante Echange";
inline constexpr const char* kImprimanteReservationsSpecifique = "Imprimante Reservations Spécifique";
inline constexpr const char* kModeleTicketReservationsWin = "Modèle Ticket Reservations Win";
inline constexpr const char* kModeleTicketReservationsSpecifique = "Modèle Ticket Reservations Spec";
inline constexpr const char* kImprimanteReservations = "Imprimante Reservations";
inline constexpr const char* kImprimanteBonAchatSpecifique = "Imprimante Bon Achat Spécifique";
inline constexpr const char* kModeleBonAchat = "Modèle Bon Achat";
inline constexpr const char* kImprimanteBonAchat = "Imprimante Bon Achat";

// [Peripheriques]
inline constexpr const char* kAfficheur = "Afficheur";
inline constexpr const char* kTiroir = "Tiroir";
inline constexpr const char* kScanner = "Scanner";
inline constexpr const char* kMSR = "MSR";
inline constexpr const char* kTPE = "TPE";
inline constexpr const char* kModeleAfficheur = "Modele Afficheur";

// [OpenScale] and [CashDro]
inline constexpr const char* kActif = "Actif";
inline constexpr const char* kChemin = "Chemin";
inline constexpr const char* kUpScale = "UpScale";
inline constexpr const char* kCashDrawer = "CashDrawer";
inline constexpr const char* kSleepDisplay = "SleepDisplay";
inline constexpr const char* kSleepLaunchBalExe = "SleepLaunchBalExe";
inline constexpr const char* kCheminExe = "CheminExe";
inline constexpr const char* kCheminImport = "CheminImport";
inline constexpr const char* kCheminTraite = "CheminTraite";
inline constexpr const char* kSleepLaunchCashDroExe = "SleepLaunchCashDroExe";

}  // namespace register_settings
