#pragma once
// CGammeView: the record window of one value of a variant axis (any of the
// three axis tables): its code, typed once and at most as long as the
// company's code length for the axis, and its label. A new value opened
// from a list with a search text takes it as label and its first nine
// characters as code, unless a value has that code already. Nothing can be
// changed in an axis the company does not use; an empty code is refused at
// the save; a value is never deleted from here.
#include "management/recordviews/CFicheCodeView.h"

class CGammeView : public CFicheCodeView {
 public:
  enum { IDD = 4721, IDC_CODE = 25262, IDC_LIBELLE = 25264 };
  // "Accès impossible, vous devez définir la structure de vos gammes ..."
  static constexpr unsigned kAxeInutilise = 6989;

  explicit CGammeView(QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  bool CanModify() override;

  EEdit* GetLibelleEdit() const { return GetEdit(IDC_LIBELLE); }
  // The axis of the window's table: 1, 2 or 3 (0: none).
  int GetAxe() const;
};
