#pragma once
// CDepartView: the record window of one department: its code (typed once),
// name and country; a new department lies in the company's country.
// Right 98.
#include "management/recordviews/CFicheCodeView.h"

class CPays;
class QComboBox;
class RecordCombo;

class CDepartView : public CFicheCodeView {
 public:
  enum { IDD = 4100, IDC_CODE = 26877, IDC_NOM = 26878, IDC_PAYS = 26864 };
  static constexpr int kRight = 98;

  explicit CDepartView(QWidget* parent = nullptr);
  void UpdateControls() override;
  QComboBox* GetPays() const;

 private:
  RecordCombo* m_pays = nullptr;
};
