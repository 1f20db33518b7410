#pragma once
// CBrowseView: the list window of one table: the sort combo, the search
// box, the filter and another combos above the list grid, driven by its
// CBrowseGridMethod. From the list the user opens, creates, duplicates and
// deletes records in record windows of the same document; opened for an
// edit combo (or for a window that asked for records) it returns the rows
// chosen: one record to the combo, several as their positions in message
// 2136. User-interface thread.
#include <functional>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "ui/controls/IListHost.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridLayout.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/CFichiersView.h"

class CBrowseGridMethod;
class CTriVariableCombo;
class EEditVariable;
class ETabCtrl;
class QComboBox;
class QLabel;

class CBrowseView : public CFichiersView, public IGridOwner, public IListHost {
 public:
  enum { IDD = 4279 };
  enum {
    ctlSearch = 26085, ctlSort = 5538, ctlFilter = 5539, ctlAnother = 26805, ctlSecond = 26806, ctlGrid = 27207,
    ctlMessage = 26860, ctlTabs = 25368,
  };
  enum { IDS_DELETE_REFUSED = 6817 };
  // Tooltips of the top row: title and text of the search box, the sort
  // combo and the filter combo.
  enum {
    IDS_TIP_SEARCH = 6746, IDS_TIP_SEARCH_TEXT = 6747, IDS_TIP_SORT = 6748, IDS_TIP_SORT_TEXT = 6749,
    IDS_TIP_FILTER = 4969, IDS_TIP_FILTER_TEXT = 6750,
  };
  // Commands of the list.
  enum {
    cmdDelete = 5580, cmdDuplicate = 6171, cmdFirst = 59648, cmdLast = 59649, cmdModify = 5581, cmdNew = 5582,
    cmdNext = 59650, cmdPrev = 59651, cmdFilters = 6200, cmdPrint = 57607, cmdProperties = 5584, cmdRefresh = 2761,
  };

  explicit CBrowseView(QWidget* parent = nullptr);
  ~CBrowseView() override;

  // --- made by subclasses -------------------------------------------------
  virtual void CreateMethod();
  virtual void OnMethodCreated() {}
  // Opens a record window of the document with `view` (mode 1 the current
  // record, 0 a new one).
  virtual void OpenView(const CViewFactory& view, int mode);
  virtual void PrintList(uint32_t /*tableId*/, const std::vector<int32_t>& /*positions*/) {}
  // A subclass appends its refusal to the deletion report.
  virtual bool CanDeleteRecord(const uint8_t* /*record*/) { return true; }
  virtual bool CanDuplicate() { return true; }
  virtual bool ConfirmDeleteList(const std::vector<Chaine>& labels, const std::vector<long>& positions);
  virtual Chaine GetRecordLabel(const uint8_t* /*record*/) { return Chaine(); }
  // The user picked another tab (GetCurrentTab()); the tab shown before is
  // given. A view that keeps the former tab selects it again.
  virtual void OnTabChanged(int /*id*/, int /*previous*/) {}
  int GetCurrentTab() const { return m_currentTab; }
  void SetCurrentTab(int tab) { m_currentTab = tab; }
  ETabCtrl* GetTabCtrl() const { return m_tabs; }
  // The tooltip of a control of the top row (title, text); false for any
  // other control.
  bool GetTip(const QWidget* control, Chaine& title, Chaine& text) const;

  // The record view the list opens (none: no record commands).
  void SetRecordView(CViewFactory view);
  // A record window that commands of the list open beside it, numbered
  // `id`; `isOne` tells its windows. One open when the list closes opens
  // again, on the list's first row, the next time the list opens
  // ("IDCommand<id>" of the list's layout settings).
  void AddCompanionView(unsigned id, CViewFactory view, std::function<bool(const CFichiersView*)> isOne);
  CBrowseGridMethod* GetMethod() const { return m_method.get(); }
  CGridCtrl* GetGrid() const { return m_grid; }
  CGridLayout& GetGridLayout() { return m_gridLayout; }
  // The linked combo when its window still exists.
  EEditCombo* GetLinkedCombo() const { return GetEditCombo(); }
  void SelectRecordFromEditCombo();
  void OnGridRefresh();
  void OnChangeIndex(uint32_t field);
  // The deletion report of the last deletion (emptied once shown).
  const Chaine& GetDeletionReport() const { return m_deletionReport; }
  // A refusal's reasons, shown once the whole deletion is done (one per line).
  void AddDeletionReason(const Chaine& reason) { m_deletionReport += reason; }

  // --- CFichiersView -------------------------------------------------------
  void OnInitialUpdate() override;
  void OnUpdate(CFichiersView* sender, long hint) override;
  void OnDestroy() override;
  void ChooseRecord() override;
  void SetEditCombo(EEditCombo* combo) override;
  bool IsListView() const override { return true; }
  void OnLinkedToCombo(bool select) override;
  bool CanModify() override { return true; }
  bool CanInsert() override { return true; }
  void OnDelete() override;
  void NewFiche() override;
  void MoveFirst() override;
  void MoveLast() override;
  void MoveNext() override;
  void MovePrev() override;
  intptr_t OnControlModified(intptr_t wParam, intptr_t lParam) override;
  virtual void OnModify();
  virtual void Duplicate();
  // The enabled state of a command, as its update handler gives it.
  virtual bool IsCommandEnabled(int command);

  // --- IGridOwner / IListHost ----------------------------------------------
  IGridOwner::Kind GetGridOwnerKind() const override { return ownerBrowseView; }
  void OnGridCommand(int command) override;
  void OnGridMessage(int message, long first, long second) override;
  void OnGridClose() override { CloseFrame(); }
  bool IsChoiceMode() const override { return GetEditCombo() != nullptr || GetCallerWnd() != nullptr; }
  QWidget* GetSearchBox() const override;
  void SortByField(uint32_t field) override;
  IListHost::Kind GetListKind() const override { return IListHost::browseView; }
  QWidget* GetListGrid() const override { return m_grid; }
  void CloseFrame() override { CFichiersView::CloseFrame(); }
  void OnListCommand(int command) override { OnGridCommand(command); }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void SetMethod(std::unique_ptr<CBrowseGridMethod> method);
  // Gives the strategy made by CreateMethod the table, the controls and
  // the grid, lays the list out and activates it.
  void SetUpMethod();

  EEditVariable* m_search;
  ETabCtrl* m_tabs;
  QComboBox* m_another;
  QComboBox* m_second;
  QComboBox* m_filter;
  CTriVariableCombo* m_sort;
  QLabel* m_message;

 private:
  // Positions the table on the record of the grid's current row; false
  // when the row has none.
  bool PositionOnCurrentRow();
  std::vector<int32_t> SelectedPositions();

  std::unique_ptr<CBrowseGridMethod> m_method;
  CViewFactory m_recordView;
  CGridCtrl* m_grid;
  CGridLayout m_gridLayout;
  int m_currentTab = -1;
  Chaine m_deletionReport;
  struct CompanionView {
    unsigned id;
    CViewFactory view;
    std::function<bool(const CFichiersView*)> isOne;
  };
  std::vector<CompanionView> m_companions;
  void OpenCompanionViews();
};
