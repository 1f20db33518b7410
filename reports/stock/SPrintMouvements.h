#pragma once
// The stock movements report: every document line and line component that
// moved the stock of the chosen articles over a period, copied first into a
// work table of the run (a table description of the dictionary made for
// the run, with one index in the order of the report), then printed with
// its subtotals by date, article, document, storage location and depot and
// its grand total.
//
// A transfer between depots moves two stocks: its line is written once for
// the source depot (type 100, printed as a transfer with its quantity
// negated) and once for the destination depot (type 27), each only when
// its depot is in the depot range.
//
// Sections: 0 depot heading, 1 line, 2 article subtotal, 3 grand total, 4
// component, 5 date subtotal, 6 document subtotal, 7 storage-location
// subtotal, 8 depot total.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CArticle.h"
#include "data/CCreateTemporaryRubric.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/COptionMvtStk.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"

class COptionArticle;
class COptionArticleGenerique;
class COptionPrintDepots;
class COptionPrintDevises;
class EDataTable;
class IProgressDlg;

namespace mouvements {

// The type written for the source side of a transfer.
constexpr uint8_t kTypeTransfertSource = 100;
constexpr uint8_t kTypeTransfert = 27;

// +1 when a movement of `type` adds to the totals (inventories, purchases
// and entries: types below 22; manufacturing orders 26 and transfers 27),
// -1 when it takes away (delivery notes, invoices, tickets, exits: 22 to
// 25).
int Sign(int type);

// One record of the work table: which line (or component) and for which
// depot it is printed.
struct Record {
  uint8_t type = 0;  // the document's; kTypeTransfertSource for a transfer's source side
  char prefix[5] = {};
  int32_t number = 0;
  int32_t group = 0;
  double position = 0;
  int16_t component = 0;  // 0 a line, else the component's number (from 1)
  Chaine depot;
  Chaine article;
  Chaine currency;
  EDate date;
};

// The records a stock line gives, by the depot range (`from`..`to`; both
// empty: no depot filter): the line for its own depot when that depot is
// in the range, a transfer for its source depot as type 100 and for its
// destination depot as type 27 when that one is in the range too.
std::vector<Record> RecordsOfLine(const uint8_t* line, const Chaine& from, const Chaine& to);

}  // namespace mouvements

class SPrintMouvements : public SPrintOption {
 public:
  enum { kProgressIcon = 4027, kStringPreparing = 5542 };
  // The sections of the model.
  enum {
    sectionDepot = 0, sectionLine = 1, sectionArticle = 2, sectionTotal = 3, sectionComponent = 4,
    sectionDate = 5, sectionDocument = 6, sectionLocation = 7, sectionDepotTotal = 8
  };

  SPrintMouvements();
  ~SPrintMouvements() override;

  // Fills the work table, then runs the report; a cancel or a failure
  // ends the run without a report.
  int CreateReportFromProvider() override;

  MouvementsOptions m_options{};
  CArticle::Selection m_selection;
  EDate m_debut, m_fin;
  // The depot range; empty: every depot.
  Chaine m_depotFrom, m_depotTo;
  bool m_ruptureArticle = false;
  // The line field the work table is sorted by (0: the date).
  uint32_t m_keyField = 0;
  // Where the fill reports its progress (the print progress dialog when
  // none is given and the program has windows).
  IProgressDlg* m_progress = nullptr;

  bool HasDepotFilter() const { return !m_depotFrom.IsEmpty() || !m_depotTo.IsEmpty(); }
  // Whether the kinds chosen print documents of `type`.
  bool IsKindChosen(int type) const;
  // The line filter: the stock lines of the chosen kinds, articles and
  // period (each bound only when valid); delivery and receipt notes while
  // their document is not transferred, inventories once validated.
  bool IsLineInFilter(const uint8_t* line, const uint8_t* piece, const uint8_t* article) const;
  bool IsComponentInFilter(const uint8_t* component, const uint8_t* piece, const uint8_t* article,
                           int parentKind) const;

  // Builds and fills the work table; false when it cannot be made or the
  // user cancelled.
  bool FillWorkTable();
  EDataTable* GetWorkTable() const { return m_work ? m_work->GetTable() : nullptr; }
  CCreateTemporaryRubric* GetWorkRubric() const { return m_work.get(); }
  // Records written by the fill.
  int GetWrittenCount() const { return m_written; }

  // The report's call-back.
  static int Callback(SReport* handle);

 private:
  bool WriteRecord(const mouvements::Record& record, const uint8_t* source, bool component);
  int Play(SReport* handle);

  std::unique_ptr<CCreateTemporaryRubric> m_work;
  int m_written = 0;
};

// The report dialog: the movements page first, then the article pages, the
// currency page and, with more than one depot, the depots page.
class CDlgPrintMouvements : public CPrintDlg {
 public:
  enum { kStringReport = 4831 };
  explicit CDlgPrintMouvements(SPrintMouvements* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionMvtStk* GetMovementsPage() const { return m_movements; }
  COptionArticle* GetArticlePage() const { return m_articles; }
  COptionPrintDepots* GetDepotsPage() const { return m_depots; }

 private:
  SPrintMouvements* m_provider;
  COptionMvtStk* m_movements = nullptr;
  COptionArticle* m_articles = nullptr;
  COptionArticleGenerique* m_generic = nullptr;
  COptionPrintDevises* m_currencies = nullptr;
  COptionPrintDepots* m_depots = nullptr;
};
