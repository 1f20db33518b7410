#pragma once
// The dialogs of the bank remittance window: the options of a bills
// validation (CLCRDlg: code entrée, code acceptation, value date), of a
// direct-debit validation (CPrelevementDlg: debit date, SEPA or CFONB, the
// CFONB debit type, the SEPA scheme), of a transfer validation
// (CRemiseVirDlg: transfer date, SEPA or CFONB, the CFONB operation), and the bank details of one payment
// (CModifRIBDlg: the party's accounts with an IBAN, the payment's own as
// an extra line when it matches none, the IBAN, BIC, RUM and sequence).
// Each closes with OK only on checked values; Cancel leaves the caller's.
// User-interface thread.
#include <cstdint>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "ui/GDialog.h"

class CDateEdit;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class CLCRDlg : public GDialog {
 public:
  enum { IDD = 4177, IDC_ARBRE = 25244, IDC_DATE_VALEUR = 27094 };
  // The bank's statics: name, emitter number, bank code, branch, account, key.
  enum { IDC_NOM = 27096, IDC_EMETTEUR = 27095, IDC_BANQUE = 27007, IDC_GUICHET = 26819, IDC_COMPTE = 26947,
         IDC_CLE = 27097 };
  static const char* const kCodesEntree[7];
  static const char* const kCodesAcceptation[4];

  CLCRDlg(const uint8_t* banque, QWidget* parent = nullptr);
  int m_codeEntree = 0;
  int m_codeAcceptation = 0;
  EDate m_dateValeur;
  bool m_accepte = false;

  QTreeWidget* GetArbre() const { return m_arbre; }
  // Chooses the choice `index` of root `racine` (0 code entrée, 1 acceptation).
  void Choisir(int racine, int index);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Marquer(QTreeWidgetItem* choix);
  const uint8_t* m_banque;
  QTreeWidget* m_arbre = nullptr;
  CDateEdit* m_date = nullptr;
};

// The base of the direct-debit and transfer dialogs: the bank's statics,
// the date of the operation, the file format (SEPA at each opening) whose
// radio buttons enable the format's own choices, and OK on a checked bank
// IBAN only.
class CRemiseFormatDlg : public GDialog {
 public:
  enum { IDC_DATE = 27101, IDC_CFONB = 26554, IDC_SEPA = 28138, IDC_NOM = 27096, IDC_BIC = 28346, IDC_IBAN = 28347,
         IDC_EMETTEUR = 27095, IDC_ICS = 27097 };
  EDate m_date;
  bool m_sepa = true;
  bool m_accepte = false;

 protected:
  // `ics`: the bank's creditor identifier shown too.
  CRemiseFormatDlg(unsigned idd, const char* titre, const char* libelleDate, const uint8_t* banque, bool ics,
                   QWidget* parent);
  // Where the format's own choices go, below the format.
  QFormLayout* Choix() const { return m_choix; }
  // Enables the choices of the format.
  virtual void ActiverFormat(bool sepa) = 0;
  // The choices taken at OK.
  virtual void Accepter() = 0;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Format(bool sepa);
  const uint8_t* m_banque;
  CDateEdit* m_dateEdit = nullptr;
  QRadioButton* m_radioCfonb = nullptr;
  QRadioButton* m_radioSepa = nullptr;
  QFormLayout* m_choix = nullptr;
};

// The direct-debit options: debit date, format, the CFONB debit type and
// the SEPA scheme (Core at each opening).
class CPrelevementDlg : public CRemiseFormatDlg {
 public:
  enum { IDD = 4178, IDC_TYPE_CFONB = 25246, IDC_SCHEMA = 26135 };
  CPrelevementDlg(const uint8_t* banque, QWidget* parent = nullptr);
  int m_typeCfonb = 0;  // 0 "Prélèvement Ordinaire", 1 "Prélèvement Accéléré"
  int m_schema = 0;     // 0 Core, 1 B2B

 protected:
  bool OnInitDialog() override;
  void ActiverFormat(bool sepa) override;
  void Accepter() override;

 private:
  QComboBox* m_comboCfonb = nullptr;
  QComboBox* m_comboSepa = nullptr;
};

// The transfer options: transfer date, format and the CFONB operation.
class CRemiseVirDlg : public CRemiseFormatDlg {
 public:
  enum { IDD = 4381, IDC_OPERATION = 25246, IDC_LABEL_OPERATION = 27040 };
  static const char* const kOperations[3];
  CRemiseVirDlg(const uint8_t* banque, QWidget* parent = nullptr);
  int m_typeVirement = 0;  // 0 "Virement au mieux", 1 "... E-3", 2 "... E-2"

 protected:
  bool OnInitDialog() override;
  void ActiverFormat(bool sepa) override;
  void Accepter() override;

 private:
  QComboBox* m_operations = nullptr;
};

class CModifRIBDlg : public GDialog {
 public:
  enum { IDD = 4176, IDC_COMPTES = 27089, IDC_NOM_BANQUE = 27100, IDC_BIC = 27090, IDC_IBAN = 27091, IDC_RUM = 27092,
         IDC_SEQUENCE = 28406 };
  // The item data of the payment's own account.
  static constexpr int kComptePaiement = 4;

  // Edits `paiement` (a payment record) in place; its saving is the caller's.
  explicit CModifRIBDlg(uint8_t* paiement, QWidget* parent = nullptr);
  QListWidget* GetComptes() const { return m_comptes; }
  QLineEdit* GetIban() const { return m_iban; }
  // The line with item data `donnee` chosen (-1: none).
  void ChoisirCompte(int donnee);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Afficher();
  void CopierCompteClient(const uint8_t* client, int index);
  uint8_t* m_paiement;
  std::vector<uint8_t> m_tiers;        // the party's record, empty when none
  bool m_fournisseur = false;
  std::vector<uint8_t> m_propre;       // the payment as opened, when its account is remembered
  bool m_compteRetenu = false, m_mandatRetenu = false;
  QListWidget* m_comptes = nullptr;
  QLineEdit* m_nomBanque = nullptr;
  QLineEdit* m_bic = nullptr;
  QLineEdit* m_iban = nullptr;
  QLineEdit* m_rum = nullptr;
  QComboBox* m_sequence = nullptr;
};
