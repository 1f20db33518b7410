#pragma once
// EDataTable: a table of records of the dictionary, read and written
// through the engine. Reads return the record position (-1: none, with the
// buffer cleared and IsError telling why) and leave the record in
// GetBuffer(); walks follow the current key, within the key range, in the
// order set by SetOrder, skipping the records that IsInFilter refuses.
// A table is used by the thread that built it.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "base/SharedBlob.h"
#include "framework/orvasse/ECoarseClock.h"
#include "framework/orvasse/EData.h"

class DKey;
class DLink;
class DRubric;
class DRubricTable;
class EDbDatabase;
class EDbTable;
class ERecordLocks;
class ESchema;
struct BlobData;

class EDataTable : public EData, private EDbProgress {
 public:
  // Time an operation runs before OnLongOperationDetected is called.
  static constexpr std::chrono::milliseconds kLongOperationDelay{1000};

  // An empty table, opened later with Open.
  explicit EDataTable(ESchema* schema = nullptr);
  // The table of dictionary id `id` in `schema` (null: the current schema).
  EDataTable(int id, ESchema* schema);
  // A table of the structure of dictionary table `id` in a file of its own.
  // A negative `option1` (-1, or -2 for one created for a run) makes a
  // temporary table, empty, in a new file of the
  // temporary folder (or at `path` when given), removed when the table is
  // destroyed; other options open the database at `path`, or the schema's
  // table when `path` is empty.
  EDataTable(int id, const Chaine& path, int option1, int option2, bool option3, bool option4, ESchema* schema);
  ~EDataTable() override;

  // Opens the table of `rubric` in the database at `path` (created when
  // missing), or in the schema's database when `path` is empty. False
  // (IsError non-zero) on failure.
  virtual bool Open(DRubric* rubric, const Chaine& path, int mode, bool flag, const char* owner);
  // Opens the table of `rubric` in the SQLite database at `path` (another
  // dossier's) for reading only: neither the database nor the table is
  // made when missing, and every write is refused. False (IsError) when
  // the database or the table is not there. The dossier's database file
  // of a folder held on a server (its connection file there) is read on
  // the server, in read-only transactions.
  bool OpenReadOnly(DRubric* rubric, const Chaine& path);
  bool IsReadOnly() const { return m_readOnly; }
  // Makes this object the table that the constructor of the same arguments
  // builds (the one opened before is closed). False (IsError) on failure.
  virtual bool AttachTable(int id, const char* path, int option1, int option2, bool option3, bool option4);
  ESchema* GetSchema() const { return m_schema; }
  bool IsTemporaryFile() const { return m_temporary; }
  // A temporary table of its own database in memory (no file given) keeps
  // up to `kib` KiB of it in memory before writing to its file, until it
  // is closed (its database then goes, not kept for the next temporary
  // table); false, nothing changed, for any other table.
  bool SetPrivateCache(int kib);
  // Makes such a table again, empty, keeping only the keys numbered
  // `numbers` of its structure (a working table read by few keys then
  // writes no other): a read by any other key fails. False, the table as
  // it was, for any other table, inside a transaction, or for a number its
  // structure lacks.
  bool KeepOnlyKeys(const std::vector<int>& numbers);
  // Whether the table is open on its engine: false once its opening
  // failed (a server away), for good.
  bool IsOpen() const { return m_table != nullptr; }

  // Reads by key `key`: the first record whose key begins with the
  // `length` bytes at `value` (0: the whole key). GetEqualInRange reads on
  // the current key and keeps to the range.
  virtual long GetEqual(int key, const void* value, int length);
  virtual long GetEqualInRange(const void* value, int length);
  // Inside a transaction, reads at once the records of unique key `key`
  // whose whole key is each of `values` (as GetEqual takes it), for the
  // GetEqual of those values that follow in the transaction: the buffer
  // and the walk stay as they were. False (IsError) when the engine
  // failed.
  bool ReadAheadEqual(int key, const std::vector<const void*>& values);
  // The first record whose key is at or above the value / the last one
  // whose key is at or below it (as far as the value's bytes go).
  virtual long GetGreaterEqual(int key, const void* value, int length);
  virtual long GetLessEqual(int key, const void* value, int length);
  virtual long GetFirst(int key);
  virtual long GetFirst();
  virtual long GetLast(int key);
  virtual long GetLast();
  virtual long GetNext();
  virtual long GetPrevious();
  // Reads in the order of the positions, whatever the keys (a table
  // without any key too), outside the range and the filter: the record
  // after `position` (-1: the first one); -1 past the last (status 9).
  // It leaves no walk to go on with GetNext.
  virtual long GetNextPhysical(long position);
  // Reads the record at `position` again (with `reread` false only the
  // position is taken, the buffer kept); -1 when it no longer exists.
  virtual long RePos(long position, bool reread = true);
  // RePos, unless the record at `position` is the current one already.
  virtual long RePosIsNecessary(long position, bool reread);
  // The record at `position` as stored, into `out` (GetSizeBuffer()
  // bytes, zeros past a shorter stored record): no computed field, no
  // variable-length value, no linked record read; the buffer, the current
  // record and the walk stay as they were. False when it no longer exists.
  bool ReadStoredAt(long position, void* out);
  // Gives `visit` each record of the key range's key (no range: the
  // current key) within the range, as stored (GetSizeBuffer() bytes: no
  // computed field, variable-length value or link read; neither filter
  // nor condition asked), in no set order, in about one read of the
  // engine; the buffer, the current record and the walk stay as they
  // were. False from `visit` stops. False (IsError) when the engine
  // failed.
  bool VisitStored(const std::function<bool(const uint8_t* record)>& visit);
  // The same with each record's position and stored key (its bytes and
  // their count), which order the records as the walks of the key do:
  // by key, then position.
  bool VisitStored(
      const std::function<bool(long position, const uint8_t* record, const void* key, int keySize)>& visit);
  // Whether `record` (GetSizeBuffer() bytes) passes the filter and the
  // condition, asked where it lies as a walk asks them of its records.
  bool PassesFilterAt(const uint8_t* record);
  // True where the records a walk leaves in the buffer with positions only
  // on (SetPositionsOnly) are their stored bytes alone, as ReadStoredAt
  // reads them: the filter reads no computed field, no condition is set,
  // no variable-length value or link is read.
  bool WalkReadsStoredOnly() const;
  long GetCurrent() const { return m_current; }
  // No current record from now on (a window about to make a new one).
  void ClearCurrent() { m_current = -1; }
  // Called by every read with the record just read in the buffer, before
  // CalcExtensions and IsInFilter: loads its variable-length values when
  // ReadBlobs is on and its linked records when link reading is on.
  virtual void LoadBuffer();

  // Writes. Insert: the buffer as a new record; Update: the buffer over the
  // record at `position` (-1: the current one). A key marked auto-increment
  // holding 0 is given the highest value stored + 1 by Insert (left 0 when
  // the insertion fails). A duplicate key (5), a
  // change of a key that is not modifiable (10) or a record another process
  // holds locked (84) gives -1 and leaves the stored record as it was.
  virtual long Insert();
  virtual long Insert(const void* record, int length);
  virtual long Update(long position = -1);
  // Updates the record of the buffer's key 0, or inserts it.
  virtual long UpdateOrInsert();
  // Writes store only the first `length` bytes of the buffer, the rest of
  // it being figures computed after each read, which reads give as zeros;
  // 0 (the default) stores the whole buffer. Every key lies within them.
  void SetStoredLength(int length) { m_storedLength = length; }
  virtual bool DeleteOne(long position = -1);
  // Deletes the record that GetEqual(key, value, length) finds: false,
  // with its status as DeleteOne or GetEqual gives it, when none went.
  // This class deletes a record of a whole key value that no other
  // station may hold locked without reading it (on a server, in one round
  // trip): the buffer stays as it was. Elsewhere (a class of the
  // programs', whose DeleteOne and OnAfterDelete may look at the record)
  // it is GetEqual, then DeleteOne, the record left in the buffer.
  virtual bool DeleteEqual(int key, const void* value, int length);
  // Called after each record that DeleteOne or DeleteLoop deleted.
  virtual void OnAfterDelete(long position);
  // Deletes every record of the current walk (key, range, filter) in one
  // transaction: the number deleted, or -1 with nothing deleted.
  virtual long DeleteLoop();
  // Deletes every record of the current key within its range as this
  // class's DeleteOne does (a class of the programs' is not asked, nor its
  // OnAfterDelete for the records of one step): in one engine step, the
  // records not read, when the engine's bounds alone make the range, no
  // filter or condition picks the records and no other station holds one
  // of the table's records locked; else a walk deleting them one by one.
  // All or none: the number deleted, or -1 with nothing deleted. No
  // current record after it.
  long DeleteRange();
  // Empties a table of a private temporary database of its own (the
  // working rows no other object reads): every record and variable-length
  // value at once, without reading them. Outside a transaction, one whose
  // emptying failed is made again in a new, empty database. False for any
  // other table, or when it failed: inside a transaction nothing deleted
  // then; outside, the table could not be made again either.
  bool EmptyPrivate();
  // Brackets a series of deletions in one transaction.
  virtual void BeginDelete();
  virtual void EndDelete();

  // The place of the record at `position` among the records of the
  // current key and range, in the order of the reads (0 for the first),
  // for progress shown against GetNbDatas(false); -1 when the record does
  // not exist or is not in the key's order.
  virtual long GetRangeData(long position);

  // Records stored (exact: counted along the current walk).
  virtual long GetNbDatas(bool exact);
  virtual long GetNbTotalDatas(bool exact);

  // Record locks seen by other processes. Lock holds one record for this
  // table (the previous one is released); MultipleLock adds a record to the
  // locks of the process on this table, kept after the table object is
  // gone, until UnlockMultiple (-1: all of them). -1 (status 84) when
  // another process holds the record.
  virtual long Lock(long position, bool wait);
  virtual void Unlock();
  virtual long MultipleLock(long position, bool wait);
  virtual void UnlockMultiple(long position);
  // The record this table holds through Lock; -1 when none.
  long GetLockedPosition() const { return m_singleLock; }
  // True while this table's dossier opening holds `position` through
  // MultipleLock (a lock of another opening, even of this process, is not).
  bool HoldsMultiple(long position) const;
  // True while another opening of the dossier (another process) holds the
  // record at `position` locked: Update and DeleteOne then fail with 84.
  bool IsLockedElsewhere(long position) const;

  // Transactions of the table's database; nested ones are savepoints.
  virtual bool StartTransaction();
  // An outermost transaction that runs beside others of its kind on a
  // server (EDbDatabase::BeginConcurrent): what it reads to write again,
  // it reads through tables that lock the rows they read (LockRowsRead).
  virtual bool StartConcurrentTransaction();
  // While on, the records this table reads by key or position inside a
  // transaction that runs beside others are kept for it
  // (EDbTable::LockRowsRead).
  void LockRowsRead(bool on);
  virtual bool CloseTransaction();
  virtual bool AbortTransaction();
  virtual bool IsInTransaction() const;
  // Changes whenever the dossier's data may have changed since: a write of
  // this program, a commit of another one (null stamp without a database).
  std::pair<uint64_t, uint64_t> DataStamp() const;

  // Adds keys to a table of its own file: one field id (a variable of the
  // table) and one flag per segment: 0x10 another segment follows, 0x01
  // duplicates, 0x02 modifiable, 0x08 nullable, 0x40 descending, 0x400
  // case-insensitive. The keys get the next numbers. False, no key added,
  // when a field is unknown or the stored records break a unique key. The
  // keys last: every table opened on the stored table afterwards, through
  // any connection, reads and keeps them up to date (SyncBuiltKeys).
  virtual bool CreateIndex(const std::vector<uint32_t>& fields, const std::vector<uint32_t>& flags);
  // Takes up the keys that another connection added to the stored table
  // since the last look. Every write does it inside its transaction, so that
  // no record is left out of a key built meanwhile.
  void SyncBuiltKeys();
  DKey* GetExtraKeyDesc(int key) const;
  // The numbers of every key the table keeps, declared and built; they
  // need not follow one another.
  std::vector<int> GetKeyNumbers() const;
  DKey* GetKeyDesc(int key) const override;

  // Called again and again while an operation runs long (`elapsed` in
  // milliseconds); false stops it, and it fails with status 30. Then
  // OnLongOperationEnded once the operation is over.
  virtual bool OnLongOperationDetected(unsigned elapsed);
  virtual void OnLongOperationEnded();

  // Exclusive use of the table by this table object's process, for a run
  // that must not meet another workstation's reads or writes of it: refused
  // (false, status 85) while a table object of another process has the
  // table open; meanwhile other processes cannot open it. `release` gives
  // it back, as does closing the table or the end of the process.
  virtual bool GetExclusiveCursor(bool release);
  // Whether this process uses the table exclusively now (a table object of
  // its lock object holds the exclusive cursor): no other process has it
  // open, so none reads, locks or writes its records meanwhile.
  bool IsUsedExclusively() const;

  // Buffer operations that keep the variable-length values of the buffer
  // (its BlobData holders) released as the buffer changes.
  void AttachBuffer(void* buffer, int length) override;
  void DetachBuffer() override;
  void InitBuffer() override;
  void SaveBuffer() override;
  void RestoreBuffer() override;
  void ReceiveBuffer(const void* source) override;

  // Variable-length values live beside the record; in the buffer each blob
  // variable is an 8-byte BlobData holder (a 4-byte one: its handle alone). LoadBlobs fills the holders with
  // the current record's values (run by every read while ReadBlobs is on);
  // the table owns what it loaded and releases it at the next read, at
  // InitBuffer and at its end. A holder copied raw into another buffer is
  // valid as long as the value it came from. False when a value cannot be
  // read.
  virtual bool LoadBlobs();
  // Writes the holders as the current record's values: every value held
  // with `all`, else the values changed since they were read (a changed
  // empty holder deletes its value). Insert and Update do it themselves,
  // in the record's transaction.
  virtual bool SaveBlobs(bool all);
  // The holder of blob variable `variable` takes a copy of the bytes (owned
  // by the table like a loaded value), to be written with the record by
  // the next Insert or Update. False when the record has no such variable.
  bool SetBlobValue(uint32_t variable, const void* data, size_t size);
  // The bytes the holder of `variable` holds, the current record's values
  // loaded first when it holds none; false when there are none.
  bool GetBlobValue(uint32_t variable, std::string& out);

  // Links read with the record. AddLink opens the table that link `linkId`
  // of the rubric reaches (false when there is no such link or the table
  // cannot be opened). With link reading on, every record read loads the
  // linked records into the linked tables' buffers (cleared when there is
  // none); a linked table that reads its own links goes on from there.
  class LinkDesc {
   public:
    LinkDesc(const DLink* link, std::unique_ptr<EDataTable> table);
    const DLink* Link() const { return m_link; }
    EDataTable* LinkedTable() const { return m_table.get(); }

   private:
    const DLink* m_link;
    std::unique_ptr<EDataTable> m_table;
  };
  virtual bool AddLink(uint32_t linkId);
  // Every link of the rubric, and link reading on; with `subLinks` each
  // linked table adds its own links too. False when a link cannot be added.
  virtual bool AddLinks(bool subLinks);
  // The links `chain[0]` of this table, `chain[1]` of the table it reaches
  // and so on (added when missing); the table at the end, null when a link
  // of the chain cannot be added.
  virtual EDataTable* AddLinkAndSubLink(const std::vector<uint32_t>* chain);
  // The table / its record buffer reached by link `linkId`; null when the
  // link is not added.
  virtual EDataTable* GetLinkedData(uint32_t linkId) const;
  virtual void* GetLinkedBuffer(uint32_t linkId) const;
  void SetReadLinks(bool on) { m_readLinks = on; }
  bool IsReadLinks() const { return m_readLinks; }
  // A walk that only notes where its records are (a list reading rows
  // ahead) leaves the computed fields out of its reads where the table
  // says that its filter reads none of them and no condition is set.
  void SetPositionsOnly(bool on) { m_positionsOnly = on; }
  bool IsPositionsOnly() const { return m_positionsOnly; }
  // True where the filter reads no computed field and tests the record
  // without writing into it (it may then read it where the engine holds
  // it, see PositionsWalk).
  virtual bool ExtensionsSkippable() const { return false; }
  // False where IsInFilter and IsInCondition pass every record as things
  // stand, reading nothing of it: a walk of positions then reads none.
  virtual bool FilterReadsRecord() const { return true; }
  // A list's read step: a walk that keeps the positions only of the
  // `rows` records it is about to read, from its first read on, while the
  // object lives. The engine reads them in about one batch; where the
  // walk needs nothing of a record beyond what the filter tests
  // (ExtensionsSkippable, no variable-length values, no links), the
  // record is tested where the engine read it and not copied into the
  // buffer, or not read at all where nothing tests it (FilterReadsRecord,
  // RangeTestsRecord); the buffer holds the last record read again once
  // the walk is over.
  class PositionsWalk {
   public:
    PositionsWalk(EDataTable& table, int rows);
    ~PositionsWalk();
    PositionsWalk(const PositionsWalk&) = delete;
    PositionsWalk& operator=(const PositionsWalk&) = delete;

   private:
    EDataTable& m_table;
    bool m_wasPositionsOnly;
  };
  // A short walk that means to read about `rows` records, from its first
  // read on, while the object lives (the lines of one key among many): the
  // engine reads them with the first one, in one statement that also
  // finds the walk's end, instead of one for the first record and another
  // for the rest. The records are read, tested and loaded as by any walk.
  class ReadAhead {
   public:
    ReadAhead(EDataTable& table, int rows);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

   private:
    EDataTable& m_table;
    int m_wasWanted;
  };
  virtual void ReadLinks();
  const std::vector<LinkDesc>& GetLinks() const { return m_links; }

  // The engine table of `rubric` in `database`, created when missing.
  static std::unique_ptr<EDbTable> OpenStored(EDbDatabase& database, const DRubricTable& rubric);
  // The engine's description of the keys of `rubric`.
  static std::vector<EDbKeyDef> StoredKeys(const DRubricTable& rubric);

  // The database of its records: the dossier's, or one of its own.
  EDbDatabase* GetDatabase() const { return m_database; }

 protected:
  // A table for link reading; the programs' table classes make their own.
  virtual std::unique_ptr<EDataTable> NewLinkedTable(int id);

 private:
  class Operation;
  bool Continue() override;
  bool Attach(DRubricTable* rubric, EDbDatabase* database);
  bool OpenOwnFile(DRubricTable* rubric, const Chaine& path, bool temporary);
  bool OpenAs(int id, const Chaine& path, int option1);
  void Close();
  // Reads with `seek` from (value, pos); with `walk`, skips records out of
  // the range or refused by the filter, going `forward` or backward. A null
  // `value` goes on from the cursor whose key the engine left unread.
  long Fetch(int seek, const std::string* value, int64_t pos, bool walk, bool forward, bool inRange);
  // The cursor's key, null when the engine left it unread (m_cursorLater).
  const std::string* CursorKey() const { return m_cursorLater ? nullptr : &m_cursorKey; }
  long NotFound(int status);
  void Found(int64_t pos);
  // The buffer takes the current record again after a walk that tested
  // its records in place (m_bufferBehind); the status stays as it is.
  void CatchUpBuffer();
  // Stored forms of the buffer's keys for a write.
  const std::vector<const std::string*>& EncodeKeys();
  // The buffer as stored (blob holders without their handles), and how
  // many of its bytes are stored.
  const void* StoredRecord(bool insert);
  int StoredLength() const { return m_storedLength > 0 && m_storedLength < m_size ? m_storedLength : m_size; }
  // Whether a write of the buffer has variable-length values to write.
  bool HasBlobsToWrite(bool all) const;
  int WriteBlobs(int64_t pos, bool all);
  // Ends the write that Insert or Update began: its values, then the
  // commit, or the rollback of the whole write, of the transaction or
  // savepoint it opened (`own`).
  int FinishWrite(int status, int64_t pos, bool values, bool insert, bool own);
  bool OwnTransaction(bool values) const;
  // The keys of CreateIndex's arguments, numbered from `number`, each with
  // its description as stored; false when a field cannot be a segment.
  bool MakeKeys(const std::vector<uint32_t>& fields, const std::vector<uint32_t>& flags, int number,
                std::vector<std::unique_ptr<DKey>>& keys, std::vector<std::string>& descriptions) const;
  // Offsets of the auto-increment keys whose value in the buffer is 0, and
  // their filling with the engine's next value (a status).
  std::vector<int> CountersToFill() const;
  int FillCounters(const std::vector<int>& offsets);
  // The value of auto-increment key `key` in the buffer.
  int32_t CounterIn(const DKey& key) const;
  // After an insertion refused as a duplicate (`status`): whether a value
  // that FillCounters gave to one of `offsets` was taken, the engine then
  // giving the next one past every stored value; `status` the failure
  // that asking met.
  bool CountersTaken(const std::vector<int>& offsets, int& status);
  // The holder of a blob field (null for a bare handle) and its block.
  BlobData* HolderIn(void* buffer, size_t field) const;
  SharedBlob& BlockIn(void* buffer, size_t field) const;
  uint32_t BlobLength(size_t field) const;
  // The field holds nothing, without releasing what it held.
  void ForgetBlob(void* buffer, size_t field);
  bool IsBlobChanged(size_t field) const;
  void BlobsWritten();
  // Index of the blob field of `variable`; -1.
  int BlobFieldOf(uint32_t variable) const;
  // Reads the current record's value of one blob field into its holder.
  int LoadBlob(size_t field);
  // Drops the values LoadBlobs put in the buffer: the table's references,
  // and the holders' own when `bufferLive` (the buffer is still there).
  void ReleaseBlobs(bool bufferLive);
  long FindEqual(const void* value, int length, bool inRange);
  bool SetCursorFromBuffer(const void* record, int64_t pos);
  const Chaine& LockName() const { return m_lockName; }

  ESchema* m_schema = nullptr;
  EDbDatabase* m_database = nullptr;
  std::unique_ptr<EDbDatabase> m_ownDatabase;
  std::unique_ptr<ERecordLocks> m_ownLocks;
  std::shared_ptr<ERecordLocks> m_schemaLocks;
  ERecordLocks* m_locks = nullptr;
  std::unique_ptr<EDbTable> m_table;
  Chaine m_lockName;
  Chaine m_ownPath;
  bool m_temporary = false;
  bool m_readOnly = false;
  // EmptyPrivate, the variable-length values too with `values`.
  bool EmptyPrivate(bool values);
  // A private temporary table in a new, empty database of its own, in
  // place of the one it had; false when it cannot be made (the table as
  // it was).
  bool RenewPrivate();
  std::vector<const DKey*> m_keys;
  // KeepOnlyKeys' choice; empty: every key of the structure.
  std::vector<int> m_onlyKeys;
  // The keys of `rubric` the table keeps (m_onlyKeys).
  std::vector<const DKey*> ChosenKeys(const DRubricTable& rubric) const;
  std::vector<std::unique_ptr<DKey>> m_extraKeys;
  int64_t m_keyStamp = -1;  // the stored structure's stamp at the last SyncBuiltKeys
  std::vector<std::string> m_keyBytes;
  std::vector<const std::string*> m_keyPointers;
  // What each stored key in m_keyBytes was made from (EncodeKeys): the key,
  // its segments' bytes side by side, whether it was null. A write whose
  // key segments did not change since takes the stored key as it is.
  struct KeySource {
    const DKey* key = nullptr;
    std::string bytes;
    bool null = false;
  };
  std::vector<KeySource> m_keySources;

  int64_t m_current = -1;
  std::string m_cursorKey;
  int64_t m_cursorPos = -1;
  bool m_cursorValid = false;
  bool m_cursorLater = false;  // m_cursorKey not read: the engine walks on from the row it served
  std::vector<uint8_t> m_scratch;

  int m_storedLength = 0;  // SetStoredLength
  long m_singleLock = -1;
  int m_deleteDepth = 0;
  bool m_inUse = false;
  bool m_lockRowsRead = false;  // LockRowsRead
  bool m_exclusiveCursor = false;

  struct BlobField {
    uint32_t variable;
    int offset;
    bool holder;  // a BlobData; else a bare SharedBlob handle
  };
  std::vector<BlobField> m_blobFields;
  std::vector<SharedBlob> m_loadedBlobs;  // one per blob field, counted
  std::vector<bool> m_blobSet;            // set by SetBlobValue, not written yet
  void* m_loadedIn = nullptr;             // the buffer they were loaded into
  std::vector<uint8_t> m_writeRecord;
  std::string m_blobBytes;

  int m_operationDepth = 0;
  ECoarseClock::time_point m_operationStart;
  bool m_longDetected = false;
  bool m_stopped = false;
  EDbProgress* m_outerProgress = nullptr;

  std::vector<LinkDesc> m_links;
  bool m_readLinks = false;
  bool m_positionsOnly = false;
  int m_rowsWanted = 0;         // records a PositionsWalk still means to read
  bool m_bufferBehind = false;  // the current record was not copied into the buffer
};
