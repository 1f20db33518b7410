#pragma once
// CCPView: the record window of one post code: the code (typed once), the
// town, the country and the department, typed as a code or chosen by name
// among the departments of the post code's country; a new country lists
// its own departments. A new post code lies in the country its list shows.
// Right 98.
#include "management/recordviews/CFicheCodeView.h"

class QComboBox;
class RecordCombo;

class CCPView : public CFicheCodeView {
 public:
  enum { IDD = 4098, IDC_CODE = 26870, IDC_NOM = 26872, IDC_PAYS = 26864, IDC_DEPT = 26866, IDC_DEPT_NOM = 26867 };
  static constexpr int kRight = 98;

  explicit CCPView(QWidget* parent = nullptr);
  void OnInitialUpdate() override;
  void UpdateControls() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;

  QComboBox* GetPays() const;
  QComboBox* GetDepartements() const { return m_departements; }

 private:
  // The departments of the record's country, by name.
  void RemplirDepartements();
  void MontrerDepartement();

  RecordCombo* m_pays = nullptr;
  QComboBox* m_departements = nullptr;
};
