#include "framework/orvasse/EDataTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <typeinfo>

#include "base/BlobData.h"
#include "base/NativePath.h"

#include "framework/ketrine/DKey.h"
#include "framework/ketrine/DLink.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EKeyCodec.h"
#include "framework/orvasse/ERecordLocks.h"
#include "framework/orvasse/EPgDatabase.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/ESqliteDatabase.h"
#include "framework/orvasse/ESqliteTable.h"

// One operation of the table, watched for its duration: the engine asks
// Continue now and then, and so do the loops of the table.
class EDataTable::Operation {
 public:
  explicit Operation(EDataTable& table) : m_table(table) {
    if (m_table.m_operationDepth++ == 0) {
      m_table.m_operationStart = ECoarseClock::now();
      m_table.m_longDetected = false;
      m_table.m_stopped = false;
      if (m_table.m_database) {
        m_table.m_outerProgress = m_table.m_database->GetProgress();
        m_table.m_database->SetProgress(&m_table);
      }
    }
  }
  ~Operation() {
    if (--m_table.m_operationDepth == 0) {
      if (m_table.m_database) m_table.m_database->SetProgress(m_table.m_outerProgress);
      if (m_table.m_longDetected) m_table.OnLongOperationEnded();
    }
  }

 private:
  EDataTable& m_table;
};

namespace {

bool KeyOfRecord(void* context, const void* record, int size, std::string& out) {
  const DKey* key = static_cast<const DKey*>(context);
  std::vector<uint8_t> padded(static_cast<const uint8_t*>(record), static_cast<const uint8_t*>(record) + size);
  int needed = 0;
  for (int i = 0; i < key->GetNbSegments(); ++i)
    needed = std::max(needed, key->GetSegment(i).offset + key->GetSegment(i).length);
  if (static_cast<int>(padded.size()) < needed) padded.resize(needed, 0);
  return EKeyCodec::EncodeRecord(*key, padded.data(), out);
}

std::vector<EDbKeyDef> KeyDefs(const std::vector<const DKey*>& keys) {
  std::vector<EDbKeyDef> defs;
  for (const DKey* key : keys) defs.push_back({key->GetNumber(), key->IsUnique(), key->IsNullable()});
  return defs;
}

std::vector<const DKey*> KeysOf(const DRubricTable& rubric) {
  std::vector<const DKey*> keys;
  for (int i = 0; i < rubric.GetChildCount(); ++i)
    if (rubric.GetChild(i)->GetKind() == DDicoBase::kindKey) keys.push_back(static_cast<const DKey*>(rubric.GetChild(i)));
  return keys;
}

// Temporary tables known to one table object alone (a document's working
// copy makes six at each opening) live in a private database each. When
// such a table is closed with its structure as made, its database is
// emptied and kept, with the engine table and its prepared statements, for
// the next temporary table of the same structure, which then parses no
// SQL to make its tables. Kept per thread, a few per structure.
struct KeptTable {
  std::string structure;
  std::unique_ptr<EDbDatabase> database;
  std::unique_ptr<EDbTable> table;
};
constexpr size_t kMaxKeptTables = 24;

std::vector<KeptTable>& KeptTables() {
  thread_local std::vector<KeptTable> kept;
  return kept;
}

std::string StructureOf(const DRubricTable& rubric, const std::vector<EDbKeyDef>& keys) {
  std::string structure(rubric.GetFileName().GetString(), rubric.GetFileName().GetLength());
  for (const EDbKeyDef& key : keys)
    structure += '\0' + std::to_string(key.number) + (key.unique ? "u" : "d") + (key.nullable ? "n" : "");
  return structure;
}

}  // namespace

std::unique_ptr<EDbTable> EDataTable::OpenStored(EDbDatabase& database, const DRubricTable& rubric) {
  return database.OpenTable(rubric.GetFileName(), StoredKeys(rubric), true);
}

std::vector<EDbKeyDef> EDataTable::StoredKeys(const DRubricTable& rubric) { return KeyDefs(KeysOf(rubric)); }

EDataTable::EDataTable(ESchema* schema) : m_schema(schema ? schema : ESchema::GetCurrent()) {}

EDataTable::EDataTable(int id, ESchema* schema) : EDataTable(schema) {
  DRubricTable* rubric = m_schema ? m_schema->GetRubric(id) : nullptr;
  if (!rubric || !Attach(rubric, m_schema->GetDatabase())) {
    if (m_status == dbOk) m_status = dbIoError;
  }
}

EDataTable::EDataTable(int id, const Chaine& path, int option1, int, bool, bool, ESchema* schema)
    : EDataTable(schema) {
  OpenAs(id, path, option1);
}

EDataTable::~EDataTable() { Close(); }

bool EDataTable::OpenAs(int id, const Chaine& path, int option1) {
  DRubricTable* rubric = m_schema ? m_schema->GetRubric(id) : nullptr;
  m_status = dbOk;
  bool ok = false;
  if (rubric) {
    if (option1 < 0)
      ok = OpenOwnFile(rubric, path, true);
    else if (path.IsEmpty())
      ok = Attach(rubric, m_schema->GetDatabase());
    else
      ok = OpenOwnFile(rubric, path, false);
  }
  if (!ok && m_status == dbOk) m_status = dbIoError;
  return ok;
}

bool EDataTable::AttachTable(int id, const char* path, int option1, int, bool, bool) {
  Close();
  m_onlyKeys.clear();
  return OpenAs(id, Chaine(path ? path : ""), option1);
}

void EDataTable::Close() {
  Unlock();
  ReleaseBlobs(m_loadedIn == m_own.data());
  if (m_locks && m_inUse) {
    if (m_exclusiveCursor) m_locks->SetExclusiveUse(m_lockName, false);
    m_locks->CloseUse(m_lockName);
  }
  m_inUse = m_exclusiveCursor = false;
  const bool ownFile = m_ownDatabase != nullptr;
  // A private temporary table as made, out of any transaction, is emptied
  // and kept for the next one of its structure.
  auto* privateDatabase = dynamic_cast<ESqliteDatabase*>(m_ownDatabase.get());
  // One that took a larger cache (a run's work table) goes: emptying it
  // would cost more than making the next one.
  const bool grande = privateDatabase && privateDatabase->ResetCache();
  if (privateDatabase && !grande && m_rubric && m_extraKeys.empty() && privateDatabase->Depth() == 0 &&
      KeptTables().size() < kMaxKeptTables && EmptyPrivate(true))
    KeptTables().push_back({StructureOf(*m_rubric, KeyDefs(m_keys)), std::move(m_ownDatabase), std::move(m_table)});
  m_table.reset();
  m_ownDatabase.reset();
  m_readOnly = false;
  if (ownFile) {
    if (m_temporary && !m_ownPath.IsEmpty()) {
      std::error_code error;
      for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(ToNativePath(m_ownPath + suffix), error);
      std::filesystem::remove(ToNativePath(m_ownPath + ".lck"), error);
    }
  }
  m_ownLocks.reset();
  m_schemaLocks.reset();
  m_database = nullptr;
  m_locks = nullptr;
}

bool EDataTable::Attach(DRubricTable* rubric, EDbDatabase* database) {
  if (!rubric || !database) return false;
  if (!m_ownLocks && m_schema) {
    m_schemaLocks = m_schema->ShareLocks();
    m_locks = m_schemaLocks.get();
    m_lockName = rubric->GetFileName();
  }
  // Every open table holds its use, so that exclusive use knows of it.
  if (m_locks && !m_locks->OpenUse(m_lockName)) {
    m_status = ERecordLocks::IsFileName(m_lockName) ? dbFileLocked : dbIoError;
    return false;
  }
  m_inUse = m_locks != nullptr;
  m_keys = ChosenKeys(*rubric);
  m_keySources.clear();
  // Only a table of its own file is made here; the dossier's tables are
  // made with the dossier. A private database kept from an earlier
  // temporary table comes with its engine table.
  if (!m_table || database != m_ownDatabase.get())
    m_table = database->OpenTable(rubric->GetFileName(), KeyDefs(m_keys), database == m_ownDatabase.get() && !m_readOnly);
  if (!m_table) return false;
  m_table->LockRowsRead(m_lockRowsRead);
  SetRubric(rubric);
  m_database = database;
  m_keyBytes.resize(m_keys.size());
  m_extraKeys.clear();
  m_keyStamp = -1;
  SyncBuiltKeys();
  m_blobFields.clear();
  for (DDicoBase* item = rubric->GetFirstChild(DDicoBase::browseVariables); item; item = item->GetNextItem()) {
    auto* variable = static_cast<DVariable*>(item);
    // A field of 8 bytes holds a BlobData holder, one of 4 its handle alone.
    const int width = static_cast<int>(variable->GetSize() >= static_cast<int>(sizeof(BlobData)) ? sizeof(BlobData)
                                                                                                 : sizeof(SharedBlob));
    if (variable->IsBlob() && !variable->IsDicoCalc() && variable->GetSize() >= width &&
        variable->GetOffset() + width <= m_size)
      m_blobFields.push_back({variable->GetAccelerator(), variable->GetOffset(), width == sizeof(BlobData)});
  }
  m_loadedBlobs.assign(m_blobFields.size(), SharedBlob());
  m_blobSet.assign(m_blobFields.size(), false);
  m_loadedIn = nullptr;
  m_status = dbOk;
  return true;
}

bool EDataTable::OpenOwnFile(DRubricTable* rubric, const Chaine& path, bool temporary) {
  Chaine file = path;
  // A temporary table of no given file is known to this table alone: its
  // database has no file of its own, nor its locks (no other process can
  // reach it).
  const bool alone = temporary && file.IsEmpty();
  if (temporary && !alone) {
    std::error_code error;
    std::filesystem::remove(ToNativePath(file), error);  // a temporary table starts empty
  }
  m_ownPath = file;
  m_temporary = temporary;
  if (alone) {
    // A database kept from an earlier temporary table of this structure.
    const std::string structure = StructureOf(*rubric, KeyDefs(ChosenKeys(*rubric)));
    std::vector<KeptTable>& kept = KeptTables();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
      if (it->structure != structure) continue;
      m_ownDatabase = std::move(it->database);
      m_table = std::move(it->table);
      kept.erase(it);
      break;
    }
  }
  std::filesystem::path p(file.GetString());
  // The database of a data folder is opened through the folder's engine:
  // a folder whose dossier is on a server has no file of its own.
  const Chaine folder(p.parent_path().c_str());
  if (!m_ownDatabase && !temporary && p.filename() == ESchema::kDatabaseFile && ESchema::IsServerFolder(folder)) {
    // A server out of reach fails the opening: no file is made instead.
    Chaine why;
    m_ownDatabase = ESchema::OpenDatabase(folder, false, why);
    if (!m_ownDatabase) {
      Close();
      return false;
    }
  }
  if (!m_ownDatabase) m_ownDatabase = alone ? ESqliteDatabase::OpenPrivate() : ESqliteDatabase::Open(file, temporary);
  if (!m_ownDatabase) {
    Close();
    return false;
  }
  m_ownLocks = alone ? ERecordLocks::InThisProcess() : std::make_unique<ERecordLocks>(folder);
  m_locks = m_ownLocks.get();
  m_lockName = alone ? Chaine("private") : Chaine(p.filename().c_str());
  if (!Attach(rubric, m_ownDatabase.get())) {
    const int status = m_status;
    Close();
    m_status = status;
    return false;
  }
  return true;
}

bool EDataTable::Open(DRubric* rubric, const Chaine& path, int, bool, const char*) {
  Close();
  m_onlyKeys.clear();
  DRubricTable* table = rubric && rubric->GetKind() == DDicoBase::kindTable ? static_cast<DRubricTable*>(rubric)
                                                                              : nullptr;
  m_status = dbOk;
  bool ok = table && (path.IsEmpty() ? (m_schema && Attach(table, m_schema->GetDatabase()))
                                     : OpenOwnFile(table, path, false));
  if (!ok && m_status == dbOk) m_status = dbIoError;
  return ok;
}

bool EDataTable::OpenReadOnly(DRubric* rubric, const Chaine& path) {
  Close();
  DRubricTable* table = rubric && rubric->GetKind() == DDicoBase::kindTable ? static_cast<DRubricTable*>(rubric)
                                                                              : nullptr;
  m_status = dbOk;
  // No lock file either: reading takes nothing from the other dossier. The
  // database of a dossier held on a server is read through a session of
  // read-only transactions.
  const std::string whole(path.GetString(), path.GetLength());
  const size_t slash = whole.find_last_of('/');
  const Chaine folder(slash == std::string::npos ? "." : whole.substr(0, slash).c_str());
  const bool databaseFile = whole.substr(slash == std::string::npos ? 0 : slash + 1) == ESchema::kDatabaseFile;
  if (!table) {
    m_ownDatabase = nullptr;
  } else if (databaseFile && ESchema::IsServerFolder(folder)) {
    EPgConnection connection;
    std::string error;
    m_ownDatabase = connection.Read(folder + "/" + ESchema::kConnectionFile, error)
                        ? EPgDatabase::OpenReadOnly(connection, error)
                        : nullptr;
  } else {
    m_ownDatabase = ESqliteDatabase::OpenReadOnly(path);
  }
  m_ownPath = path;
  m_readOnly = true;
  if (!m_ownDatabase || !Attach(table, m_ownDatabase.get())) {
    const int status = m_status;
    Close();
    m_status = status == dbOk ? dbIoError : status;
    return false;
  }
  return true;
}

// --- keys ---------------------------------------------------------------

DKey* EDataTable::GetExtraKeyDesc(int key) const {
  for (const auto& extra : m_extraKeys)
    if (extra->GetNumber() == key) return extra.get();
  return nullptr;
}

std::vector<int> EDataTable::GetKeyNumbers() const {
  std::vector<int> numbers;
  for (const DKey* key : m_keys) numbers.push_back(key->GetNumber());
  return numbers;
}

DKey* EDataTable::GetKeyDesc(int key) const {
  // The keys the table keeps, declared then built, in the rubric's order:
  // asked at every read and write, without going through every variable of
  // the rubric.
  for (const DKey* desc : m_keys)
    if (desc->GetNumber() == key) return const_cast<DKey*>(desc);
  DKey* desc = EData::GetKeyDesc(key);
  return desc ? desc : GetExtraKeyDesc(key);
}

const std::vector<const std::string*>& EDataTable::EncodeKeys() {
  m_keyPointers.resize(m_keys.size());
  m_keySources.resize(m_keys.size());
  for (size_t i = 0; i < m_keys.size(); ++i) {
    KeySource& source = m_keySources[i];
    if (source.key != m_keys[i] || !EKeyCodec::SameSegments(*m_keys[i], m_buffer, source.bytes)) {
      source.key = nullptr;
      source.null = !EKeyCodec::EncodeRecord(*m_keys[i], m_buffer, m_keyBytes[i]);
      EKeyCodec::ExtractKey(*m_keys[i], m_buffer, source.bytes);
      source.key = m_keys[i];
    }
    m_keyPointers[i] = source.null ? nullptr : &m_keyBytes[i];
  }
  return m_keyPointers;
}

bool EDataTable::SetCursorFromBuffer(const void* record, int64_t pos) {
  const DKey* key = GetKeyDesc(m_key);
  m_cursorValid = key && EKeyCodec::EncodeRecord(*key, record, m_cursorKey);
  m_cursorLater = false;
  m_cursorPos = pos;
  return m_cursorValid;
}

// --- reads --------------------------------------------------------------

long EDataTable::NotFound(int status) {
  m_status = status;
  m_bufferBehind = false;
  m_current = -1;
  ReleaseBlobs(true);
  if (m_buffer) std::memset(m_buffer, 0, m_size);
  return -1;
}

void EDataTable::Found(int64_t pos) {
  m_current = pos;
  m_status = dbOk;
  m_bufferBehind = false;
}

void EDataTable::CatchUpBuffer() {
  m_bufferBehind = false;
  if (m_current < 0 || !m_table || !m_buffer) return;
  int status = dbOk;
  if (m_table->ReadServedAt(m_current, m_buffer, m_size, status) < 0) {
    m_current = -1;
    std::memset(m_buffer, 0, m_size);
  }
}

EDataTable::PositionsWalk::PositionsWalk(EDataTable& table, int rows)
    : m_table(table), m_wasPositionsOnly(table.m_positionsOnly) {
  table.m_positionsOnly = true;
  table.m_rowsWanted = std::max(rows, 0);
}

EDataTable::PositionsWalk::~PositionsWalk() {
  m_table.m_rowsWanted = 0;
  m_table.m_positionsOnly = m_wasPositionsOnly;
  if (m_table.m_bufferBehind) m_table.CatchUpBuffer();
}

EDataTable::ReadAhead::ReadAhead(EDataTable& table, int rows) : m_table(table), m_wasWanted(table.m_rowsWanted) {
  table.m_rowsWanted = std::max(rows, 0);
}

EDataTable::ReadAhead::~ReadAhead() { m_table.m_rowsWanted = m_wasWanted; }

void EDataTable::LoadBuffer() {
  if (MustReadBlobs()) LoadBlobs();
  if (m_readLinks && !m_links.empty()) ReadLinks();
}

long EDataTable::Fetch(int seek, const std::string* value, int64_t pos, bool walk, bool forward, bool inRange) {
  if (!m_table) return NotFound(dbIoError);
  DKey* desc = GetKeyDesc(m_key);
  if (!desc) return NotFound(dbInvalidKey);
  Operation operation(*this);
  const EDbBounds bounds = inRange ? Bounds() : EDbBounds();
  auto s = static_cast<EDbTable::Seek>(seek);
  const std::string* from = value;
  // A read step's records are tested where the engine read them when
  // nothing else of them is needed.
  const bool inPlace = walk && m_rowsWanted > 0 && m_positionsOnly && m_buffer && !IsCondition() &&
                       ExtensionsSkippable() && !MustReadBlobs() && !(m_readLinks && !m_links.empty());
  // Nor read at all where nothing tests them.
  const bool positionOnly = inPlace && (!inRange || !RangeTestsRecord()) && !FilterReadsRecord();
  for (;;) {
    int status = dbOk;
    ReleaseBlobs(true);
    // A walk's next record may come without its key, which the walk does
    // not need as long as it goes on from there.
    bool later = false;
    // A read step's first record comes with the ones after it.
    const bool start = walk && m_rowsWanted > 0 && (s == EDbTable::seekFirst || s == EDbTable::seekLast);
    const bool on = start || (walk && (s == EDbTable::seekAfter || s == EDbTable::seekBeforeCursor));
    void* const into = inPlace ? nullptr : m_buffer;
    const int64_t found =
        start ? m_table->ReadFirstOn(m_key, s == EDbTable::seekFirst, bounds, m_rowsWanted, positionOnly, into,
                                     m_size, m_cursorKey, later, status)
        : on  ? m_table->ReadOn(m_key, s == EDbTable::seekAfter, from, pos, bounds, m_rowsWanted, positionOnly, into,
                                m_size, m_cursorKey, later, KeyOfRecord, desc, status)
              : m_table->Read(m_key, s, *from, pos, bounds, m_buffer, m_size, m_cursorKey, status);
    if (found < 0) return NotFound(m_stopped ? dbInterrupted : status);
    m_cursorPos = found;
    m_cursorValid = true;
    m_cursorLater = later;
    Found(found);
    bool in = true;
    if (on && positionOnly) {
      m_bufferBehind = true;  // within the engine's bounds, passing the filter
    } else if (on && inPlace) {
      const void* served = m_table->ServedRecord(m_size);
      if (!served) return NotFound(dbIoError);
      // The filter reads the record as read; the buffer is left behind.
      void* const buffer = m_buffer;
      m_buffer = const_cast<void*>(served);
      in = (!inRange || IsInRange()) && IsInFilter() && IsInCondition();
      m_buffer = buffer;
      m_bufferBehind = true;
    } else {
      LoadBuffer();
      if (!walk || !m_positionsOnly || IsCondition() || !ExtensionsSkippable()) CalcExtensions();
      in = !walk || ((!inRange || IsInRange()) && IsInFilter() && IsInCondition());
    }
    if (in) {
      if (walk && m_rowsWanted > 0) --m_rowsWanted;
      return static_cast<long>(found);
    }
    if (!Continue()) return NotFound(dbInterrupted);
    from = later ? nullptr : &m_cursorKey;  // the engine reads it before it writes the next key
    pos = found;
    s = forward ? EDbTable::seekAfter : EDbTable::seekBeforeCursor;
  }
}

long EDataTable::GetEqual(int key, const void* value, int length) {
  m_key = key;
  return FindEqual(value, length, false);
}

bool EDataTable::ReadAheadEqual(int key, const std::vector<const void*>& values) {
  if (!m_table) return m_status = dbIoError, false;
  const DKey* desc = GetKeyDesc(key);
  if (!desc) return m_status = dbInvalidKey, false;
  std::vector<std::string> stored;
  stored.reserve(values.size());
  for (const void* value : values) {
    bool exact;
    std::string bytes;
    EKeyCodec::EncodePrefix(*desc, value, desc->GetLength(), bytes, exact);
    // GetEqual reads any other one otherwise.
    if (exact) stored.push_back(std::move(bytes));
  }
  Operation operation(*this);
  int status = dbOk;
  if (!m_table->ReadAheadEqual(key, stored, status)) return m_status = status, false;
  return true;
}

long EDataTable::GetEqualInRange(const void* value, int length) { return FindEqual(value, length, true); }

// The first record of the current key equal to `value` (its first `length`
// bytes), within the key range when `inRange` is set.
long EDataTable::FindEqual(const void* value, int length, bool inRange) {
  const DKey* desc = GetKeyDesc(m_key);
  if (!desc || !value) return NotFound(dbInvalidKey);
  if (length <= 0 || length > desc->GetLength()) length = desc->GetLength();
  bool exact;
  std::string prefix;
  EKeyCodec::EncodePrefix(*desc, value, length, prefix, exact);
  // A whole key value is its stored form: the engine looks that value up.
  const bool whole = exact && length == desc->GetLength();
  long found = Fetch(whole ? EDbTable::seekEqual : EDbTable::seekAtOrAfter, &prefix, 0, false, true, inRange);
  while (found >= 0 && m_cursorKey.compare(0, prefix.size(), prefix) == 0) {
    if ((exact || EKeyCodec::MatchesPrefix(*desc, m_buffer, value, length)) && (!inRange || IsInRange()))
      return found;
    found = Fetch(EDbTable::seekAfter, &m_cursorKey, m_cursorPos, false, true, inRange);
  }
  return NotFound(found < 0 && m_status != dbEndOfFile ? m_status : dbKeyNotFound);
}

long EDataTable::GetGreaterEqual(int key, const void* value, int length) {
  m_key = key;
  const DKey* desc = GetKeyDesc(key);
  if (!desc || !value) return NotFound(dbInvalidKey);
  if (length <= 0 || length > desc->GetLength()) length = desc->GetLength();
  bool exact;
  std::string prefix;
  EKeyCodec::EncodePrefix(*desc, value, length, prefix, exact);
  return Fetch(EDbTable::seekAtOrAfter, &prefix, 0, true, true, true);
}

long EDataTable::GetLessEqual(int key, const void* value, int length) {
  m_key = key;
  const DKey* desc = GetKeyDesc(key);
  if (!desc || !value) return NotFound(dbInvalidKey);
  if (length <= 0 || length > desc->GetLength()) length = desc->GetLength();
  bool exact;
  std::string prefix, upper;
  EKeyCodec::EncodePrefix(*desc, value, length, prefix, exact);
  if (!EKeyCodec::PrefixUpperBound(prefix, upper)) return Fetch(EDbTable::seekLast, &upper, 0, true, false, true);
  return Fetch(EDbTable::seekBefore, &upper, 0, true, false, true);
}

long EDataTable::GetFirst(int key) {
  m_key = key;
  return GetFirst();
}

long EDataTable::GetFirst() {
  static const std::string none;
  return Fetch(m_ascending ? EDbTable::seekFirst : EDbTable::seekLast, &none, 0, true, m_ascending, true);
}

long EDataTable::GetLast(int key) {
  m_key = key;
  return GetLast();
}

long EDataTable::GetLast() {
  static const std::string none;
  return Fetch(m_ascending ? EDbTable::seekLast : EDbTable::seekFirst, &none, 0, true, !m_ascending, true);
}

long EDataTable::GetNext() {
  if (!m_cursorValid) return NotFound(statusInvalidPosition);
  return Fetch(m_ascending ? EDbTable::seekAfter : EDbTable::seekBeforeCursor, CursorKey(), m_cursorPos, true,
               m_ascending, true);
}

long EDataTable::GetNextPhysical(long position) {
  if (!m_table) return NotFound(dbIoError);
  Operation operation(*this);
  ReleaseBlobs(true);
  int status = dbOk;
  const int64_t found = m_table->ReadAfter(position, m_buffer, m_size, status);
  m_cursorValid = false;
  if (found < 0) return NotFound(m_stopped ? dbInterrupted : status);
  Found(found);
  LoadBuffer();
  CalcExtensions();
  return static_cast<long>(found);
}

long EDataTable::GetPrevious() {
  if (!m_cursorValid) return NotFound(statusInvalidPosition);
  return Fetch(m_ascending ? EDbTable::seekBeforeCursor : EDbTable::seekAfter, CursorKey(), m_cursorPos, true,
               !m_ascending, true);
}

long EDataTable::RePos(long position, bool reread) {
  if (!m_table || position < 0) {
    m_status = statusInvalidPosition;
    return -1;
  }
  int status = dbOk;
  // The record goes straight into the buffer when nothing of the buffer
  // is to be kept (engines write nothing when the record is gone); else,
  // and while blobs of the buffer are loaded, through the scratch.
  const bool direct = reread && !m_loadedIn;
  if (!direct) m_scratch.resize(m_size);
  void* into = direct ? static_cast<void*>(m_buffer) : m_scratch.data();
  if (m_table->ReadAt(position, into, m_size, status) < 0) {
    m_status = status;
    return -1;
  }
  SetCursorFromBuffer(into, position);
  Found(position);
  if (reread) {
    ReleaseBlobs(true);
    if (!direct) std::memcpy(m_buffer, m_scratch.data(), m_size);
    LoadBuffer();
    CalcExtensions();
  }
  return position;
}

bool EDataTable::ReadStoredAt(long position, void* out) {
  if (!m_table || position < 0 || !out) {
    m_status = statusInvalidPosition;
    return false;
  }
  Operation operation(*this);
  int status = dbOk;
  if (m_table->ReadAt(position, out, m_size, status) < 0) {
    m_status = status;
    return false;
  }
  return true;
}

bool EDataTable::VisitStored(const std::function<bool(const uint8_t* record)>& visit) {
  return VisitStored([&visit](long, const uint8_t* record, const void*, int) { return visit(record); });
}

bool EDataTable::VisitStored(
    const std::function<bool(long position, const uint8_t* record, const void* key, int keySize)>& visit) {
  if (!m_table) return m_status = dbIoError, false;
  const int key = m_rangeActive ? m_rangeKey : m_key;
  DKey* desc = GetKeyDesc(key);
  if (!desc) return m_status = dbInvalidKey, false;
  const int was = m_key;
  m_key = key;
  const EDbBounds bounds = Bounds();
  m_key = was;
  // A range the engine's bounds do not make alone tests each record.
  const bool tests = RangeTestsRecord();
  struct Visit {
    EDataTable& table;
    const std::function<bool(long, const uint8_t*, const void*, int)>& visit;
    bool tests;
  } v{*this, visit, tests};
  Operation operation(*this);
  m_status = m_table->VisitRange(
      key, bounds, m_size, KeyOfRecord, desc,
      [](void* context, int64_t pos, const void* record, const void* stored, int storedSize) {
        auto& c = *static_cast<Visit*>(context);
        if (c.tests) {
          void* const buffer = c.table.m_buffer;
          c.table.m_buffer = const_cast<void*>(record);
          const bool in = c.table.IsInRange();
          c.table.m_buffer = buffer;
          if (!in) return true;
        }
        return c.visit(static_cast<long>(pos), static_cast<const uint8_t*>(record), stored, storedSize);
      },
      &v);
  return m_status == dbOk;
}

bool EDataTable::PassesFilterAt(const uint8_t* record) {
  void* const buffer = m_buffer;
  m_buffer = const_cast<uint8_t*>(record);
  const bool in = IsInFilter() && IsInCondition();
  m_buffer = buffer;
  return in;
}

bool EDataTable::WalkReadsStoredOnly() const {
  return ExtensionsSkippable() && !IsCondition() && !MustReadBlobs() && !(m_readLinks && !m_links.empty());
}

long EDataTable::RePosIsNecessary(long position, bool reread) {
  if (position >= 0 && position == m_current) return position;
  return RePos(position, reread);
}

// --- writes -------------------------------------------------------------

BlobData* EDataTable::HolderIn(void* buffer, size_t field) const {
  return m_blobFields[field].holder
             ? reinterpret_cast<BlobData*>(static_cast<uint8_t*>(buffer) + m_blobFields[field].offset)
             : nullptr;
}

SharedBlob& EDataTable::BlockIn(void* buffer, size_t field) const {
  BlobData* holder = HolderIn(buffer, field);
  return holder ? holder->m_block
                : *reinterpret_cast<SharedBlob*>(static_cast<uint8_t*>(buffer) + m_blobFields[field].offset);
}

uint32_t EDataTable::BlobLength(size_t field) const {
  const BlobData* holder = HolderIn(m_buffer, field);
  return holder ? (holder->GetData() ? holder->GetLength() : 0) : BlockIn(m_buffer, field).GetLength();
}

void EDataTable::ForgetBlob(void* buffer, size_t field) {
  if (BlobData* holder = HolderIn(buffer, field))
    holder->Clear();
  else
    new (&BlockIn(buffer, field)) SharedBlob();
}

bool EDataTable::IsBlobChanged(size_t field) const {
  if (const BlobData* holder = HolderIn(m_buffer, field)) return holder->IsModified();
  // A bare handle has no modified bit: set by SetBlobValue, or another
  // block than the one loaded.
  const SharedBlob& block = BlockIn(m_buffer, field);
  const SharedBlob& loaded = m_loadedBlobs[field];
  return m_blobSet[field] || (!block.IsNull() && !block.SharesBlockWith(loaded)) ||
         (block.IsNull() && !loaded.IsNull() && m_loadedIn == m_buffer);
}

void EDataTable::BlobsWritten() {
  for (size_t i = 0; i < m_blobFields.size(); ++i) {
    if (BlobData* holder = HolderIn(m_buffer, i)) holder->m_flagsLength &= ~BlobData::kModified;
    m_blobSet[i] = false;
  }
}

const void* EDataTable::StoredRecord(bool insert) {
  if (m_blobFields.empty()) return m_buffer;
  m_writeRecord.assign(static_cast<const uint8_t*>(m_buffer), static_cast<const uint8_t*>(m_buffer) + m_size);
  for (size_t i = 0; i < m_blobFields.size(); ++i) {
    // The handle means nothing outside this process; a new record has a
    // length only for a value it stores.
    new (&BlockIn(m_writeRecord.data(), i)) SharedBlob();
    if (BlobData* stored = HolderIn(m_writeRecord.data(), i)) {
      stored->m_flagsLength &= ~BlobData::kModified;
      if (insert && !HolderIn(m_buffer, i)->GetData()) stored->m_flagsLength &= 0xFF;
    }
  }
  return m_writeRecord.data();
}

bool EDataTable::HasBlobsToWrite(bool all) const {
  for (size_t i = 0; i < m_blobFields.size(); ++i)
    if (all ? BlobLength(i) > 0 : IsBlobChanged(i)) return true;
  return false;
}

int EDataTable::WriteBlobs(int64_t pos, bool all) {
  for (size_t i = 0; i < m_blobFields.size(); ++i) {
    if (!all && !IsBlobChanged(i)) continue;
    const uint32_t length = BlobLength(i);
    int status = dbOk;
    if (length > 0)
      status = m_table->WriteValue(pos, m_blobFields[i].variable, BlockIn(m_buffer, i).GetData(), length);
    else if (!all)
      status = m_table->DeleteValue(pos, m_blobFields[i].variable);
    if (status != dbOk) return status;
  }
  return dbOk;
}

bool EDataTable::SaveBlobs(bool all) {
  if (!m_table || m_current < 0) return m_status = statusInvalidPosition, false;
  if (!HasBlobsToWrite(all)) return true;
  Operation operation(*this);
  if (!m_database->Begin()) return m_status = dbIoError, false;
  int status = WriteBlobs(m_current, all);
  if (status == dbOk && !m_database->Commit()) status = dbIoError;
  if (status != dbOk) m_database->Rollback();
  m_status = status;
  if (status != dbOk) return false;
  BlobsWritten();
  return true;
}

namespace {

bool IsCounter(const DKey& key) { return key.IsAutoIncrement() && key.GetNbSegments() == 1; }

void CounterKeyOf(const void* context, int32_t value, std::string& out) {
  bool exact;
  EKeyCodec::EncodePrefix(*static_cast<const DKey*>(context), &value, sizeof value, out, exact);
}

EDbCounter CounterOf(const DKey& key) {
  return EDbCounter{key.GetNumber(), key.GetSegment(0).offset, CounterKeyOf, &key};
}

}  // namespace

long EDataTable::Insert() {
  if (!m_table) return m_status = dbIoError, -1;
  Operation operation(*this);
  const bool values = HasBlobsToWrite(true);
  std::vector<int> counted = CountersToFill();
  // The write lock first: a key that another connection built is then
  // known before the record's keys are made.
  const bool own = OwnTransaction(values);
  if (own && !m_database->Begin()) return m_status = dbIoError, -1;
  SyncBuiltKeys();
  int64_t pos = -1;
  int status = FillCounters(counted);
  if (status == dbOk) status = m_table->Insert(StoredRecord(true), StoredLength(), EncodeKeys(), pos);
  // A value stored by a write that gave its own (or a copy) may meet the
  // one the engine gave: once more, with one past every stored value.
  if (status == dbDuplicateKey && CountersTaken(counted, status)) {
    status = FillCounters(counted);
    if (status == dbOk) status = m_table->Insert(StoredRecord(true), StoredLength(), EncodeKeys(), pos);
  }
  std::vector<std::pair<int, int32_t>> stored;
  for (const DKey* key : m_keys)
    if (IsCounter(*key)) stored.emplace_back(key->GetNumber(), CounterIn(*key));
  if (FinishWrite(status, pos, values, true, own) != dbOk) {
    // A failed insertion gives no number away.
    for (int offset : counted) std::memset(static_cast<uint8_t*>(m_buffer) + offset, 0, sizeof(int32_t));
    return -1;
  }
  for (const auto& [key, value] : stored) m_table->CounterStored(key, value);
  return static_cast<long>(pos);
}

int32_t EDataTable::CounterIn(const DKey& key) const {
  int32_t value;
  std::memcpy(&value, static_cast<const uint8_t*>(m_buffer) + key.GetSegment(0).offset, sizeof value);
  return value;
}

std::vector<int> EDataTable::CountersToFill() const {
  std::vector<int> offsets;
  for (const DKey* key : m_keys)
    if (IsCounter(*key) && CounterIn(*key) == 0) offsets.push_back(key->GetSegment(0).offset);
  return offsets;
}

// Given inside the insertion's transaction (EDbTable::NextCounter).
int EDataTable::FillCounters(const std::vector<int>& offsets) {
  for (const DKey* key : m_keys) {
    if (!IsCounter(*key)) continue;
    const int offset = key->GetSegment(0).offset;
    if (std::find(offsets.begin(), offsets.end(), offset) == offsets.end()) continue;
    int32_t next = 0;
    if (const int status = m_table->NextCounter(CounterOf(*key), next); status != dbOk) return status;
    std::memcpy(static_cast<uint8_t*>(m_buffer) + offset, &next, sizeof next);
  }
  return dbOk;
}

bool EDataTable::CountersTaken(const std::vector<int>& offsets, int& status) {
  bool taken = false;
  for (const DKey* key : m_keys) {
    if (!IsCounter(*key)) continue;
    if (std::find(offsets.begin(), offsets.end(), key->GetSegment(0).offset) == offsets.end()) continue;
    int found = dbOk;
    if (m_table->CounterTaken(CounterOf(*key), CounterIn(*key), found)) {
      taken = true;
    } else if (found != dbOk) {
      status = found;
      return false;
    }
  }
  return taken;
}

// A write takes a transaction of its own outside the caller's (for the
// write lock), or a savepoint inside it when it runs more than one
// statement; a single statement that fails leaves nothing by itself.
bool EDataTable::OwnTransaction(bool values) const { return values || m_database->Depth() == 0; }

// Writes the variable-length values with the record just written, in the
// transaction opened for the write (`own`), and makes the record current.
int EDataTable::FinishWrite(int status, int64_t pos, bool values, bool insert, bool own) {
  if (status == dbOk && values) status = WriteBlobs(pos, insert);
  if (own && status == dbOk && !m_database->Commit()) status = dbIoError;
  if (own && status != dbOk) m_database->Rollback();
  m_status = status;
  if (status != dbOk) return status;
  BlobsWritten();
  // The cursor's key is one of those the write encoded from the buffer.
  bool cursorSet = false;
  for (size_t i = 0; i < m_keys.size() && i < m_keyPointers.size() && !cursorSet; ++i) {
    if (m_keys[i]->GetNumber() != m_key) continue;
    cursorSet = true;
    m_cursorValid = m_keyPointers[i] != nullptr;
    m_cursorLater = false;
    if (m_cursorValid) m_cursorKey = *m_keyPointers[i];
    m_cursorPos = pos;
  }
  if (!cursorSet) SetCursorFromBuffer(m_buffer, pos);
  Found(pos);
  if (m_readLinks && !m_links.empty()) ReadLinks();
  return status;
}

long EDataTable::Insert(const void* record, int length) {
  if (record && m_buffer != record) {
    ReleaseBlobs(true);
    std::memset(m_buffer, 0, m_size);
    std::memcpy(m_buffer, record, std::min(length, m_size));
  }
  return Insert();
}

long EDataTable::Update(long position) {
  if (position < 0) position = static_cast<long>(m_current);
  if (!m_table) return m_status = dbIoError, -1;
  if (position < 0) return m_status = statusInvalidPosition, -1;
  if (IsLockedElsewhere(position)) return m_status = dbRecordLocked, -1;
  Operation operation(*this);
  const bool values = HasBlobsToWrite(false);
  const bool own = OwnTransaction(values);
  if (own && !m_database->Begin()) return m_status = dbIoError, -1;
  SyncBuiltKeys();
  const std::vector<const std::string*>& keys = EncodeKeys();
  // A key that is not modifiable must keep its stored value: the engine
  // compares it in the update itself.
  uint64_t fixed = 0;
  for (size_t i = 0; i < m_keys.size() && i < 64; ++i)
    if (!m_keys[i]->IsModifiable()) fixed |= uint64_t{1} << i;
  const int status = m_table->Update(position, StoredRecord(false), StoredLength(), keys, fixed);
  if (FinishWrite(status, position, values, false, own) != dbOk) return -1;
  return position;
}

long EDataTable::UpdateOrInsert() {
  const DKey* key = GetKeyDesc(0);
  if (!m_table || !key) return m_status = dbInvalidKey, -1;
  std::string stored, found;
  if (!EKeyCodec::EncodeRecord(*key, m_buffer, stored)) return Insert();
  m_scratch.resize(m_size);
  int status = dbOk;
  int64_t pos =
      m_table->Read(0, EDbTable::seekEqual, stored, 0, EDbBounds(), m_scratch.data(), m_size, found, status);
  if (pos >= 0) return Update(static_cast<long>(pos));
  return Insert();
}

bool EDataTable::DeleteOne(long position) {
  if (position < 0) position = static_cast<long>(m_current);
  if (!m_table) return m_status = dbIoError, false;
  if (position < 0) return m_status = statusInvalidPosition, false;
  if (IsLockedElsewhere(position)) return m_status = dbRecordLocked, false;
  Operation operation(*this);
  m_status = m_table->Delete(position, !m_blobFields.empty());
  if (m_status != dbOk) return false;
  if (position == m_current) m_current = -1;
  OnAfterDelete(position);
  return true;
}

bool EDataTable::DeleteEqual(int key, const void* value, int length) {
  if (!m_table) return m_status = dbIoError, false;
  const DKey* desc = GetKeyDesc(key);
  if (!desc || !value) return m_status = dbInvalidKey, false;
  if (length <= 0 || length > desc->GetLength()) length = desc->GetLength();
  bool exact;
  std::string stored;
  EKeyCodec::EncodePrefix(*desc, value, length, stored, exact);
  if (typeid(*this) != typeid(EDataTable) || !exact || length != desc->GetLength() ||
      (m_locks && m_locks->AnyLockedElsewhere(m_lockName))) {
    const long pos = GetEqual(key, value, length);
    return pos >= 0 && DeleteOne(pos);
  }
  Operation operation(*this);
  int64_t pos = -1;
  m_status = m_table->DeleteEqual(key, stored, !m_blobFields.empty(), pos);
  if (m_status != dbOk) return false;
  if (pos == m_current) m_current = -1;
  OnAfterDelete(static_cast<long>(pos));
  return true;
}

void EDataTable::OnAfterDelete(long) {}

long EDataTable::DeleteLoop() {
  if (!m_database || !m_database->Begin()) return m_status = dbIoError, -1;
  Operation operation(*this);
  long count = 0;
  long pos = GetFirst();
  while (pos >= 0) {
    if (!DeleteOne(pos)) break;
    ++count;
    pos = GetNext();
  }
  if (m_status != dbEndOfFile && m_status != dbOk) {
    int status = m_status;
    m_database->Rollback();
    m_status = status;
    return -1;
  }
  if (!m_database->Commit()) {
    m_database->Rollback();
    return m_status = dbIoError, -1;
  }
  m_status = dbOk;
  return count;
}

long EDataTable::DeleteRange() {
  if (!m_table || !m_database) return m_status = dbIoError, -1;
  const bool oneStep = (!m_rangeActive || m_rangeKey == m_key) && !RangeTestsRecord() && !IsFilter() &&
                       !IsCondition() && !(m_locks && m_locks->AnyLockedElsewhere(m_lockName));
  if (oneStep) {
    Operation operation(*this);
    int64_t count = 0;
    m_status = m_table->DeleteRange(m_key, Bounds(), !m_blobFields.empty(), count);
    if (m_status != dbOk) return -1;
    m_current = -1;
    return static_cast<long>(count);
  }
  if (!m_database->Begin()) return m_status = dbIoError, -1;
  Operation operation(*this);
  std::vector<long> positions;
  for (long pos = GetFirst(); pos >= 0; pos = GetNext()) positions.push_back(pos);
  bool ok = m_status == dbEndOfFile || m_status == dbOk;
  for (size_t i = 0; ok && i < positions.size(); ++i) ok = EDataTable::DeleteOne(positions[i]);
  if (!ok || !m_database->Commit()) {
    const int status = ok ? dbIoError : m_status;
    m_database->Rollback();
    m_status = status;
    return -1;
  }
  m_current = -1;
  m_status = dbOk;
  return static_cast<long>(positions.size());
}

void EDataTable::BeginDelete() {
  if (m_database && m_database->Begin()) ++m_deleteDepth;
}

void EDataTable::EndDelete() {
  if (m_deleteDepth > 0 && m_database) {
    --m_deleteDepth;
    if (!m_database->Commit()) m_database->Rollback();
  }
}

// --- counts -------------------------------------------------------------

long EDataTable::GetNbDatas(bool exact) {
  if (!m_table) return 0;
  if (!exact) {
    Operation operation(*this);
    int64_t count = m_table->Count();
    return count < 0 ? 0 : static_cast<long>(count);
  }
  SaveBuffer();
  long count = 0;
  for (long pos = GetFirst(); pos >= 0; pos = GetNext()) ++count;
  RestoreBuffer();
  return count;
}

long EDataTable::GetNbTotalDatas(bool) { return GetNbDatas(false); }

long EDataTable::GetRangeData(long position) {
  const DKey* key = GetKeyDesc(m_key);
  if (!m_table || !key || position < 0) return m_status = statusInvalidPosition, -1;
  m_scratch.resize(m_size);
  int status = dbOk;
  if (m_table->ReadAt(position, m_scratch.data(), m_size, status) < 0) return m_status = status, -1;
  std::string stored;
  if (!EKeyCodec::EncodeRecord(*key, m_scratch.data(), stored)) return m_status = dbKeyNotFound, -1;
  Operation operation(*this);
  const int64_t before = m_table->CountBefore(m_key, stored, position, Bounds(), !m_ascending);
  if (before < 0) return m_status = dbIoError, -1;
  m_status = dbOk;
  return static_cast<long>(before);
}

// --- locks --------------------------------------------------------------

long EDataTable::Lock(long position, bool wait) {
  if (position < 0) position = static_cast<long>(m_current);
  if (!m_locks || position < 0) return m_status = statusInvalidPosition, -1;
  if (position == m_singleLock) return position;
  if (!m_locks->Lock(m_lockName, position, wait)) return m_status = dbRecordLocked, -1;
  // Only the record lock it replaces: what a table adds to its Unlock (a
  // document's logical lock) belongs to the record being taken.
  EDataTable::Unlock();
  m_singleLock = position;
  m_status = dbOk;
  return position;
}

void EDataTable::Unlock() {
  if (m_singleLock >= 0 && m_locks) m_locks->Unlock(m_lockName, m_singleLock);
  m_singleLock = -1;
}

long EDataTable::MultipleLock(long position, bool wait) {
  if (position < 0) position = static_cast<long>(m_current);
  if (!m_locks || position < 0) return m_status = statusInvalidPosition, -1;
  if (!m_locks->LockMultiple(m_lockName, position, wait)) return m_status = dbRecordLocked, -1;
  m_status = dbOk;
  return position;
}

void EDataTable::UnlockMultiple(long position) {
  if (m_locks) m_locks->UnlockMultiple(m_lockName, position);
}

bool EDataTable::IsLockedElsewhere(long position) const {
  return m_locks && m_locks->IsLockedElsewhere(m_lockName, position);
}

bool EDataTable::HoldsMultiple(long position) const {
  return m_locks && position >= 0 && m_locks->HoldsMultiple(m_lockName, position);
}

bool EDataTable::EmptyPrivate() { return EmptyPrivate(!m_blobFields.empty()); }

bool EDataTable::SetPrivateCache(int kib) {
  auto* privateDatabase = dynamic_cast<ESqliteDatabase*>(m_ownDatabase.get());
  return privateDatabase && m_temporary && privateDatabase->SetPrivateCache(kib);
}

std::vector<const DKey*> EDataTable::ChosenKeys(const DRubricTable& rubric) const {
  std::vector<const DKey*> keys = KeysOf(rubric);
  if (m_onlyKeys.empty()) return keys;
  std::erase_if(keys, [&](const DKey* key) {
    return std::find(m_onlyKeys.begin(), m_onlyKeys.end(), key->GetNumber()) == m_onlyKeys.end();
  });
  return keys;
}

bool EDataTable::KeepOnlyKeys(const std::vector<int>& numbers) {
  auto* privateDatabase = dynamic_cast<ESqliteDatabase*>(m_ownDatabase.get());
  DRubricTable* rubric = m_rubric;
  if (!privateDatabase || !privateDatabase->IsPrivate() || !m_temporary || !m_ownPath.IsEmpty() || !rubric ||
      !m_extraKeys.empty() || privateDatabase->Depth() != 0 || numbers.empty())
    return false;
  const std::vector<const DKey*> all = KeysOf(*rubric);
  for (int number : numbers)
    if (std::none_of(all.begin(), all.end(), [&](const DKey* key) { return key->GetNumber() == number; })) return false;
  const std::vector<int> before = m_onlyKeys;
  Close();
  m_onlyKeys = numbers;
  m_status = dbOk;
  if (OpenOwnFile(rubric, Chaine(), true)) return true;
  // As it was: the keys it kept before.
  m_onlyKeys = before;
  const int status = m_status;
  OpenOwnFile(rubric, Chaine(), true);
  m_status = status;
  return false;
}

bool EDataTable::EmptyPrivate(bool values) {
  auto* privateDatabase = dynamic_cast<ESqliteDatabase*>(m_ownDatabase.get());
  auto* table = dynamic_cast<ESqliteTable*>(m_table.get());
  if (!privateDatabase || !privateDatabase->IsPrivate() || !m_temporary || !table) return false;
  // Outside a transaction the engine empties it without a journal: what a
  // failure leaves is not known, and the table starts again in a new
  // database.
  const bool outside = privateDatabase->Depth() == 0;
  m_status = table->DeleteAll(values);
  if (m_status != dbOk && !(outside && RenewPrivate())) return false;
  m_status = dbOk;
  m_current = -1;
  return true;
}

bool EDataTable::RenewPrivate() {
  if (!m_rubric || !m_extraKeys.empty()) return false;
  std::unique_ptr<EDbDatabase> database = ESqliteDatabase::OpenPrivate();
  std::unique_ptr<EDbTable> table =
      database ? database->OpenTable(m_rubric->GetFileName(), KeyDefs(m_keys), true) : nullptr;
  if (!table) return false;
  Unlock();
  table->LockRowsRead(m_lockRowsRead);
  // The engine table goes before its database.
  m_table = std::move(table);
  m_ownDatabase = std::move(database);
  m_database = m_ownDatabase.get();
  m_keyStamp = -1;
  SyncBuiltKeys();
  m_current = -1;
  return true;
}

// --- transactions -------------------------------------------------------

bool EDataTable::StartTransaction() { return m_database && m_database->Begin(); }

bool EDataTable::StartConcurrentTransaction() { return m_database && m_database->BeginConcurrent(); }

void EDataTable::LockRowsRead(bool on) {
  m_lockRowsRead = on;
  if (m_table) m_table->LockRowsRead(on);
}

bool EDataTable::CloseTransaction() { return m_database && m_database->Commit(); }
bool EDataTable::AbortTransaction() { return m_database && m_database->Rollback(); }
bool EDataTable::IsInTransaction() const { return m_database && m_database->Depth() > 0; }
std::pair<uint64_t, uint64_t> EDataTable::DataStamp() const {
  return m_database ? m_database->DataStamp() : std::pair<uint64_t, uint64_t>{};
}

// --- run-time keys ------------------------------------------------------

bool EDataTable::MakeKeys(const std::vector<uint32_t>& fields, const std::vector<uint32_t>& flags, int number,
                          std::vector<std::unique_ptr<DKey>>& keys, std::vector<std::string>& descriptions) const {
  if (!m_rubric || fields.empty() || fields.size() != flags.size()) return false;
  std::unique_ptr<DKey> key;
  std::string description;
  for (size_t i = 0; i < fields.size(); ++i) {
    DVariable* variable = m_rubric->FindVariable(fields[i]);
    if (!variable || variable->IsDicoCalc() || variable->IsBlob()) return false;
    if (!key) {
      key = std::make_unique<DKey>(0, Chaine());
      key->SetNumber(number++);
      key->SetKeyFlags(static_cast<int>(flags[i] & (DKey::keyDuplicates | DKey::keyModifiable | DKey::keyNullable)));
      description.clear();
    }
    DKeySegment seg;
    seg.variable = variable;
    seg.offset = variable->GetOffset();
    seg.length = variable->GetSize();
    seg.type = variable->GetType();
    seg.descending = flags[i] & DKey::segDescending;
    seg.noCase = flags[i] & DKey::segNoCase;
    if (seg.offset + seg.length > m_size) return false;
    key->AddSegment(seg);
    const bool last = !(flags[i] & DKey::segNext) || i + 1 == fields.size();
    description += (description.empty() ? "" : ";") + std::to_string(fields[i]) + ":" +
                   std::to_string(last ? flags[i] & ~static_cast<uint32_t>(DKey::segNext) : flags[i]);
    if (last) {
      keys.push_back(std::move(key));
      descriptions.push_back(description);
    }
  }
  return true;
}

bool EDataTable::CreateIndex(const std::vector<uint32_t>& fields, const std::vector<uint32_t>& flags) {
  if (!m_table || !m_ownDatabase || !m_rubric) return false;
  Operation operation(*this);
  SyncBuiltKeys();
  std::vector<std::unique_ptr<DKey>> keys;
  std::vector<std::string> descriptions;
  int number = 0;
  for (const DKey* key : m_keys) number = std::max(number, key->GetNumber() + 1);
  if (!MakeKeys(fields, flags, number, keys, descriptions)) return false;
  for (size_t i = 0; i < keys.size(); ++i) {
    std::unique_ptr<DKey>& k = keys[i];
    if (!m_table->AddKey({k->GetNumber(), k->IsUnique(), k->IsNullable()}, &KeyOfRecord, k.get(), descriptions[i])) {
      m_status = dbDuplicateKey;
      return false;
    }
    m_keys.push_back(k.get());
    m_keyBytes.emplace_back();
    m_extraKeys.push_back(std::move(k));
  }
  m_keyStamp = m_table->SchemaStamp();
  m_status = dbOk;
  return true;
}

void EDataTable::SyncBuiltKeys() {
  if (!m_table || !m_rubric) return;
  const int64_t stamp = m_table->SchemaStamp();
  if (stamp == m_keyStamp && stamp != -1) return;
  m_keyStamp = stamp;
  for (const auto& [number, description] : m_table->ReadBuiltKeys()) {
    bool known = false;
    for (const DKey* key : m_keys) known = known || key->GetNumber() == number;
    if (known) continue;
    std::vector<uint32_t> fields, flags;
    for (size_t at = 0; at < description.size();) {
      size_t end = description.find(';', at);
      if (end == std::string::npos) end = description.size();
      unsigned long field = 0, flag = 0;
      if (std::sscanf(description.substr(at, end - at).c_str(), "%lu:%lu", &field, &flag) != 2) break;
      fields.push_back(static_cast<uint32_t>(field));
      flags.push_back(static_cast<uint32_t>(flag) | DKey::segNext);
      at = end + 1;
    }
    if (flags.empty()) continue;
    flags.back() &= ~static_cast<uint32_t>(DKey::segNext);
    std::vector<std::unique_ptr<DKey>> keys;
    std::vector<std::string> descriptions;
    // A key over fields the dictionary no longer has cannot be kept up to
    // date: left alone, as the dictionary's reorganisation leaves it.
    if (!MakeKeys(fields, flags, number, keys, descriptions) || keys.size() != 1) continue;
    if (!m_table->UseKey({number, keys[0]->IsUnique(), keys[0]->IsNullable()})) continue;
    m_keys.push_back(keys[0].get());
    m_keyBytes.emplace_back();
    m_extraKeys.push_back(std::move(keys[0]));
  }
}

// --- long operations ----------------------------------------------------

bool EDataTable::Continue() {
  if (m_stopped) return false;
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(ECoarseClock::now() -
                                                                       m_operationStart);
  if (elapsed < kLongOperationDelay) return true;
  m_longDetected = true;
  if (OnLongOperationDetected(static_cast<unsigned>(elapsed.count()))) return true;
  m_stopped = true;
  return false;
}

bool EDataTable::OnLongOperationDetected(unsigned) { return true; }
void EDataTable::OnLongOperationEnded() {}

// --- variable-length values ---------------------------------------------

void EDataTable::ReleaseBlobs(bool bufferLive) {
  if (!m_loadedIn) return;
  for (size_t i = 0; i < m_loadedBlobs.size(); ++i) {
    SharedBlob& loaded = m_loadedBlobs[i];
    m_blobSet[i] = false;
    if (loaded.IsNull()) continue;
    // A holder that a write gave another block released this one itself.
    if (bufferLive && BlockIn(m_loadedIn, i).SharesBlockWith(loaded)) {
      BlockIn(m_loadedIn, i).Release();
      ForgetBlob(m_loadedIn, i);
    }
    loaded.Clear();
  }
  m_loadedIn = nullptr;
}

int EDataTable::LoadBlob(size_t field) {
  BlobData* holder = HolderIn(m_buffer, field);
  const uint32_t flags = holder ? holder->m_flagsLength & (BlobData::kFlags | BlobData::kKind) : 0;
  ForgetBlob(m_buffer, field);
  if (holder) holder->m_flagsLength = flags;
  m_loadedBlobs[field].Clear();
  m_blobSet[field] = false;
  const int status = m_table->ReadValue(m_current, m_blobFields[field].variable, m_blobBytes);
  if (status != dbOk) return status == dbKeyNotFound ? dbOk : status;
  const auto length = static_cast<uint32_t>(std::min<size_t>(m_blobBytes.size(), BlobData::kMaxLength));
  if (length == 0) return dbOk;
  SharedBlob& loaded = m_loadedBlobs[field];
  loaded.Allocate(length);
  std::memcpy(loaded.GetWritableData(), m_blobBytes.data(), length);
  new (&BlockIn(m_buffer, field)) SharedBlob(loaded);  // the buffer's own reference
  if (holder) holder->m_flagsLength = (length << 8) | flags;
  m_loadedIn = m_buffer;
  return dbOk;
}

bool EDataTable::LoadBlobs() {
  ReleaseBlobs(true);
  if (m_blobFields.empty()) return true;
  if (!m_table || m_current < 0 || !m_buffer) return m_status = statusInvalidPosition, false;
  bool ok = true;
  for (size_t i = 0; i < m_blobFields.size(); ++i) {
    const int status = LoadBlob(i);
    if (status != dbOk) ok = (m_status = status, false);
  }
  return ok;
}

int EDataTable::BlobFieldOf(uint32_t variable) const {
  for (size_t i = 0; i < m_blobFields.size(); ++i)
    if (m_blobFields[i].variable == variable) return static_cast<int>(i);
  return -1;
}

bool EDataTable::SetBlobValue(uint32_t variable, const void* data, size_t size) {
  const int field = BlobFieldOf(variable);
  if (field < 0 || !m_buffer || size > BlobData::kMaxLength) return false;
  if (m_loadedIn && m_loadedIn != m_buffer) ReleaseBlobs(false);
  SharedBlob& block = BlockIn(m_buffer, field);
  SharedBlob& loaded = m_loadedBlobs[field];
  if (!loaded.IsNull() && block.SharesBlockWith(loaded)) block.Release();
  loaded.Clear();
  BlobData* holder = HolderIn(m_buffer, field);
  const uint32_t flags = holder ? holder->m_flagsLength & (BlobData::kFlags | BlobData::kKind) : 0;
  ForgetBlob(m_buffer, field);
  const auto length = static_cast<uint32_t>(size);
  if (length) {
    loaded.Allocate(length);
    std::memcpy(loaded.GetWritableData(), data, length);
    new (&block) SharedBlob(loaded);
  }
  if (holder) holder->m_flagsLength = (length << 8) | flags | BlobData::kModified;
  m_blobSet[field] = true;
  m_loadedIn = m_buffer;
  return true;
}

bool EDataTable::GetBlobValue(uint32_t variable, std::string& out) {
  out.clear();
  const int field = BlobFieldOf(variable);
  if (field < 0 || !m_buffer) return false;
  if (BlockIn(m_buffer, field).IsNull()) {
    // That value alone: the others may hold what is not written yet.
    if (!m_table || m_current < 0) return false;
    if (m_loadedIn && m_loadedIn != m_buffer) ReleaseBlobs(false);
    if (const int status = LoadBlob(field); status != dbOk) return m_status = status, false;
  }
  const SharedBlob& block = BlockIn(m_buffer, field);
  if (block.IsNull()) return false;
  out.assign(reinterpret_cast<const char*>(block.GetData()), BlobLength(field));
  return true;
}

void EDataTable::AttachBuffer(void* buffer, int length) {
  if (RefuseBuffer(buffer, length)) return;
  ReleaseBlobs(m_loadedIn == m_own.data());
  EData::AttachBuffer(buffer, length);
}

void EDataTable::DetachBuffer() {
  ReleaseBlobs(m_loadedIn == m_own.data());
  EData::DetachBuffer();
}

void EDataTable::InitBuffer() {
  ReleaseBlobs(true);
  EData::InitBuffer();
}

void EDataTable::ReceiveBuffer(const void* source) {
  if (source == m_buffer) return;
  ReleaseBlobs(true);
  EData::ReceiveBuffer(source);
}

void EDataTable::SaveBuffer() {
  EData::SaveBuffer();
  // The kept copy holds references of its own, so that reads meanwhile
  // may release the buffer's.
  for (size_t i = 0; i < m_blobFields.size(); ++i) new (&BlockIn(m_saved.back().data(), i)) SharedBlob(BlockIn(m_buffer, i));
}

void EDataTable::RestoreBuffer() {
  if (m_saved.empty()) return;
  ReleaseBlobs(true);
  EData::RestoreBuffer();
  // The buffer now holds the kept copy's references: the table's again.
  for (size_t i = 0; i < m_blobFields.size(); ++i) m_loadedBlobs[i] = BlockIn(m_buffer, i);
  m_loadedIn = m_buffer;
}

// --- exclusive use --------------------------------------------------------

bool EDataTable::GetExclusiveCursor(bool release) {
  if (!m_table || !m_locks || !m_inUse) return m_status = dbIoError, false;
  if (release) {
    if (m_exclusiveCursor) m_locks->SetExclusiveUse(m_lockName, false);
    m_exclusiveCursor = false;
    return true;
  }
  if (m_exclusiveCursor) return true;
  if (!m_locks->SetExclusiveUse(m_lockName, true)) return m_status = dbFileLocked, false;
  m_exclusiveCursor = true;
  m_status = dbOk;
  return true;
}

bool EDataTable::IsUsedExclusively() const { return m_table && m_locks && m_locks->HoldsExclusiveUse(m_lockName); }

// --- links ----------------------------------------------------------------

EDataTable::LinkDesc::LinkDesc(const DLink* link, std::unique_ptr<EDataTable> table)
    : m_link(link), m_table(std::move(table)) {}

std::unique_ptr<EDataTable> EDataTable::NewLinkedTable(int id) { return std::make_unique<EDataTable>(id, m_schema); }

bool EDataTable::AddLink(uint32_t linkId) {
  if (!m_rubric) return false;
  const DLink* link = nullptr;
  for (DDicoBase* item = m_rubric->GetFirstChild(DDicoBase::browseLinks); item && !link; item = item->GetNextItem()) {
    if (item->GetAccelerator() == linkId) link = static_cast<const DLink*>(item);
  }
  if (!link || !link->GetVariable()) return false;
  std::unique_ptr<EDataTable> table = NewLinkedTable(static_cast<int>(link->GetLinkedTableId()));
  if (!table || table->IsError() || !table->GetKeyDesc(link->GetLinkedKeyNumber())) return false;
  m_links.emplace_back(link, std::move(table));
  return true;
}

bool EDataTable::AddLinks(bool subLinks) {
  if (!m_rubric) return false;
  bool ok = true;
  for (DDicoBase* item = m_rubric->GetFirstChild(DDicoBase::browseLinks); item; item = item->GetNextItem()) {
    EDataTable* linked = GetLinkedData(item->GetAccelerator());
    if (!linked && AddLink(item->GetAccelerator())) linked = m_links.back().LinkedTable();
    if (!linked) {
      ok = false;
      continue;
    }
    if (subLinks) ok = linked->AddLinks(false) && ok;
  }
  m_readLinks = true;
  return ok;
}

EDataTable* EDataTable::AddLinkAndSubLink(const std::vector<uint32_t>* chain) {
  if (!chain || chain->empty()) return nullptr;
  EDataTable* table = this;
  for (uint32_t linkId : *chain) {
    EDataTable* linked = table->GetLinkedData(linkId);
    if (!linked) {
      if (!table->AddLink(linkId)) return nullptr;
      linked = table->m_links.back().LinkedTable();
    }
    table->m_readLinks = true;
    table = linked;
  }
  return table;
}

EDataTable* EDataTable::GetLinkedData(uint32_t linkId) const {
  for (const LinkDesc& desc : m_links)
    if (desc.Link()->GetAccelerator() == linkId) return desc.LinkedTable();
  return nullptr;
}

void* EDataTable::GetLinkedBuffer(uint32_t linkId) const {
  EDataTable* linked = GetLinkedData(linkId);
  return linked ? linked->GetBuffer() : nullptr;
}

void EDataTable::ReadLinks() {
  if (!m_buffer) return;
  for (LinkDesc& desc : m_links) {
    const DVariable* variable = desc.Link()->GetVariable();
    desc.LinkedTable()->GetEqual(desc.Link()->GetLinkedKeyNumber(),
                                 static_cast<const uint8_t*>(m_buffer) + variable->GetOffset(), variable->GetSize());
  }
}
