// The postal codes and the departments lists: every key of their table
// limited to a range of countries, by default the company's own, then
// the range of the chosen key's second field; the departments headed by
// their country's section at each change of country.
#include <cstring>

#include "business/company/CDepart.h"
#include "business/company/CVilles.h"
#include "data/EAppServices.h"
#include "dict/Depart.h"
#include "dict/Pays.h"
#include "dict/Societe.h"
#include "dict/Villes.h"
#include "framework/orvasse/EDataTable.h"
#include "reports/framework/COptionCodesPostaux.h"
#include "reports/framework/COptionReferenceRanges.h"
#include "reports/lists/ListReport.h"
#include "ui/controls/GEditCombo.h"

namespace {

// The criteria records: the pattern's code and name pairs, then the
// countries (16-bit ids) and, for the postal codes, their department
// codes and names.
struct CpCriteria {
  enum { codeWidth = 10, cityWidth = 33, countryFrom = 86, countryTo = 88 };
  enum { departFrom = 90, departTo = 94, departWidth = 4, departNameFrom = 98, departNameTo = 131 };
  enum { departNameWidth = 33, size = 164 };
};
struct DepartCriteria {
  enum { codeWidth = 4, nameWidth = 33, countryFrom = 74, countryTo = 76, size = 78 };
};

int16_t CpCompanyCountry() {
  int16_t country = 0;
  if (const uint8_t* company = EAppServices::CurrentSocieteRecord())
    std::memcpy(&country, company + dict::Societe::PaysSociete.offset, sizeof country);
  return country;
}

// The country id of the record a countries combo shows; 0 when none.
int16_t CpCountryOf(const GEditCombo* combo) {
  EDataTable* data = combo ? combo->GetData() : nullptr;
  int16_t country = 0;
  if (data && data->GetCurrent() >= 0)
    std::memcpy(&country, static_cast<const uint8_t*>(data->GetBuffer()) + dict::Pays::IDPays.offset,
                sizeof country);
  return country;
}

void CpPutCountries(SPrintList& p, int at, int16_t from, int16_t to) {
  std::memcpy(p.Criteria().data() + at, &from, sizeof from);
  std::memcpy(p.Criteria().data() + at + 2, &to, sizeof to);
}

// The countries of a departments page once shown: those its country
// combos show (0 for none); else the company's country alone.
void CpReadCountries(SPrintList& p, const COptionDepartements* page, int at) {
  if (page && page->IsShown()) {
    CpPutCountries(p, at, CpCountryOf(page->GetFrom(COptionDepartements::rangeCountry)),
                   CpCountryOf(page->GetTo(COptionDepartements::rangeCountry)));
  } else {
    const int16_t country = CpCompanyCountry();
    CpPutCountries(p, at, country, country);
  }
}

// The range of `key`: its country segment over the criteria's countries
// and, when `to` is set, its second segment from `from` to `to` (`width`
// bytes of the key); nothing for a key of another table.
void CpKeyRange(SPrintList& p, int key, int countriesAt, bool second, int width, const Chaine& from,
                const Chaine& to) {
  sKeyRange& range = p.KeyRange();
  range = sKeyRange();
  range.key = key;
  p.m_bounded = 0;
  const uint8_t* countries = p.CriteriaData() + countriesAt;
  EDataTable& table = p.Table();
  if (!table.InitSegment(0, &range, countries, 0) || !table.InitSegment(0, &range, countries + 2, 1)) return;
  if (second && !to.IsEmpty()) {
    uint8_t low[255], high[255];
    PutBound(low, width, from, false);
    PutBound(high, width, to, true);
    table.InitSegment(1, &range, low, 0);
    table.InitSegment(1, &range, high, 1);
  }
  p.m_bounded = 1;
}

// --- postal codes --------------------------------------------------------------------

// The postal codes, their department's name looked up in the departments
// of the record's country (a department not found keeps the record).
class CVillesPrint : public TListPrint<CVilles> {
 public:
  bool IsInFilter() override {
    if (!TListPrint<CVilles>::IsInFilter()) return false;
    const auto* p = static_cast<const SPrintList*>(GetFilter());
    if (!p) return true;
    const uint8_t* c = p->CriteriaData();
    const auto* r = static_cast<const uint8_t*>(GetBuffer());
    if (!ListTextWithin(r + dict::Villes::CodeDepartement.offset, dict::Villes::CodeDepartement.width,
                        c + CpCriteria::departFrom, c + CpCriteria::departTo, CpCriteria::departWidth, false))
      return false;
    if (!c[CpCriteria::departNameFrom] && !c[CpCriteria::departNameTo]) return true;
    uint8_t key[dict::Depart::Key0.length] = {};
    std::memcpy(key, r + dict::Villes::Pays.offset, 2);
    std::memcpy(key + 2, r + dict::Villes::CodeDepartement.offset, dict::Villes::CodeDepartement.width);
    if (m_departs.GetEqual(dict::Depart::Key0.number, key, sizeof key) < 0) return true;
    return ListTextWithin(static_cast<const uint8_t*>(m_departs.GetBuffer()) + dict::Depart::NomDepartement.offset,
                          dict::Depart::NomDepartement.width, c + CpCriteria::departNameFrom,
                          c + CpCriteria::departNameTo, CpCriteria::departNameWidth, false);
  }

 private:
  CDepart m_departs;
};

// The postal codes page gives the codes and cities of its records; the
// departments page their codes, names and countries.
void CpReadPages(SPrintList& p, CPrintListDlg& dialog) {
  const auto* codes = dynamic_cast<const COptionCodesPostaux*>(dialog.GetCriteriaPage());
  if (codes && codes->IsShown()) {
    p.SetBound(0, CpCriteria::codeWidth, COptionRanges::GetBound(codes->GetCodeFrom()));
    p.SetBound(CpCriteria::codeWidth, CpCriteria::codeWidth, COptionRanges::GetBound(codes->GetCodeTo()));
    p.SetBound(2 * CpCriteria::codeWidth, CpCriteria::cityWidth, COptionRanges::GetBound(codes->GetCityFrom()));
    p.SetBound(2 * CpCriteria::codeWidth + CpCriteria::cityWidth, CpCriteria::cityWidth,
               COptionRanges::GetBound(codes->GetCityTo()));
  }
  const auto* departs = dynamic_cast<const COptionDepartements*>(dialog.GetMorePage());
  if (departs && departs->IsShown()) {
    using D = COptionDepartements;
    p.SetBound(CpCriteria::departFrom, CpCriteria::departWidth,
               COptionRanges::GetBound(departs->GetFrom(D::rangeCode)));
    p.SetBound(CpCriteria::departTo, CpCriteria::departWidth,
               COptionRanges::GetBound(departs->GetTo(D::rangeCode)));
    p.SetBound(CpCriteria::departNameFrom, CpCriteria::departNameWidth,
               COptionRanges::GetBound(departs->GetFrom(D::rangeName)));
    p.SetBound(CpCriteria::departNameTo, CpCriteria::departNameWidth,
               COptionRanges::GetBound(departs->GetTo(D::rangeName)));
  }
  CpReadCountries(p, departs, CpCriteria::countryFrom);
}

// Keys 0, 1 and 2: the countries, then the code, city or department
// range when its upper bound is set; any other key is read whole.
void CpPostalKeyRange(SPrintList& p, CPrintDefaultPage&) {
  const int key = p.KeyRange().key;
  struct Second {
    int from, width, fieldWidth;
  };
  const Second seconds[] = {{0, CpCriteria::codeWidth, dict::Villes::CodePostal.width},
                            {2 * CpCriteria::codeWidth, CpCriteria::cityWidth, dict::Villes::NomVille.width},
                            {CpCriteria::departFrom, CpCriteria::departWidth, dict::Villes::CodeDepartement.width}};
  if (key < 0 || key > 2) {
    p.KeyRange() = sKeyRange();
    p.KeyRange().key = key;
    p.m_bounded = 0;
    return;
  }
  const Second& s = seconds[key];
  CpKeyRange(p, key, CpCriteria::countryFrom, true, s.fieldWidth, p.Bound(s.from, s.width),
             p.Bound(s.from + s.width, s.width));
}

template <class Page>
CPrintDefaultPage* CpMakePage() {
  return new Page;
}

ListReportDesc MakePostalCodesList() {
  ListReportDesc s{dict::Villes::kTableId, 20066, "Codes Postaux", "Impression des codes postaux", false, 4425,
                   &CpMakePage<COptionCodesPostaux>, dict::Villes::CodePostal, dict::Villes::NomVille,
                   CpCriteria::codeWidth, CpCriteria::cityWidth, false, false, false, nullptr, nullptr};
  s.makeTable = [] { return std::unique_ptr<EDataTable>(new CVillesPrint); };
  s.makeMorePage = &CpMakePage<COptionDepartements>;
  s.readPages = &CpReadPages;
  s.criteriaSize = CpCriteria::size;
  s.keySort = true;
  s.runTitle = "Codes Postaux";
  s.keyRange = &CpPostalKeyRange;
  return s;
}
const ListReportDesc kPostalCodes = MakePostalCodesList();

// --- departments ---------------------------------------------------------------------

// The countries of the departments page (its codes and names read as the
// pattern reads a page's first two ranges).
void CpReadDepartPages(SPrintList& p, CPrintListDlg& dialog) {
  CpReadCountries(p, dynamic_cast<const COptionDepartements*>(dialog.GetCriteriaPage()), DepartCriteria::countryFrom);
}

// Key 0: the countries, then the code range when "Au :" is set. Key 1:
// the countries only, the names (compared without case) left to the
// filter. Any other key is read whole.
void CpDepartKeyRange(SPrintList& p, CPrintDefaultPage&) {
  const int key = p.KeyRange().key;
  if (key != dict::Depart::Key0.number && key != dict::Depart::Key1.number) {
    p.KeyRange() = sKeyRange();
    p.KeyRange().key = key;
    p.m_bounded = 0;
    return;
  }
  CpKeyRange(p, key, DepartCriteria::countryFrom, key == dict::Depart::Key0.number,
             dict::Depart::CodeDepartement.width, p.Bound(0, DepartCriteria::codeWidth),
             p.Bound(DepartCriteria::codeWidth, DepartCriteria::codeWidth));
}

ListReportDesc MakeDepartmentsList() {
  ListReportDesc s{dict::Depart::kTableId, 20067, "Départements", "Liste des départements", false, 4429,
                   &CpMakePage<COptionDepartements>, dict::Depart::CodeDepartement, dict::Depart::NomDepartement,
                   DepartCriteria::codeWidth, DepartCriteria::nameWidth, true, false, false, nullptr,
                   &MakeListTable<CDepart>};
  s.readPages = &CpReadDepartPages;
  s.criteriaSize = DepartCriteria::size;
  s.keySort = true;
  s.runTitle = "Départements";
  s.keyRange = &CpDepartKeyRange;
  s.groupOf = [](const uint8_t* r) {
    int16_t country = 0;
    std::memcpy(&country, r + dict::Depart::IDPays.offset, sizeof country);
    return int(country);
  };
  s.groupSection = 1;
  return s;
}
const ListReportDesc kDepartments = MakeDepartmentsList();

}  // namespace

const ListReportDesc& PostalCodesList() { return kPostalCodes; }
const ListReportDesc& DepartmentsList() { return kDepartments; }
