#pragma once
// COptionDEB: the general page of the declaration of exchanges of goods:
// the period, the flow (dispatches or arrivals) and the models of the
// simplified and of the detailed declaration. Each model combo lists the
// models of its family again when it is opened, the provider's model (else
// the family's last one) selected, else the first.
#include <functional>

#include <QComboBox>

#include "reports/framework/COptionPeriode.h"

class QRadioButton;
class SPreparePrintAllDEB;

// A combo that says when its list is about to open.
class CDropDownCombo : public QComboBox {
 public:
  CDropDownCombo(int id, QWidget* parent);
  std::function<void()> onDropDown;
  void showPopup() override;
};

class COptionDEB : public COptionPeriode {
 public:
  enum { IDD = 4302, IDC_DISPATCHES = 25753, IDC_ARRIVALS = 25754, IDC_SIMPLIFIED = 25815, IDC_DETAILED = 27019 };

  explicit COptionDEB(QWidget* parent = nullptr);

  // Before the page is shown.
  void SetProvider(SPreparePrintAllDEB* provider) { m_provider = provider; }
  void OnInitDialog() override;
  void OnExpedition();
  void OnIntroduction();
  void OnDropdownDetaillee();
  void OnDropdownSimplifiee();

  QRadioButton* GetDispatchesButton() const { return m_dispatches; }
  QRadioButton* GetArrivalsButton() const { return m_arrivals; }
  QComboBox* GetSimplifiedCombo() const { return m_simplified; }
  QComboBox* GetDetailedCombo() const { return m_detailed; }

 private:
  // Fills `combo` with the models of `family`, `model` (filled from the
  // family's key when empty) selected.
  void FillModels(QComboBox* combo, const Chaine& family, Chaine& model);

  SPreparePrintAllDEB* m_provider = nullptr;
  QRadioButton* m_dispatches = nullptr;
  QRadioButton* m_arrivals = nullptr;
  CDropDownCombo* m_simplified = nullptr;
  CDropDownCombo* m_detailed = nullptr;
};
