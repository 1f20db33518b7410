#pragma once
// The report dialog of the purchases and sales summary by collection: the
// four periods and the order, the collection page, then the supplier page.
// The periods are kept under "Stat.Coll Date1", "Stat.Coll Date2",
// "Stat.Coll Date3" and "Stat.Coll Date Rec".
#include "framework/orvasse/EDate.h"
#include "reports/framework/CPrintDlg.h"

class COptionCollection;
class COptionFournisseur;
class COptionStatCollection;
class SPrintStatCollection;
struct sKeyRange;

namespace statcollection {

// Sets `range` (its key kept) and `bounded` for the order `index` of the
// collections: on the code or the designation, from `from` (when given)
// up to `to`, open above when `to` is empty.
void SortRange(const EIxIndex* index, const Chaine& codeFrom, const Chaine& codeTo, const Chaine& labelFrom,
               const Chaine& labelTo, sKeyRange& range, uint8_t& bounded);

}  // namespace statcollection

class CDlgPrintStatCollection : public CPrintDlg {
 public:
  explicit CDlgPrintStatCollection(SPrintStatCollection* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionStatCollection* GetPeriodPage() const { return m_periods; }
  COptionCollection* GetCollectionPage() const { return m_collections; }
  COptionFournisseur* GetSupplierPage() const { return m_suppliers; }

 private:
  SPrintStatCollection* m_provider;
  COptionStatCollection* m_periods = nullptr;
  COptionCollection* m_collections = nullptr;
  COptionFournisseur* m_suppliers = nullptr;
  // Reception, then the three sales periods.
  EDate m_dates[8];
};
