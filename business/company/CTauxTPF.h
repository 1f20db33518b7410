#pragma once
// CTauxTPF: the page of the parafiscal-tax codes 1-9 of the rate sheet: a
// rate, or an amount per kilogram, and the purchase and sales accounts. It
// edits the company record in place; the amounts wait in the page until
// the sheet stores them (the record holds an amount in hundredths).
#include <QWidget>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

class CTauxTPF : public QWidget {
 public:
  static constexpr unsigned kTemplateId = 4156;
  static constexpr int kCodes[9] = {26900, 26903, 26905, 26837, 26839, 26843, 26849, 26852, 26854};
  enum : int { ctlTaux = 26761, ctlMontant = 26762, ctlAchat = 26755, ctlVente = 26758, ctlRadioTaux = 28138,
               ctlRadioMontant = 27336 };

  CTauxTPF(uint8_t* societe, QWidget* parent);

  // Shows TPF code 1-9, the one shown before kept first.
  void AfficherCode(int code);
  // Keeps what the controls hold.
  void Sauver();
  // The amount per kilogram typed for a code.
  double GetMontant(int code) const { return m_montants[code]; }

 private:
  void ChoisirParKg(bool parKg);

  uint8_t* m_societe;
  int m_code = -1;
  double m_montants[10] = {};
  QButtonGroup* m_boutonsCode;
  QLineEdit *m_taux, *m_montant, *m_achat, *m_vente;
  QRadioButton *m_radioTaux, *m_radioMontant;
};
