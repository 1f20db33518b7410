#pragma once
// ESchema: an open dossier: its dictionary, its data folder, the database
// holding every table of the dossier, the record locks and the dossier's
// lock file. Every program that opens a dossier holds a shared lock on the
// lock file; exclusive use takes it alone and is refused while another
// program has the dossier open. A dossier on a server has its record locks
// and its use on the server, seen by every workstation (EPgLocks).
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "base/Chaine.h"

class DDicoHandler;
class DRubric;
class DRubricTable;
class EDbDatabase;
class EPgLocks;
class ERecordLocks;

class ESchema {
 public:
  // File names inside the data folder.
  static constexpr const char* kDictionaryFile = "tralon.dic";
  static constexpr const char* kDatabaseFile = "tralon.db";
  static constexpr const char* kLockFile = "tralon.lck";
  // In place of the database, the connection file of a dossier that a
  // PostgreSQL server holds (EPgConnection).
  static constexpr const char* kConnectionFile = "tralon.pg";
  // Set to "postgresql", the dossiers created in a data folder that holds
  // neither a database nor a connection file go to a new schema of the
  // PostgreSQL database that libpq's environment names (PGHOST, PGPORT,
  // PGDATABASE, PGUSER): the test suites run on that engine so.
  static constexpr const char* kEngineVariable = "TRALON_TEST_ENGINE";

  // The database of data folder `folder`: the server's when the folder
  // holds a connection file, else the SQLite file, made with `create`.
  // Null with `error` saying why.
  static std::unique_ptr<EDbDatabase> OpenDatabase(const Chaine& folder, bool create, Chaine& error);
  // Whether data folder `folder` is served by a PostgreSQL server.
  static bool IsServerFolder(const Chaine& folder);
  // For a dossier on a server: whether no program of any workstation has
  // it open (always true for a dossier of the folder's own file, whose
  // lock file says it).
  static bool IsAloneOnServer(const Chaine& folder);

  ESchema();
  virtual ~ESchema();
  ESchema(const ESchema&) = delete;
  ESchema& operator=(const ESchema&) = delete;

  // Opens the dossier of data folder `folder` described by `dico` (which
  // the caller keeps alive); with `create`, makes the database and every
  // table of the dictionary that is missing. Without it, every table of the
  // dictionary must be stored with its keys (a missing index is made again
  // from the dictionary). False, with GetError saying why, when the
  // database cannot be opened or is not a dossier, a table or a key's
  // column is missing, stored records break a unique key, or another
  // program uses the dossier exclusively.
  bool Open(DDicoHandler* dico, const Chaine& folder, bool create);
  // Opens the database of an existing dossier as it is stored, whatever
  // tables it holds, for the reorganisation that makes them.
  bool OpenAsStored(DDicoHandler* dico, const Chaine& folder);
  // Why the last opening failed; empty after a good one.
  const Chaine& GetError() const { return m_error; }
  void Close();
  bool IsOpen() const { return m_database != nullptr; }

  DDicoHandler* GetDico() const { return m_dico; }
  const Chaine& GetPathFile() const { return m_folder; }
  // Folder of the temporary tables; the program's schema chooses it.
  virtual Chaine GetTempFolder() const;

  // Path kinds of the files of a table: 1 the dossier's data, 3 the saved
  // filters, -1 a temporary copy named after the table, -2 an anonymous
  // temporary file, 2 the common files, 0 the default.
  enum { pathDefault = 0, pathData = 1, pathCommon = 2, pathFilters = 3, pathTempCopy = -1, pathTempFile = -2 };
  // The folder of path kind `kind`: the data folder for every kind.
  Chaine GetPath(int kind) const;
  // The file of `rubric` (or named `name` when not empty) for path kind
  // `kind`, as the program's schema builds it; empty leaves the framework's
  // own rule.
  Chaine GetPathFile(DRubricTable* rubric, const Chaine& name, int kind) { return BuildPathFile(rubric, name, kind); }
  // Further data folders searched for tables that the dossier does not
  // hold (a linked dossier's); `first` puts the folder before the others.
  void InsertPath(const Chaine& folder, bool first);
  // Stops searching `folder`; nothing when it is not searched.
  void RemovePath(const Chaine& folder);
  const std::vector<Chaine>& GetDataPaths() const { return m_dataPaths; }
  // The prefix of the names of anonymous temporary files.
  void SetTempPrefix(const Chaine& prefix) { m_tempPrefix = prefix; }
  const Chaine& GetTempPrefix() const { return m_tempPrefix; }
  EDbDatabase* GetDatabase() const { return m_database.get(); }
  ERecordLocks* GetLocks() const { return m_locks.get(); }
  // The locks for a table, kept for it when the schema closes first.
  std::shared_ptr<ERecordLocks> ShareLocks() const { return m_locks; }
  // The table of that dictionary id; null when none.
  DRubricTable* GetRubric(int id) const;

  // The field descriptions of a rubric, read between Begin- and
  // EndSynchronization when other threads may change the dictionary.
  DRubric* FieldDesc(DRubric* rubric) const { return rubric; }
  void BeginSynchronization();
  void EndSynchronization();

  // Exclusive use of the dossier by this program: granted only while no
  // other program has it open; false gives it back. Returns whether the
  // asked state holds.
  bool SetExclusive(bool exclusive);
  bool IsExclusive() const { return m_exclusive; }

  // The schema of tables built without one (the application's open dossier).
  static ESchema* GetCurrent();
  static void SetCurrent(ESchema* schema);
  // Counts the openings and closings of dossiers and the changes of the
  // current schema in this process: what was read from a dossier holds
  // while the count stays.
  static uint64_t GetDossierChanges();

 protected:
  // Builds the path of GetPathFile; the framework's default is empty.
  virtual Chaine BuildPathFile(DRubricTable* rubric, const Chaine& name, int kind);

 private:
  enum Mode { modeCheck, modeCreate, modeAsStored };
  bool Open(DDicoHandler* dico, const Chaine& folder, Mode mode);
  bool Fail(const Chaine& why);
  // Every table of the dictionary with its keys; false with the error.
  bool CheckTables();

  DDicoHandler* m_dico = nullptr;
  Chaine m_error;
  std::vector<Chaine> m_dataPaths;
  Chaine m_tempPrefix;
  Chaine m_folder;
  std::unique_ptr<EDbDatabase> m_database;
  std::shared_ptr<ERecordLocks> m_locks;
  EPgLocks* m_serverLocks = nullptr;  // m_locks, for a dossier on a server
  int m_lockFd = -1;
  bool m_exclusive = false;
  std::recursive_mutex m_sync;
};
