#pragma once
// The purchases and sales summary by collection: for each article
// collection in the range and order chosen, one line per supplier with the
// purchases of the collection's articles in a reception period (supplier
// invoices, under the line's supplier) and their sales in three periods
// and over the whole span of the three (invoices and register tickets,
// under the article's main supplier), then the collection's total. The
// figures are gathered into the work table CTQstatColl, emptied for each
// collection. A sale falls in every period that holds its date (periods
// may overlap) and once in the span.
//
// Sections: 0 collection heading, 1 supplier, 2 collection total.
#include <cstdint>
#include <memory>

#include "base/Chaine.h"
#include "business/documents/CTQstatColl.h"
#include "business/parties/CFourn.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

#pragma pack(push, 1)
// The options of the report, as the structure "StatistiquesCollecti" lays
// them out: the reception period, then the three sales periods.
struct StatCollectionOptions {
  sDate receptionDebut, receptionFin;
  sDate debut1, fin1, debut2, fin2, debut3, fin3;
};
#pragma pack(pop)

namespace statcollection {

inline constexpr char kReportName[] = "StatistiquesCollecti";
// The report's title: string 7067 with the collections' table name.
Chaine Title();
// Column 3 is the whole span of the three periods.
enum { kColumnSpan = 3 };

}  // namespace statcollection

class SPrintStatCollection : public SPrintOption {
 public:
  enum { sectionCollection = 0, sectionSupplier = 1, sectionTotal = 2 };
  enum { kStringTitle = 7067 };

  SPrintStatCollection();

  StatCollectionOptions m_options{};
  // The supplier page was shown: its criteria filter the suppliers.
  bool m_supplierFilter = false;
  SupplierFilter m_supplierCriteria;
  // The collection page's bounds (codes, designations).
  Chaine m_codeFrom, m_codeTo, m_labelFrom, m_labelTo;

  // Makes the work table; false when it cannot be made (nothing prints).
  bool CreateWorkTable();
  CTQstatColl* GetWorkTable() const { return m_work.get(); }

  static int Callback(SReport* handle);

 private:
  int Play(SReport* handle);

  std::unique_ptr<CTQstatColl> m_work;
};
