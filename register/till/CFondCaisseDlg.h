#pragma once
// CFondCaisseDlg: the float of the till ("Fond de caisse"): the initial
// amount of the current till period beside what the period took by kind,
// the credit notes and the credits still due; with the right to, the user
// records a new initial amount, which starts a new period. The rules are
// ModeleFondCaisse's. User-interface thread.
#include <QPointer>

#include "register/till/STotauxCaisse.h"
#include "ui/GDialog.h"

class GEdit;
class QLabel;
class QPushButton;
class QTimer;

class ModeleFondCaisse {
 public:
  // The ten amounts shown, in this order.
  enum Montant {
    kEspeces, kTotalEspeces, kCheques, kCartes, kTitresRestaurant, kChequesVacances, kTotal, kAvoirs, kCredits,
    kTotalAvoirsCredits, kNombre
  };

  explicit ModeleFondCaisse(bool editable) : m_editable(editable) {}

  // The period's totals up to `maintenant`, whether it may be reset, and
  // the initial amount of its last initialisation; credits at 0.
  void Charger(const ETimeStamp& maintenant);
  // The credits, once computed.
  void SetCredits(double credits);
  // Reset confirmed: the initial amount may be entered, the amounts show 0.
  void Reinitialiser();

  bool Editable() const { return m_editable; }
  bool ReinitialisationPermise() const { return m_reinitialisable; }
  double Initial() const { return m_initial; }
  double InitialCharge() const { return m_initialCharge; }
  void SetInitial(double montant) { m_initial = montant; }
  double Valeur(Montant m) const { return m_montants[m]; }
  const STotauxCaisse& Totaux() const { return m_totaux; }

  // OK: a new initialisation movement when the amount may be entered and
  // differs from the loaded one. False only when that write failed.
  bool Enregistrer();

 private:
  void Recalculer();

  bool m_editable;
  bool m_reinitialisable = false;
  double m_initial = 0;
  double m_initialCharge = 0;
  double m_montants[kNombre] = {};
  STotauxCaisse m_totaux;
};

class CFondCaisseDlg : public GDialog {
 public:
  enum {
    IDD = 4595, IDC_INITIAL = 27321, IDC_ESPECES = 4566, IDC_TOTAL_ESPECES = 27327, IDC_CHEQUES = 27315,
    IDC_CARTES = 27316, IDC_TITRES = 27317, IDC_VACANCES = 27319, IDC_TOTAL = 27326, IDC_AVOIRS = 27318,
    IDC_BOUTON_AVOIRS = 27320, IDC_CREDITS = 26394, IDC_TOTAL_AVOIRS = 27325, IDC_REINITIALISER = 27322
  };
  static constexpr unsigned kConfirmerReinitialisation = 6554;
  static constexpr int kTimerCredits = 7, kDelaiCredits = 100;

  // The float command opens it read-only (`editable` false); the dossier's
  // opening with the amount to enter.
  explicit CFondCaisseDlg(bool editable, QWidget* parent = nullptr);
  ~CFondCaisseDlg() override;

  // At the dossier's opening of the register: the float dialog, editable,
  // when the settings ask for it (`proposer`) and the register has done
  // nothing since its last closing but set its float. True when shown.
  static bool ProposerInitialisation(bool proposer, QWidget* parent);

  ModeleFondCaisse& GetModele() { return m_modele; }
  GEdit* GetInitial() const { return m_editInitial; }
  QLabel* Affichage(ModeleFondCaisse::Montant m) const { return m_affichages[m]; }
  QPushButton* GetReinitialiser() const { return m_reinitialiser; }

  void OnReinitialiser();
  void OnAvoirs();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Afficher();
  // The amounts shown beside the initial one, which its field keeps.
  void AfficherMontants();
  void CalculerCredits();

  ModeleFondCaisse m_modele;
  GEdit* m_editInitial = nullptr;
  QLabel* m_affichages[ModeleFondCaisse::kNombre] = {};
  QPushButton* m_reinitialiser = nullptr;
  QPointer<QTimer> m_timer;
  double m_valeurInitiale = 0;  // what the initial-amount edit shows and sets
};
