#pragma once
// CChoixDepotParDefaut: the choice of the logged-in user's default depot,
// the depot that every new document he creates takes. OK stores it for him
// and makes it the program's current depot at once.
#include "ui/GDialog.h"

class CTralonApp;
class QComboBox;
class QLabel;

class CChoixDepotParDefaut : public GDialog {
 public:
  enum { IDD = 28125, IDC_USER = 28233, IDC_DEPOTS = 26241 };

  CChoixDepotParDefaut(CTralonApp& app, QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CTralonApp& m_app;
  QLabel* m_user;
  QComboBox* m_depots;
};
