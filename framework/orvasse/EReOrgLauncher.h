#pragma once
// EReOrgLauncher: the reorganisation of a dossier's stored data, after a
// newer dictionary or to rebuild chosen tables. The handler gives the new
// dictionary; the dossier's "tralon.dic" gives the layout the data is
// stored in. The launcher opens the data folder for itself with exclusive
// use, backs the database up beside it, then, in one transaction, moves
// each table to convert aside, makes its new table and copies every record
// into it field by field by name (new fields keep their defaults), through
// the hooks; the old tables are dropped and the new dictionary written only
// when everything went well. An error, a hook's refusal or a killed process
// leaves the dossier as it was.
//
// The work runs on the thread that calls Start, which also runs the hooks;
// GetStatus gives the state reached.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EReOrg.h"
#include "framework/orvasse/SVersion.h"

class DDicoHandler;
class DRubricTable;
class DVariable;
class EDbTable;
class EFieldSet;
class ERubricReOrg;
class ESchema;

enum eReOrgType {
  reorgRebuild = 0,  // rebuild the chosen tables in their own layout
  reorgNewDico = 1,  // follow the handler's newer dictionary
};

// Statuses of GetStatus; the work is over at reorgIdle (never started),
// reorgDone and reorgFailed.
enum {
  reorgIdle = 0,
  reorgRunning = 1,
  reorgDone = 5,
  reorgFailed = 7,
};

struct tagReOrgInfos {
  int status = reorgIdle;
  Chaine table;            // the table converted last, where a failure stopped
  int tableIndex = 0;      // tables converted so far
  int tableCount = 0;      // tables to convert
  long records = 0;        // records copied in the current table
  uint32_t version = 0;    // the stored data version
  uint32_t newVersion = 0;
  Chaine error;            // what went wrong, for reorgFailed
};

// Converts one value between two variables of different types or widths:
// `from` bytes at `source` into `to` bytes at `destination`. The record
// layer registers the conversion of its field buffers.
using EReOrgFieldConverter = void (*)(const DVariable& from, const void* source, const DVariable& to,
                                      void* destination);

class EReOrgLauncher : public EReOrg {
 public:
  // Options.
  enum {
    optionBackup = 1,   // back the database up before the work
    optionShow = 2,     // the hooks may show the work to the user
  };

  // `handler` holds the new dictionary. `allTables`: every table goes
  // through the hooks (the data version changes), not only those whose
  // layout changed or that were chosen. `reorg`: levels and choice of
  // tables to start from (copied), or none.
  EReOrgLauncher(DDicoHandler* handler, bool allTables, EReOrg* reorg, unsigned long options);
  virtual ~EReOrgLauncher();
  EReOrgLauncher(const EReOrgLauncher&) = delete;
  EReOrgLauncher& operator=(const EReOrgLauncher&) = delete;

  // Where the backup goes: a file path (empty: kBackupFile beside the
  // database, removed with its journals once the run ends with the data
  // and the dictionary in place, or with nothing changed).
  void SetBackupInfos(const Chaine& infos) { m_backup = infos; }
  // The data folder of the dossier and the name of its fiscal year. The
  // folder defaults to the folder of the handler's dictionary file.
  void SetFolderName(const Chaine& folder, const Chaine& exercice);

  // Runs the reorganisation; false when it did not start (a hook said no
  // before anything was done). GetStatus then gives reorgDone or
  // reorgFailed. Exclusive use of the dossier ends with the work; tables
  // that hooks took with AllocEData stay usable until the launcher is
  // destroyed.
  bool Start(eReOrgType type);
  // The status, with the details when `infos` is given.
  int GetStatus(tagReOrgInfos* infos) const;

  // A table of the reorganisation by name: with `old`, as it was stored
  // before (null when the old dictionary has no such table); otherwise the
  // new table, once converted (null while it waits for its turn).
  ERubricReOrg* GetOtherTable(const Chaine& name, bool old);

  // The new dictionary waits beside the old one ("tralon.dic.new") until
  // the converted data is committed, together with a marker table.
  static constexpr const char* kPendingSuffix = ".new";
  static constexpr const char* kMarkerTable = "tralon$reorg";
  // The backup a run makes beside the database when no other place is
  // given (SetBackupInfos).
  static constexpr const char* kBackupFile = "tralon.bak";
  // Ends a reorganisation that stopped between its commit and the renaming
  // of its dictionary: the waiting dictionary takes its place when the data
  // was committed, and is dropped otherwise. False when the folder's files
  // cannot be put right.
  static bool Recover(const Chaine& folder);
  // Removes the backup at `path` with the journals of its database.
  static void RemoveBackup(const Chaine& path);

  // The conversion of values between field kinds (none: same-kind copies
  // only); process-wide.
  static void SetFieldConverter(EReOrgFieldConverter converter);
  // True when two tables store their records alike: size, stored fields
  // (name, type, offset, width, decimals, repetitions) and keys.
  static bool IsSameLayout(const DRubricTable& a, const DRubricTable& b);
  // Copies the old record into the new one, field by field by name; a
  // field the old layout did not describe takes the old bytes at its place
  // when no old field touches them.
  static void CopyByName(const DRubricTable& from, const void* source, int sourceSize, const DRubricTable& to,
                         void* destination, int destinationSize);
  // The same with the fields matched by dictionary id (another dossier's
  // layout of the table): each field of `to` takes the value of the field
  // of the same id, clamped to its width; a field `from` lacks is left as
  // it was.
  static void CopyById(const DRubricTable& from, const void* source, int sourceSize, const DRubricTable& to,
                       void* destination, int destinationSize);

 private:
  static void CopyFields(const DRubricTable& from, const void* source, int sourceSize, const DRubricTable& to,
                         void* destination, int destinationSize, bool byId);

 protected:
  // Hooks, in the order they are called. ShowAndModifyNewDico may change
  // the new dictionary before anything else; false cancels.
  virtual bool ShowAndModifyNewDico(eReOrgType type, const char* folder, int options);
  // Closes what the program holds open on the dossier; false cancels.
  virtual bool CloseAll();
  virtual void OnStart();
  virtual void OnEnd();
  // The work itself; false when it failed (the dossier left as it was).
  virtual bool DoReOrg(eReOrgType type);
  // After the field-by-field copy of each record.
  virtual void AfterCastOnReorg(ERubricReOrg* newRecord, ERubricReOrg* oldRecord, unsigned long options,
                                SVersion* version);
  // Before each record is written: 0 writes it; anything else stops the
  // reorganisation, which then leaves the dossier as it was.
  virtual int BeforeInsertOnReorg(ERubricReOrg* newRecord, ERubricReOrg* oldRecord, SVersion* version);
  // Around the conversion: with true before the first table, with false
  // after the last one; false stops the reorganisation.
  virtual bool OnReorgDB(bool starting, SVersion* version);

  DDicoHandler* GetDicoHandler() const { return m_handler; }
  unsigned long GetOptions() const { return m_options; }
  const Chaine& GetFolderName() const { return m_folder; }
  const Chaine& GetExerciceName() const { return m_exercice; }

 private:
  struct Table;
  bool Fail(const Chaine& why);
  bool Plan(eReOrgType type);
  bool Convert(Table& table, SVersion& version, EFieldSet& oldView);

  DDicoHandler* m_handler;
  bool m_allTables;
  unsigned long m_options;
  Chaine m_backup;
  Chaine m_folder;
  Chaine m_exercice;
  tagReOrgInfos m_infos;
  std::unique_ptr<DDicoHandler> m_old;
  std::unique_ptr<ESchema> m_work;
  std::vector<std::unique_ptr<Table>> m_tables;
};
