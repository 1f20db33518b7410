#pragma once
// CPrefFidelite: the preferences page "Caisse": the last numbers used of
// the purchase vouchers and of the gift cheques, edited in the company
// record in place; the sheet's OK checks them against the maximum and the
// vouchers already issued (CheckNumero).
#include "management/app/preferences/CNewPrefPage.h"

class QLineEdit;

class CPrefFidelite : public CNewPrefPage {
 public:
  enum { IDD = 4604, IDC_BON_ACHAT = 26695, IDC_CHEQUE_CADEAU = 26696, IDS_GROUPE_NUMEROS = 28175 };
  enum { IDS_MAXIMUM = 5569, IDS_DERNIER_NUMERO = 5862 };

  explicit CPrefFidelite(uint8_t* record, QWidget* parent = nullptr);

  // The number edit of voucher kind `kind` (1 purchase vouchers, 2 gift
  // cheques); null for another kind or before the page is shown.
  QLineEdit* GetEdit(int kind) const;
  // Whether the stored last number of `kind` is usable: below the maximum,
  // not negative, and not behind a voucher already issued (its message
  // shown otherwise).
  bool CheckNumero(QWidget* parent, int kind) const;

 protected:
  void OnInitDialog() override;

 private:
  void OnEdited(int kind);

  uint8_t* m_record;
  QLineEdit* m_bonAchat = nullptr;
  QLineEdit* m_chequeCadeau = nullptr;
};
