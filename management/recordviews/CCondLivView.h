#pragma once
// CCondLivView: the record window of one delivery condition: its code
// (typed once, for a new condition), label and flat amount of accessory
// costs. An empty code is refused at the save; changes need right 98; a
// condition is never deleted from here.
#include "ui/views/CFichiersView.h"

class EEdit;
class QAction;

class CCondLivView : public CFichiersView {
 public:
  enum { IDD = 4005, IDC_CODE = 25262, IDC_LIBELLE = 25264, IDC_FORFAIT = 26369 };
  static constexpr int kRightConditions = 98;
  // "Vous devez saisir un code..."
  static constexpr unsigned kCodeVide = 5652;

  explicit CCondLivView(QWidget* parent = nullptr);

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
