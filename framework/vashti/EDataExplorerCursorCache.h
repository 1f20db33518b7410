#pragma once
// EDataExplorerCursorCache: the rows of a cursor kept in memory for a tree
// and its grids, with the changes made through them held until Save writes
// them all in one go: combinations appended, groups deleted, and values of
// rows changed (the pending changes: which rows, which of their variables).
// Each row keeps its record in the cursor's row layout and an id of its
// own, given at each reading, which a record copied out of the cache (a
// list datum's) carries in its "#Row" field. Window thread, except the
// reading of the rows under the cursor lock.
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/lunaro/EFieldSet.h"
#include "framework/vashti/EDataExplorerCursor.h"

class DVariable;
class EDataExplorerListData;

class EDataExplorerCursorCache {
 public:
  using Row = EDataExplorerCursor::Row;

  // Told of what happens to the rows; each notification does nothing
  // unless overridden.
  class INotifier {
   public:
    virtual ~INotifier() = default;
    // The rows were read again, or dropped.
    virtual void OnCacheLoaded() {}
    // Update changed `variable` of the row whose fields are `row` (bound
    // to the cache's record of it: what the notifier changes there stays,
    // and is saved with the row).
    virtual void OnValueChanged(const EDataExplorerVariableID& /*variable*/, EFieldSet& /*row*/) {}
    // Save ended with `status`.
    virtual void OnCacheSaved(int /*status*/) {}
  };

  explicit EDataExplorerCursorCache(EDataExplorerCursorEData* cursor) : m_cursor(cursor) {}
  EDataExplorerCursorCache(const EDataExplorerCursorCache&) = delete;
  EDataExplorerCursorCache& operator=(const EDataExplorerCursorCache&) = delete;

  void Init(const EDataExplorerLevels* levels) { m_levels = levels; }
  EDataExplorerCursorEData* GetCursor() const { return m_cursor; }
  const EDataExplorerLevels* GetLevels() const { return m_levels; }
  // The layout of the rows' records (the cursor's); null without one.
  DRubricTable* GetRowRubric() const { return m_cursor->GetRowRubric(); }

  // Reads the cursor's records again; the changes not saved are dropped.
  int Load();
  // Drops the rows and the changes; the next fill reads again.
  void ClearCache();
  bool IsLoaded() const { return m_loaded; }
  bool IsEmpty() const { return m_rows.empty(); }
  // No row lies under the node of `tag`.
  bool IsEmpty(const EDataExplorerTag& tag) const;
  bool IsDirty() const { return m_appended > 0 || !m_deleted.empty() || !m_pending.empty(); }
  const std::vector<Row>& Rows() const { return m_rows; }
  // The rows under the node of `tag`: indexes into Rows(), in their order.
  std::vector<size_t> RowsUnder(const EDataExplorerTag& tag) const;
  static bool Matches(const Row& row, const EDataExplorerTag& tag);
  // The id of row `index`, and the index of the row of id `id` (-1 when
  // no row has it, for instance since the rows were read again).
  uint32_t IdOf(size_t index) const;
  long IndexOfId(uint32_t id) const;
  // The fields of row `index`, bound to the cache's record of it.
  EFieldSet RowFields(size_t index);
  // Whether Save would write row `index` (appended or changed).
  bool IsChanged(size_t index) const;

  // A new record holding, for each level of the tag, the tag's value (the
  // other levels empty), made through the cursor's updater; statusDuplicate
  // when a row already holds the same values, leaving the cache as it was.
  int Append(const EDataExplorerTag& tag);
  // The fields of the table's record of the row last appended, to complete
  // it before Save.
  EFieldSet& Fields() { return m_fields; }
  // Removes every row under the node of `tag`; statusNotFound when none.
  int Delete(const EDataExplorerTag& tag);

  // The record that `fields` are bound to (the row layout: a list datum's)
  // into the row its "#Row" names, which becomes a changed row: each
  // variable whose bytes differ from the row's is copied in, then told to
  // the notifiers one after the other. statusNotFound when the record
  // names no row.
  int Update(const EFieldSet& fields);
  // `value` (a text as the variable's field shows it) into `variable` of
  // every row under the node of `tag`, each row marked changed and told to
  // the notifiers in turn; statusNotFound when no row lies under it or the
  // layout has no such variable.
  int Update(const EDataExplorerTag& tag, const EDataExplorerVariableID& variable, const Chaine& value);
  // The rows under the node of `tag`, in the order of the levels of `sort`
  // (values by code, or with `compareSource` 0 by label then code), as a
  // list datum of copies of their records; null without a row layout.
  std::unique_ptr<EDataExplorerListData> AllocEData(const EDataExplorerTag& tag, const EDataExplorerSortDesc& sort,
                                                    int compareSource = 1);

  void AddCacheNotifier(INotifier* notifier);
  void RemoveCacheNotifier(INotifier* notifier);

  // Writes the changes through the cursor's updater between its BeginSave
  // and EndSave: the deleted rows, the appended ones (StartInsert, their
  // whole record), the changed ones (StartUpdate, their changed
  // variables), each ended by TerminerMaj. On failure the cursor takes the
  // save back and the changes stay pending. After appended or deleted
  // rows the rows are read again.
  int Save();

  bool CursorLock(bool wait) { return m_cursor->CursorLock(wait); }
  void CursorUnlock() { m_cursor->CursorUnlock(); }

 private:
  void Reindex();
  // Writes `id` into the row id field `variable` (null: none) of `row`.
  static void StampId(const DVariable* variable, Row& row, uint32_t id);
  void MarkChanged(uint32_t id, const DVariable* variable);
  void NotifyLoaded();

  EDataExplorerCursorEData* m_cursor;
  const EDataExplorerLevels* m_levels = nullptr;
  std::vector<Row> m_rows;
  std::vector<uint32_t> m_ids;  // per row
  std::unordered_map<uint32_t, size_t> m_index;
  uint32_t m_nextId = 1;
  // The rows changed since the last reading, by id, with the variables
  // changed.
  std::map<uint32_t, std::vector<const DVariable*>> m_pending;
  int m_appended = 0;
  std::vector<long> m_deleted;
  EFieldSet m_fields;
  std::vector<INotifier*> m_notifiers;
  bool m_loaded = false;
};
