#pragma once
// CMessageCalculTarif: the question asked before the choice of the price
// that the purchase price and the coefficients give is changed: HT (1) or
// TTC (2), the current choice preselected. OK or Cancel.
#include "ui/GDialog.h"

class QRadioButton;

class CMessageCalculTarif : public GDialog {
 public:
  enum { IDS_TEXTE = 6905, IDS_HT = 4675, IDS_TTC = 4676 };
  CMessageCalculTarif(bool ttc, QWidget* parent);
  // The last choice: true for the TTC price.
  bool GetAnswer() const { return m_answer; }
  void OnRadioButtonClicked(int id);
  QRadioButton* GetRadio(int id) const { return id == 2 ? m_ttc : m_ht; }

 private:
  bool m_answer;
  QRadioButton* m_ht = nullptr;
  QRadioButton* m_ttc = nullptr;
};
