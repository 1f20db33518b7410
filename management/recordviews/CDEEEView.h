#pragma once
// CDEEEView: the record window of one scale of the electrical and
// electronic equipment waste contribution: its label (the window's title),
// the amount including tax and a long description kept as rich text. A new
// scale opened from its list takes the list's search text as label and is
// ready to save. Right 251.
#include "base/Chaine.h"
#include "management/recordviews/CFicheCodeView.h"

class ERichEditCtrl;

class CDEEEView : public CFicheCodeView {
 public:
  enum { IDD = 4753, IDC_LIBELLE = 25264, IDC_MONTANT = 26533, IDC_DESCRIPTION = 26980 };
  static constexpr int kRight = 251;

  explicit CDEEEView(QWidget* parent = nullptr);
  void OnInitialUpdate() override;
  void UpdateControls() override;
  // The description's rich text is written after the record, in the
  // record's transaction.
  bool Validate() override;
  void AfterSave() override;
  bool Save() override;

  ERichEditCtrl* GetDescription() const { return m_description; }

 private:
  void ChargerDescription();
  ERichEditCtrl* m_description;
  Chaine m_rtf;
  bool m_descriptionEcrite = false;
};
