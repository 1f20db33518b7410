#pragma once
// CNewPrefDEB: the preferences page "D.E.B.", the defaults of the intra-EU
// trade declaration for arrivals ("Introduction") and dispatches
// ("Expédition"), one flow shown at a time: the regimes of sales and of
// credit notes and the delivery-condition number. The page edits the
// application's company record in place; once a value changed the sheet's
// OK checks them all.
#include "management/app/preferences/CNewPrefPage.h"

class EEditCondLiv;
class EEditModeTrans;
class EEditNatureTrans;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class CNewPrefDEB : public CNewPrefPage {
 public:
  enum {
    IDD = 4360, IDC_INTRODUCTION = 25597, IDC_EXPEDITION = 25604, IDC_REGIME = 25813, IDC_AVOIRS = 26374,
    IDC_CONDITION = 25690, IDC_SPIN_CONDITION = 26782, IDC_NATURE = 25812, IDC_CONDITIONS = 25687,
    IDC_TRANSPORT = 25694
  };

  explicit CNewPrefDEB(uint8_t* record, QWidget* parent = nullptr);

  QRadioButton* GetIntroduction() const { return m_introduction; }
  QRadioButton* GetExpedition() const { return m_expedition; }
  QLineEdit* GetRegime() const { return m_regime; }
  QLineEdit* GetAvoirs() const { return m_avoirs; }
  QLineEdit* GetCondition() const { return m_condition; }
  QSpinBox* GetSpinCondition() const { return m_spin; }
  EEditNatureTrans* GetNature() const { return m_nature; }
  EEditCondLiv* GetConditions() const { return m_conditions; }
  EEditModeTrans* GetTransport() const { return m_transport; }
  // Shows the fields of dispatches (`expedition`) or arrivals.
  void ShowFlow(bool expedition);
  // The typed values into the fields of the flow shown.
  void OnEditChanged(int id);

 protected:
  void OnInitDialog() override;

 private:
  uint8_t* m_record;
  QRadioButton* m_introduction = nullptr;
  QRadioButton* m_expedition = nullptr;
  QLineEdit* m_regime = nullptr;
  QLineEdit* m_avoirs = nullptr;
  QLineEdit* m_condition = nullptr;
  QSpinBox* m_spin = nullptr;
  EEditNatureTrans* m_nature = nullptr;
  EEditCondLiv* m_conditions = nullptr;
  EEditModeTrans* m_transport = nullptr;
  bool m_showing = false;
};
