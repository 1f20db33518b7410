#pragma once
// CBanqueView: the record window of one of the company's banks: code
// (typed once, for a new bank), name, address, issuer number, IBAN, BIC
// and, for a French or empty IBAN, the French bank identity (RIB) kept in
// step with the IBAN (CBanqueFiche). The save refuses an empty code, asks
// about an invalid IBAN and drops an invalid BIC with a message. Changes
// need right 62; a bank is never deleted from here.
#include "ui/views/CFichiersView.h"

class EEdit;
class QAction;
class QGroupBox;
class QLineEdit;

class CBanqueView : public CFichiersView {
 public:
  enum { IDD = 4103, IDC_CODE = 26949, IDC_LIBELLE = 26952, IDC_ADRESSE = 26953, IDC_IBAN = 26190 };
  enum { IDC_BIC = 26009, IDC_BANQUE = 26957, IDC_GUICHET = 26960, IDC_COMPTE = 26961, IDC_CLE = 26964 };
  enum { IDC_EMETTEUR = 26966 };
  static constexpr int kRightBanques = 62;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;
  // "Clef R.I.B. inexacte\nVoulez-vous la vérifier ?"
  static constexpr unsigned kIbanInexact = 4081;
  // "La valeur du BIC est inexacte. Elle ne sera pas conservée"
  static constexpr unsigned kBicInexact = 7388;

  explicit CBanqueView(QWidget* parent = nullptr);
  ~CBanqueView() override;

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  bool Validate() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;

  EEdit* GetCodeEdit() const { return m_code; }
  QLineEdit* GetIbanEdit() const { return m_iban; }
  EEdit* GetRibEdit(int field) const { return m_rib[field]; }
  EEdit* GetBicEdit() const { return m_bic; }
  QGroupBox* GetRibGroup() const { return m_ribGroup; }

 private:
  void ShowIban();
  void ShowRib();

  EEdit* m_code = nullptr;
  QLineEdit* m_iban = nullptr;
  EEdit* m_bic = nullptr;
  EEdit* m_rib[4] = {};
  QGroupBox* m_ribGroup = nullptr;
};
