#pragma once
// CLocalisationView: the record window of one stock location: its code
// (typed once, for a new location) and label. An empty code is refused at
// the save; changes need right 86; a location is never deleted from here.
#include "management/recordviews/CFicheCodeView.h"

class CLocalisationView : public CFicheCodeView {
 public:
  enum { IDD = 4006, IDC_CODE = 25262, IDC_LIBELLE = 25264 };
  static constexpr int kRightLocalisations = 86;

  explicit CLocalisationView(QWidget* parent = nullptr);
  void OnInitialUpdate() override;
  void UpdateControls() override;
};
