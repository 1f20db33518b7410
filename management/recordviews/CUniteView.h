#pragma once
// CUniteView: the record window of one unit: its code (typed once, for a
// new unit) and label. An empty code is refused at the save; changes need
// right 83; a unit is never deleted from here.
#include "management/recordviews/CFicheCodeView.h"

class CUniteView : public CFicheCodeView {
 public:
  enum { IDD = 4228, IDC_CODE = 25262, IDC_LIBELLE = 25264 };
  static constexpr int kRightUnites = 83;

  explicit CUniteView(QWidget* parent = nullptr);
  void OnInitialUpdate() override;
};
