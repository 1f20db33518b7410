#pragma once
// CParamDivers "Paramétrage": which functions the sales screen's
// function-key pad shows, in which order, and the look of each key. On the
// left every function the pad can offer, on the right the pad's keys; the
// two selections follow each other. Valider rewrites the pad's "Divers"
// section of the button layout document held by the sales screen (the
// screen writes the file); Annuler changes nothing.
//
// Entry i of the keys list and element i of the keys array are always the
// same key: a key whose code is no command number keeps its entry (its
// code shown) and its place, and is written back as it was read.
#include <QPointer>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "register/settings/SBoutonCaisse.h"
#include "register/touch/CCaisseDialog.h"

class CFichierBoutons;
class CHoverButtonEx;
class CModeRegl;
class QLabel;
class QListWidget;

class CParamDivers : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int {
    IDD = 4556,
    IDC_FONCTIONS = 26609, IDC_BOUTONS = 26605, IDC_TITRE_BOUTONS = 26608, IDC_TITRE_FONCTIONS = 26607,
    IDC_DESCENDRE = 26138, IDC_MONTER = 26136, IDC_PARAMETRER = 26606, IDC_SUPPRIMER = 25056, IDC_AJOUTER = 25055,
    IDC_TOUT_FONCTIONS = 27313, IDC_TOUT_BOUTONS = 27314,
  };
  static constexpr int kQuitter = 4569;
  // The right that guards the function keys' settings: the screen
  // settings' own.
  static constexpr int kDroit = 6536;

  // The dialog over `fichier`, the sales screen's button layout document;
  // `parent` is the pad (its keys give the default set their fonts).
  CParamDivers(CFichierBoutons& fichier, QWidget* parent);
  ~CParamDivers() override;

  // Every function offered: the built-in keys, then the others.
  static const std::vector<int>& Fonctions();
  // Whether a function is a payment-mode key.
  static bool EstToucheMode(int id);

  // The handlers of the dialog's buttons and lists.
  void OnAjouter();
  void OnSupprimer();
  void OnParametrer();
  void OnDescendre();
  void OnMonter();
  void OnToutSelectionnerFonctions();
  void OnToutSelectionnerBoutons();
  void OnSelChangeFonctions();
  void OnSelChangeBoutons();
  void OnDblClkFonctions();
  void OnDblClkBoutons();

  QListWidget* GetFonctions() const { return m_fonctions; }
  QListWidget* GetBoutons() const { return m_listeBoutons; }
  // The keys array, in step with the keys list.
  const std::vector<SBoutonCaisse>& GetTableau() const { return m_boutons; }
  // Edits key `i` (what "&Paramétrer" does on it).
  void SelectionnerBouton(int i);

  // Opens the dialog modally over the pad `pad` when the user holds its
  // right (else says so); its result, 0 when refused.
  static int Ouvrir(CFichierBoutons& fichier, QWidget* pad);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  SBoutonCaisse BoutonDefaut(Chaine* dossier) const;
  void AjouterLigne(const SBoutonCaisse& bouton, int row = -1);
  QString LegendeBouton(const SBoutonCaisse& bouton) const;
  int EchangerAvecSuivant(int i);
  void MajBoutonsDeplacement();
  std::vector<int> LignesChoisies(QListWidget* liste) const;
  int LigneBouton(int id) const;
  int LigneFonction(int id) const;
  Chaine LibelleMode(const Chaine& code);

  CFichierBoutons& m_fichier;
  QListWidget* m_fonctions;
  QListWidget* m_listeBoutons;
  CHoverButtonEx* m_descendre;
  CHoverButtonEx* m_monter;
  CHoverButtonEx* m_parametrer;
  CHoverButtonEx* m_supprimer;
  CHoverButtonEx* m_ajouter;
  CHoverButtonEx* m_toutFonctions;
  CHoverButtonEx* m_toutBoutons;
  std::vector<SBoutonCaisse> m_boutons;
  Chaine m_dossierImages;
  std::unique_ptr<CModeRegl> m_modes;
  bool m_synchro = false;
};
