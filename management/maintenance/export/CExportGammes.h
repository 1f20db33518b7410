#pragma once
// CExportGammes: which variant axis to export, and from which code to
// which: one radio button per axis (titled by the axis table's header),
// the code-from combo and the code-to combo on the chosen axis's codes,
// the to combo starting on the last code. Changing the axis binds both
// combos again. User-interface thread.
#include "base/Chaine.h"
#include "ui/GDialog.h"

class EEditGamme;
class QRadioButton;

class CExportGammes : public GDialog {
 public:
  enum {
    IDD = 4617,
    IDC_AXE1 = 27478,
    IDC_AXE2 = 26368,
    IDC_AXE3 = 26369,
    IDC_CODE_DE = 27567,
    IDC_CODE_A = 27568,
  };

  explicit CExportGammes(QWidget* parent = nullptr);

  // 1 to 3.
  int GetAxe() const { return m_axe; }
  void SetAxe(int axe);
  // The codes the combos hold; empty when a combo holds none.
  Chaine GetCodeDe() const;
  Chaine GetCodeA() const;
  EEditGamme* GetComboDe() const { return m_de; }
  EEditGamme* GetComboA() const { return m_a; }
  QRadioButton* GetAxeButton(int axe) const { return m_axes[axe - 1]; }

 protected:
  bool OnInitDialog() override;

 private:
  void InitCombos();

  QRadioButton* m_axes[3] = {};
  EEditGamme* m_de = nullptr;
  EEditGamme* m_a = nullptr;
  int m_axe = 1;
};
