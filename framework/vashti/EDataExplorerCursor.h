#pragma once
// EDataExplorerCursor: where a data-explorer tree reads its records and
// writes its changes; EDataExplorerCursorEData reads and writes a data
// table. Each record read becomes a row: its position and, per level, the
// value of the level's variable with the label of its display variable;
// a cursor with a row layout (GetRowRubric) also gives each row its
// record in that layout (see EDataExplorerCursorEData).
//
// The cursor lock serialises the tree's background work with the window's
// use of the cursor: the background build holds it; the window takes it
// (CursorLock, waiting or not) around its reading of the cache, and
// GetCursorExclusive waits for a running build to end. Reads and writes of
// the table itself happen on the thread that owns the table.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "framework/ketrine/DRubricTable.h"
#include "framework/vashti/EDataExplorer.h"
#include "framework/vashti/EFieldPath.h"

class DVariable;
class EDataTable;

// The values handed to a record buffer: each variable with its value.
using EDataExplorerExtract = std::vector<std::pair<EDataExplorerVariableID, EDataExplorerValue>>;

class EDataExplorerCursor {
 public:
  enum { statusOK = 0, statusError = 1, statusNotFound = 4, statusDuplicate = 5 };
  // The field of a row layout that holds the row's id in its cache (a
  // 32-bit number).
  static constexpr const char* kRowIdName = "#Row";

  struct Row {
    long position = -1;  // -1: appended, not saved yet
    std::vector<EDataExplorerValue> values;  // one per level
    // The row's fields in the layout of GetRowRubric (empty without one).
    std::vector<uint8_t> record;
  };

  // Told each time the cursor reads its records again: what was laid out
  // from the rows read before no longer holds.
  class INotifier {
   public:
    virtual ~INotifier() = default;
    virtual void OnCursorRead() = 0;
  };

  // Writing through the cursor: a new record (StartInsert) or an existing
  // one (StartUpdate), values set into its buffer, then Save; Delete
  // removes a record. The rows a cursor cache saves go through StartInsert
  // or StartUpdate, SetFields, then the end-of-update step TerminerMaj.
  // Each returns a cursor status.
  class IUpdater {
   public:
    virtual ~IUpdater() = default;
    virtual int StartInsert() = 0;
    virtual int StartUpdate(long position) = 0;
    virtual int Save() = 0;
    virtual int Delete(long position) = 0;
    virtual int SetValue(const EDataExplorerVariableID& variable, const EDataExplorerValue& value) = 0;
    virtual int SetBuffer(const EDataExplorerExtract& extract) = 0;
    // The record `row` (row layout) into what is being written: its
    // `changed` variables of the table (every one when null) into the
    // table's buffer.
    virtual int SetFields(const uint8_t* row, const std::vector<const DVariable*>* changed) = 0;
    // The end of the writing of one row.
    virtual int TerminerMaj() = 0;
  };

  EDataExplorerCursor() = default;
  virtual ~EDataExplorerCursor() = default;
  EDataExplorerCursor(const EDataExplorerCursor&) = delete;
  EDataExplorerCursor& operator=(const EDataExplorerCursor&) = delete;

  // Reads every record of the source into `rows`; a cursor status.
  virtual int Read(std::vector<Row>& rows) = 0;
  virtual IUpdater* GetUpdater() = 0;
  virtual const EDataExplorerLevels* GetLevels() const = 0;
  // The layout of the rows' records; null when the rows carry none.
  virtual DRubricTable* GetRowRubric() { return nullptr; }
  // A cache saves its changed rows through the updater between these two:
  // EndSave(false) takes back whatever the save did.
  virtual int BeginSave() { return statusOK; }
  virtual int EndSave(bool commit) { return commit ? statusOK : statusError; }

  void AddNotifier(INotifier* notifier);
  void RemoveNotifier(INotifier* notifier);

  // Takes the lock: waiting for it, or answering false at once when
  // another thread holds it. The lock is recursive on one thread.
  bool CursorLock(bool wait);
  void CursorUnlock();
  // Takes the lock, waiting for a running build to end.
  bool GetCursorExclusive() { return CursorLock(true); }

 protected:
  void NotifyRead();

 private:
  std::recursive_mutex m_lock;
  std::vector<INotifier*> m_notifiers;
};

// The cursor over a data table. The row layout is the table's record, then
// the extra fields the cursor declares (DeclareFields), then a text field
// per level named by its display variable (the value's label), then the
// row's id. An extra field is a value the cursor computes for each row
// beside the table's (a line priced per depot): its bytes are copied from
// its source after the row was accepted, and back into it when a changed
// row is saved.
class EDataExplorerCursorEData : public EDataExplorerCursor, public EDataExplorerCursor::IUpdater {
 public:
  EDataExplorerCursorEData() = default;

  // The levels read and the table (not owned) read within its current key
  // and key range; `flag` is kept for the derived cursors. Declares the
  // cursor's fields and lays the rows out.
  virtual void Init(const EDataExplorerLevels* levels, EDataTable* table, bool flag);
  EDataTable* GetTable() const { return m_table; }

  // An extra field of `size` bytes of type `type` shown with `decimals`,
  // read from `source` (which stays valid while the cursor lives); during
  // DeclareFields only. False when the name is taken.
  bool DeclareExtraField(const Chaine& name, const Chaine& caption, int16_t type, int size, int decimals,
                         void* source);
  int GetExtraFieldCount() const { return static_cast<int>(m_extra.size()); }

  int Read(std::vector<Row>& rows) override;
  EDataExplorerCursor::IUpdater* GetUpdater() override { return this; }
  const EDataExplorerLevels* GetLevels() const override { return m_levels; }
  DRubricTable* GetRowRubric() override { return m_rowRubric.get(); }
  // A transaction of the table around the save; the table's buffer is
  // kept.
  int BeginSave() override;
  int EndSave(bool commit) override;

  int StartInsert() override;
  int StartUpdate(long position) override;
  int Save() override;
  int Delete(long position) override;
  // Writes the value's code into a variable of the table's own record.
  int SetValue(const EDataExplorerVariableID& variable, const EDataExplorerValue& value) override;
  int SetBuffer(const EDataExplorerExtract& extract) override;
  // The table's variables as said, and every extra field into its source.
  int SetFields(const uint8_t* row, const std::vector<const DVariable*>* changed) override;
  // Save().
  int TerminerMaj() override;

  // The row record of the table's current record (after the row's
  // acceptance): its bytes, the extra fields' sources, the levels' labels.
  std::vector<uint8_t> RowRecord(const std::vector<EDataExplorerValue>& values) const;

 protected:
  // The steps of a read, for the derived cursors: Reset before it,
  // IsInFilter for each record of the walk, then OnAcceptedByFilter for
  // each one kept (a status other than statusOK stops the read with it).
  // DeclareFields runs at Init.
  virtual void Reset() {}
  virtual void DeclareFields() {}
  virtual bool IsInFilter() { return true; }
  virtual int OnAcceptedByFilter() { return statusOK; }

 private:
  struct ExtraField {
    const DVariable* variable;
    void* source;
  };
  void LayRowsOut();
  // The label of level `level` for the table's current record.
  Chaine LevelLabel(size_t level);

  const EDataExplorerLevels* m_levels = nullptr;
  EDataTable* m_table = nullptr;
  long m_position = -1;
  bool m_declaring = false;
  std::unique_ptr<DRubricTable> m_rowRubric;
  int m_tableSize = 0;
  std::vector<ExtraField> m_extra;
  std::vector<const DVariable*> m_labels;  // per level; null when its display variable is unknown
  // Where each level's label is read: a field of the record itself, or a
  // field that links reach. The links are those of a second object over
  // the same table (the table read follows none), and each value of the
  // first link's field is read once per reading of the rows.
  struct LabelSource {
    EFieldPathTarget target;
    bool own = false;
    std::map<std::string, Chaine> known;
  };
  std::unique_ptr<EDataTable> m_labelTable;
  std::vector<LabelSource> m_labelSources;
};
