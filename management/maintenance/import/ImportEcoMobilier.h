#pragma once
// The imports of the furniture eco-contribution: its codes (command 20803)
// and its scales (20805), one wizard class, ImportEcoMobilier, which
// accepts any association, and one options page, CImportEcoMobilier: the
// collecting organisation of the records the import creates, "Valdelia"
// at each start (EEcoMobilierAuxImport; the rows are written by
// CEcoMobilier and CBaremeEcoMobilier).
#include "management/maintenance/import/ImportVilles.h"

class EComboBox;

class CImportEcoMobilier : public PImpChoixPage {
 public:
  enum { IDD = 28182, IDC_ORGANISME = 26241 };
  CImportEcoMobilier();
  EComboBox* GetOrganisme() const;

 protected:
  void Remplir(QComboBox* combo) override;
  void Ecrire(const QComboBox* combo) override;
};

class ImportEcoMobilier : public ImportWizard {
 public:
  ImportEcoMobilier(const Chaine& title, QWidget* parent) : ImportWizard(title, parent) {}
  bool CheckAssociations() override { return true; }
};
