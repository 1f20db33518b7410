#pragma once
// CBrowseDlg: the modal pick list of one table, with the list view's sort,
// search, filter and another combos. Opened from an edit combo it takes the
// combo's text and order and gives the chosen record back to the combo;
// opened for a table id the caller reads the chosen record in GetTable()
// after IDOK. Only the first selected row counts. Closing a dialog opened
// for a table id saves its sort; one opened from a combo does not.
// A dialog for a table id may be kept by its caller between openings:
// closing hides it, and Reopen brings it back as a new one would show.
#include <QPointer>
#include <cstdint>
#include <memory>

#include "ui/GDialog.h"
#include "ui/controls/IListHost.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridLayout.h"

class CBrowseGridMethod;
class CTriVariableCombo;
class EDataTable;
class EEditVariable;
class ETabCtrl;
class GDataTable;
class GEditCombo;
class QComboBox;
class QLabel;

class CBrowseDlg : public GDialog, public IGridOwner, public IListHost {
 public:
  enum { IDD = 4036 };
  enum {
    ctlSearch = 26085, ctlSort = 5538, ctlFilter = 5539, ctlAnother = 26805, ctlGrid = 27207, ctlMessage = 26860,
    ctlTabs = 25368,
  };
  static constexpr int kContextMenu = 4466;

  CBrowseDlg(GEditCombo* combo, QWidget* parent);
  CBrowseDlg(uint32_t tableId, QWidget* parent);
  ~CBrowseDlg() override;

  // The table's own record filter while the dialog lists it.
  void SetTableFilter(void* value, int mode);
  // The creator asks for the tab control above the grid (filled by the
  // strategy's FillTabs).
  void SetTabsWanted(bool on) { m_tabsWanted = on; }

  virtual void CreateMethod();
  virtual void OnMethodCreated() {}
  virtual void FillAnotherCombo() {}
  // The user picked another tab; the tab shown before is given (the new
  // one is GetCurrentTab() once this returns).
  virtual void OnTabChanged(int /*id*/, int tab) { m_currentTab = tab; }
  int GetCurrentTab() const { return m_currentTab; }
  ETabCtrl* GetTabCtrl() const { return m_tabs; }

  // Kept by the caller between openings: closing also writes what the
  // dialog's end would write (the strategy's choices).
  void SetKept(bool kept) { m_kept = kept; }
  bool IsKept() const { return m_kept; }
  // Before the next run of a kept dialog that was shown and closed: the
  // state a new one shows (the search box emptied, no saved filter chosen,
  // the sort and columns as saved, the rows read again and the first one
  // current, nothing selected, the size it was made with). False, nothing
  // done, when it cannot stand for a new one: another dossier opened since,
  // another tab chosen, the list's saved settings changed since it wrote
  // them (a column moved elsewhere), or its columns not those the saved
  // layout gives; the caller then makes a new one.
  virtual bool Reopen();

  // The whole list, positioned on the first record that begins with the
  // combo's text.
  void PositionOnEditText();

  // The table listed; after IDOK its buffer holds the chosen record.
  EDataTable* GetTable() const;
  CBrowseGridMethod* GetMethod() const { return m_method.get(); }
  CGridCtrl* GetGrid() const { return m_grid; }
  EEditVariable* GetSearch() const { return m_search; }

  // --- IGridOwner / IListHost ----------------------------------------------
  IGridOwner::Kind GetGridOwnerKind() const override { return ownerBrowseDialog; }
  void OnGridCommand(int command) override;
  void OnGridMessage(int message, long first, long second) override;
  void OnGridClose() override { reject(); }
  QWidget* GetSearchBox() const override;
  void SortByField(uint32_t field) override;
  IListHost::Kind GetListKind() const override { return IListHost::chooserDialog; }
  QWidget* GetListGrid() const override { return m_grid; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool event(QEvent* event) override;
  void done(int result) override;
  void SetMethod(std::unique_ptr<CBrowseGridMethod> method);
  // The table listed (0 until known) and the combo served (null: none).
  uint32_t GetTableId() const { return m_tableId; }
  GEditCombo* GetCombo() const;
  CGridLayout& GetGridLayout() { return m_gridLayout; }
  // The strategy goes, without saving anything.
  void DeleteMethod();
  // Whether the search box opened empty ("Supprimer coontenu zone
  // recherche"): the list then stands on the combo's text.
  bool IsSearchCleared() const { return m_searchCleared; }

  EEditVariable* m_search;
  QComboBox* m_another;
  QLabel* m_anotherLabel;  // in front of the another combo, with its label
  QComboBox* m_filter;
  CTriVariableCombo* m_sort;
  QLabel* m_message;
  ETabCtrl* m_tabs;

 private:
  void Closing();
  // The stamp of the last change to the list's saved settings (the list's
  // key and the layout's, with everything below them).
  uint64_t SettingsStamp() const;
  QString ToQStringTitle() const;
  // The another combo's label and tooltip, from the strategy's resources.
  void ShowAnotherTexts();

  CGridCtrl* m_grid;
  CGridLayout m_gridLayout;
  uint32_t m_tableId;
  QPointer<GEditCombo> m_combo;
  bool m_fromCombo;
  std::unique_ptr<CBrowseGridMethod> m_method;
  std::unique_ptr<GDataTable> m_ownTable;
  void* m_filterValue = nullptr;
  int m_filterMode = 0;
  int m_currentTab = -1;
  bool m_tabsWanted = false;
  bool m_closed = false;
  // Keeping between openings: what the dialog was made on and left.
  bool m_kept = false;
  uint64_t m_dossierChanges = 0;
  int m_tabAtOpening = -1;
  bool m_searchCleared = false;
  QSize m_madeSize;
  uint64_t m_settingsLeft = 0;
};
