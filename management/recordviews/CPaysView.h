#pragma once
// CPaysView: the record window of one country: its name, its two-letter
// ISO code (typed, or chosen among the European Union's countries) and
// whether it belongs to the European Union. A new country takes the number
// after the last one. Changes need right 98; a country is never deleted
// from here.
#include "ui/views/CFichiersView.h"

class EEdit;
class QAction;
class QCheckBox;
class QComboBox;

class CPaysView : public CFichiersView {
 public:
  enum { IDD = 4099, IDC_NOM = 26874, IDC_CODE = 26864, IDC_UE = 26984 };
  static constexpr int kRightPays = 98;
  static constexpr int kLongueurCode = 2;

  explicit CPaysView(QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  bool Validate() override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;

  EEdit* GetNomEdit() const { return m_nom; }
  QComboBox* GetCode() const { return m_code; }
  QCheckBox* GetUE() const { return m_ue; }

 protected:
  // A copy takes a number of its own.
  void ClearCopiedFields(uint8_t* record) override;

 private:
  EEdit* m_nom = nullptr;
  QComboBox* m_code = nullptr;
  QCheckBox* m_ue = nullptr;
  bool m_filling = false;
};
