#pragma once
// CopieCasesFichiers: the boxes of the reference files on the dossier-copy
// wizard's page of files, without the widgets: which are ticked, which are
// forced (ticked and disabled) by the documents and payments chosen on the
// pages before, what a click on a box brings along, "Sélectionner tout",
// and whether Next may be offered. The page shows the states and forwards
// the clicks. User-interface thread.
#include <array>

#include "management/maintenance/copy/CopieDossierOptions.h"

class CopieCasesFichiers {
 public:
  // The 31 boxes, in the order of their places on the page.
  enum Case : int {
    caseArticles, caseUnites, caseFournisseurs, caseBanques, caseCommerciaux, caseFraisPort, caseClients,
    caseFamillesArticles, caseModesReglement, caseLocalisations, caseFamillesClients, caseTauxTVA,
    caseCodesPostaux, caseFamillesFourn, caseTextes, caseCodesRemises, caseFiltres, casePreferences,
    caseCodesAffaires, caseLibellesObjets, casePromotions, caseTablesDEB, caseFidelite, caseGrillesTarifs,
    caseContactsAutres, caseCollections, caseClassification, caseDepots, caseAbonnements, caseGammes,
    caseBaremesDEEE, kNbCases
  };

  struct Etat {
    bool coche = false;
    bool actif = true;
  };

  // The box's control number and the option it stores into.
  static unsigned IdControle(Case c);
  static CopieEntier Option(Case c);

  const Etat& GetEtat(Case c) const { return m_etats[c]; }
  // What the page sets (the boxes as they were): tick and enabled state.
  void SetEtat(Case c, bool coche, bool actif);

  // The page becomes active: the boxes forced by the choices of the pages
  // before (and by the files box of the last visit), then the
  // completeness rule.
  void Activer(const CopieDossierOptions& options);
  // The user ticked or unticked an enabled box (its tick already
  // changed): what the box brings along, then the completeness rule.
  void Clic(Case c, const CopieDossierOptions& options);
  // "Sélectionner tout" pressed: every enabled box ticked, or every
  // enabled box unticked when all were selected; the button's state
  // flips (false: the button offers to select all).
  void SelectionnerTout(const CopieDossierOptions& options);
  bool IsToutSelectionne() const { return m_toutSelectionne; }

  // "Abonnements" brings "&Articles"; true (Next offered) when a box is
  // ticked.
  bool Complet();
  // Every box's tick into its option (0 or 1).
  void Stocker(CopieDossierOptions& options) const;

 private:
  void Forcer(Case c);
  void Liberer(Case c);
  void Regle(bool forcer, std::initializer_list<Case> cases);
  void ClicArticles();
  void ClicGrillesTarifs(const CopieDossierOptions& options);

  std::array<Etat, kNbCases> m_etats{};
  bool m_toutSelectionne = false;
};
