#pragma once
// CBrowseGridMethod: what every record list of the back office does with
// the controls its window hands over: the sort combo lists the table's
// orders and restores the saved one ("DynKey", "Ordre" under the list's
// key), a missing index is built off the window's thread while the list
// waits (right 248, else message 6980 in place of the rows), the text typed
// in the search box becomes a key range on the sorted key, the saved filter
// chosen in the filter combo becomes the table's condition, and the grid's
// context menu is trimmed to what the list can do. Subclasses add what a
// table needs (a fixed leading part of the key, tabs, a menu of their own)
// through the virtual operations. User-interface thread only.
#include <QObject>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "framework/palvik/ERegKey.h"
#include "framework/yelbrin/EIxIndex.h"

class CCondition;
class DKey;
struct DKeySegment;
class CDynKeyRange;
class CFilterTableStorage;
class CGridCtrl;
class CGridData;
class CGridLayout;
class CSortIndexBuild;
class CTriVariableCombo;
class DRubricTable;
class EDataTable;
class EEditVariable;
class EFilters;
class ETabCtrl;
class GEditCombo;
class QComboBox;
class QLabel;
class QMenu;
class QVBoxLayout;
class QWidget;

class CBrowseGridMethod : public QObject {
  Q_OBJECT

 public:
  enum {
    IDS_LISTE = 4746,          // "Liste "
    IDS_AUCUN = 4662,          // "Aucun"
    IDS_FILTER_TITLE = 4738,   // "Filtre(s) sur le fichier : %s"
    IDS_NOT_BUILT = 6980,
    kMenuSelection = 4498,
    kTimerIndex = 1998,
    kRightBuildIndex = 248,
  };
  // Commands of the list's context menu.
  enum {
    cmdModify = 5581, cmdNew = 5582, cmdDuplicate = 6171, cmdDelete = 5580, cmdPrint = 57607,
    cmdNewFilter = 6200, cmdRefresh = 2761, cmdProperties = 5584,
  };
  // The menu id that keeps "Supprimer" on a list without record view.
  static constexpr int kMenuKeepsDelete = 28193;

  explicit CBrowseGridMethod(QWidget* parent);
  ~CBrowseGridMethod() override;

  // --- set up by the host, before Init --------------------------------------
  void SetTitleId(int id) { m_titleId = id; }
  void SetContextMenuId(int id) { m_contextMenuId = id; }
  int GetContextMenuId() const { return m_contextMenuId; }
  void EnableAnotherCombo(int labelId, int tipId);
  bool IsAnotherEnabled() const { return m_anotherEnabled; }
  // Resources of the another combo's label and tooltip (0: none).
  int GetAnotherLabelId() const { return m_anotherLabelId; }
  int GetAnotherTipId() const { return m_anotherTipId; }
  // Switching off also makes the row source forget the saved filters.
  void EnableFilter(bool on);
  bool IsFilterEnabled() const { return m_filtersEnabled; }
  // The list opens records (the record view's commands are kept).
  void SetHasRecordView(bool on) { m_hasRecordView = on; }
  bool HasRecordView() const { return m_hasRecordView; }
  void SetHasTabs(bool on) { m_hasTabs = on; }
  bool HasTabs() const { return m_hasTabs; }
  // The table listed (not owned).
  void SetTable(EDataTable* table) { m_table = table; }
  EDataTable* GetTable() const { return m_table; }
  // The host's controls (any may be null).
  void SetControls(CTriVariableCombo* sort, EEditVariable* search, QComboBox* filter, QComboBox* another,
                   QLabel* message);
  // The host's tab control above the grid (null: none).
  void SetTabControl(ETabCtrl* tabs) { m_tabCtrl = tabs; }
  ETabCtrl* GetTabCtrl() const { return m_tabCtrl; }
  // Columns to show when neither saved columns nor list defaults exist.
  void SetPresetColumns(std::vector<uint32_t> ids) { m_presetColumns = std::move(ids); }

  // Lays the controls of a list out on `host`: the sort combo, the search
  // box, the filter and another combos in the top row, the message (in
  // red, hidden), the tab control (hidden until a list fills it) and the
  // grid below; each control named by its number, the search box's changes
  // sent to the host (2125). The host's layout.
  static QVBoxLayout* SetupLayout(QWidget* host, CTriVariableCombo* sort, EEditVariable* search, QComboBox* filter,
                                  QComboBox* another, QLabel* message, CGridCtrl* grid, ETabCtrl* tabs = nullptr);

  // Binds the list: row source, title, list name and key, columns, filter
  // storage, message; unless `skipSortSetup`, the sort combo is filled and
  // the saved sort restored.
  void Init(QWidget* host, CGridLayout* layout, CGridCtrl* grid, const std::vector<uint32_t>* columns = nullptr,
            const Chaine& listName = Chaine(), const std::vector<int>* widths = nullptr, bool skipSortSetup = false);
  // Activating makes the current sort usable (ApplySortIndex).
  void Activate(bool on);
  // Activates for a caller that reads the rows itself right after: when
  // the file has the sort's index, it is left to that read (the rows would
  // be read twice); a missing one is built as Activate does.
  void ActivateBeforeRead();
  bool IsActive() const { return m_active; }
  // The list waits for its sort's index, being built: it shows no rows.
  bool WaitsForIndex() const;

  // The current sort: the index at once when the file has it, else built
  // (or, without right 248, nothing and message 6980).
  void ApplySortIndex();
  void SortByField(uint32_t id);
  // The whole list, positioned on the first record whose sort field begins
  // with `text` (an edit combo's text).
  void PositionOnText(const QString& text);
  void OnSelchangeChoixDuTri();
  // The filter combo: "Aucun" and the saved filters of the table; a list
  // may offer entries of its own (OnSelchangeFiltre applies them).
  virtual void FillFilterCombo(bool apply);
  void ManageFilters();
  // The context menu of the grid at `point` (grid coordinates).
  void OnContextMenu(const QPoint& point);
  // The context menu as it would show (the caller owns it).
  std::unique_ptr<QMenu> BuildContextMenu();
  // Removes from `menu` (menu `id`) what the list cannot do.
  void RemoveUnusedMenuItems(QMenu* menu, int id);
  // Writes "DynKey" and "Ordre".
  void SaveSort();
  // Writes what else the list keeps of the user's choices when it goes
  // (the article state); the base keeps nothing more.
  virtual void SaveChoices() {}
  // The list of a window shown again, as Init and Activate leave a new
  // one, the settings being those it saved: the search box emptied, no
  // saved filter chosen (the table's saved filters listed again), nothing
  // waiting, the rows read again from the first record of the sort.
  virtual void Reopen();
  // "DynKey" and "Ordre" hold what SaveSort would write now.
  bool IsSortSaved() const;
  bool IndexExistsInFile(const EIxIndex& index) const;
  bool CurrentIndexExists() const;
  uint32_t GetSortFieldId() const;
  void UpdateSortColumn();

  // The upper bound of a search for `text` in a text field of `size`
  // bytes: the text, then 0xFF up to the field's last byte, which stays 0
  // (`size` bytes). A text that fills the field is kept as it is.
  static std::string PadSearchUpperBound(const Chaine& text, int size);
  // The same for segment `segment` of the sort index (its field's size).
  std::string GetSearchUpperBound(const Chaine& text, int segment, const DRubricTable* rubric) const;

  // The timing of one refresh of the list, kept under "GDataCount\<list
  // name>\<table's file>" of the settings when the program options hold
  // 0x4 or 0x400 (the last 20 refreshes). Starts and stops alternate; false
  // when nothing was done (disabled, or a start while one runs, a stop
  // while none runs).
  bool TraceBrowseTiming(bool start, const char* name);
  // The program options as this list read them when it was made.
  uint64_t GetProgramOptions() const { return m_options; }

  // --- state ----------------------------------------------------------------
  const EIxIndex* GetSortIndex() const { return m_hasSort ? &m_sort : nullptr; }
  const EIxIndex& GetKeyPrefix() const { return m_keyPrefix; }
  CDynKeyRange* GetKeyRange() const { return m_keyRange.get(); }
  bool IsAscending() const { return m_ascending; }
  const Chaine& GetTitle() const { return m_title; }
  const Chaine& GetListName() const { return m_listName; }
  const ERegKey& GetListKey() const { return m_listKey; }
  CFilterTableStorage* GetFilterStorage() const { return m_filterStorage.get(); }
  CGridCtrl* GetGrid() const { return m_grid; }
  CGridData* GetData() const;
  CTriVariableCombo* GetSortCombo() const { return m_sortCombo; }
  EEditVariable* GetSearchBox() const { return m_searchBox; }
  QComboBox* GetFilterCombo() const { return m_filterCombo; }
  QComboBox* GetAnotherCombo() const { return m_anotherCombo; }
  QLabel* GetMessage() const { return m_message; }
  CSortIndexBuild* GetIndexBuilder() const { return m_builder.get(); }
  QWidget* GetHost() const { return m_host; }

  // --- per table ------------------------------------------------------------
  virtual void RestoreSort();
  virtual void InitAnotherSelection();
  virtual void FillSortCombo();
  // Init's set-up of the sort: the combo filled, the another choice
  // restored, then the saved sort.
  virtual void SetUpSort();
  virtual void UpdateContextMenu(QMenu* /*menu*/) {}
  // Puts the items of menu `menuId` into `target`, `fromEnd` items before
  // its end (separators kept when asked); the base has no menus of its own.
  virtual void MergeContextMenu(QMenu* /*target*/, int /*menuId*/, int /*fromEnd*/, bool /*separators*/) {}
  virtual void BuildKeyPrefix() {}
  virtual void InitContextMenu() {}
  virtual void CreateFilterStorage();
  // Column ids (and widths) of "Liste.ini" for `listName`; false when none.
  virtual bool GetDefaultColumns(std::vector<uint32_t>& ids, std::vector<int>* widths, const Chaine& listName);
  virtual bool SetSearchKeyRange();
  virtual void FillAnotherCombo() {}
  virtual void SetContextFromEdit(GEditCombo* /*combo*/) {}
  // Writes the another choice into the prefix segments of the key range.
  virtual void AdjustKeyRange() {}
  virtual void FillTabs() {}
  virtual void Requery(bool reread);
  virtual void OnSelchangeAnother() {}
  virtual void OnSelchangeFiltre();
  virtual void ShowDisplayProperties(CGridLayout* layout, QWidget* owner);
  // A change of the search text (`asYouType`) or its validation.
  virtual void OnChangeSearch(bool asYouType);
  virtual Chaine GetAnotherLabel() const { return Chaine(); }
  virtual Chaine GetAnotherTip() const { return Chaine(); }

 protected:
  // The index builder's results, on the window's thread.
  void OnIndexBuilt(int keyNumber);
  void OnIndexFailed(const QString& message);
  // The file's key for the sort when the file has it and the sort has no
  // key number yet.
  void TakeFileKey();
  // Shows the message in place of the grid (true) or the grid again.
  void ShowNotBuilt(bool show);
  void ClearRows();
  int PrefixCount() const { return m_keyPrefix.Count(); }
  // The sort as "DynKey" keeps it: its fields after the prefix.
  std::string SavedSortText() const;
  DRubricTable* GetRubric() const;
  // A new key range, unbounded, on the sort's key; null (the table's
  // range cleared) without a sort the table can read by.
  const DKey* NewKeyRange();
  // The lowest or highest value of a key segment, as record bytes.
  static std::string SegmentExtreme(const DKeySegment& seg, bool high);
  // Bounds of segment `n` of the key range: a text from `value` to its
  // padded upper bound; both bounds given (`length` bytes each).
  void SetTextSegment(int n, const DKeySegment& seg, const Chaine& value);
  void SetSegmentBounds(int n, const void* low, const void* high, int length);
  // Segment `n` bounded by the search box's value: a text from it to its
  // padded upper bound, a date that day (the whole range when empty), a
  // number onwards in the reading order (`exactYesNo`: a yes/no value
  // for itself). False, the segment left open, for an empty or unreadable
  // number.
  bool SetSegmentFromSearchBox(int n, const DKeySegment& seg, bool exactYesNo = false);

  EIxIndex m_keyPrefix;
  bool m_guard = false;
  bool m_rebuildBuilder = false;
  bool m_hasTabs = false;
  bool m_active = false;
  std::string m_lastRequested;
  // The text to stand on once the index being built is there.
  QString m_pendingPosition;
  EIxIndex m_sort;
  bool m_hasSort = false;
  std::unique_ptr<CSortIndexBuild> m_builder;
  std::unique_ptr<CDynKeyRange> m_keyRange;
  std::vector<uint32_t> m_presetColumns;
  bool m_ascending = true;
  int m_titleId = 0;
  int m_anotherLabelId = 0, m_anotherTipId = 0;
  Chaine m_title;
  Chaine m_listName;
  ERegKey m_listKey;
  CGridCtrl* m_grid = nullptr;
  CTriVariableCombo* m_sortCombo = nullptr;
  EEditVariable* m_searchBox = nullptr;
  QComboBox* m_filterCombo = nullptr;
  QComboBox* m_anotherCombo = nullptr;
  QLabel* m_message = nullptr;
  bool m_anotherEnabled = false;
  bool m_hasRecordView = false;
  std::unique_ptr<EFilters> m_filterTable;
  std::unique_ptr<CFilterTableStorage> m_filterStorage;
  EDataTable* m_table = nullptr;
  QWidget* m_host = nullptr;
  int m_contextMenuId = 0;
  ETabCtrl* m_tabCtrl = nullptr;
  QWidget* m_parent;
  bool m_filtersEnabled = false;
  std::unique_ptr<CCondition> m_condition;
  // The timing trace.
  uint64_t m_options = 0;
  bool m_timing = false;
  int64_t m_timingStart = 0;
  int64_t m_b4Construct = 0, m_b4ReadLinks = 0, m_b4CalcExt = 0;
  uint32_t m_refreshCount = 0;
};
