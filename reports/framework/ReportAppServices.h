#pragma once
// ReportAppServices: what the reports ask of the application object, which
// registers it at start-up: the tables of its table factory, the model
// library and the main frame's status bar, the open dossier, its opening
// and closing, the exclusive use of its database, and the record and
// document windows and commands its pages' links open. Without an application
// (batch tools, tests) Get() is null and the reports do without.
#include <cstdint>
#include <memory>

#include "base/Chaine.h"

class EDataTable;
class GStatusBar;
class ObjLib;

class ReportAppServices {
 public:
  virtual ~ReportAppServices() = default;

  // A table object of dictionary id `id`, of the table's own class; null
  // when none can be made.
  virtual std::unique_ptr<EDataTable> AllocTable(uint32_t id) = 0;
  // The model library of the open dossier; null when none.
  virtual ObjLib* GetModelLibrary() = 0;
  // The status bar of the main frame; null without a main frame.
  virtual GStatusBar* GetStatusBar() = 0;

  // True while a dossier is open.
  virtual bool IsDossierOpen() = 0;
  // The path of the dossier opened last; empty when none.
  virtual Chaine GetCurrentDossier() = 0;
  // Opens the dossier of `path`; false when it was not opened.
  virtual bool OpenDossier(const Chaine& path) = 0;
  // Runs the command that closes the open dossier, with its checks (the
  // questions about unsaved changes).
  virtual void CloseDossier() = 0;
  // Takes (`exclusive`) or gives back the exclusive use of the open
  // dossier's database; false when refused or without a dossier.
  virtual bool SetDossierExclusive(bool exclusive) = 0;
  // The run mode of the command line: 0 interactive, 1 the "Transfer"
  // job, 9 the automatic transfer of every dossier.
  virtual int GetRunMode() { return 0; }

  // The windows and commands the reports' pages open (the dashboard's
  // links); without an application nothing opens and false is returned.
  // The record window of table `table` (dictionary id) on the record at
  // `position`, -1: on no record.
  virtual bool OpenRecordWindow(uint32_t table, long position) { (void)table, (void)position; return false; }
  // The stored document of that identity in its window.
  virtual bool OpenDocumentWindow(uint8_t type, const Chaine& prefix, int32_t number) {
    (void)type, (void)prefix, (void)number;
    return false;
  }
  // Runs application command `id` once the caller's own work is over;
  // false when the application has no such command.
  virtual bool RunCommand(int id) { (void)id; return false; }

  // The registered services; null when none.
  static ReportAppServices* Get();
  static void Register(ReportAppServices* services);
};
