#pragma once
// CUniteView: the record window of one unit: its code (typed once, for a
// new unit) and label. An empty code is refused at the save; changes need
// right 83; a unit is never deleted from here.
#include "ui/views/CFichiersView.h"

class EEdit;
class QAction;

class CUniteView : public CFichiersView {
 public:
  enum { IDD = 4228, IDC_CODE = 25262, IDC_LIBELLE = 25264 };
  static constexpr int kRightUnites = 83;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;

  explicit CUniteView(QWidget* parent = nullptr);

  void OnInitialUpdate() override;
  void UpdateControls() override;
  bool CanModify() override;
  bool Validate() override;
  void OnDelete() override {}
  void OnUpdateDelete(QAction* action) const;

  EEdit* GetCodeEdit() const { return m_code; }

 protected:
  // A copy takes a code of its own.
  void ClearCopiedFields(uint8_t* record) override;

 private:
  EEdit* m_code = nullptr;
};
