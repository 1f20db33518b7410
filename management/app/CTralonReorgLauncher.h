#pragma once
// CTralonReorgLauncher: the rebuild of the tables the user chose. It adds
// no conversion step: the framework copies each record as it is. Before the
// framework works on the files it closes everything the program holds open
// on the dossier.
#include "framework/orvasse/EReOrgLauncher.h"

class CTralonReorgLauncher : public EReOrgLauncher {
 public:
  // `handler` holds the dossier's dictionary and must outlive the closing
  // of the dossier (the application's own loader goes with it).
  explicit CTralonReorgLauncher(DDicoHandler* handler);

 protected:
  // Closes the documents as "Tout fermer" does, then the application's
  // dictionary file and the dossier's files. False, with nothing closed,
  // when the user keeps the documents open: the rebuild does not start.
  bool CloseAll() override;
};
