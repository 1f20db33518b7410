#pragma once
// CTableauDeBordProp: the dashboard's properties ("Tableau de Bord"):
// whether the dashboard opens with a dossier, and the template folder
// chosen among the sub-folders of the template root. After OK the caller
// reads whether the choice changed, so that its next refresh uses it.
#include "base/Chaine.h"
#include "ui/GDialog.h"

class QCheckBox;
class QComboBox;
class QPushButton;

class CTableauDeBordProp : public GDialog {
 public:
  enum { kTemplateId = 4501, ctlDemarrage = 26356, ctlModele = 26231 };
  explicit CTableauDeBordProp(QWidget* parent = nullptr);

  // Fills the combo with the sub-folders of `folder`, sorted without
  // regard to case.
  void FillModelCombo(const Chaine& folder);
  // After OK: whether another template was chosen.
  bool IsTemplateChanged() const { return m_templateChanged; }

  QCheckBox* GetStartupCheck() const { return m_startup; }
  QComboBox* GetModelCombo() const { return m_models; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  QCheckBox* m_startup;
  QComboBox* m_models;
  QPushButton *m_ok, *m_cancel;
  bool m_templateChanged = false;
};
