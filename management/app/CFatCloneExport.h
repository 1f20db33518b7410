#pragma once
// CFatCloneExport: the copy of tables of the open dossier into a folder of
// their own, one database file "<table file>.fatbtr" per table holding its
// whole records, for the migration to another product line. The copier
// publishes its status after each step to the clients that follow it: the
// progress window CFatCloneProgress and the log CFatCloneLogFile.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

#include "base/Chaine.h"
#include "ui/controls/CProgressDlg.h"

class CTralonApp;
class DDicoHandler;

namespace EFatClone {

enum State { kNotStarted = 0, kRunning = 1, kCompleted = 2, kCancelled = 3, kError = 4 };

struct Status {
  int32_t state = kNotStarted;
  int16_t percent = 0;
  Chaine header;         // the header of the table being copied
  uint32_t tableId = 0;  // its dictionary id; 0 before the first table
};

class IStatusClient {
 public:
  virtual ~IStatusClient() = default;
  // False asks the copy to stop.
  virtual bool OnStatus(const Status& status) = 0;
};

}  // namespace EFatClone

class CFatCloneExport {
 public:
  CFatCloneExport(CTralonApp& app, const Chaine& folder);

  // Adds the table whose stored file name is `fileName` (ignoring case);
  // false when the dictionary has no such table. No table asked for: every
  // table of the dictionary; only unknown names asked for: none.
  bool AddTable(const Chaine& fileName);
  void AddClient(std::shared_ptr<EFatClone::IStatusClient> client) { m_clients.push_back(std::move(client)); }

  // The copy, each table in one transaction of its file: true when it
  // completed and no client asked to stop; the final state stays in the
  // status (2 completed, 3 cancelled, 4 error). A table's file of an
  // earlier copy is replaced; what was written before a failure stays.
  bool Run();
  const EFatClone::Status& GetStatus() const { return m_status; }

  // The percent of record `record` of `records` of table `table` of
  // `tables`, halves away from zero.
  static int ComputePercent(unsigned table, unsigned tables, unsigned record, unsigned records);

 private:
  bool Notify();
  bool ReportProgress(unsigned table, unsigned tables, unsigned record, unsigned records);
  bool End(int state);

  CTralonApp& m_app;
  Chaine m_folder;
  std::set<uint32_t> m_tables;
  bool m_choix = false;  // tables were asked for by name
  std::vector<std::shared_ptr<EFatClone::IStatusClient>> m_clients;
  EFatClone::Status m_status;
};

// The log of the copy, "log.txt" of the work folder, opened for appending:
// a start line, one line per table and state, the job's own lines (Log),
// and a finish line when it is destroyed. A file that cannot be opened
// leaves every line out.
class CFatCloneLogFile : public EFatClone::IStatusClient {
 public:
  CFatCloneLogFile(const Chaine& path, DDicoHandler* dico);
  ~CFatCloneLogFile() override;
  CFatCloneLogFile(const CFatCloneLogFile&) = delete;
  CFatCloneLogFile& operator=(const CFatCloneLogFile&) = delete;

  // A tab, the elapsed time in brackets, " '<text>' " when `text` is not
  // empty, then `message`.
  void Log(const Chaine& message, const Chaine& text = Chaine());
  // The time since the log was made, "%02d:%02d:%02d.%03d".
  Chaine Elapsed() const;
  bool OnStatus(const EFatClone::Status& status) override;

 private:
  DDicoHandler* m_dico;
  std::chrono::steady_clock::time_point m_start;
  Chaine m_table;
  int32_t m_lastState = 0;
  uint32_t m_lastTable = 0;
  std::FILE* m_file = nullptr;
};

// The progress window of the copy: the table being copied and the percent;
// its Cancel stops the copy.
class CFatCloneProgress : public CProgressClient, public EFatClone::IStatusClient {
 public:
  CFatCloneProgress();
  bool OnStatus(const EFatClone::Status& status) override;

 private:
  bool m_cancel = false;
  bool m_started = false;
  Chaine m_lastHeader;
  int m_lastPercent = -1;
};
