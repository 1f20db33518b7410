#pragma once
// CPrintDefaultPage: the base of the option pages of a report dialog. It
// builds and reads the controls most pages share (print selection, euro
// and thousands boxes, fixed or dynamic sort, ascending order, saved
// filter, print model) and, on apply, writes them into the report's
// provider and remembers the user's choices under the report's key.
#include <QPointer>
#include <memory>
#include <set>
#include <vector>

#include "base/Chaine.h"
#include "framework/yelbrin/EIxIndex.h"
#include "reports/framework/CSaveParamPrint.h"
#include "ui/controls/CTriVariableCombo.h"
#include "ui/views/EPropertyPage.h"

class CCondition;
class CFilterTableStorage;
class CPrintDlg;
class DRubricTable;
class EDataTable;
class EFilters;
class QCheckBox;
class QComboBox;
class QPushButton;
class QVBoxLayout;
class SPrintOption;

// The sort combo of the report pages: the table's orders after a fixed
// prefix made of the report's choices (status, currency, depot, state).
class CTriVariableComboPrint : public CTriVariableCombo {
 public:
  enum { kArticleTable = 1116, kArticleStateField = 16472 };

  CTriVariableComboPrint(bool printSelection, QWidget* parent);

  void SetStatut(int16_t statut);
  void SetCurrencySegment(bool currency);
  void SetDepotChoice(int choice);
  void SetPrintSelection(bool selection);
  void SetEtat(int16_t etat);
  bool GetCurrencySegment() const { return m_currency; }
  int GetDepotChoice() const { return m_depotChoice; }
  int16_t GetEtat() const { return m_etat; }
  int GetPrefixSegments() const { return m_prefixSegments; }

  // Selects `index` (an entry of the same order, else key 0's order).
  virtual void SelectIndex(const EIxIndex& index, bool first);
  // Builds the fixed prefix of the report (the article state for the
  // articles) and sets it.
  virtual void BuildDefaultIndex();
  // The field of the first segment after the prefix; 0 when none.
  virtual uint32_t GetSortFieldId() const;
  virtual void SetIndex(const EIxIndex& prefix);

  // Fills the orders of `table`, its file's indexes read from `data`.
  void Attach(DRubricTable* table, EDataTable* data, int tableId);
  void SetTableId(int id) { m_tableId = id; }
  int GetTableId() const { return m_tableId; }
  // The key numbers whose orders a report on `tableId` does not offer.
  static std::set<int> ExcludedKeysOf(int tableId);

 protected:
  // The report's own list of keys left out, by table, in place of the
  // combo's.
  bool AddSortVariable(const DVariable& variable) override;

  int16_t m_statut = 0;
  bool m_currency = false;
  int m_depotChoice = 1;
  bool m_printSelection = false;
  int16_t m_etat = -1;
  int m_prefixSegments = 0;
  int m_tableId = 0;
  DRubricTable* m_rubric = nullptr;
};

class CPrintDefaultPage : public EPropertyPage, public CSaveParamPrint {
 public:
  // Control numbers.
  enum {
    IDC_SELECTION = 25284,
    IDC_EURO = 25287,
    IDC_THOUSANDS = 25345,
    IDC_EURO_NOTE = 25354,
    IDC_SORT = 25243,
    IDC_DYNAMIC_SORT = 27554,
    IDC_ASCENDING = 25168,
    IDC_FILTER = 25245,
    IDC_FILTERS = 20001,
    IDC_MODEL_BUTTON = 5629,
    IDC_MODEL = 27017,
  };
  // The common controls a page's layout holds.
  enum Controls : unsigned {
    hasSelection = 1u << 0,
    hasEuro = 1u << 1,
    hasThousands = 1u << 2,
    hasFixedSort = 1u << 3,
    hasDynamicSort = 1u << 4,
    hasAscending = 1u << 5,
    hasFilter = 1u << 6,
    hasModel = 1u << 7,
  };
  enum { kIconSortKey = 4026, kIconFilter = 4071, kIconModel = 4075, kStringNone = 4662, kStringExport = 5719 };
  // The message of a page whose value changed, and the apply message.
  enum { WM_VALUE_CHANGED = 2125, WM_APPLYPRINTOPTIONS = 2346 };

  CPrintDefaultPage(unsigned templateId, const QString& caption, unsigned controls, QWidget* parent = nullptr);
  ~CPrintDefaultPage() override;

  // Before the page is first shown: the table of its filters and sorts
  // (else the dialog's).
  void SetDicoTable(int tableId);
  virtual DRubricTable* GetDicoTable() const;

  // The first showing: builds the common controls' values.
  virtual void OnInitDialog();
  bool IsInitialised() const { return m_initialised; }
  // The page becomes the active one.
  virtual void OnSetActive();
  bool IsShown() const { return m_shown; }
  // The apply message: writes the page's criteria into the provider.
  virtual int OnApplyPrintOptions();

  virtual void SetSortKey(int fieldId) { m_sortFieldId = fieldId; }
  virtual void RestoreParameters(bool force);
  void SaveParameters();
  void ResetParameters();
  virtual void FillModelCombo();
  virtual void FillFilterCombo();
  virtual void FillSortCombo();
  virtual void InitSortKeys();
  virtual void OnPrintSelection();
  void OnEuro();
  void OnThousands();
  void OnAscending();
  void OnModelDropDown();
  void OnSortChanged();
  void OnFilters();

  const EIxIndex* GetSortIndex() const { return m_sortIndex.get(); }
  int GetSortKeyNumber() const;
  void SetSortIndex(const EIxIndex* index, bool save);
  void RestoreDynamicKey();

  const Chaine& GetReportKey() const { return m_reportKey; }
  void SetReportKey(const Chaine& key) { m_reportKey = key; }
  std::shared_ptr<CCondition> GetCondition() const { return m_condition; }
  CPrintDlg* GetDialog() const { return m_dialog; }
  void SetDialog(CPrintDlg* dialog) { m_dialog = dialog; }
  SPrintOption* GetProvider() const;
  CTriVariableComboPrint* GetSortCombo() const { return m_dynamicSort; }
  // Gives the page a sort combo of its own before its first showing.
  void SetSortCombo(CTriVariableComboPrint* combo);
  bool HasControl(unsigned control) const { return (m_controls & control) != 0; }
  // The window holding the page's sheet (the report dialog); null when
  // the page is in no sheet.
  QWidget* GetReportDialogWindow() const;
  // Posts a value-changed message on to that window unchanged; returns 0.
  intptr_t PostModifiedToReportDialog(intptr_t wParam, intptr_t lParam) const;
  QComboBox* GetModelCombo() const { return m_model; }
  QComboBox* GetFilterCombo() const { return m_filter; }
  QComboBox* GetFixedSortCombo() const { return m_sort; }
  QCheckBox* GetAscendingBox() const { return m_ascending; }
  QCheckBox* GetSelectionBox() const { return m_selection; }
  const std::vector<int>& GetUsableKeys() const { return m_usableKeys; }
  // True when the saved filter chosen, or the order kept for the report
  // and not chosen again since, names a field the table does not have: the
  // report must not run without it.
  bool RefusesItsCriteria() const { return m_filterRefused || m_savedSortRefused; }

 protected:
  // The keys the fixed sort offers (InitSortKeys of the pages that offer
  // some of the table's keys only).
  void SetUsableKeys(std::vector<int> keys) { m_usableKeys = std::move(keys); }
  // Where the page's own controls go, under the common ones.
  QVBoxLayout* GetLayout() const { return m_layout; }
  // The table of the saved filters the page lists (the purchase pages
  // have their own).
  virtual std::unique_ptr<EFilters> NewFilterTable() const;
  // The saved filters' table made again (NewFilterTable now gives
  // another) and the filter combo filled from it.
  void RenewFilterTable();

  QCheckBox* m_selection = nullptr;
  QCheckBox* m_euro = nullptr;
  QCheckBox* m_thousands = nullptr;
  QComboBox* m_sort = nullptr;
  CTriVariableComboPrint* m_dynamicSort = nullptr;
  QCheckBox* m_ascending = nullptr;
  QComboBox* m_filter = nullptr;
  QPushButton* m_filtersButton = nullptr;
  QPushButton* m_modelButton = nullptr;
  QComboBox* m_model = nullptr;

 private:
  unsigned m_controls;
  QVBoxLayout* m_layout = nullptr;
  CPrintDlg* m_dialog = nullptr;
  int m_tableId = 0;
  std::unique_ptr<EDataTable> m_data;
  std::unique_ptr<EFilters> m_filterTable;
  std::unique_ptr<CFilterTableStorage> m_filterStorage;
  std::shared_ptr<CCondition> m_condition;
  std::vector<int> m_usableKeys;
  std::unique_ptr<EIxIndex> m_sortIndex;
  int m_sortFieldId = 0;
  Chaine m_reportKey;
  bool m_shown = false;
  bool m_initialised = false;
  bool m_filterRefused = false;
  bool m_savedSortRefused = false;
};
