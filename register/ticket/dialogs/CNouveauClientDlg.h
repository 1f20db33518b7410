#pragma once
// CNouveauClientDlg ("Nouveau client", or "Fiche Client" for an existing
// customer): the customer created or completed at the register, with his
// main contact, his tax type and his loyalty card. A loyalty card may be
// read with the card reader or the scanner while the dialog is open; a
// payment card read by mistake is refused and never stored. The customer
// and his contact are written together or not at all. The register's
// chooser of customers opens it for its "Nouveau" and "Modifier" keys once
// InstallerFicheClient() was called. User-interface thread.
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "register/touch/CCaisseDialog.h"

class CClient;
class CContacts;
class CPays;
class CSuspendLecteurs;
class EEditCombo;
class ETactileComboBox;
class ETactileEdit;
class ETactileEditCombo;
class ETactileEditComboCP;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;

class CNouveauClientDlg : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int {
    IDD = 4563,
    IDC_CODE = 26563, IDC_CIVILITE = 25835, IDC_NOM = 26382, IDC_FAMILLE = 26385, IDC_ADRESSE = 26015,
    IDC_CP = 26387, IDC_VILLE = 26389, IDC_PAYS = 26864,
    IDC_INTERLOCUTEUR = 26390, IDC_FONCTION = 26391, IDC_TELEPHONE = 26392, IDC_TELECOPIE = 26393,
    IDC_PORTABLE = 26395, IDC_EMAIL = 26396,
    IDC_TYPE = 26135, IDC_DEEE = 27573, IDC_LABEL_DEEE = 27635, IDC_MOBILIER = 27574, IDC_LABEL_MOBILIER = 27664,
    IDC_TVA = 26800, IDC_JOUR = 26693, IDC_MOIS = 26694, IDC_ANNEE = 26695,
    IDC_FIDELITE = 26653, IDC_CODE_BARRE = 26397, IDC_POINTS = 26398, IDC_CA_FIDELITE = 26400,
    IDC_PASSAGES = 26401, IDC_CUMUL_POINTS = 26399, IDC_CUMUL_PASSAGES = 26402,
  };
  enum : unsigned {
    kTitreFiche = 6954, kMsgCodeVide = 5652, kMsgAnniversaire = 2237, kMsgExisteDeja = 5284,
    kMsgInsertion = 5285, kMsgCartePaiement = 64462,
  };
  static constexpr int kTimerFocus = 1700;
  // The longest loyalty card code.
  static constexpr int kCodeCarteMax = 20;

  // `creation`: a new customer; otherwise the customer at `position`, or
  // when none is given the first selected row of the parent chooser.
  CNouveauClientDlg(QWidget* parent, bool creation, long position = -1);
  ~CNouveauClientDlg() override;

  // The customer's position once saved (-1 while a new one is not).
  long GetPosition() const { return m_position; }
  CClient& GetClient() const { return *m_client; }
  CContacts& GetContacts() const { return *m_contacts; }
  uint8_t* Record() const;
  uint8_t* Contact() const;

  // Data read by the scanner (`carte` false) or the card reader (true).
  void OnCarteLue(const Chaine& texte, bool carte);
  // The loyalty check box was clicked.
  void OnFidelite();
  // One of the two tax check boxes was clicked.
  void OnTaxes();

  // A table-bound combo asks for its list (2128): the register's chooser,
  // modal, one row at a time; -1.
  virtual long OuvrirListe(EEditCombo* combo);

  QWidget* Controle(int id) const;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool event(QEvent* event) override;

 private:
  void LierControles();
  void AbonnerLecteurs();
  void AfficherTaxes();
  void ActiverFidelite(bool actif);
  void ChoixType(int index);
  void ChoixPays(int index);
  void ValeurDeListe(int id, EEditCombo* combo);
  bool VerifierAnniversaire();
  // The customer and his contact in one transaction: false, nothing
  // written and `erreur` the customer table's error, when either write
  // fails.
  bool Enregistrer(int& erreur);
  void LireAdresse();
  void AfficherAdresse();
  void ActualiserControles();

  bool m_creation;
  long m_position;
  long m_positionContact = -1;
  std::unique_ptr<CClient> m_client;
  std::unique_ptr<CContacts> m_contacts;
  std::unique_ptr<CPays> m_pays;
  std::unique_ptr<CSuspendLecteurs> m_lecteurs;
  struct Abonnement;
  std::vector<std::unique_ptr<Abonnement>> m_abonnements;
  bool m_remplissage = false;

  ETactileEdit* m_code = nullptr;
  ETactileComboBox* m_civilite = nullptr;
  ETactileEdit* m_nom = nullptr;
  ETactileEditCombo* m_famille = nullptr;
  QPlainTextEdit* m_adresse = nullptr;
  ETactileEditComboCP* m_cp = nullptr;
  ETactileEdit* m_ville = nullptr;
  QComboBox* m_comboPays = nullptr;
  std::vector<ETactileEdit*> m_editsContact;  // name, function, phone, fax, mobile, e-mail
  ETactileComboBox* m_type = nullptr;
  QCheckBox* m_deee = nullptr;
  QCheckBox* m_mobilier = nullptr;
  QLabel* m_labelDeee = nullptr;
  QLabel* m_labelMobilier = nullptr;
  ETactileEdit* m_tva = nullptr;
  ETactileEdit* m_jour = nullptr;
  ETactileEdit* m_mois = nullptr;
  ETactileEdit* m_annee = nullptr;
  QCheckBox* m_fidelite = nullptr;
  std::vector<ETactileEdit*> m_editsFidelite;  // code barre, points, CA, passages, the two cumulated
};

// Makes CNouveauClientDlg the customer dialog of the register's chooser
// (its "Nouveau" and "Modifier" keys). The register calls it once at its
// start.
void InstallerFicheClient();
