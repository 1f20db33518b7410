#pragma once
// CPiecePrintJal: the document table of a journal run and its subtotal
// levels. Each level (break group) watches some fields of the document
// record (by dictionary id) and breaks when one changes, or, on a date,
// when a week or a month ends between two documents; the run then prints
// the level's total record in the level's section and sets it again.
#include <memory>
#include <vector>

#include "business/documents/CPiece.h"
#include "data/ErFieldCompositeLocal.h"
#include "data/ErFieldSubRecord.h"
#include "reports/documents/SPrintJal.h"

class TReportTralon;

class CPiecePrintJal : public CPiece {
 public:
  enum { kMaxGroups = 10 };
  enum Kind { kindChange = 0, kindWeek = 1, kindMonth = 2 };
  enum { kFieldDate = 17414, kFieldParty = 17416, kFieldRepresentative = 17440, kFieldDepot = 23876 };
  // Sections of the levels.
  enum { kSectionDay = 2, kSectionWeek = 3, kSectionMonth = 4, kSectionParty = 5, kSectionRepresentative = 6,
         kSectionDepotPurchases = 7, kSectionDepotSales = 8 };

  struct Group {
    ErFieldSubRecord fields;            // over the table's record buffer
    ErFieldCompositeLocal previous;     // their values at the last document
    int kind = kindChange;
    int section = 0;
    SPrintJal::Total total = SPrintJal::totalDay;
    bool header = false;
    bool first = true;
  };

  explicit CPiecePrintJal(bool sales);
  ~CPiecePrintJal() override;

  // Builds the group of slot `slot` on the fields `ids` of the document
  // record. A slot outside 0..9 throws std::invalid_argument and leaves
  // the groups as they were; so does an id the document has no field for.
  void AddBreakGroup(int slot, int section, int kind, SPrintJal::Total total, bool header,
                     const std::vector<uint32_t>& ids);
  // The groups of the provider's mode and subtotals, from slot 0 on; the
  // depot field leads every group and a depot group closes the list when
  // a depot range is chosen. The number of groups.
  int BuildBreakGroups(const SPrintJal& provider);
  // Whether the group of `slot` breaks between the previous document and
  // the current record (always with `final`); dates the week and month
  // total records.
  bool IsBreak(int slot, SPrintJal& provider, bool final);
  // The current values become the previous ones; no group is at its first
  // document any more.
  void KeepBreakValues();

  int GetGroupCount() const { return static_cast<int>(m_count); }
  const Group* GetGroup(int slot) const;

  // The subtotals before the current document (or, `final`, at a currency
  // or report total): each group that breaks, past its first document,
  // prints its total record and sets it again; a group with a header flag
  // that breaks has its headers printed (PlayHeaders). Then the previous
  // values are kept. 0 as soon as a section is refused.
  int PlayBreaks(TReportTralon& report, SPrintJal& provider, bool final);
  // The steps of one document, after the journal's own checks: subtotals,
  // breakdown (`shipping`: the record of its shipping-cost code, null when
  // none), the document line (section 0, when the detail is printed), the
  // totals. 0 when a section was refused.
  int PlayDocument(TReportTralon& report, SPrintJal& provider, const uint8_t* shipping);

  // The record filter: the criteria of the provider given to SetFilter
  // (none: every document).
  bool IsInFilter() override;

  // Sections of the headers.
  enum { kSectionPartyHeader = 1, kSectionDepotHeaderPurchases = 6, kSectionDepotHeaderSales = 7 };

 protected:
  // The headers the journal prints after a break of the group of `slot`:
  // after a depot break to another depot, a new page (unless the document
  // began a currency), the depot total set again, the depot header and
  // the party header; after a party or representative break the party
  // header, unless the depot changes with this document. 0 when a section
  // was refused.
  virtual int PlayHeaders(TReportTralon& report, SPrintJal& provider, int slot);

 private:
  bool m_sales;
  std::unique_ptr<Group> m_groups[kMaxGroups];
  size_t m_count = 0;
  std::unique_ptr<EDataTable> m_currencies;
};

class CPiecePrintJalVente : public CPiecePrintJal {
 public:
  CPiecePrintJalVente() : CPiecePrintJal(true) {}
};

class CPiecePrintJalAchat : public CPiecePrintJal {
 public:
  CPiecePrintJalAchat() : CPiecePrintJal(false) {}
};
