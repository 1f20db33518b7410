#pragma once
// CMultiReglementPartageNote ("Multi-règlements"): the several payments of
// one part of a bill split, keyed on a touch keypad with the payment-mode
// keys until nothing remains; CMultiReglementModele is what it knows and
// decides, without widgets. It hands back its lines and writes nothing to
// the dossier. User-interface thread.
#include <map>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "register/payment/CPartageNoteModele.h"
#include "register/payment/CPartageRecord.h"
#include "register/touch/CCaisseDialog.h"

class CHoverButtonEx;
class CRegisterSettings;
class CXTPReportControlPartage;
class QLabel;

class CMultiReglementModele : public CPagesModesPartage {
 public:
  CMultiReglementModele(double du, int decimales, const Chaine& devise);

  void SetHote(IPartageHote* hote) { m_hote = hote ? hote : &m_hoteDefaut; }
  void SetRegles(const SReglesPartage& regles) { m_regles = regles; }
  // The first payment, added by Demarrer when its amount is above 0.
  void PreRemplir(double montant, int quantite, const Chaine& code);
  void Demarrer();

  // The keypad's keys; false for any other.
  bool OnTouche(int id);
  // A payment in the mode `code` of the keyed amount (the whole remaining
  // when 0): false, nothing added, when refused or its card wait was
  // cancelled (the keyed amount then stays).
  bool AjouterReglement(const Chaine& code);
  // "Annuler le règlement" on the row `ligne`.
  void AnnulerReglement(int ligne);
  // The lines in row order.
  std::vector<sReglementMultiple> Valider() const;

  bool ValiderPossible() const { return m_dReste == 0; }
  // Whether the key of `code` may be pressed now.
  bool ModeActif(const Chaine& code) const;
  double GetDu() const { return m_dDu; }
  double GetReste() const { return m_dReste; }
  double GetTotalPaye() const { return m_dTotalPaye; }
  Chaine TexteNet() const;
  const Chaine& GetAffichage() const { return m_strAffichage; }
  int GetQuantite() const { return m_nQuantite; }
  CPartageListe& Lignes() { return m_lignes; }
  int GetDecimales() const { return m_nDecimales; }
  const Chaine& GetDevise() const { return m_strDevise; }

 private:
  double Arrondir(double valeur) const;
  void Effacer();

  IPartageHote m_hoteDefaut;
  IPartageHote* m_hote = &m_hoteDefaut;
  SReglesPartage m_regles;
  double m_dDu, m_dReste, m_dTotalPaye = 0;
  int m_nDecimales;
  Chaine m_strDevise;
  double m_dSaisie = 0;
  int m_nDecimalesSaisies = -1, m_nQuantite = 0;
  bool m_bNouvelleSaisie = false;
  Chaine m_strFrappe, m_strAffichage = "0";
  double m_dPremier = 0;
  int m_nQuantitePremier = 0;
  Chaine m_strCodePremier;
  CPartageListe m_lignes{2};
  std::map<const CPartageRecord*, int> m_quantites;
};

class CMultiReglementPartageNote : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int {
    IDD = 4797,
    IDC_SAISIE = 26649,
    IDC_REGLEMENTS = 25939,
    IDC_NET_A_PAYER = 27040,
    IDC_ANNULER_REGLEMENT = 26625,
    IDC_PAGE_PRECEDENTE = 26638,
    IDC_PAGE_SUIVANTE = 26420,
    IDC_CALC = 28222,
  };

  // `hote` runs the questions and the card terminal; may be null.
  // `settings` gives the calculator of "Calc" (hidden without one).
  CMultiReglementPartageNote(const Chaine& devise, double du, IPartageHote* hote, const SReglesPartage& regles,
                             const CRegisterSettings* settings = nullptr, QWidget* parent = nullptr);
  ~CMultiReglementPartageNote() override;
  void PreRemplir(double montant, int quantite, const Chaine& code) { m_modele.PreRemplir(montant, quantite, code); }
  std::vector<sReglementMultiple> GetReglements() const { return m_reglements; }
  CMultiReglementModele& GetModele() { return m_modele; }
  CHoverButtonEx* Bouton(int id) const;
  CXTPReportControlPartage* GetGrille() const { return m_grille; }

 protected:
  bool OnInitDialog() override;
  void done(int resultat) override;

 private:
  void Touche(int id);
  void Rafraichir();
  void AfficherModes();

  CMultiReglementModele m_modele;
  std::vector<sReglementMultiple> m_reglements;
  CXTPReportControlPartage* m_grille = nullptr;
  QLabel* m_affichage = nullptr;
  QLabel* m_net = nullptr;
  const CRegisterSettings* m_settings;
  bool m_bDemarre = false;
};
