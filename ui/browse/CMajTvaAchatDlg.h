#pragma once
// CMajTvaAchatDlg: "Mise à jour de la TVA pour vos achats": asks the
// purchase VAT code that the lists of articles and families write into the
// selected records. The list shows the company's ten VAT rates, the
// current code selected (code 0: the first rate).
#include <cstdint>

#include "ui/GDialog.h"

class QComboBox;

class CMajTvaAchatDlg : public GDialog {
 public:
  enum { IDD = 28173, ctlCode = 27138 };
  CMajTvaAchatDlg(uint8_t code, QWidget* parent);
  // After IDOK: the code chosen.
  uint8_t GetCode() const { return m_code; }
  QComboBox* GetCombo() const { return m_combo; }

 protected:
  void OnOK() override;

 private:
  QComboBox* m_combo;
  uint8_t m_code;
};
