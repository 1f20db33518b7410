#pragma once
// CEnteteTabView: the header tab of a sales document window: number,
// dates, customer, addresses and contacts, representative, price grid and
// price list, VAT regime, currency, quote state and the reverse-charge
// mention. Its controls show and write the working copy's header; each
// change goes to the document, which applies it and refreshes the other
// tabs. The tab enables its data controls while the document may be
// validated (2328), and opens only the party entry of a new document.
// CEnteteFrnTabView is the purchase document's sibling.
#include <QPointer>
#include <cstdint>
#include <initializer_list>

#include "base/Chaine.h"
#include "management/editor/CFacturePage.h"
#include "ui/views/ETabFormView.h"
#include "management/editor/PieceIdentite.h"

class CDateEdit;
class EEdit;
class EEditCombo;
class EEditModeTrans;
class GEditCombo;
class GURLButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

class CEnteteTabView : public CFacturePageOf<ETabFormView> {
 public:
  enum {
    IDD = 4217, IDC_LIEN_NUMERO = 26309, IDC_NUMERO = 25450, IDC_LIB_ETAT = 28135, IDC_ETAT = 26241,
    IDC_DETAIL_ETAT = 26507, IDC_DATE = 25066, IDC_TTC = 25064, IDC_VALIDITE = 25077, IDC_DATE_LIVRAISON = 25076,
    IDC_GROUPE_TIERS = 25410, IDC_ICONE = 25449, IDC_LIEN_CODE = 26308, IDC_CODE = 25514, IDC_NOM = 27253,
    IDC_REGIME = 27156, IDC_CIVILITE = 25835, IDC_LIEN_ADRESSE_FACT = 25406, IDC_LIEN_CONTACT = 26312,
    IDC_CONTACT_FACT = 27158, IDC_ADRESSE_FACT = 25060, IDC_CHOIX_ADRESSE_FACT = 27320, IDC_CP_FACT = 25058,
    IDC_VILLE_FACT = 25059, IDC_PAYS_FACT = 25057, IDC_COMMERCIAL = 26723, IDC_GRILLE = 26725,
    IDC_LIEN_ADRESSE_LIV = 25408, IDC_CONTACT_LIV = 27159, IDC_ADRESSE_LIV = 25069, IDC_CHOIX_ADRESSE_LIV = 27321,
    IDC_CP_LIV = 25071, IDC_VILLE_LIV = 25072, IDC_PAYS_LIV = 25074, IDC_TARIF = 27157, IDC_DEVISE = 25506,
    IDC_AUTOLIQUIDATION = 28359, IDC_MENTION = 28358, IDC_MODE_TRANSPORT = 25694, IDC_REFERENCE = 25552
  };
  // The mention printed on a reverse-charge document: the company's text
  // cut to this length.
  enum { kTailleMention = 29 };
  // Posted once the tab exists: the initial focus is placed.
  enum { kPremierFocus = 2305 };
  enum { kEnregistrer = 20242 };
  enum {
    kRegimeUE = 1, kCaisse = 4003, kFacturation = 6751, kQuestionAdresse = 6709, kQuestionAdresseLivraison = 6799,
    kLivreePartiellement = 5854, kTexteAutoLiquidation = 64451
  };

  CEnteteTabView(CFactureDoc* document, QWidget* parent);

  void OnUpdate(CFacturePage* sender, long hint) override;
  void OnActivateView(bool active, CFacturePage* other) override;
  bool OnCommandePage(int command) override;
  // The next number of the document's type, into the number requested
  // for the save (link 26309).
  void ProposerNumeroSuivant();
  // The chooser of the party's stored addresses (27320 billing or order,
  // 27321 delivery); the address at `position` of the address table into
  // the header's block.
  void ChoisirAdresse(bool facturation);
  void PrendreAdresse(bool facturation, long position);

 protected:
  // The purchase tab: its own template and controls.
  CEnteteTabView(CFactureDoc* document, QWidget* parent, unsigned templateId);
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

  // Every control made and bound, then the rules of the opening.
  void Initialiser();
  virtual void CreerControles();
  // Whether the document may be validated once open, and whether it is
  // loaded; messages of the opening shown.
  virtual void InitValidable();
  // Message 2328: the data controls follow the validable state.
  virtual void OnValidable(int focus);
  // A bound control changed (2125), before the document hears of it;
  // false keeps it from the document.
  virtual bool OnControleModifie(int id);
  // A combo found its record (2132); false refuses it.
  virtual bool OnEnregistrementTrouve(int id, EEditCombo* combo);
  // Every control shows the header again.
  virtual void Rafraichir();

  // The parts both tabs have.
  bool IsAchat() const;
  uint8_t* Entete() const;
  QGridLayout* Grille() const { return m_grille; }
  // A labelled row of the form.
  void Ligne(const Chaine& libelle, QWidget* a, QWidget* b = nullptr);
  EEdit* Edit(int id, int offset, int width, int16_t type);
  GURLButton* Lien(int id, const Chaine& texte, unsigned tip);
  GEditCombo* Combo(int id, uint32_t table, int key1, int key2, uint32_t variable, int offset, int width);
  QComboBox* ComboPays(int id);
  CDateEdit* Date(int id);
  QCheckBox* Case(int id, const Chaine& texte);
  // The party group: its caption, the warning icon, the code (a combo on
  // `table` showing `code`) with its link, and the name.
  void CreerTiers(int idGroupe, const char* groupe, uint32_t table, uint32_t code, unsigned tip);
  // The civility combo, filled with the company's civilities.
  void CreerCivilite();
  // The contact, address, post code, city and country of the billing
  // (order) or delivery address.
  void CreerAdresse(bool facturation, int idAdresse, int idCp, int idVille, int idPays);
  // The stored contact, if it is one of the party's, shown in its combo.
  void PositionnerContact(GEditCombo* combo, int offsetBloc);
  // The address stored for the contact chosen in `combo` offered for the
  // document's block at `offsetBloc` (billing with `facturation`).
  void ProposerAdresseContact(EEditCombo* combo, bool facturation, unsigned question, const Chaine& argument);
  // A picked country into the header's field.
  void ChoisirPays(QComboBox* combo, int offset);
  void AfficherPays();
  void ActiverSaisieTiers(int focus);
  // The data controls (edits, pickers, combos and `boutons`) enabled as
  // the document may be validated; beside the focus control, the number
  // and, unless the company makes the codes (`codeAuto`), the code are
  // left alone. A new document without its party opens its entry.
  void ActiverControles(int focus, std::initializer_list<int> boutons, bool codeAuto);
  bool IsNumeroManuel() const;
  // Parties are looked up by name (a company setting per kind).
  bool IsRechercheParNom() const;
  // A centralisation of register sales (or a ticket): its party is the
  // register.
  bool IsCentralisation() const;
  // The warning or till picture beside the customer group.
  void MontrerIcone();
  // The transport mode's row, bound to the header's mode.
  void CreerModeTransport();
  // The document's reference, as the party gives it, in the edit `id`.
  void CreerReference(int id, const char* libelle);
  // The transport mode matters for a party of the European Union only.
  virtual bool AvecModeTransport() const;
  void AfficherModeTransport();
  // Controls 28359 / 28361: the box writes the header's flag.
  void OnAutoLiquidation(QCheckBox* box);
  // The dates read from the header / written into it.
  void LireDates();
  void EcrireDate(CDateEdit* edit, int offset);
  uint8_t TypeContact() const { return IsAchat() ? 2 : 0; }

  // The number the document asks for shown in its field, unless the field
  // shows it already (typed there or proposed by its link).
  void AfficherNumeroDemande();

  QGridLayout* m_grille = nullptr;
  QPointer<QLineEdit> m_numero;
  PieceIdentite m_numeroAffiche;
  GURLButton* m_lienNumero = nullptr;
  CDateEdit* m_date = nullptr;
  CDateEdit* m_dateLivraison = nullptr;
  QCheckBox* m_ttc = nullptr;
  QCheckBox* m_autoLiquidation = nullptr;
  QLabel* m_groupeTiers = nullptr;
  QLabel* m_icone = nullptr;
  GEditCombo* m_code = nullptr;
  EEdit* m_nom = nullptr;
  QComboBox* m_civilite = nullptr;
  GEditCombo* m_contactFact = nullptr;
  GEditCombo* m_contactLiv = nullptr;
  GEditCombo* m_cpFact = nullptr;
  GEditCombo* m_cpLiv = nullptr;
  QComboBox* m_paysFact = nullptr;
  QComboBox* m_paysLiv = nullptr;
  GEditCombo* m_commercial = nullptr;
  QComboBox* m_devise = nullptr;
  QLabel* m_libModeTransport = nullptr;
  EEditModeTrans* m_modeTransport = nullptr;
  int m_idAutoLiquidation = IDC_AUTOLIQUIDATION;
  // The initial focus placed: contact combos ask about addresses only
  // after it.
  bool m_focusInitial = false;

 private:
  void CreerControlesVente();
  void OnEtatDevis();
  void OnDetailEtatDevis(bool tape);
  void RemplirEtatDevis();
  void AfficherMention();

  QComboBox* m_etat = nullptr;
  QComboBox* m_detailEtat = nullptr;
  QLabel* m_libEtat = nullptr;
  CDateEdit* m_validite = nullptr;
  QComboBox* m_regime = nullptr;
  QComboBox* m_tarif = nullptr;
  GEditCombo* m_grilleTarifs = nullptr;
  EEdit* m_mention = nullptr;
  Chaine m_detailInitial;
};
