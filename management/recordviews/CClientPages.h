#pragma once
// The pages of the customer record window (CClientView): addresses,
// contacts, sales terms, information, print models, bank and payment
// terms, account and other data. Each works on the view's record or on its
// working rows (CClientFiche) and tells the view of every change.
// User-interface thread.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "management/recordviews/CClientFiche.h"
#include "ui/views/GResizablePage.h"

class CImages;
class CButtonAdrBook;
class CClientListe;
class CModelesCombo;
class CWndImage;
class EEdit;
class EComboDepart;
class EEditComboCP;
class GEditCombo;
class GDateEdit;
class GSpinButton;
class ERichEditCtrl;
class IModelLibrary;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QGridLayout;
class QEvent;

// The fields of an address editor (both pages have one).
class CCliAdresseControles {
 public:
  enum { IDC_FACTURATION = 26727, IDC_LIVRAISON = 26733, IDC_TEXTE = 26974, IDC_CP = 26858, IDC_VILLE = 26850,
         IDC_PAYS = 26864, IDC_NPAI = 26682, IDC_PRINCIPALE = 26680, IDC_CARTE = 26305 };
  // `page`: the page the controls sit on; `principale`: with the main check.
  CCliAdresseControles(CCliAdresseEditeur& editeur, QWidget* page, bool principale);
  QWidget* GetWidget() const { return m_box; }
  // The shown address into the controls / the controls into it.
  void Afficher();
  void Lire();
  QPlainTextEdit* GetTexte() const { return m_texte; }
  EEditComboCP* GetCP() const { return m_cp; }
  QLineEdit* GetVille() const { return m_ville; }
  // The country chosen (0: none).
  int16_t GetPays() const;
  QComboBox* GetPaysCombo() const { return m_pays; }
  QRadioButton* GetBoutonType(bool livraison) const { return livraison ? m_livraison : m_facturation; }
  QCheckBox* GetPrincipale() const { return m_principale; }
  // The map link of the address shown (empty when it cannot be built);
  // the post-code button opens it.
  Chaine LienCarte() const;
  QPushButton* GetCarte() const { return m_carte; }
  // Called after a user's change of a field (the control's number).
  std::function<void(int)> onChanged;
  // Called when the kind shown changes.
  std::function<void()> onKind;
  // A post code chosen in its table (the post-code record).
  void PostCodeChoisi(const uint8_t* ville);

 private:
  CCliAdresseEditeur& m_editeur;
  bool m_filling = false;
  QWidget* m_box;
  QRadioButton* m_facturation;
  QRadioButton* m_livraison;
  QPlainTextEdit* m_texte;
  EEditComboCP* m_cp;
  QLineEdit* m_ville;
  QComboBox* m_pays;
  QCheckBox* m_npai;
  QPushButton* m_carte;
  QCheckBox* m_principale = nullptr;
};

// The addresses page of a customer, or of a supplier (its order and
// pickup addresses, under their own titles and list layout; deleting an
// address that is neither main nor tied to a contact asks nothing).
class CCliAdresse : public GResizablePage {
 public:
  enum { IDD = 4188, IDC_LISTE = 27208, ID_AJOUTER = 20470, ID_ENREGISTRER = 20471, ID_SUPPRIMER = 20472,
         IDC_GROUPE_FACT = 27655, IDC_GROUPE_LIV = 27656 };
  CCliAdresse(CTiersLignes& fiche, QWidget* parent, int idd = IDD);
  ~CCliAdresse() override;

  void OnSetActive();
  // Pending addresses stored (leaving the page).
  void OnKillActive();
  void Ajouter();
  void Enregistrer();
  void Supprimer();
  void SetLoaded(bool loaded) { m_loaded = loaded; }
  bool IsLoaded() const { return m_loaded; }
  CCliAdresseEditeur& GetEditeur() { return m_editeur; }
  CCliAdresseControles& GetControles() { return *m_controles; }
  CClientListe* GetListe() const { return m_liste.get(); }
  void UpdateButtons();
  // The command of the page's button `id` when the page shows its rows
  // and the button is enabled; false otherwise.
  bool Commande(int id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Remplir(long position);
  void Choisir(long position);
  void Changed(int control);
  void ChangerType();

  CTiersLignes& m_fiche;
  CCliAdresseEditeur m_editeur;
  std::unique_ptr<CCliAdresseControles> m_controles;
  std::unique_ptr<CClientListe> m_liste;
  QGroupBox* m_groupeFact;
  QGroupBox* m_groupeLiv;
  QPushButton* m_ajouter;
  QPushButton* m_enregistrer;
  QPushButton* m_supprimer;
  bool m_loaded = false;
};

// The contacts page of a customer, or of a supplier (its main order and
// pickup contacts, no web password, an appointment in the agenda).
class CCliContact : public GResizablePage {
 public:
  enum { IDD = 4635, IDC_LISTE = 27207, IDC_CIVILITE = 26813, IDC_INTERLOCUTEUR = 26975, IDC_FONCTION = 26976,
         IDC_NOM = 26980, IDC_PRENOM = 26982, IDC_TELEPHONE = 26977, IDC_FAX = 26978, IDC_PORTABLE = 26979,
         IDC_MAIL = 26973, IDC_WEB = 26981, IDC_MOTDEPASSE = 26372, IDC_PRINC_FACT = 28050, IDC_PRINC_LIV = 28051,
         ID_AJOUTER = 20292, ID_SUPPRIMER = 20291, ID_ENREGISTRER = 20293, ID_MAIL = 20297, ID_WEB = 20298,
         IDC_CARNET = 25926, IDC_CHOIX_ADRESSE = 27320, IDC_BOUTON_TELEPHONE = 26298, IDC_BOUTON_FAX = 26300,
         IDC_BOUTON_PORTABLE = 26301, ID_TELEPHONE = 20294, ID_FAX = 20295, ID_PORTABLE = 20296,
         ID_RENDEZ_VOUS = 20299 };
  CCliContact(CTiersLignes& fiche, QWidget* parent, int idd = IDD);
  ~CCliContact() override;

  void OnSetActive();
  void Ajouter();
  bool Enregistrer();
  void Supprimer();
  // The customer's stored addresses of the shown kind offered; the one
  // chosen goes to PrendreAdresse.
  void ChoisirAdresse();
  // The stored address at `position` becomes the contact's address of the
  // shown kind (CCliAdresseEditeur::PrendreEnregistree), as typed.
  void PrendreAdresse(long position);
  QPushButton* GetChoixAdresse() const { return m_choixAdresse; }
  void SetLoaded(bool loaded) { m_loaded = loaded; }
  bool IsLoaded() const { return m_loaded; }
  void SetInitial(long position) { m_initial = position; }
  CCliContactEditeur& GetEditeur() { return m_editeur; }
  CCliAdresseControles& GetControles() { return *m_adresses; }
  CClientListe* GetListe() const { return m_liste.get(); }
  QLineEdit* GetChamp(int id) const;
  QCheckBox* GetPrincipalFact() const { return m_principalFact; }
  CButtonAdrBook* GetCarnet() const { return m_carnet; }
  QPushButton* GetBouton(int id) const;
  void UpdateButtons();
  // The command of the page's button `id` when the page shows its rows
  // and the button is enabled; false otherwise.
  bool Commande(int id);
  // An appointment for the contact shown (a supplier's page: null leaves
  // the command disabled); true when the party can take one.
  std::function<void(const uint8_t* contact)> onRendezVous;
  std::function<bool()> isRendezVousPossible;

 private:
  void Remplir(long position);
  void Choisir(long position);
  void Afficher();
  void Changed(int control, bool adresse);
  void RecipientCarnet();
  // The phone menu at `bouton` on the contact's number of `champ`.
  void Composer(QWidget* bouton, const DFieldLayout& champ);

  CTiersLignes& m_fiche;
  CCliContactEditeur m_editeur;
  std::unique_ptr<CCliAdresseControles> m_adresses;
  std::unique_ptr<CClientListe> m_liste;
  std::vector<std::pair<int, QLineEdit*>> m_champs;
  QComboBox* m_civilite;
  QCheckBox* m_principalFact;
  QCheckBox* m_principalLiv;
  QPushButton* m_ajouter;
  QPushButton* m_enregistrer;
  QPushButton* m_supprimer;
  QPushButton* m_mail;
  QPushButton* m_web;
  QPushButton* m_rendezVous = nullptr;
  // Telephone, fax, mobile: each with its field.
  std::vector<std::pair<QPushButton*, const DFieldLayout*>> m_numeros;
  QPushButton* m_choixAdresse;
  // The address book: its recipient is the contact's name and e-mail.
  CButtonAdrBook* m_carnet;
  bool m_loaded = false;
  bool m_filling = false;
  long m_initial = -1;
};

class CCliVente : public GResizablePage {
 public:
  enum { IDD = 4190, IDC_NATIONAL = 26719, IDC_UE = 26983, IDC_INTERNATIONAL = 26720, IDC_EXONERATION = 25884,
         IDC_DEEE = 27573, IDC_ECO = 27574, IDC_TVA = 26800, IDC_AUTOLIQUIDATION = 28357, IDC_HT = 25582,
         IDC_TTC = 25583, IDC_REMISE = 26737, IDC_REMISE_SUPP = 26738, IDC_ESCOMPTE = 26740, IDC_EXEMPLAIRES = 26736,
         IDC_FACTURE = 27578, IDC_SOLVABILITE = 27320, IDC_DEVISE = 25506, IDC_REPRESENTANT = 26982,
         IDC_FRAIS_PORT = 26863, IDC_REMISE_ARTICLE = 26865, IDC_GRILLE = 26869, IDC_TARIF = 26739,
         IDC_DEPOT = 26241, IDC_SPIN_EXEMPLAIRES = 26782 };
  static constexpr int kExemplairesMax = 99;
  CCliVente(CClientFiche& fiche, QWidget* parent);
  void OnSetActive();
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;
  QAbstractButton* GetBouton(int id) const;
  EEdit* GetTVA() const { return m_tva; }
  QComboBox* GetDevise() const { return m_devise; }
  QComboBox* GetTarif() const { return m_tarif; }
  QComboBox* GetDepot() const { return m_depot; }
  void SetExemptionKind();
  void EnableExtraDiscount();

 private:
  void Kind(int id);
  CClientFiche& m_fiche;
  std::array<QRadioButton*, 4> m_types{};
  QCheckBox* m_deee;
  QCheckBox* m_eco;
  QCheckBox* m_autoliquidation;
  QRadioButton* m_ht;
  QRadioButton* m_ttc;
  EEdit* m_tva;
  EEdit* m_remiseSupp;
  QComboBox* m_devise;
  QComboBox* m_tarif;
  QComboBox* m_depot;
  QLabel* m_depotLabel;
  QPushButton* m_solvabilite;
  bool m_filling = false;
};

class CCliInfos : public GResizablePage {
 public:
  enum { IDD = 4185, IDC_MEMO = 26980, IDC_LIEN = 28159, IDC_OUVRIR = 28161, IDC_IMAGE = 26842,
         ID_INSERER_IMAGE = 26313, ID_SUPPRIMER_IMAGE = 20011 };
  // `fiche`: the customer's or the supplier's record and kinds (memo,
  // picture, link field).
  CCliInfos(CTiersLignes& fiche, QWidget* parent, int idd = IDD);
  ~CCliInfos() override;
  // "Accéder au document": the record's link, once the user saw it
  // (OuvrirLienExterne). False when nothing opened.
  bool OuvrirLien();
  // The link edit's button: the document chosen becomes the link.
  void ChoisirLien();
  void OnSetActive();
  // The picture of the file the user chooses (the last folder is kept).
  void ChoisirImage();
  void SupprimerImage();
  bool HasImage() const;
  CImages& GetImages() { return *m_images; }
  QPushButton* GetInserer() const { return m_inserer; }
  QPushButton* GetSupprimer() const { return m_supprimer; }
  QLineEdit* GetLien() const { return m_lien; }
  QPushButton* GetOuvrir() const { return m_ouvrir; }
  ERichEditCtrl* GetMemo() const { return m_memo; }
  bool IsFilled() const { return m_filled; }
  // Not filled: the memo and the picture are read again at the next
  // activation.
  void SetFilled(bool filled) {
    m_filled = filled;
    if (!filled) m_memoCharge = false;
  }
  // The stored memo into the edit now (the page then keeps it).
  void ChargerMemo();
  Chaine GetMemoRtf() const;
  bool IsMemoVide() const;
  CWndImage* GetImage() const { return m_image; }

 protected:
  // The picture's commands: choose, delete, properties.
  bool event(QEvent* event) override;
  // The picture's menu, on the page as on the picture.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void LienModifie();
  void ChargerImage();
  void MontrerImage();
  Chaine GetLienFiche() const;
  CTiersLignes& m_fiche;
  std::unique_ptr<CImages> m_images;
  CWndImage* m_image;
  QPushButton* m_inserer;
  QPushButton* m_supprimer;
  ERichEditCtrl* m_memo;
  QLineEdit* m_lien;
  QPushButton* m_ouvrir;
  bool m_filled = false;
  bool m_memoCharge = false;
  bool m_filling = false;
};

class CCliModeles : public GResizablePage {
 public:
  enum { IDD = 4762 };
  // The combos of the quotes, orders, delivery notes and invoices, without
  // and with tax.
  static constexpr int kIds[8] = {26241, 26245, 26242, 26246, 26244, 26248, 26243, 26247};
  using FamilleModeles = std::function<Chaine(int type, bool ttc)>;
  CCliModeles(CClientFiche& fiche, IModelLibrary* library, FamilleModeles familles, QWidget* parent);
  void OnSetActive();
  CModelesCombo* GetCombo(int index) const { return m_combos[index]; }

 private:
  void Choisi(int index);
  CClientFiche& m_fiche;
  std::array<CModelesCombo*, 8> m_combos{};
  bool m_filling = false;
};

class CCliBanque : public GResizablePage {
 public:
  enum { IDD = 4187, IDC_NOM = 26714, IDC_ADRESSE = 26715, IDC_PAYS = 25127, IDC_CLE = 26191, IDC_NATIONAL = 26190,
         IDC_BIC = 26009, IDC_RIB_BANQUE = 25111, IDC_RIB_GUICHET = 26716, IDC_RIB_COMPTE = 26717,
         IDC_RIB_CLE = 26718, IDC_RELANCE = 26895, IDC_GROUPE_RIB = 26812, IDC_MODE = 26735, IDC_JOURS = 26891,
         IDC_LE = 26893, IDC_NET = 26899, IDC_DECADE = 26913, IDC_FIN_MOIS = 26901, IDC_FIN_MOIS_JOURS = 26903,
         IDC_RUM = 26720, IDC_SIGNATURE = 27299, IDC_SEQUENCE = 26241, IDC_SPIN_JOURS = 26897, IDC_SPIN_LE = 26902,
         IDC_SPIN_RELANCE = 26907, IDC_MOIS_30 = 25918 };
  static constexpr int kJoursMax = 365, kJourMoisMax = 31, kNiveauRelanceMax = 3;
  static constexpr int kEntrees[4] = {26721, 26722, 26724, 26726};
  CCliBanque(CClientFiche& fiche, QWidget* parent);
  void OnSetActive();
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;
  void Entree(int entry);
  EEdit* GetRib(int i) const { return m_rib[i]; }
  QLineEdit* GetPaysIban() const { return m_pays; }
  QLineEdit* GetCleIban() const { return m_cle; }
  QLineEdit* GetNational() const { return m_national; }
  QWidget* GetGroupeRib() const { return m_groupeRib; }
  // The BIC shown again (after the save's check).
  void RefreshBic();
  // The payment mode in the combo was chosen: its terms become the
  // customer's.
  void ModeChoisi();
  // The first due date's controls as the payment mode allows.
  void EtatsTermes();
  QWidget* GetTermes() const { return m_termes; }
  QRadioButton* GetTypeTerme(int kind) const { return m_typesTerme[kind]; }
  EEdit* GetJours() const { return m_jours; }
  EEdit* GetJourDuMois() const { return m_jourMois; }
  EEdit* GetNiveauRelance() const { return m_niveauRelance; }
  QCheckBox* GetMois30() const { return m_mois30; }
  // The direct-debit mandate of the entry shown.
  EEdit* GetRum() const { return m_rum; }
  GDateEdit* GetSignature() const { return m_signature; }
  EComboDepart* GetSequence() const { return m_sequence; }

 protected:
  bool event(QEvent* event) override;

 private:
  void ShowIban();
  // The entry's mandate shown: a signature date not given shows today.
  void ShowMandat();
  void IbanModifie();
  CClientFiche& m_fiche;
  int m_entree = 0;
  EEdit* m_nom;
  EEdit* m_adresse;
  EEdit* m_bic;
  std::array<EEdit*, CBanqueFiche::kNbRib> m_rib{};
  QLineEdit* m_pays;
  QLineEdit* m_cle;
  QLineEdit* m_national;
  QWidget* m_groupeRib;
  QWidget* m_termes;
  EEdit* m_jours;
  EEdit* m_jourMois;
  EEdit* m_niveauRelance;
  GSpinButton* m_spinJours;
  GSpinButton* m_spinJourMois;
  GSpinButton* m_spinRelance;
  QCheckBox* m_mois30;
  std::array<QRadioButton*, 4> m_typesTerme{};  // by kind: net, end of month, ten days, end of month plus days
  EEdit* m_rum = nullptr;
  GDateEdit* m_signature = nullptr;
  EComboDepart* m_sequence = nullptr;
  bool m_filling = false;
};

class CCliCompta : public GResizablePage {
 public:
  enum { IDD = 4191, IDC_RELANCE = 26241, IDC_ENCOURS = 26989, IDC_BLOQUE = 26988, IDC_COMPTE = 26990 };
  static constexpr unsigned kAvertissements[4] = {28172, 28173, 28174, 28175};
  CCliCompta(CClientFiche& fiche, QWidget* parent);
  // The balances and the warning of the reminder kind.
  void OnSetActive();
  // Another account number shows its balances.
  intptr_t ForwardModified(intptr_t wParam, intptr_t lParam) override;
  // A click on a balance: the account's entries (the view opens them).
  std::function<void()> onEcritures;
  // The warning of the reminder kind shown, the others hidden.
  void Avertir();
  QComboBox* GetTypeRelance() const { return m_relance; }
  QLabel* GetAvertissement(unsigned id) const;
  EEdit* GetCompte() const { return m_compte; }
  QPushButton* GetSolde(int i) const { return m_soldes[i]; }
  QLabel* GetEncours() const { return m_encours; }

 private:
  CClientFiche& m_fiche;
  QComboBox* m_relance;
  // Due, not yet due, total, debit, credit, balance of the account.
  std::array<QPushButton*, 6> m_soldes{};
  QLabel* m_encours;
  EEdit* m_compte;
  std::array<QLabel*, 4> m_avertissements{};
  bool m_filling = false;
};

class CCliDivers : public GResizablePage {
 public:
  enum { IDD = 4300, IDC_SIRET = 28269, IDC_DERNIERE_PIECE = 26309, IDC_DERNIER_TICKET = 26310, IDC_STATUT = 26236,
         IDC_RELATION = 26464, IDC_MODIFICATION = 25703, IDC_DATE_DERNIERE_PIECE = 26328,
         IDC_DATE_DERNIER_TICKET = 26329, IDC_STATUT_THEORIQUE = 26457, IDC_NAF = 26078, IDC_LIBELLE_NAF = 26156,
         IDC_EN_COMPTE = 26521 };
  static constexpr int kRightPieces = 169;
  static constexpr unsigned kTexteAucun = 4662;
  CCliDivers(CClientFiche& fiche, QWidget* parent);
  void OnSetActive();
  // The number and date buttons of the last sales document and of the last
  // ticket: a click opens the document.
  QPushButton* GetDernierePiece() const { return m_piece; }
  QPushButton* GetDateDernierePiece() const { return m_datePiece; }
  QPushButton* GetDernierTicket() const { return m_ticket; }
  QPushButton* GetDateDernierTicket() const { return m_dateTicket; }
  QComboBox* GetStatut() const { return m_statut; }
  QLabel* GetStatutTheorique() const { return m_theorique; }
  GEditCombo* GetNaf() const { return m_naf; }
  QLabel* GetLibelleNaf() const { return m_libelleNaf; }
  QCheckBox* GetEnCompte() const { return m_enCompte; }

 protected:
  // A NAF code taken from its table shows its label.
  bool event(QEvent* event) override;

 private:
  void OuvrirDernier(bool ticket);
  CClientFiche& m_fiche;
  GEditCombo* m_naf;
  QLabel* m_libelleNaf;
  QCheckBox* m_enCompte;
  QPushButton* m_piece;
  QPushButton* m_datePiece;
  QPushButton* m_ticket;
  QPushButton* m_dateTicket;
  QLabel* m_modification;
  QComboBox* m_statut;
  QLabel* m_theorique;
  QCheckBox* m_relation;
  bool m_filling = false;
};

// What the other-data pages of the customer and the supplier share.
// A flat button of a party's last document ("Visualiser la pièce..."):
// a click calls `ouvrir`.
QPushButton* BoutonDernierePiece(QWidget* page, int id, const std::function<void()>& ouvrir);
// The last document's prefix and number ("%s %ld") and its date on the two
// buttons; both empty and disabled when the date is not valid.
void AfficherDernierePiece(QPushButton* numero, QPushButton* date, const uint8_t* record, const DFieldLayout& jour,
                           const DFieldLayout& prefixe, const DFieldLayout& nombre);
// The stored document of `type` named by the record's prefix and number,
// opened with `right` (else 5805): false when nothing opened.
bool OuvrirDernierePiece(QWidget* page, int right, uint8_t type, const uint8_t* record, const DFieldLayout& prefixe,
                         const DFieldLayout& nombre);
// The NAF code's combo (on the NAF table, bound to `champ`) at `row` of
// `grid`, with its label and the static of the code's label (`libelle`).
GEditCombo* ComboNaf(QGridLayout* grid, QWidget* page, int row, const DFieldLayout& champ, QLabel*& libelle);
// The NAF combo took a code from its table (the message is answered).
bool IsNafChoisi(QEvent* event);
// The label of the record's NAF code (empty for a code not in the table).
void AfficherLibelleNaf(QLabel* libelle, const uint8_t* record, const DFieldLayout& champ);
