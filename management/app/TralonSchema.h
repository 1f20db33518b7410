#pragma once
// TralonSchema: the back office's schema of an open dossier. It chooses
// where the dossier's temporary files, its saved filters and its
// logical-lock file lie, and in the register program the register's own
// document files.
#include "dict/Lock.h"
#include "framework/orvasse/ESchema.h"

class TralonSchema : public ESchema {
 public:
  // Dictionary ids whose paths are built here.
  static constexpr int kLockTable = dict::Lock::kTableId;
  // The register program's path kinds of its own document files.
  enum { pathRegisterDocuments = 6, pathRegisterLines = 7, pathRegisterComponents = 8, pathRegisterDescriptions = 9 };

  TralonSchema() = default;
  // In client-server mode removes the "temp" folder beside the dossier.
  ~TralonSchema() override;

  // In client-server mode (settings key "Client-Serveur", value "Mode" not
  // 0) the dossier's folder followed by "temp", created when missing, so
  // that the server sees the files; otherwise the application's temporary
  // folder, private to the user. The register program adds "FO".
  Chaine GetTempFolder() const override;

 protected:
  // By path kind: 1 the data folder and the table's file name; 3 the saved
  // filters' "FilterAc.btr"; -1 a temporary copy "<table name>.tmp" for the
  // tables copied by name (created afresh, exclusively), else like -2: a new
  // unique empty file named from the temporary prefix; 0 and 2 the
  // logical-lock file only (a stale one that no program holds is removed
  // first); 6 to 9 the register's document files. Empty otherwise.
  Chaine BuildPathFile(DRubricTable* rubric, const Chaine& name, int kind) override;
};
