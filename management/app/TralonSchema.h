#pragma once
// TralonSchema: the back office's schema of an open dossier. It chooses
// where the dossier's temporary files go.
#include "framework/orvasse/ESchema.h"

class TralonSchema : public ESchema {
 public:
  // In client-server mode (settings key "Client-Serveur", value "Mode" not
  // 0) the dossier's folder followed by "temp", created when missing, so
  // that the server sees the files; otherwise the application's temporary
  // folder.
  Chaine GetTempFolder() const override;
};
