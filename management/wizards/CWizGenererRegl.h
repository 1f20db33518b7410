#pragma once
// CWizGenererRegl: the payment generation wizard (command 20495): the
// kind of parties (customers with right 31, suppliers with right 39), the
// due dates' period and currency; the parties' criteria (the report
// framework's customer or supplier page); the payment-mode codes and type
// ("Tous", or a type: direct debits by default for customers, transfers
// for suppliers); the payment date and a comment. Finish leaves the
// choice; Executer then prepares the proposals, shows them for validation
// and writes the ticked ones. User-interface thread.
#include <functional>

#include "management/wizards/GenerationReglements.h"
#include "ui/wizard/CWizPropertyPage.h"

class CDateEdit;
class COptionClient;
class COptionFournisseur;
class COptionModeRegl;
class CPrintDefaultPage;
class EComboDefaultDate;
class QComboBox;
class QLineEdit;
class QRadioButton;
class CWizGenererRegl;

class CWizGenererRegl1 : public CWizPropertyPage {
 public:
  enum { IDD = 4629, IDC_CLIENTS = 26437, IDC_FOURNISSEURS = 25516, IDC_PERIODE = 25379, IDC_DU = 25265,
         IDC_AU = 25267, IDC_DEVISE = 25506 };
  enum { kDroitClients = 31, kDroitFournisseurs = 39 };
  explicit CWizGenererRegl1(CWizGenererRegl& sheet);
  void OnSetActive() override;
  int OnWizardNext() override;

 protected:
  bool OnInitDialog() override;

 private:
  CWizGenererRegl& m_sheet;
  QRadioButton* m_clients = nullptr;
  QRadioButton* m_fournisseurs = nullptr;
  EComboDefaultDate* m_periode = nullptr;
  CDateEdit* m_du = nullptr;
  CDateEdit* m_au = nullptr;
  QComboBox* m_devise = nullptr;
};

// A page holding one of the report framework's option pages.
class CWizGenererReglOption : public CWizPropertyPage {
 public:
  enum { IDD_CLIENTS = 4630, IDD_FOURNISSEURS = 4633, IDD_MODES = 4634 };
  CWizGenererReglOption(CWizGenererRegl& sheet, unsigned templateId);
  void OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;
  CPrintDefaultPage* GetOption() const { return m_option; }

 protected:
  bool OnInitDialog() override;

 private:
  // The page's criteria into the sheet's choice.
  void Prendre();
  CWizGenererRegl& m_sheet;
  CPrintDefaultPage* m_option = nullptr;
  bool m_typeLu = false;
};

class CWizGenererRegl3 : public CWizPropertyPage {
 public:
  enum { IDD = 4631, IDC_DATE = 28044, IDC_COMMENTAIRE = 4558 };
  explicit CWizGenererRegl3(CWizGenererRegl& sheet);
  void OnSetActive() override;
  int OnWizardBack() override;
  bool OnWizardFinish() override;

 protected:
  bool OnInitDialog() override;

 private:
  CWizGenererRegl& m_sheet;
  CDateEdit* m_date = nullptr;
  QLineEdit* m_commentaire = nullptr;
};

class CWizGenererRegl : public CWizPropertySheet {
 public:
  enum { IDS_TITRE = 6772 };
  explicit CWizGenererRegl(QWidget* parent);

  // The command: the wizard, the proposals, their validation and the
  // writes; then, when some payment was written, the offer to go on with a
  // remittance: `remise` gets its command (5748 customers, 6300 suppliers).
  static void Executer(QWidget* parent, const std::function<void(int command)>& remise);

  ChoixGeneration m_choix;
  EDate m_debut, m_fin;
};
