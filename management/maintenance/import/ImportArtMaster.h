#pragma once
// The import of generic articles (the masters of the variants): the
// engine's wizard with one check, that the code is associated. The rows go
// to the generic-article table's import, which refuses a code too long for
// the variants' codes built on it to fit in an article code.
#include "reports/framework/ImportWizard.h"

class ImportArtMaster : public ImportWizard {
 public:
  ImportArtMaster(const Chaine& title, QWidget* parent) : ImportWizard(title, parent) {}
  bool CheckAssociations() override;
};
