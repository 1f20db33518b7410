#pragma once
// ReportAppServices: what the reports ask of the application object, which
// registers it at start-up: the tables of its table factory, the model
// library and the main frame's status bar, the open dossier, its opening
// and closing and the exclusive use of its database. Without an application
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

  // The registered services; null when none.
  static ReportAppServices* Get();
  static void Register(ReportAppServices* services);
};
