#pragma once
// EDataExplorerCursorCache: the rows of a cursor kept in memory for a tree,
// with the changes made through the tree (combinations appended, groups
// deleted) held until Save writes them all in one transaction. Window
// thread, except the reading of the rows under the cursor lock.
#include <list>
#include <vector>

#include "framework/lunaro/EFieldSet.h"
#include "framework/vashti/EDataExplorerCursor.h"

class EDataExplorerCursorCache {
 public:
  using Row = EDataExplorerCursor::Row;

  explicit EDataExplorerCursorCache(EDataExplorerCursorEData* cursor) : m_cursor(cursor) {}
  EDataExplorerCursorCache(const EDataExplorerCursorCache&) = delete;
  EDataExplorerCursorCache& operator=(const EDataExplorerCursorCache&) = delete;

  void Init(const EDataExplorerLevels* levels) { m_levels = levels; }
  EDataExplorerCursorEData* GetCursor() const { return m_cursor; }

  // Reads the cursor's records again; the changes not saved are dropped.
  int Load();
  // Drops the rows and the changes; the next fill reads again.
  void ClearCache();
  bool IsLoaded() const { return m_loaded; }
  bool IsEmpty() const { return m_rows.empty(); }
  bool IsDirty() const { return !m_inserted.empty() || !m_deleted.empty(); }
  const std::vector<Row>& Rows() const { return m_rows; }

  // A new record holding, for each level of the tag, the tag's value (the
  // other levels empty), made through the cursor's updater; statusDuplicate
  // when a row already holds the same values, leaving the cache as it was.
  int Append(const EDataExplorerTag& tag);
  // The fields of the record last appended, to complete it before Save.
  EFieldSet& Fields() { return m_fields; }
  // Removes every row under the node of `tag`; statusNotFound when none.
  int Delete(const EDataExplorerTag& tag);
  // Writes the appended and deleted records in one transaction; on failure
  // nothing is written and the changes stay pending.
  int Save();

  bool CursorLock(bool wait) { return m_cursor->CursorLock(wait); }
  void CursorUnlock() { m_cursor->CursorUnlock(); }

 private:
  static bool Matches(const Row& row, const EDataExplorerTag& tag);

  EDataExplorerCursorEData* m_cursor;
  const EDataExplorerLevels* m_levels = nullptr;
  std::vector<Row> m_rows;
  // Records appended (each row of position -1 has one, in the same order).
  std::list<std::vector<uint8_t>> m_inserted;
  std::vector<long> m_deleted;
  EFieldSet m_fields;
  bool m_loaded = false;
};
