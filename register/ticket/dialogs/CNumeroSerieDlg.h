#pragma once
// CNumeroSerieDlg ("Numéro de série"): the serial number of a ticket
// line, typed into the line record given; the caller writes the line on
// OK and gives the record back otherwise. User-interface thread.
#include <cstdint>

#include "register/touch/CCaisseDialog.h"

class ETactileEdit;

class CNumeroSerieDlg : public CCaisseDialog {
  Q_OBJECT

 public:
  enum : int { IDD = 4714, IDC_NUMERO = 26367 };

  CNumeroSerieDlg(QWidget* parent, uint8_t* ligne);
  ETactileEdit* GetEdit() const { return m_numero; }

 protected:
  bool OnInitDialog() override;

 private:
  uint8_t* m_ligne;
  ETactileEdit* m_numero = nullptr;
};
