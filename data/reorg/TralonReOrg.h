#pragma once
// TralonReOrg: the program's reorganisation of a dossier: the framework's
// launcher with the program's table order and conversion steps. Built on
// the stack for one run, started, polled until it ends and destroyed; the
// hooks run on the thread that started it.
#include <memory>

#include "data/reorg/TralonReOrgSteps.h"
#include "framework/orvasse/EReOrgLauncher.h"

class TralonReOrg : public EReOrgLauncher, public TralonReOrgSteps {
 public:
  // The launcher's arguments: the handler of the new dictionary, whether
  // every table goes through the hooks, the caller's levels and choice of
  // tables (or none) and the options.
  TralonReOrg(DDicoHandler* handler, bool allTables, EReOrg* reorg, unsigned long options);
  ~TralonReOrg() override;

 protected:
  // 200 without one of the records, 201 when the old record has no table;
  // otherwise the record goes through the steps and 0 writes it.
  int BeforeInsertOnReorg(ERubricReOrg* newRecord, ERubricReOrg* oldRecord, SVersion* version) override;
  // Before the conversion: false while a rule of the business tables is
  // missing (TralonReOrgRules), else the order of the tables the steps rely
  // on. After it: the pictures converted on the way are written.
  bool OnReorgDB(bool starting, SVersion* version) override;

 private:
  std::unique_ptr<EDataTable> AllocTable(const char* name, bool old) override;

  bool m_result = true;
};
