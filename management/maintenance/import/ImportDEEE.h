#pragma once
// The import of the scales of the contribution on electrical and
// electronic equipment waste (command 20835) into the DEEE scales: no
// options; the check wants the scale's code, and says so.
#include "base/Chaine.h"
#include "reports/framework/ImportWizard.h"

class ImportDEEE : public ImportWizard {
 public:
  // "Import DEEE".
  enum : unsigned { IDS_TITRE = 61370 };
  ImportDEEE(const Chaine& title, QWidget* parent) : ImportWizard(title, parent) {}
  bool CheckAssociations() override;
};
