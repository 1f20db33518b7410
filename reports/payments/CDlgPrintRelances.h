#pragma once
// The dunning dialog: its general page (reference date, thresholds, level
// rules), the customers and the currencies; and the commands that start a
// dunning run.
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/CPrintDefaultPage.h"
#include "reports/payments/PrintRelances.h"

class CDateEdit;
class GSpinButton;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// The sort combo of the dunning: the customer status first when one is
// chosen on the customers page.
class CTriVariableComboPrintRelanceClient : public CTriVariableComboPrintStatClient {
 public:
  using CTriVariableComboPrintStatClient::CTriVariableComboPrintStatClient;
};

class COptionRelances : public CPrintDefaultPage {
 public:
  enum {
    IDD = 4266,
    IDC_DATE = 26841,
    IDC_JOURS = 25621,
    IDC_SPIN_JOURS = 25626,
    IDC_AUTO = 25595,
    IDC_FIXE = 25605,
    IDC_MONTANT = 25629,
    IDC_MODE_AUTO = 25793,
    IDC_MODE_FICHE = 25615,
    IDC_MODE_FIXE = 25794,
    IDC_NIVEAU = 26895,
    IDC_SPIN_NIVEAU = 26782,
    IDC_MODE_JOURS = 25795,
    IDC_NIVEAU1 = 25622,
    IDC_NIVEAU2 = 25623,
    IDC_NIVEAU3 = 25624,
    IDC_SPIN1 = 25627,
    IDC_SPIN2 = 25628,
    IDC_SPIN3 = 25631,
    IDC_RENVOYER = 28133,
  };
  explicit COptionRelances(QWidget* parent = nullptr);

  void SetProvider(CPrintRelances* provider) { m_provider = provider; }
  void OnInitDialog() override;
  // The mode and the controls it enables, from the radios.
  void UpdateControls();
  // The value of control `id` was modified (message 2125).
  void OnValueModified(int id);
  // The controls into the provider's options.
  void ReadControls();
  // The provider's options into the controls (the radios as at opening).
  void FillControls();

  QLineEdit* Edit(int id) const;
  QRadioButton* Radio(int id) const;
  CDateEdit* GetDateEdit() const { return m_date; }
  QCheckBox* GetResendBox() const { return m_renvoyer; }

 private:
  QLineEdit* NewEdit(int id, int digits);

  CPrintRelances* m_provider = nullptr;
  CDateEdit* m_date = nullptr;
  QCheckBox* m_renvoyer = nullptr;
  bool m_updating = false;
};

// The customers and the currencies of the dunning.
class COptionClientRelance : public COptionClient {
 public:
  using COptionClient::COptionClient;
  // The combos on the settings' bounds and status.
  void Restore(const AdvancedReminderSettings& settings);
};
class COptionPrintDevisesRelance : public COptionPrintDevises {
 public:
  COptionPrintDevisesRelance() : COptionPrintDevises(true) {}
  // The settings' company-currency choice and currency positions.
  void Restore(const AdvancedReminderSettings& settings);
};

class CDlgPrintRelances : public CPrintDlg {
 public:
  enum { kStringNiveau = 5972, kStringJours = 7209, kMenuSortie = 6976 };
  // `settings`: the advanced-reminder view's, which the pages show in
  // place of the saved values; `hier`: the reference date is yesterday.
  CDlgPrintRelances(CPrintRelances* provider, const AdvancedReminderSettings* settings, bool hier,
                    QWidget* parent = nullptr);
  ~CDlgPrintRelances() override;

  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionRelances* GetGeneralPage() const { return m_general; }
  COptionClientRelance* GetCustomerPage() const { return m_customers; }
  COptionPrintDevisesRelance* GetCurrencyPage() const { return m_currencies; }
  // The key range of the chosen order on the customers: the status chosen
  // when the order begins with it, then the criteria's bounds of the next
  // segment (code, name, post code, representative, family).
  static void KeyRangeOf(const EIxIndex* index, CPrintRelances& provider);

 private:
  void Warn(unsigned id);

  CPrintRelances* m_provider;
  const AdvancedReminderSettings* m_settings;
  COptionRelances* m_general = nullptr;
  COptionClientRelance* m_customers = nullptr;
  COptionPrintDevisesRelance* m_currencies = nullptr;
};

// The command of the dunning run, and so its right.
enum { kCommandeRelances = 6265 };
// The whole run: the dialog, then the selection and the letters (the
// telephone list when the settings ask for it). `hier`: the dashboard's
// run, whose reference date is yesterday.
void ImprimerRelances(const AdvancedReminderSettings* settings, bool hier, QWidget* parent = nullptr);
// The view's settings (reference date, thresholds, levels, criteria,
// currencies) in place of the saved options of `provider`.
void AppliquerReglagesVue(CPrintRelances& provider, const AdvancedReminderSettings& settings);
// The reminder letter of one customer (`customer`, its record) sent by the
// sending dialog in `mode` (CFaxPiecesDlg::kModeMail; the fax mode says
// there is no fax line): the view's settings for that customer alone, the
// letter as a PDF in the private folder, mailed; the customer's reminder
// date and its due dates' levels are written only once the mail went.
void EnvoyerRelanceClient(const AdvancedReminderSettings& settings, const uint8_t* customer, int mode,
                          QWidget* parent = nullptr);
