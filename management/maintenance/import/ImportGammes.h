#pragma once
// The import of the values of one variant axis (command 20422): the axis
// chosen in CImportGammes (the axes of the dossier, by their captions),
// then the wizard ImportGammes on that axis's table, whose check wants the
// code of that axis's own table. The rows are written by the axis table's
// import rules (CGamme1 and its kin: a code longer than the axis allows is
// refused).
#include "base/Chaine.h"
#include "reports/framework/ImportWizard.h"
#include "ui/GDialog.h"

class QRadioButton;

class CImportGammes : public GDialog {
 public:
  enum { IDD = 4737, IDC_GAMME1 = 27478, IDC_GAMME2 = 26368, IDC_GAMME3 = 26369 };
  // The radio buttons of the dossier's axes, the first chosen.
  CImportGammes();

  // The chosen axis, 1 to 3.
  int m_nGamme = 1;
  QRadioButton* GetGamme(int axe) const { return m_gammes[axe - 1]; }

 private:
  QRadioButton* m_gammes[3];
};

class ImportGammes : public ImportWizard {
 public:
  // `axe`: the axis imported, 1 to 3.
  ImportGammes(const Chaine& title, QWidget* parent, int axe) : ImportWizard(title, parent), m_axe(axe) {}
  bool CheckAssociations() override;
  // The code rubric of an axis's table (0 for no such axis).
  static uint32_t RubriqueCode(int axe);
  // The dictionary id of an axis's table, as the dossier's dictionary
  // names it ("Gamme1" to "Gamme3"); 0 when it has none.
  static uint32_t TableAxe(int axe);

 private:
  int m_axe;
};
