#pragma once
// The customer-relation actions print: the criteria block its models read,
// the provider that gathers the actions after the dialog, and the report
// call-back that plays the gathered rows with their group breaks.
// User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/sDate.h"
#include "business/parties/CClient.h"
#include "framework/orvasse/EDate.h"
#include "business/parties/CRepresentant.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintCRM.h"
#include "reports/lists/RassemblerRelationClient.h"

class CCondition;
class COptionAffaire;
class COptionClient;
class COptionCRM;
class COptionRepresentant;
class QWidget;
struct SReport;

// "Relation Client..." of "&Impressions"; its own right guards the
// customers' relations and turnover it shows.
inline constexpr int kCommandPrintRelationClient = 20256;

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

  // The period the general page edits (copied into the criteria block
  // on apply).
  EDate m_debut, m_fin;
  RelationClientCriteres m_criteres{};
  // The pages' criteria that are active.
  relationprint::FiltresPagesRelation m_pages;
  // The customers of a selection run (codes).
  std::vector<std::string> m_clientsSelection;
  // The pages' saved filters, kept for the run.
  std::shared_ptr<CCondition> m_conditionClient, m_conditionAffaire, m_conditionCommercial;

 private:
  std::unique_ptr<relationprint::RassemblementRelation> m_rassemblement;
};

// The report call-back: the criteria block with the level captions, the
// work row, the action, customer, deal and representative records
// registered; then the detail rows with their headers and footers, the
// grand total and the two summaries. 0 when every section played, else
// non-zero.
int PrintRelationClientCallback(SReport* handle);

// The dialog: the general page (period, levels, subtotals, filters), the
// deals, the representatives and the customers (that page stays when the
// selection is printed).
class CPrintCRM : public CPrintDlg {
 public:
  enum { kStringTitle = 5402, kStringRelation = 5398, kStringPreparation = 5542 };
  explicit CPrintCRM(SPrintRelationClient* provider, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  // The pages' choices, then the criteria of each page shown into the
  // block, with its saved filter, as an active page of the gathering.
  bool ApplyOptions() override;

  COptionCRM* GetGeneralPage() const { return m_general; }
  COptionAffaire* GetDealPage() const { return m_affaires; }
  COptionRepresentant* GetRepresentativePage() const { return m_commerciaux; }
  COptionClient* GetCustomerPage() const { return m_clients; }

 private:
  SPrintRelationClient* m_provider;
  COptionCRM* m_general = nullptr;
  COptionAffaire* m_affaires = nullptr;
  COptionRepresentant* m_commerciaux = nullptr;
  COptionClient* m_clients = nullptr;
};

// The provider of a run over `selection` (customer record positions; none:
// every customer): the model family, the title, every subtotal on.
SPrintRelationClient* NewRelationClientProvider(const std::vector<int32_t>* selection);

// The builder (command 20256 with no selection, a customer's action
// history with its customer): refused without the command's right; the
// dialog, the output chosen (a PDF to the private temporary folder under
// the title "Impression Relation Client"), the gathering under a progress that can be
// cancelled (the print then runs on what was gathered), the report.
// `dialogue` runs the dialog and gives its output command (default: the
// dialog shown modally). Whether the report was run.
bool PrintRelationClient(const std::vector<int32_t>* selection, QWidget* parent = nullptr,
                         const std::function<int(CPrintCRM&)>& dialogue = {});
