#pragma once
// GGammeDataTreeCtrl: the variant combinations of one record set as a tree
// whose levels are the variant axes. Each record holds, for axis N, the
// code of an axis value in its field "GammeN"; the tree groups the records
// by the value of the first axis shown, then of the second, and so on. The
// owner chooses the axes shown (mask) and their order, adds combinations,
// imports those of a saved distribution tree, deletes them, and saves the
// changes with SaveChanges. Window thread.
#include <QIcon>
#include <map>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/vashti/EDataExplorer.h"
#include "framework/vashti/EDataTreeCtrl.h"

class EDataExplorerCursorCache;
class EDataExplorerCursorEData;
class EDataTable;
class EFieldSet;
class IProgressDlg;
class QMenu;

// The values of one axis handed to CreateCombinations: value k of every
// axis forms combination k; a null entry is an empty value.
struct SValeursGammes {
  unsigned axe = 0;
  std::vector<std::unique_ptr<EDataExplorerValue>> valeurs;
};
using SValeursGammesMap = std::map<unsigned, SValeursGammes>;

class GGammeDataTreeCtrl : public EDataTreeCtrl, public EDataExplorerSortDesc::INotifier {
 public:
  // Actions of CanDoAction.
  enum { actionAdd = 1, actionDelete = 2, actionLevelDown = 3, actionLevelUp = 4, actionImport = 5 };
  // Commands: the context menu's, then the owner view's.
  enum {
    ID_ADD = 20428, ID_DELETE = 20429, ID_LEVEL_UP = 20430, ID_LEVEL_DOWN = 20431, ID_IMPORT = 20434,
    ID_SHOW_CODES = 20438, ID_SHOW_LABELS = 20439, ID_SORT_CODE = 20440, ID_SORT_LABEL = 20441,
    ID_VIEW_ADD = 20442, ID_VIEW_DELETE = 20443, ID_VIEW_LEVEL_UP = 20444, ID_VIEW_LEVEL_DOWN = 20446,
    ID_VIEW_SHOW_CODES = 20447, ID_VIEW_SHOW_LABELS = 20448, ID_VIEW_SORT_CODE = 20449, ID_VIEW_SORT_LABEL = 20450,
    ID_VIEW_IMPORT = 20454,
  };
  // Notifications to the owner: a value changed; the level order or the
  // sort changed (WM_COMMAND code).
  enum { WM_VALUE_MODIFIED = 2125, NOTIFY_SORT_CHANGED = 2376 };
  static constexpr unsigned kMaskAll = 0xFFFFFFFFu, kMaskShowAll = 0xFFFFu;

  explicit GGammeDataTreeCtrl(QWidget* parent = nullptr);
  ~GGammeDataTreeCtrl() override;

  // Binds the table and the cursor (which the control owns from now on),
  // builds one level per axis and the sort levels. False without a table or
  // cursor, or when the dictionary has no variable `variableId` (0: the
  // table's rubric must exist and hold a variable).
  virtual bool InitGammeTree(EDataTable* table, std::unique_ptr<EDataExplorerCursorEData> cursor, uint32_t variableId);
  bool IsInitialised() const { return m_cache != nullptr; }
  // The variable of the records that holds the code of axis N, as a format
  // of N: "Gamme%d" (the default: combinations) or "CodeGamme%d" (articles);
  // set before InitGammeTree.
  void SetAxisVariableFormat(const char* format) { m_axisFormat = format; }
  EDataExplorerCursorEData* GetCursor() const { return m_cursor.get(); }
  const EDataExplorerLevels& GetLevels() const { return m_levels; }
  // The level of axis `axis` (-1 for none) and the axis of a level (0).
  int LevelOfAxis(int axis) const;
  int AxisOfLevel(int level) const;
  // The fill setting "RemplissageArbreGammes" under "Settings"; an
  // initialised control stops its browse and empties its cache.
  void ReadFillMode();
  void SetCursorPrefix(const EDataExplorerVariableID& variable, const Chaine& prefix, const Chaine& label);

  // The order text "3;1;2": the axes shown first, in that order; the axes
  // it leaves out follow in their natural order. Empty: the natural order.
  void SetAxisOrder(const Chaine& order, bool redraw);
  Chaine GetAxisOrderString() const;
  std::vector<int> GetAxisOrder() const;
  // The axes of the sort levels from the selected node's depth on; the
  // second keeps the shown ones.
  std::vector<int> GetPendingAxes() const;
  std::vector<int> GetPendingShownAxes() const;
  Chaine GetCaption() const;
  std::vector<Chaine> GetShownAxisHeaders() const;
  Chaine GetAddCommandText() const;
  unsigned GetAxisMask() const { return m_mask; }
  void SetAxisMask(unsigned mask) { m_mask = mask; }
  bool IsAxisShown(int axis) const { return axis != 0 && axis < 32 && (m_mask >> axis) & 1u; }
  int GetAxisCount() const { return static_cast<int>(m_axisCount); }
  void SetReadOnly(bool on) { m_readOnly = on; }
  bool IsReadOnly() const { return m_readOnly; }
  void SetImportAllowed(bool on) { m_importAllowed = on; }
  bool IsCacheEmpty();
  // Waits for a running background fill to end.
  void StopBrowsing();
  void Refill();
  // Hides the levels of the axes not shown, shows the others.
  void ApplyHiddenLevels(bool redraw);
  EDataExplorerCursorCache* GetCursorCache() const { return m_cache.get(); }

  virtual bool SaveChanges();
  virtual bool CanDoAction(int action);
  virtual bool AddCombinations();
  virtual bool ImportCombinations();
  virtual bool DeleteNode(const EDataExplorerTag& tag);
  virtual bool DeleteSelection();
  virtual void OnCombinationAppended(EFieldSet& fields);
  virtual bool RunCombinationWizard();
  // Appends combination k of the values for each k under the selected node;
  // the map's values are freed. A cancel keeps what was appended so far.
  bool CreateCombinations(SValeursGammesMap& values, IProgressDlg* progress = nullptr);

  // Commands of the context menu and of the owner view; false for another
  // id. UpdateCommand sets an action's text and enabled state.
  bool OnCommand(int id);
  void UpdateCommand(int id, QAction* action);
  // The context menu as the right click shows it.
  std::unique_ptr<QMenu> BuildContextMenu();

  void OnSortChanged(int kind) override;

 protected:
  void OnBrowseDone() override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ApplySortLevels(bool redraw);
  void NotifyModified(bool post);

  EDataTable* m_table = nullptr;
  EDataExplorerLevels m_levels;
  std::map<int, unsigned> m_axisOfLevel;
  std::map<unsigned, int> m_levelOfAxis;
  std::unique_ptr<EDataExplorerCursorEData> m_cursor;
  std::unique_ptr<EDataExplorerCursorCache> m_cache;
  unsigned m_axisCount = 0;
  std::vector<Chaine> m_headers;
  std::vector<Chaine> m_valueVariables;
  std::map<int, int> m_axisAtPosition;
  Chaine m_prefix;
  Chaine m_tableName;
  Chaine m_tableFile;
  unsigned m_mask = kMaskAll;
  bool m_readOnly = false;
  bool m_importAllowed = false;
  QIcon m_treeIcon;
  const char* m_axisFormat = "Gamme%d";
};
