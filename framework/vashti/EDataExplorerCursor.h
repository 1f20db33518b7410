#pragma once
// EDataExplorerCursor: where a data-explorer tree reads its records and
// writes its changes; EDataExplorerCursorEData reads and writes a data
// table. Each record read becomes a row: its position and, per level, the
// value of the level's variable with the label of its display variable.
//
// The cursor lock serialises the tree's background work with the window's
// use of the cursor: the background build holds it; the window takes it
// (CursorLock, waiting or not) around its reading of the cache, and
// GetCursorExclusive waits for a running build to end. Reads and writes of
// the table itself happen on the thread that owns the table.
#include <mutex>
#include <utility>
#include <vector>

#include "framework/vashti/EDataExplorer.h"

class EDataTable;

// The values handed to a record buffer: each variable with its value.
using EDataExplorerExtract = std::vector<std::pair<EDataExplorerVariableID, EDataExplorerValue>>;

class EDataExplorerCursor {
 public:
  enum { statusOK = 0, statusError = 1, statusNotFound = 4, statusDuplicate = 5 };

  struct Row {
    long position = -1;  // -1: appended, not saved yet
    std::vector<EDataExplorerValue> values;  // one per level
  };

  // Writing through the cursor: a new record (StartInsert) or an existing
  // one (StartUpdate), values set into its buffer, then Save; Delete
  // removes a record. Each returns a cursor status.
  class IUpdater {
   public:
    virtual ~IUpdater() = default;
    virtual int StartInsert() = 0;
    virtual int StartUpdate(long position) = 0;
    virtual int Save() = 0;
    virtual int Delete(long position) = 0;
    virtual int SetValue(const EDataExplorerVariableID& variable, const EDataExplorerValue& value) = 0;
    virtual int SetBuffer(const EDataExplorerExtract& extract) = 0;
  };

  EDataExplorerCursor() = default;
  virtual ~EDataExplorerCursor() = default;
  EDataExplorerCursor(const EDataExplorerCursor&) = delete;
  EDataExplorerCursor& operator=(const EDataExplorerCursor&) = delete;

  // Reads every record of the source into `rows`; a cursor status.
  virtual int Read(std::vector<Row>& rows) = 0;
  virtual IUpdater* GetUpdater() = 0;
  virtual const EDataExplorerLevels* GetLevels() const = 0;

  // Takes the lock: waiting for it, or answering false at once when
  // another thread holds it. The lock is recursive on one thread.
  bool CursorLock(bool wait);
  void CursorUnlock();
  // Takes the lock, waiting for a running build to end.
  bool GetCursorExclusive() { return CursorLock(true); }

 private:
  std::recursive_mutex m_lock;
};

class EDataExplorerCursorEData : public EDataExplorerCursor, public EDataExplorerCursor::IUpdater {
 public:
  EDataExplorerCursorEData() = default;

  // The levels read and the table (not owned) read within its current key
  // and key range; `flag` is kept for the derived cursors.
  virtual void Init(const EDataExplorerLevels* levels, EDataTable* table, bool flag);
  EDataTable* GetTable() const { return m_table; }

  int Read(std::vector<Row>& rows) override;
  EDataExplorerCursor::IUpdater* GetUpdater() override { return this; }
  const EDataExplorerLevels* GetLevels() const override { return m_levels; }

  int StartInsert() override;
  int StartUpdate(long position) override;
  int Save() override;
  int Delete(long position) override;
  // Writes the value's code into a variable of the table's own record.
  int SetValue(const EDataExplorerVariableID& variable, const EDataExplorerValue& value) override;
  int SetBuffer(const EDataExplorerExtract& extract) override;

 private:
  const EDataExplorerLevels* m_levels = nullptr;
  EDataTable* m_table = nullptr;
  long m_position = -1;
};
