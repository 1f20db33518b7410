#pragma once
// The import of customers (command 20044): the wizard ImportClient, whose
// check wants the customer's code (or, with automatic codes, its company
// name), and its options page PImpClient: the family, payment mode,
// representative and status of the customers the import creates, and
// three boxes kept with the import's format (copy the billing address
// into an empty delivery address, automatic codes, automatic account
// numbers). The rows are written by the customer table's import rules
// (CClient, EClientAuxImport).
//
// PImpTiersPage is the base of the party pages: three boxes read from the
// format's user text ("1,0,1") when the page shows and written back with
// the options when it is left, forwards or backwards.
#include <vector>

#include "base/Chaine.h"
#include "reports/framework/ImportWizard.h"

class EClientAuxImport;
class EEditFamCliCode;
class EEditCodeRepr;
class EEditModeRegl;
class QCheckBox;
class QComboBox;
class QVBoxLayout;

class PImpTiersPage : public ImportOptionPage {
 public:
  // `templateId`: the page's number and title; `introId`: its first
  // text; the three boxes' texts and control numbers.
  PImpTiersPage(unsigned templateId, unsigned introId, const unsigned (&boxes)[3][2]);

  QCheckBox* GetBox(int index) const { return m_boxes[index]; }

 protected:
  void initializePage() override;
  void LeavePage() override;
  // The page's own fields filled, the first time it shows.
  virtual void Preparer() {}
  // The page's options into the auxiliary data, the boxes given.
  virtual void EcrireOptions(const std::vector<bool>& flags) = 0;
  // Where the page's own fields go, between the text and the boxes.
  QVBoxLayout* m_layout;

 private:
  QCheckBox* m_boxes[3];
  bool m_prete = false;
};

class PImpClient : public PImpTiersPage {
 public:
  enum { IDD = 4247, IDC_FAMILLE = 26713, IDC_MODE_REGL = 25205, IDC_COMMERCIAL = 25207, IDC_STATUT = 26236,
         IDC_COPIER = 25561, IDC_CODES = 25566, IDC_COMPTES = 25567 };
  PImpClient();

  EEditFamCliCode* GetFamille() const { return m_famille; }
  EEditModeRegl* GetModeRegl() const { return m_modeRegl; }
  EEditCodeRepr* GetCommercial() const { return m_commercial; }
  QComboBox* GetStatut() const { return m_statut; }

 protected:
  void Preparer() override;
  void EcrireOptions(const std::vector<bool>& flags) override;

 private:
  EEditFamCliCode* m_famille;
  EEditModeRegl* m_modeRegl;
  EEditCodeRepr* m_commercial;
  QComboBox* m_statut;
};

class ImportClient : public ImportWizard {
 public:
  ImportClient(const Chaine& title, QWidget* parent) : ImportWizard(title, parent) {}
  bool CheckAssociations() override;
};
