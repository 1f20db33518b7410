#pragma once
// CPrefFidelite: the preferences page "Caisse": the last numbers used of
// the purchase vouchers and of the gift cheques, edited in the company
// record in place; the sheet's OK checks them against the maximum and the
// vouchers already issued (CheckNumero).
#include <vector>

#include "management/app/preferences/CNewPrefPage.h"

class EEditCodejal;
class EEditNoCompta;
class QLineEdit;
class QSpinBox;

class CPrefFidelite : public CNewPrefPage {
 public:
  enum { IDD = 4604, IDC_BON_ACHAT = 26695, IDC_CHEQUE_CADEAU = 26696, IDS_GROUPE_NUMEROS = 28175 };
  enum {
    IDC_ABONNEMENT = 26702, IDC_OPEN_SCALE = 28320, IDC_FIDELITE = 26690, IDC_DUREE = 26692, IDC_SPIN_DUREE = 25708,
    IDC_REPORT = 27397, IDC_SUPPRESSION_BON = 28150, IDC_VENTES_COMPTOIR = 27389, IDC_REGL_COMPTOIR = 27391,
    IDC_COMPTE_CAISSE = 26772, IDC_COMPTE_BONS = 26773, IDC_COMPTE_RETRAIT = 26774, IDC_COMPTE_PROFIT = 26775,
    IDC_COMPTE_PERTE = 26776, IDC_JOURNAL_CAISSE = 27390, IDC_RESERVES = 28313
  };
  enum { IDS_MAXIMUM = 5569, IDS_DERNIER_NUMERO = 5862 };

  explicit CPrefFidelite(uint8_t* record, QWidget* parent = nullptr);

  // The number edit of voucher kind `kind` (1 purchase vouchers, 2 gift
  // cheques); null for another kind or before the page is shown.
  QLineEdit* GetEdit(int kind) const;
  // Whether the stored last number of `kind` is usable: below the maximum,
  // not negative, and not behind a voucher already issued (its message
  // shown otherwise).
  bool CheckNumero(QWidget* parent, int kind) const;
  // The account field `id` of the page.
  EEditNoCompta* GetCompte(int id) const;
  EEditCodejal* GetJournal() const { return m_journal; }
  QSpinBox* GetDuree() const { return m_duree; }

 protected:
  void OnInitDialog() override;

 private:
  void OnEdited(int kind);

  uint8_t* m_record;
  QLineEdit* m_bonAchat = nullptr;
  QLineEdit* m_chequeCadeau = nullptr;
  std::vector<EEditNoCompta*> m_comptes;
  EEditCodejal* m_journal = nullptr;
  QSpinBox* m_duree = nullptr;
};
