#pragma once
// The back office's voucher wizard (command 20251) "Génération de Bons
// d'achat ou Chèques Cadeau": six pages choose loyalty vouchers for the
// card holders of every customer or of a selection (a customer range, a
// customer-family range or both) under the loyalty programmes ticked, or
// a plain run of offered vouchers or gift cheques; then the date, value,
// validity, comment and quantity. Finish asks for confirmation; nothing is
// written before. The sheet's choices become the settings of the shared
// generation (CGenerationBonsAchat), which writes the vouchers.
// User-interface thread.
#include <functional>
#include <vector>

#include "base/Chaine.h"
#include "business/parties/CGenerationBonsAchat.h"
#include "framework/orvasse/EDate.h"
#include "ui/wizard/CWizPropertyPage.h"

class CCheckOptionTreeCtrl;
class CWizBonAchatsSheet;
class GEditCombo;
class QCheckBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// What the pages chose.
struct ChoixBonsAchat {
  bool fidelite = true;      // loyalty vouchers
  bool bonAchat = true;      // purchase vouchers (loyalty or offered), else gift cheques
  bool tousClients = true;   // every card holder, else a selection
  bool parClients = false;   // the selection has a customer range
  bool parFamilles = false;  // the selection has a customer-family range
  EDate date;                // creation date
  double valeur = 0;         // value of each offered voucher or gift cheque
  Chaine commentaire;        // up to 80 characters
  uint16_t validite = 0;     // months
  int32_t quantite = 1;      // offered vouchers or gift cheques
  Chaine clientDe, clientA;
  Chaine familleDe, familleA;
  std::vector<long> programmes;  // record positions of the programmes ticked
};

// Page 1: the kind of documents.
class CWizBonAchat1 : public CWizPropertyPage {
 public:
  enum { IDD = 4649, IDC_FIDELITE = 25801, IDC_OFFERTS = 25802, IDC_CHEQUES = 25803 };
  explicit CWizBonAchat1(CWizBonAchatsSheet& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;

 private:
  CWizBonAchatsSheet& m_sheet;
  QRadioButton* m_fidelite;
  QRadioButton* m_offerts;
  QRadioButton* m_cheques;
};

// Page 2: every card holder or a selection.
class CWizBonAchat2 : public CWizPropertyPage {
 public:
  enum { IDD = 4650, IDC_TOUS = 25811, IDC_SELECTION = 25812, IDC_CLIENTS = 25813, IDC_FAMILLES = 25814 };
  explicit CWizBonAchat2(CWizBonAchatsSheet& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;

 private:
  void MajEtats();
  CWizBonAchatsSheet& m_sheet;
  QRadioButton* m_tous;
  QRadioButton* m_selection;
  QCheckBox* m_clients;
  QCheckBox* m_familles;
};

// Pages 3 and 4: the customer range, the customer-family range.
class CWizBonAchatBornes : public CWizPropertyPage {
 public:
  enum { IDC_DU = 25821, IDC_AU = 25822, IDC_NOM_DU = 25823, IDC_NOM_AU = 25824 };
  CWizBonAchatBornes(CWizBonAchatsSheet& sheet, unsigned templateId, bool familles);
  void OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;
  GEditCombo* GetDu() const { return m_du; }
  GEditCombo* GetAu() const { return m_au; }
  QLabel* GetNomDu() const { return m_nomDu; }
  QLabel* GetNomAu() const { return m_nomAu; }

 protected:
  bool OnInitDialog() override;
  bool event(QEvent* event) override;

 private:
  void Nom(GEditCombo* combo);
  CWizBonAchatsSheet& m_sheet;
  bool m_familles;
  GEditCombo* m_du;
  GEditCombo* m_au;
  QLabel* m_nomDu;
  QLabel* m_nomAu;
};

class CWizBonAchat3 : public CWizBonAchatBornes {
 public:
  enum { IDD = 4651 };
  explicit CWizBonAchat3(CWizBonAchatsSheet& sheet) : CWizBonAchatBornes(sheet, IDD, false) {}
};

class CWizBonAchat4 : public CWizBonAchatBornes {
 public:
  enum { IDD = 4652 };
  explicit CWizBonAchat4(CWizBonAchatsSheet& sheet) : CWizBonAchatBornes(sheet, IDD, true) {}
};

// Page 5: the loyalty programmes.
class CWizBonAchat5 : public CWizPropertyPage {
 public:
  enum { IDD = 4653, IDC_PROGRAMMES = 25831 };
  explicit CWizBonAchat5(CWizBonAchatsSheet& sheet);
  void OnSetActive() override;
  // Refuses a choice without programme (5461).
  int OnWizardNext() override;
  int OnWizardBack() override;
  CCheckOptionTreeCtrl* GetArbre() const { return m_arbre; }

 protected:
  bool OnInitDialog() override;

 private:
  CWizBonAchatsSheet& m_sheet;
  CCheckOptionTreeCtrl* m_arbre;
};

// Page 6: date, value, validity, comment and quantity.
class CWizBonAchat6 : public CWizPropertyPage {
 public:
  enum {
    IDD = 4654,
    IDC_DATE = 25841,
    IDC_VALEUR = 25842,
    IDC_VALIDITE = 25843,
    IDC_COMMENTAIRE = 25844,
    IDC_EXPIRATION = 25845,
    IDC_QUANTITE = 25846,
  };
  explicit CWizBonAchat6(CWizBonAchatsSheet& sheet);
  void OnSetActive() override;
  int OnWizardBack() override;
  // Asks 5654, No by default; the wizard ends on Yes only.
  bool OnWizardFinish() override;
  QDateEdit* GetDate() const { return m_date; }
  QDoubleSpinBox* GetValeur() const { return m_valeur; }
  QSpinBox* GetValidite() const { return m_validite; }
  QSpinBox* GetQuantite() const { return m_quantite; }
  QLineEdit* GetCommentaire() const { return m_commentaire; }
  QLabel* GetExpiration() const { return m_expiration; }

 private:
  // The values into the sheet, the expiry date and Finish.
  void Changer();
  CWizBonAchatsSheet& m_sheet;
  QDateEdit* m_date;
  QLabel* m_libelleValeur;
  QDoubleSpinBox* m_valeur;
  QSpinBox* m_validite;
  QLineEdit* m_commentaire;
  QLabel* m_expiration;
  QLabel* m_libelleQuantite;
  QSpinBox* m_quantite;
  bool m_montre = false;
};

class CWizBonAchatsSheet : public CWizPropertySheet {
 public:
  enum { IDS_CAPTION = 20251 };
  explicit CWizBonAchatsSheet(QWidget* parent = nullptr);

  ChoixBonsAchat m_choix;

  // Whether page 6's values allow Finish.
  static bool PeutTerminer(const ChoixBonsAchat& choix);
  // The generation's settings for `choix`.
  static SParamBonsAchat Parametres(const ChoixBonsAchat& choix);
  // The company's validity of loyalty vouchers, else of the other kinds.
  static uint16_t ValiditeSociete(bool fidelite);
  // The expiry date of `choix` (creation date plus the validity).
  static EDate Expiration(const ChoixBonsAchat& choix);

  // Command 20251: the right of vouchers (else 5805), then the wizard
  // under the operation's lock, the generation, the open voucher lists
  // read again and the vouchers printed through `imprimer` (none: the
  // report "BonsAchat"). `assistant` runs the sheet (none: modally).
  static void Commande(QWidget* parent, CGenerationBonsAchat& generation,
                       const std::function<bool(CWizBonAchatsSheet&)>& assistant = nullptr,
                       const std::function<void(const std::vector<int32_t>&, int)>& imprimer = nullptr,
                       const std::function<void()>& rafraichir = nullptr);
};
