#pragma once
// The import of postcodes (command 20154): the wizard ImportVilles, whose
// check wants the postcode, and its options page PImpVilles: the country
// of the postcodes the import creates, the dossier's country first. The
// rows are written by the postcode table's import rules (CVilles,
// EVillesAuxImport).
#include "base/Chaine.h"
#include "reports/framework/ImportWizard.h"
#include "ui/wizard/CWizPropertyPage.h"

class QComboBox;

class PImpVilles : public CWizPropertyPage {
 public:
  enum { IDD = 4396, IDC_PAYS = 26864 };
  PImpVilles();
  QComboBox* GetPays() const { return m_pays; }

 protected:
  void initializePage() override;
  bool validatePage() override;
  void cleanupPage() override;

 private:
  void Quitter();
  QComboBox* m_pays;
  bool m_prete = false;
};

class ImportVilles : public ImportWizard {
 public:
  ImportVilles(const Chaine& title, QWidget* parent) : ImportWizard(title, parent) {}
  bool CheckAssociations() override;
};
