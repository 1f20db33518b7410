#pragma once
// CBanqueView: the record window of one of the company's banks: code
// (typed once, for a new bank) and name over four pages: "Adresse",
// "Comptabilité", "Infos." and "IBAN / N° émetteur". It holds the
// address, issuer number, IBAN, BIC
// and, for a French or empty IBAN, the French bank identity (RIB) kept in
// step with the IBAN (CBanqueFiche); its accounting (bank journal,
// account, how its entries are booked), its SEPA settings (creditor
// identifier, file options, the advanced options of CSepaOptions) and its
// memo. The save refuses an empty code, asks about an invalid IBAN and
// drops an invalid BIC with a message; the memo is written with the bank,
// in its transaction. Changes need right 62; a bank is never deleted from
// here.
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "management/recordviews/CFicheTravailView.h"

class ERichEditCtrl;
class QComboBox;
class EEdit;
class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class EPropertySheet;

class CBanqueView : public CFicheTravailView {
 public:
  enum { IDD = 4103, IDC_CODE = 26949, IDC_LIBELLE = 26952, IDC_ADRESSE = 26953, IDC_IBAN = 26190 };
  enum { IDC_BIC = 26009, IDC_BANQUE = 26957, IDC_GUICHET = 26960, IDC_COMPTE = 26961, IDC_CLE = 26964 };
  enum { IDC_EMETTEUR = 26966, IDC_JOURNAL = 26968, IDC_NUMERO_COMPTE = 26970, IDC_COMPTABILISATION = 26241,
         IDC_ICS = 26967, IDC_ETEBAC = 26054, IDC_UTF8 = 26055, IDC_HEURE_LOCALE = 28368, IDC_SEPA = 64460,
         IDC_INFOS = 26980 };
  static constexpr int kRightBanques = 62;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;
  // "Clef R.I.B. inexacte\nVoulez-vous la vérifier ?"
  static constexpr unsigned kIbanInexact = 4081;
  // "La valeur du BIC est inexacte. Elle ne sera pas conservée"
  static constexpr unsigned kBicInexact = 7388;

  // The pages, in their order.
  enum Page { pageAdresse, pageComptabilite, pageInfos, pageIban, kNbPages };

  explicit CBanqueView(QWidget* parent = nullptr);
  ~CBanqueView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;
  // A copy takes a code of its own.
  void ClearCopiedFields(uint8_t* record) override;

  EEdit* GetCodeEdit() const { return m_code; }
  QLineEdit* GetIbanEdit() const { return m_iban; }
  EEdit* GetRibEdit(int field) const { return m_rib[field]; }
  EEdit* GetBicEdit() const { return m_bic; }
  QGroupBox* GetRibGroup() const { return m_ribGroup; }
  QComboBox* GetComptabilisation() const { return m_comptabilisation; }
  ERichEditCtrl* GetInfos() const { return m_infos; }
  EPropertySheet* GetSheet() const { return m_sheet; }
  void ShowPage(Page page);
  // "Options avancées SEPA": the options of the bank after OK.
  void OnOptionsSepa();

 private:
  void ShowIban();
  void ShowRib();
  bool ValiderFiche() override;
  // The memo, when it was changed.
  bool EcrireTravail() override;
  void ChargerMemo();
  Chaine CodeMemo();

  EPropertySheet* m_sheet = nullptr;
  QWidget* m_pages[kNbPages] = {};
  EEdit* m_code = nullptr;
  QLineEdit* m_iban = nullptr;
  EEdit* m_bic = nullptr;
  EEdit* m_journal = nullptr;
  EEdit* m_numeroCompte = nullptr;
  EEdit* m_rib[4] = {};
  QGroupBox* m_ribGroup = nullptr;
  QComboBox* m_comptabilisation = nullptr;
  std::vector<std::pair<QCheckBox*, int>> m_cases;
  ERichEditCtrl* m_infos = nullptr;
  bool m_memoModifie = false;
};
