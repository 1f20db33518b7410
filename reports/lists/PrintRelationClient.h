#pragma once
// The customer-relation actions print: the criteria block its models read,
// the provider that gathers the actions after the dialog, and the report
// call-back that plays the gathered rows with their group breaks.
// User-interface thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/sDate.h"
#include "business/parties/CClient.h"
#include "business/parties/CRepresentant.h"
#include "reports/framework/SPrintCRM.h"
#include "reports/lists/RassemblerRelationClient.h"

struct SReport;

// The criteria block, 488 bytes, registered under the base model family
// ("ImprRelationClient"): the customer page's criteria, the period, the
// deal and representative pages' criteria, then the captions of the five
// levels in the chosen order (written by the call-back).
#pragma pack(push, 1)
struct RelationClientCriteres {
  ClientFilter client;
  sDate inutilisees[2];
  sDate debut, fin;
  char affaire[80];  // the deal table's filter record (CAffaire::kFiltreSize)
  RepresentantFilter commercial;
  char niveaux[5][21];
  char reserve[21];
};
#pragma pack(pop)
static_assert(sizeof(RelationClientCriteres) == 488, "the criteria block of the customer-relation print");

class SPrintRelationClient : public SPrintCRM {
 public:
  SPrintRelationClient();
  ~SPrintRelationClient() override;

  // The action criteria of the provider's choices: the period, the
  // customer code range, the type, executed and priority filters.
  relationprint::CriteresAction Criteres() const;

  // Gathers the actions (of the selection's customers when a selection is
  // printed, else by the range) into the rows the call-back plays; the
  // number of actions kept.
  long Rassembler(const relationprint::ProgressionRelation& progression = {});
  const relationprint::RassemblementRelation* Rassemblement() const { return m_rassemblement.get(); }

  RelationClientCriteres m_criteres{};
  // The pages' criteria that are active.
  relationprint::FiltresPagesRelation m_pages;
  // The customers of a selection run (codes).
  std::vector<std::string> m_clientsSelection;

 private:
  std::unique_ptr<relationprint::RassemblementRelation> m_rassemblement;
};

// The report call-back: the criteria block with the level captions, the
// work row, the action, customer, deal and representative records
// registered; then the detail rows with their headers and footers, the
// grand total and the two summaries. 0 when every section played, else
// non-zero.
int PrintRelationClientCallback(SReport* handle);
