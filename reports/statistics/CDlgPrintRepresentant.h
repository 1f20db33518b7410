#pragma once
// The report dialog of the sales representatives' commissions: the sales
// and payment periods with the order ("Général"), the representatives
// page, then the currencies page. The sales period is kept as "Date Début"
// and "Date Fin" under the dialog's title, the payment period under the
// title followed by "Encaissement".
#include "framework/orvasse/EDate.h"
#include "reports/framework/CPrintDlg.h"

class COptionCommission;
class COptionPrintDevises;
class COptionRepresentant;
class SPrintComRep;
struct RepresentantFilter;
struct sKeyRange;

namespace comrep {

// Sets `range` (its key kept) and `bounded` for the order `index` of the
// representatives: on the code or the name, from the criterion's "from"
// to its "to", bounded only when "to" is given.
void SortRange(const EIxIndex* index, const RepresentantFilter& criteria, sKeyRange& range, uint8_t& bounded);

}  // namespace comrep

class CDlgPrintRepresentant : public CPrintDlg {
 public:
  explicit CDlgPrintRepresentant(SPrintComRep* provider, QWidget* parent = nullptr);

  bool OnInitDialog() override;
  bool ApplyOptions() override;

  COptionCommission* GetGeneralPage() const { return m_general; }
  COptionRepresentant* GetRepresentativePage() const { return m_representatives; }
  COptionPrintDevises* GetCurrencyPage() const { return m_currencies; }

 private:
  SPrintComRep* m_provider;
  COptionCommission* m_general = nullptr;
  COptionRepresentant* m_representatives = nullptr;
  COptionPrintDevises* m_currencies = nullptr;
  // Sales, then payment period.
  EDate m_dates[4];
};
