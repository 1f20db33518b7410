#pragma once
// CFacturesPeriodiquesView: the periodic-invoicing schedule of one customer
// or one customer family, the record of the window: the list of its
// entries over the form of one entry (period, frequency, template
// document, generation options, alert). The entries are edited in a
// temporary copy (CProgrammationsTiers) and written when the window is
// saved, all in one transaction; a family's save asks whether its
// customers take its values. User-interface thread.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "management/periodic/CProgrammationsTiers.h"
#include "ui/views/CFichiersView.h"

class CClientListe;
class GDateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CFacturesPeriodiquesView : public CFichiersView {
 public:
  enum {
    IDD = 4581, IDC_GRILLE = 27207, IDC_DU = 25677, IDC_AU = 25267,
    IDC_HEBDO = 25606, IDC_MENSUELLE = 25600, IDC_BIMESTRIELLE = 25620, IDC_TRIMESTRIELLE = 25619,
    IDC_SEMESTRIELLE = 25622, IDC_ANNUELLE = 25625, IDC_PROCHAINE = 26330, IDC_DATE_PROCHAINE = 25234,
    IDC_TYPE = 25664, IDC_PREFIXE = 26309, IDC_NUMERO = 25658, IDC_ACTUALISER = 28139, IDC_PROMOTIONS = 27288,
    IDC_FICHE_CLIENT = 25970, IDC_PIECE_ORIGINE = 25971, IDC_ALERTES = 26508, IDC_JOURS = 27677,
    IDC_DATE_ALERTE = 27678, IDC_AVANT_PROCHAINE = 25359, IDC_AVANT_FIN = 26554,
    ID_NOUVELLE_LIGNE = 20261, ID_ENREGISTRER_LIGNE = 20262, ID_RESTAURER_TOUT = 20263, ID_SUPPRIMER_LIGNE = 20264,
    ID_ENREGISTRER_TOUT = 20265,
  };
  enum : unsigned {
    kTitre = 4615, kAppliquerClients = 4708, kParametrer = 5747, kTipFrequence = 5378, kVerifierNumero = 6824,
    kEchecEnregistrement = 9441,
  };

  explicit CFacturesPeriodiquesView(QWidget* parent = nullptr);
  ~CFacturesPeriodiquesView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  void UpdateTitle() override;
  bool Save() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  bool OnFrameCommand(int id) override;

  // The party's entries copied again from the stored ones.
  void ChargerProgrammations();
  // The form's entry into the list: false, told, when it is refused.
  bool EnregistrerLigne();
  void NouvelleLigne();
  void SupprimerLigne();
  void RestaurerTout();
  // The dialog of the entry's frequency.
  void ChoisirFrequence();
  void EnableAlertes();

  bool IsFamille() const { return m_genre == CFactPeriode::genreFamille; }
  CProgrammationsTiers& GetProgrammations() { return *m_programmations; }
  CClientListe* GetListe() const { return m_liste.get(); }
  const uint8_t* GetLigne() const { return m_ligne.data(); }
  QRadioButton* GetFrequence(uint8_t frequence) const { return m_frequences[frequence]; }
  GDateEdit* GetDu() const { return m_du; }
  GDateEdit* GetAu() const { return m_au; }
  QComboBox* GetType() const { return m_type; }
  QLineEdit* GetPrefixe() const { return m_prefixe; }
  QLineEdit* GetNumero() const { return m_numero; }
  QLabel* GetDateProchaine() const { return m_dateProchaine; }
  QPushButton* GetBouton(int id) const;
  bool IsNouvelleLigne() const { return m_nouvelle; }
  bool IsLigneModifiee() const { return m_editee; }

 protected:
  // The party's answer to "apply to the customers" (tests answer here).
  virtual bool DemanderAppliquerClients();

 private:
  void Construire();
  void Montrer(long position);
  void MontrerLigne();
  void LireLigne();
  void ChoixFrequence(uint8_t frequence);
  void Modifie(int id);
  void MajCommandes();
  void Erreur(unsigned id, const Chaine& contenu, QWidget* focus);

  std::unique_ptr<CProgrammationsTiers> m_programmations;
  std::unique_ptr<CClientListe> m_liste;
  std::vector<uint8_t> m_ligne;
  uint8_t m_genre = CFactPeriode::genreClient;
  long m_position = -1;
  bool m_nouvelle = false;
  bool m_editee = false;
  bool m_remplissage = false;
  std::array<QRadioButton*, 6> m_frequences{};
  GDateEdit* m_du = nullptr;
  GDateEdit* m_au = nullptr;
  QPushButton* m_prochaine = nullptr;
  QLabel* m_dateProchaine = nullptr;
  QComboBox* m_type = nullptr;
  QLineEdit* m_prefixe = nullptr;
  QLineEdit* m_numero = nullptr;
  QCheckBox* m_actualiser = nullptr;
  QCheckBox* m_promotions = nullptr;
  QRadioButton* m_ficheClient = nullptr;
  QRadioButton* m_pieceOrigine = nullptr;
  QCheckBox* m_alertes = nullptr;
  QLineEdit* m_jours = nullptr;
  QLabel* m_dateAlerte = nullptr;
  QRadioButton* m_avantProchaine = nullptr;
  QRadioButton* m_avantFin = nullptr;
  std::vector<QPushButton*> m_boutons;
};
