#pragma once
// The crossed statistics reports of customers (20081) and of suppliers
// (20083): the providers, their dialogs and their callbacks. The command
// runs the dialog, then the computation pass (CrossedStats) under a
// progress dialog into a fresh work table, then the report, which plays
// the work table as a break report.
//
// Sections: 0 detail, 1 depot header, 2 + level code the level's header;
// subtotals from 8 (suppliers) or 9 (customers) + level code, the generic
// article's after the article's, the depot's 7 or 8, the total 14 or 16.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/sDate.h"
#include "business/catalogue/CArticle.h"
#include "business/documents/CTQstat.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/parties/CRepresentant.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SStatCroiseesMensuelles.h"
#include "reports/framework/SStatistiquesCroiseesFourn.h"
#include "reports/statistics/CrossedStats.h"
#include "reports/stock/SPrintInventaire.h"

class COptionArticle;
class COptionArticleGenerique;
class COptionClient;
class COptionFournisseur;
class COptionPrintDepots;
class COptionRepresentant;
class COptionStatCroiseesFourn;
class COptionStatCroiseesMensuelles;
struct SReport;

namespace statcroisees {

inline constexpr int kCommandClients = 20081;
inline constexpr int kCommandFourn = 20083;
inline constexpr char kFamilyClients[] = "StatistiquesCroisees";
inline constexpr char kFamilyFourn[] = "StatCroiseesFourn";
enum { kStringTitleFourn = 4899, kStringTitleClients = 4900, kStringPreparing = 5542 };

#pragma pack(push, 1)
// The options structure handed to the report, named like the model family.
struct Options {
  sDate debut, fin;
  uint8_t totaux[6];  // by level code: 1 = subtotals wanted
  uint8_t pieces[4];  // the kinds of documents, as the page lists them
  uint8_t mensuelle;
  uint8_t euro;
  char libelles[6][21];  // the levels' captions, outermost first
};
#pragma pack(pop)

// What both reports keep for one run, beside their provider's choices.
struct Run {
  explicit Run(crossed::Report r) : report(r) {}
  crossed::Report report;
  Options options{};
  // The criteria of the pages shown.
  ClientFilter clientCriteria;
  SupplierFilter supplierCriteria;
  RepresentantFilter representativeCriteria{};
  SCritereArticle articleCriteria{};
  CArticle::Selection articleSelection;
  bool articleFilter = false, partyFilter = false, representativeFilter = false;
  std::shared_ptr<CCondition> articleCondition, partyCondition, representativeCondition;
  Chaine depotFrom, depotTo;
  // Set from the provider after the dialog.
  std::vector<int> order;
  std::vector<bool> subtotals;
  crossed::ReadOptions read;
  std::string trace;  // the level order refused, when it was
  std::unique_ptr<CTQstat> work;
  int key = -1;
  bool ByDepot() const { return !depotFrom.IsEmpty() || !depotTo.IsEmpty(); }
};

}  // namespace statcroisees

class SStatCroiseesClients : public SStatCroiseesMensuelles {
 public:
  SStatCroiseesClients();
  statcroisees::Run& GetRun() { return m_run; }
  // The provider's choices into the run: the order, the boxes, the period.
  void Prepare();
  static int Callback(SReport* handle);

 private:
  statcroisees::Run m_run{crossed::Report::clients};
};

class SStatCroiseesFourn : public SStatistiquesCroiseesFourn {
 public:
  SStatCroiseesFourn();
  statcroisees::Run& GetRun() { return m_run; }
  void Prepare();
  static int Callback(SReport* handle);

 private:
  statcroisees::Run m_run{crossed::Report::fournisseurs};
};

namespace statcroisees {

// The computation pass into a fresh work table: one row per combination,
// written in one transaction. Built: the table holds the rows (false with
// no table when its key cannot be made, a row cannot be written or the
// user stopped: then nothing is kept).
enum class Computed : uint8_t { built, empty, cancelled, failed };
Computed Compute(Run& run, const crossed::ReadProgress& progress);
// The work table's rows in its key's order, their averages set.
std::vector<crossed::Row> WorkRows(Run& run);

}  // namespace statcroisees

// The dialogs: the crossed page first, then the article, party
// (customers: and representative) pages, the generic-article page when
// the dossier uses variants and the depots page with several depots. The
// crossed page restores the period saved under the title.
class StatCroiseesDlg : public CPrintDlg {
 public:
  bool OnInitDialog() override;
  bool ApplyOptions() override;
  COptionStatCroiseesMensuelles* GetCrossedPage() const { return m_crossedPage; }

 protected:
  // The crossed page and the article page; the report's party pages
  // follow, then AddTrailingPages.
  StatCroiseesDlg(SPrintOption* provider, statcroisees::Run& run, COptionStatCroiseesMensuelles* crossed, EDate* start,
                  EDate* end, int title, QWidget* parent);
  void AddTrailingPages();
  // The party pages shown into the run.
  virtual void ApplyPartyPages(statcroisees::Run& run) = 0;

  COptionStatCroiseesMensuelles* m_crossedPage;

 private:
  statcroisees::Run& m_run;
  EDate* m_start;
  EDate* m_end;
  int m_title;
  COptionArticle* m_articles = nullptr;
  COptionArticleGenerique* m_generic = nullptr;
  COptionPrintDepots* m_depots = nullptr;
};

class StatCroiseesMensuelles : public StatCroiseesDlg {
 public:
  explicit StatCroiseesMensuelles(SStatCroiseesClients* provider, QWidget* parent = nullptr);

 protected:
  void ApplyPartyPages(statcroisees::Run& run) override;

 private:
  COptionClient* m_customers = nullptr;
  COptionRepresentant* m_representatives = nullptr;
};

class CStatCroiseesFourn : public StatCroiseesDlg {
 public:
  explicit CStatCroiseesFourn(SStatCroiseesFourn* provider, QWidget* parent = nullptr);
  COptionStatCroiseesFourn* GetSupplierCrossedPage() const { return m_fournPage; }

 protected:
  void ApplyPartyPages(statcroisees::Run& run) override;

 private:
  COptionStatCroiseesFourn* m_fournPage = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
};
