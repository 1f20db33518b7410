#pragma once
// IModifParams: the dialog "Appliquer les modifications..." through which a
// family's changed settings are carried to its members (articles,
// customers or suppliers), as the family record views use it: the views
// pre-check the groups whose settings changed, then show the dialog
// (modal), which the user confirms or cancels; for articles the chosen
// groups are applied after the family's save. The dialog is made by the
// factory the application installs; without one, no dialog is offered.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

class IModifParams {
 public:
  // The members a dialog serves.
  enum Kind { kindArticles = 0, kindClients = 1, kindFournisseurs = 2 };
  // The groups of settings, by the text of their box.
  enum GroupeArticles {
    grpTVA = 0,              // "&TVA"
    grpTPF,                  // "T&PF"
    grpCoefficients,         // "&Coefficients et Arrondis"
    grpFraisApproche,        // "Frai&s d'approche"
    grpFormule,              // "&Formule de calcul"
    grpFournisseur,          // "Fournisse&ur"
    grpColisage,             // "C&olisage"
    grpHorsStock,            // "Hors stock"
    grpEtat,                 // "&Etat"
    grpEcoMobilier,          // "Eco-participation sur mobilier"
    grpUniteCodeBarre,       // "Unité Code Barre"
    grpComptes,              // "&N° de compte"
    grpWeb,                  // "Vente sur le &web"
    grpImprimableVentes,     // "Imprimable (&Ventes)"
    grpLocalisation,         // "Localisation / &Rayon"
    grpNC8,                  // "Codes NC&8"
    grpGrilleRemises,        // "&Grille de remises"
    grpPDA,                  // "Disponible sur P&DA"
    grpDEEE,                 // "Barème DEEE"
    grpNonMetteur,           // "Non metteur sur le marché"
    grpPoints,               // "Nombre de po&ints (Fidélité)"
    grpFacturableAchats,     // "Facturable (Ac&hats)"
    grpImprimableAchats,     // "Imprima&ble (Achats)"
    grpFacturationTemps,     // "Facturation au temps"
    grpRemisesPied,          // "Non soumis aux remises en pied"
    grpEscompte,             // "Non soumis à l'escompte"
    grpFraisPort,            // "Non soumis aux frais de port"
    grpPesable,              // "Pesable par la balance"
    grpArtFidelite,          // "Fidélité"
    grpAfficherVente,        // "Afficher dans l'écran de vente" (the register's only box)
  };
  enum GroupeClients {
    grpTypeClients = 0,      // "T&ype de clients"
    grpTarif,                // "&Tarif"
    grpGrilleTarifs,         // "&Grille de tarifs"
    grpRemise,               // the discount
    grpRemiseSupp,           // the additional discount
    grpRacineCompte,         // "&Racine de compte"
    grpRemiseArticle,        // "Remise &Article"
    grpRelationClient,       // "Relation Client acti&vée"
    grpFidelite,             // "Fidélité client"
    grpRemiseTTC,            // "&Appliquer la remise TTC"
    grpModeles,              // "Modèles d'impression"
    grpAutoLiquidation,      // "A&utoliquidation"
  };
  enum GroupeFournisseurs {
    grpFrnRacineCompte = 0,  // "&Racine de compte"
    grpTypeFournisseurs,     // "&Type de fournisseurs"
    grpFrnAutoLiquidation,   // "&Autoliquidation"
  };

  virtual ~IModifParams() = default;
  // Pre-checks the box of `groupe`.
  virtual void Cocher(int groupe) = 0;
  // The sale prices of the articles will be recalculated: the dialog warns
  // (message 6902) before it applies.
  virtual void AvertirRecalcul() = 0;
  // Shows the dialog over `parent`; false when the user cancelled. The
  // customers' and suppliers' dialogs update the members there.
  virtual bool Proposer(QWidget* parent) = 0;
  // Applies the confirmed groups to the members, with progress; the number
  // of members changed.
  virtual long Appliquer() = 0;

  // The dialog of `kind` for the family record `famille` (kept by the
  // caller while the dialog lives); null without an installed factory.
  using Factory = std::function<std::unique_ptr<IModifParams>(Kind kind, const uint8_t* famille)>;
  static void SetFactory(Factory factory);
  static std::unique_ptr<IModifParams> Create(Kind kind, const uint8_t* famille);
};
