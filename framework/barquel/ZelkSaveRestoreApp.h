#pragma once
// ZelkSaveRestoreApp: what the backup library asks of the application that
// hosts it, which registers itself at start-up.
#include "base/Chaine.h"

class QWidget;

class ZelkSaveRestoreApp {
 public:
  virtual ~ZelkSaveRestoreApp() = default;

  // Backs up the dossier of `path` after asking to save the work in
  // progress; `flag` as given by the caller. True when the backup was made.
  virtual bool SaveDossier(const Chaine& path, bool flag) = 0;
  // Closes the open dossier without asking, before a restore replaces it.
  virtual void CloseSociety() = 0;
  // Asks `question` through the application's message function, with Yes
  // and No, No by default; true when the user answers Yes.
  virtual bool AskYesNo(QWidget* parent, const Chaine& question) = 0;

  // The registered application; null when none.
  static ZelkSaveRestoreApp* Get();
  static void Register(ZelkSaveRestoreApp* app);
};
