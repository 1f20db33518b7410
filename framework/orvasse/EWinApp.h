#pragma once
// EWinApp: the framework's side of the application object: the schema of
// the dossier the program has open and its data folder. The schema is the
// framework's current schema (ESchema::GetCurrent), which tables built
// without a schema use: setting one sets the other.
#include "base/Chaine.h"

class ESchema;

class EWinApp {
 public:
  EWinApp() = default;
  virtual ~EWinApp() = default;
  EWinApp(const EWinApp&) = delete;
  EWinApp& operator=(const EWinApp&) = delete;

  // The open dossier's schema; null when none.
  ESchema* GetSchema() const;
  void SetSchema(ESchema* schema);
  // The data folder of the open dossier; empty when none is open.
  Chaine GetPathFile() const;
};
