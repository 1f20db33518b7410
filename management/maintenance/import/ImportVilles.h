#pragma once
// The import of postcodes (command 20154): the wizard ImportVilles, whose
// check wants the postcode, and its options page PImpVilles: the country
// of the postcodes the import creates, the dossier's country first. The
// rows are written by the postcode table's import rules (CVilles,
// EVillesAuxImport).
//
// PImpChoixPage is the base of the import pages of one choice in a combo:
// filled the first time the page shows, read back when it is left,
// forwards or backwards.
#include "base/Chaine.h"
#include "reports/framework/ImportWizard.h"

class QComboBox;

class PImpChoixPage : public ImportOptionPage {
 public:
  PImpChoixPage(unsigned templateId, unsigned labelId, QComboBox* combo);
  QComboBox* GetCombo() const { return m_combo; }

 protected:
  void initializePage() override;
  void LeavePage() override;
  // Fills the combo, once; writes its choice into the options.
  virtual void Remplir(QComboBox* combo) = 0;
  virtual void Ecrire(const QComboBox* combo) = 0;

 private:
  QComboBox* m_combo;
  bool m_prete = false;
};

class PImpVilles : public PImpChoixPage {
 public:
  enum { IDD = 4396, IDC_PAYS = 26864 };
  PImpVilles();
  QComboBox* GetPays() const { return GetCombo(); }

 protected:
  void Remplir(QComboBox* combo) override;
  void Ecrire(const QComboBox* combo) override;
};

class ImportVilles : public ImportWizard {
 public:
  ImportVilles(const Chaine& title, QWidget* parent) : ImportWizard(title, parent) {}
  bool CheckAssociations() override;
};
