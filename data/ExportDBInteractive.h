#pragma once
// The export of a dossier's tables into one zip archive.
//
// ExportSourceDataBase: the tables of one export, each an export source
// (ExportSource.h) that it owns once added.
//
// ExportDBInteractive: writes the tables of a dictionary, all of them or
// one, into the zip archive named by SetDestination: one CSV entry per
// table that the dossier's database holds, named after the table's file
// name with ".csv" (UTF-8, cells separated by ';', a line of the fields'
// titles then a line per record, as ExportWizard writes; raw bytes,
// pictures and the fields never exported, passwords and their hashes, are
// left out). The archive is written under a temporary name beside its
// target, readable by its owner only (0600), and takes its name only once
// whole: a failure or a cancel leaves no archive and keeps a file of that
// name as it was. The CSV texts are written first into a private folder of
// the application's temporary folder, removed whatever the outcome.
// No command, no shell: the paths are the program's own.
//
// The calls, in this order: SetSource, SetDestination, Run. Run calls
// FillSource to gather the tables, then SetPercentage as the work goes
// (false stops it), and ShowError with the reason of a failure. The data
// purge archives a dossier through this class before it deletes anything:
// its derived class gives the progress and the cancel of its own dialog by
// replacing SetPercentage. User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"

class DDico;
class ExportSourceTable;

class ExportSourceDataBase {
 public:
  ExportSourceDataBase();
  ~ExportSourceDataBase();
  ExportSourceDataBase(const ExportSourceDataBase&) = delete;
  ExportSourceDataBase& operator=(const ExportSourceDataBase&) = delete;

  // Takes over `table` (the caller keeps no reference to it). `format` is
  // the engine's export format: none is used here (null).
  void AddTable(ExportSourceTable* table, const void* format);
  int GetCount() const { return static_cast<int>(m_tables.size()); }
  ExportSourceTable& GetTable(int index) const { return *m_tables[static_cast<size_t>(index)]; }

 private:
  std::vector<std::unique_ptr<ExportSourceTable>> m_tables;
};

// Fills `base` with one ExportEData per table rubric of `dico` (the one of
// id `tableId`, every one for 0), in the dictionary's order, whose table
// exists, the tables never offered to an export (dictionary flag 0x400000:
// the logins' tables) aside. A dossier keeps all its tables in one database: a table "exists"
// when that database holds it (the dossier's file of a table, elsewhere),
// and the dictionary's folder flags of a table's file do not apply. With
// `folder` empty the database is the current dossier's; otherwise the one
// of that data folder. A table missing is passed over without a word.
// 0 when every table was added; otherwise the error code of the first
// table that did not open (it stays in `base`, the tables after it are not
// added), or -1 when there is no database.
enum : uint32_t { kExportTableNotOffered = 0x400000 };
int BuildExportSourceDataBase(ExportSourceDataBase& base, DDico* dico, uint32_t tableId, const Chaine& folder);

class ExportDBInteractive {
 public:
  ExportDBInteractive();
  virtual ~ExportDBInteractive();
  ExportDBInteractive(const ExportDBInteractive&) = delete;
  ExportDBInteractive& operator=(const ExportDBInteractive&) = delete;

  // The dictionary whose tables are exported, the id of the one table to
  // export (0: every table) and the data folder (empty: the open
  // dossier's).
  void SetSource(DDico* dico, uint32_t tableId, const Chaine& folder);
  // The archive's full path.
  void SetDestination(const Chaine& path);

  // Writes the archive. True once it is whole under its name. False after
  // a failure (ShowError told why, GetError keeps it) or a cancel
  // (WasCancelled): no archive is left. `showErrors` false keeps the reason
  // in GetError without calling ShowError.
  virtual bool Run(bool showErrors = true);
  // Gathers the tables to write into `base`: BuildExportSourceDataBase.
  // 0 for success, else an error code.
  virtual int FillSource(ExportSourceDataBase& base, DDico* dico, uint32_t tableId, const Chaine& folder);
  // Shows the reason of a failure; nothing here.
  virtual void ShowError(const Chaine& text);
  // The progress in percent (0 to 100, rising); false asks to stop.
  virtual bool SetPercentage(int percent);

  const Chaine& GetError() const { return m_error; }
  bool WasCancelled() const { return m_cancelled; }
  // The number of tables the last run wrote.
  int GetTableCount() const { return m_tables; }

 private:
  bool Fail(const Chaine& text, bool showErrors);
  bool Progress(int percent);

  DDico* m_dico = nullptr;
  uint32_t m_tableId = 0;
  Chaine m_folder;
  Chaine m_destination;
  Chaine m_error;
  bool m_cancelled = false;
  int m_tables = 0;
  int m_percent = -1;
};
