#pragma once
// CPaysView: the record window of one country: its name, its two-letter
// ISO code (typed, or chosen among the European Union's countries) and
// whether it belongs to the European Union. A new country takes the number
// after the last one. Changes need right 98; a country is never deleted
// from here.
#include "management/recordviews/CFicheCodeView.h"

class QCheckBox;
class QComboBox;

class CPaysView : public CFicheCodeView {
 public:
  enum { IDD = 4099, IDC_NOM = 26874, IDC_CODE = 26864, IDC_UE = 26984 };
  static constexpr int kRightPays = 98;
  static constexpr int kLongueurCode = 2;

  explicit CPaysView(QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  void UpdateControls() override;
  // The ISO code typed goes to the record.
  bool Validate() override;

  EEdit* GetNomEdit() const { return GetEdit(IDC_NOM); }
  QComboBox* GetCode() const { return m_code; }
  QCheckBox* GetUE() const { return m_ue; }

 private:
  QComboBox* m_code = nullptr;
  QCheckBox* m_ue = nullptr;
  bool m_filling = false;
};
