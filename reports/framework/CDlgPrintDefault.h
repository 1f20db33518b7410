#pragma once
// CDlgPrintDefault: the report dialog without option pages: it carries the
// common report controls itself (selection, currency boxes, sort key,
// saved filter, model) and the output buttons, and ends with the output
// command, like CPrintDlg. Its values are saved under its window text
// followed by "_Dialog". CDlgOptionPrint: a small options dialog that a
// report may attach ("&Options...").
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "reports/framework/CSaveParamPrint.h"
#include "ui/GDialog.h"
#include "ui/controls/GSplitButton.h"

class CCondition;
class CDlgOptionPrint;
class CFilterTableStorage;
class DDico;
class DRubricTable;
class EFilters;
class QCheckBox;
class QComboBox;
class QPushButton;
class QVBoxLayout;
class SPrintOption;

class CDlgPrintDefault : public GDialog, public CSaveParamPrint {
 public:
  enum { IDD = 4199, kTimerRestore = 151, kRightDesigner = 5629, kStringModelMissing = 5765, kStringExport = 5719 };
  enum {
    IDC_SELECTION = 25284,
    IDC_EURO = 25287,
    IDC_THOUSANDS = 25345,
    IDC_SORT = 25243,
    IDC_FILTER = 25245,
    IDC_MODEL = 27017,
    IDC_RESET = 26630,
    ID_FILTERS = 20001,
    ID_OPTIONS = 20005,
    ID_EDIT_MODEL = 5629,
    ID_SETUP_PRINTER = 25160,
    ID_SAVE_PARAMS = 20598,
    ID_RESET_PARAMS = 20599,
  };

  // `hasReset`: the layout has 26630 (hidden); without it nothing is saved.
  CDlgPrintDefault(int tableId, SPrintOption* provider, unsigned templateId = 0, QWidget* parent = nullptr,
                   bool hasReset = true);
  ~CDlgPrintDefault() override;

  void SetOptionsDialog(CDlgOptionPrint* options) { m_options = options; }
  CDlgOptionPrint* GetOptionsDialog() const { return m_options; }
  int GetSortPosition() const { return m_sortPosition; }

  virtual void FillModelCombo();
  virtual void FillFilterCombo();
  virtual void FillSortCombo();
  virtual bool ApplyOptions();
  virtual void InitSortKeys();
  virtual void EditModel();
  virtual void OnPrint();
  virtual void OnPreview();
  virtual void OnFilters();
  virtual void OnOptions();
  virtual void OnPdf();
  virtual void OnSetupPrinters();
  void OnExport();
  // A command of the preview button's menu.
  void OnMenuCommand(int id);
  void OnSaveParameters();
  void OnResetParameters();
  void OnSelection();
  void OnEuro();
  void OnThousands();
  // What the timer started at the opening does.
  void OnTimerRestore();

  // The key of the saved values: the window text and "_Dialog".
  Chaine GetDialogKey() const;
  SPrintOption* GetProvider() const { return m_provider; }
  DRubricTable* GetTable() const { return m_table; }
  int GetOutputCommand() const { return m_command; }
  QComboBox* GetModelCombo() const { return m_model; }
  QComboBox* GetSortCombo() const { return m_sort; }
  QComboBox* GetFilterCombo() const { return m_filter; }
  // The preview button: its drop-down part shows the menu of the outputs.
  GSplitButton* GetPreviewButton() const { return m_preview; }
  bool AreSaveCommandsDisabled() const { return m_saveCommandsDisabled; }
  void SetRememberModel(bool remember) { m_rememberModel = remember; }

  bool OnInitDialog() override;

 protected:
  QVBoxLayout* GetLayout() const { return m_layout; }
  void EndWith(int command);

 private:
  int m_tableId = 0;
  DRubricTable* m_table = nullptr;
  DDico* m_dico = nullptr;
  SPrintOption* m_provider = nullptr;
  CDlgOptionPrint* m_options = nullptr;
  int m_sortPosition = -1;
  std::vector<int> m_usableKeys;
  std::unique_ptr<EFilters> m_filterTable;
  std::unique_ptr<CFilterTableStorage> m_filterStorage;
  std::shared_ptr<CCondition> m_condition;
  bool m_rememberModel = true;
  bool m_saveCommandsDisabled = false;
  bool m_hasReset = true;
  int m_command = 0;
  QVBoxLayout* m_layout = nullptr;
  QCheckBox* m_selection = nullptr;
  QCheckBox* m_euro = nullptr;
  QCheckBox* m_thousands = nullptr;
  QComboBox* m_sort = nullptr;
  QComboBox* m_filter = nullptr;
  QComboBox* m_model = nullptr;
  GSplitButton* m_preview = nullptr;
  QPushButton* m_pdf = nullptr;
  QPushButton* m_export = nullptr;
  QPushButton* m_filters = nullptr;
  QPushButton* m_optionsButton = nullptr;
};

class CDlgOptionPrint : public GDialog {
 public:
  // Registers itself as `owner`'s options dialog.
  CDlgOptionPrint(unsigned templateId, int value, CDlgPrintDefault* owner);
  // Writes the report's criteria into the provider.
  virtual void ApplyOptions() {}
  int GetSortPosition() const { return m_owner ? m_owner->GetSortPosition() : -1; }
  CDlgPrintDefault* GetOwner() const { return m_owner; }
  int GetValue() const { return m_value; }

 private:
  CDlgPrintDefault* m_owner;
  int m_value;
};
