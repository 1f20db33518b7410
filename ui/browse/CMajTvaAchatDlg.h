#pragma once
// CMajTvaAchatDlg: asks the purchase VAT code that the lists of articles
// and families write into the selected records. The combo lists the
// company's VAT rates, the current code selected.
#include <cstdint>

#include "ui/GDialog.h"

class QComboBox;

class CMajTvaAchatDlg : public GDialog {
 public:
  enum { ctlCode = 43100 };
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
