#pragma once
// The import of article families (command 20550): no options; the check
// wants the family's code. The rows are written by the family table's
// import rules (CFamille: a VAT, parafiscal-tax or operator code out of
// its range is refused).
#include "base/Chaine.h"
#include "reports/framework/ImportWizard.h"

class ImportFamilleArticle : public ImportWizard {
 public:
  ImportFamilleArticle(const Chaine& title, QWidget* parent) : ImportWizard(title, parent) {}
  bool CheckAssociations() override;
};
