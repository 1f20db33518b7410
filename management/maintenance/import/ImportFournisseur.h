#pragma once
// The import of suppliers (command 20046): the wizard ImportFournisseur,
// whose check wants the supplier's code (or, with automatic codes, its
// company name), and its options page PImpFournisseur: the family and the
// payment mode of the suppliers the import creates, and three boxes kept
// with the import's format (copy the order address into an empty pick-up
// address, automatic codes, automatic account numbers). The rows are
// written by the supplier table's import rules (CFourn, CFournImport).
#include "management/maintenance/import/ImportClient.h"

class EEditFamFrnCode;

class PImpFournisseur : public PImpTiersPage {
 public:
  enum { IDD = 4255, IDC_FAMILLE = 26713, IDC_MODE_REGL = 25205, IDC_COPIER = 25561, IDC_CODES = 25566,
         IDC_COMPTES = 25567 };
  PImpFournisseur();

  EEditFamFrnCode* GetFamille() const { return m_famille; }
  EEditModeRegl* GetModeRegl() const { return m_modeRegl; }

 protected:
  void Preparer() override;
  void EcrireOptions(const std::vector<bool>& flags) override;

 private:
  EEditFamFrnCode* m_famille;
  EEditModeRegl* m_modeRegl;
};

class ImportFournisseur : public ImportWizard {
 public:
  ImportFournisseur(const Chaine& title, QWidget* parent) : ImportWizard(title, parent) {}
  bool CheckAssociations() override;
};
