#pragma once
// The list reports of the reference tables, described as data: one
// ListReportDesc per list (its table, model family, title, criteria record,
// how its bounds compare, its dependent sections, its right and export)
// drives one builder (RunListReport), one dialog (CPrintListDlg), one
// record filter and one call-back (ListReportCallback).
//
// The criteria record is code-from, code-to, name-from, name-to (texts,
// zero-terminated, an empty text an open bound; a list of zero-wide codes
// has names only), then a 16-bit state when the list has one, unless the
// list lays out a record of its own; it is handed to the models as the
// structure named like the model family.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "framework/ketrine/DLayout.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"

class CPrintDefaultPage;
class COptionRanges;
class CPrintListDlg;
class EDataTable;
class QWidget;
class SPrintList;

// The records of a dependent table played under each record of a list:
// those `restrict` selects in the table `make` gives for the record.
// Section `before` before the first (its result unused), `each` for each,
// `eachOk` after each that played, `after` after the last (also with none
// when `afterAlways`); -1 for none.
struct ListDependent {
  std::unique_ptr<EDataTable> (*make)();
  void (*restrict)(EDataTable& table, const uint8_t* record);
  int before;
  int each;
  int eachOk;
  int after;
  bool afterAlways;
};

struct ListReportDesc {
  enum { kStateAll = 2 };
  uint32_t tableId;
  int command;  // the menu command, also the right asked before the dialog
  const char* modelFamily;
  const char* title;      // the list's name: the print document's title and the PDF's name
  bool previewTitle;      // the run's title is "Aperçu " + the name
  unsigned generalTemplate;
  CPrintDefaultPage* (*makeCriteriaPage)();
  DFieldLayout code;
  DFieldLayout name;
  int codeWidth;  // of each code bound in the criteria record
  int nameWidth;
  bool namesWithoutCase;
  bool exportEnabled;
  bool savedFilter;       // the criteria page's saved filter applies
  const DFieldLayout* state = nullptr;  // the record's state, when the list has the criterion
  std::unique_ptr<EDataTable> (*makeTable)() = nullptr;  // the filter table (the plain table if null)
  std::vector<ListDependent> dependents = {};
  // The state criterion's width in the record and in the criteria (1 or 2
  // bytes, a byte unsigned) and its value that keeps every record.
  int stateWidth = 2;
  int stateAll = kStateAll;
  // Reads the bounds and the state from a criteria page that is not a
  // COptionRanges; called once the page has been shown.
  void (*readCriteria)(SPrintList& provider, CPrintDefaultPage& page) = nullptr;
  // Codes compared without case (then, as names without case, they set
  // no key range).
  bool codesWithoutCase = false;
  // The record's state as the criterion counts it, when it is not the
  // state field's value itself.
  int (*stateOf)(const uint8_t* record) = nullptr;
  // The fixed-key form: always this key, its range on the name; -1 for
  // the sorted form.
  int fixedKey = -1;
  // The criteria page alone, holding the general controls.
  bool singlePage = false;
  // A list whose criteria are not the code and name pairs: the size of
  // its criteria record and its own test of a record (0 and null for the
  // pairs).
  int criteriaSize = 0;
  bool (*meets)(const SPrintList& provider, const uint8_t* record) = nullptr;
  // The general page a period page bound to the provider's period, kept
  // under the model family's key; the two dates go into the criteria
  // record at this offset on apply. -1: no period.
  int periodOffset = -1;
  // Whether the browse list of the table prints through this list.
  bool browsePrint = true;
  // The general page offers the table's keys, without a sort direction:
  // key 0 takes the code range, key 1 the name range (unless keyRange
  // says otherwise).
  bool keySort = false;
  // The run's title is the model family.
  bool familyTitle = false;
  // The run's title when it is not the name (with "Aperçu " or not).
  const char* runTitle = nullptr;
  // Sets the key range from the criteria page, in place of the range of
  // the chosen sort on the criteria's bounds.
  void (*keyRange)(SPrintList& provider, CPrintDefaultPage& page) = nullptr;
  // A second criteria page, after the first (null: none).
  CPrintDefaultPage* (*makeMorePage)() = nullptr;
  // Reads, on every apply, what the criteria pages hold beyond the pairs
  // (a page never shown leaving its defaults); after readCriteria.
  void (*readPages)(SPrintList& provider, CPrintListDlg& dialog) = nullptr;
  // Section `groupSection` is played before each record whose group
  // differs from the record's before it (the first compared with group
  // 0); its result is not used.
  int (*groupOf)(const uint8_t* record) = nullptr;
  int groupSection = -1;
  // A general page of the list's own, bound to the provider (null: the
  // pattern's page on generalTemplate).
  CPrintDefaultPage* (*makeGeneralPage)(SPrintList& provider) = nullptr;
  // The run's call-back when it is not ListReportCallback.
  int (*callback)(SReport* handle) = nullptr;
  // The record's name compared on its first characters only, as many as
  // a name bound holds.
  bool namesCut = false;
  // Codes that are unsigned numbers of `codeWidth` bytes (the code bounds
  // are such numbers, 0 an open bound): compared as numbers, a key range
  // on their values.
  bool numericCodes = false;

  int CriteriaSize() const {
    return criteriaSize ? criteriaSize : 2 * codeWidth + 2 * nameWidth + (state ? stateWidth : 0);
  }
  int CodeFrom() const { return 0; }
  int CodeTo() const { return codeWidth; }
  int NameFrom() const { return 2 * codeWidth; }
  int NameTo() const { return 2 * codeWidth + nameWidth; }
  int StateOffset() const { return 2 * codeWidth + 2 * nameWidth; }
  // The run's title.
  Chaine ReportTitle() const;
};

// The criteria record of the subscriptions sold: numbers (unsigned 32-bit,
// 0 no bound), type codes, customer codes, the state (0 every state) and
// the period (two dates; an invalid one no period).
struct SubscriptionsSoldCriteria {
  enum { numberFrom = 0, numberTo = 4, typeFrom = 8, typeTo = 25, customerFrom = 42, customerTo = 53, state = 64 };
  enum { periodStart = 65, periodEnd = 69, size = 73, typeWidth = 17, customerWidth = 11 };
};

// The lists of the "Données" menu.
const ListReportDesc& BanksList();
const ListReportDesc& LocationsList();
const ListReportDesc& PaymentModesList();
const ListReportDesc& UnitsList();
const ListReportDesc& TextsList();
const ListReportDesc& SubscriptionTypesList();
const ListReportDesc& SubscriptionsSoldList();
const ListReportDesc& DealsList();
// The activity codes and the customs nomenclature, in key order.
const ListReportDesc& NafCodesList();
const ListReportDesc& Nc8CodesList();
// Printed from the addresses' browse list only (no command, no right of
// its own).
const ListReportDesc& AddressesList();
// Command 20319, which the back office handles without a menu entry.
const ListReportDesc& LoyaltySchemesList();
// The countries: in name order, from the name "Du :" shows.
const ListReportDesc& CountriesList();
// The WEEE contribution scales, on the key chosen.
const ListReportDesc& WeeeScalesList();
// The generic articles and the collections (the back office only).
const ListReportDesc& GenericArticlesList();
const ListReportDesc& CollectionsList();
// The postal codes and the departments, by default of the company's
// country only.
const ListReportDesc& PostalCodesList();
const ListReportDesc& DepartmentsList();
// The price grids, each with its article prices (grouped by family when
// the criteria's byte at PriceGridsByFamilyOffset() is set) and its family
// prices.
const ListReportDesc& PriceGridsList();
int PriceGridsByFamilyOffset();
// The values of the variant axes ticked, an axis a page; the flags of the
// three axes at AxesListFlagsOffset() in the criteria.
const ListReportDesc& AxesList();
int AxesListFlagsOffset();
// The delivery conditions of the trade declaration.
const ListReportDesc& DeliveryTermsList();
// The eco-participation scales and article codes, of one organisation or
// of every one (-1).
const ListReportDesc& EcoScalesList();
const ListReportDesc& EcoArticleCodesList();
// The transport modes and transaction natures of the trade declaration:
// numeric codes, on the key chosen.
const ListReportDesc& TransportModesList();
const ListReportDesc& TransactionNaturesList();
const std::vector<const ListReportDesc*>& ListReports();
// The list of table `tableId` that its browse list prints; null when it
// has none.
const ListReportDesc* FindListReport(uint32_t tableId);
// The list of menu command `command`; null when it has none (and for 0).
const ListReportDesc* FindListCommand(int command);
// The register program's list of menu command `command`: the discount
// codes, the representatives (without the advanced export), the depots,
// the customer families and the article families; null for any other.
const ListReportDesc* FindRegisterListCommand(int command);
// The same list by its table, for the register's browse lists.
const ListReportDesc* FindRegisterListReport(uint32_t tableId);

// The provider of one run: the criteria record and the filter table.
class SPrintList : public SPrintOption {
 public:
  explicit SPrintList(const ListReportDesc& desc);
  ~SPrintList() override;
  const ListReportDesc& Desc() const { return m_desc; }
  std::vector<uint8_t>& Criteria() { return m_criteria; }
  const uint8_t* CriteriaData() const { return m_criteria.data(); }
  EDataTable& Table() { return *m_table; }
  // Sets a bound of the criteria record (cut to its width less one).
  void SetBound(int offset, int width, const Chaine& text);
  Chaine Bound(int offset, int width) const;
  // A numeric bound of `width` bytes (1, 2 or 4).
  void SetNumber(int offset, int width, uint32_t value);
  uint32_t Number(int offset, int width) const;
  int State() const;
  void SetState(int state);
  // The period of the lists that have one.
  EDate& PeriodStart() { return m_periodStart; }
  EDate& PeriodEnd() { return m_periodEnd; }

 private:
  const ListReportDesc& m_desc;
  std::vector<uint8_t> m_criteria;
  std::unique_ptr<EDataTable> m_table;
  EDate m_periodStart;
  EDate m_periodEnd;
};

// Whether `record` meets the criteria of `provider`: the four inclusive
// bounds (codes byte by byte, names as the list says) and the state.
bool ListRecordMeets(const SPrintList& provider, const uint8_t* record);

// The key range of the chosen sort: on its first segment when that is the
// list's code or name and the upper bound of that pair is set; else none.
// Sets the provider's range and flag (the key number kept).
void ListKeyRange(SPrintList& provider, const EIxIndex* sort);

// Whether the text of `width` bytes at `value` lies within the open or
// inclusive bounds at `low` and `high` (`bound` bytes each): byte by byte
// as unsigned characters, or without case.
bool ListTextWithin(const uint8_t* value, int width, const uint8_t* low, const uint8_t* high, int bound,
                    bool withoutCase);

// A text bound of `width` bytes in a key range: low zero-filled, high
// 0xFF-filled after the text up to the last byte but one (an empty high
// bound is then an open end).
void PutBound(uint8_t* to, int width, const Chaine& text, bool high);

// An unsigned number of `width` bytes (1, 2 or 4) written at `at`.
void ListPutNumber(uint8_t* at, int width, uint32_t value);

// Whether the user holds the right of `command` (0: a list without a
// command, open to all); else says so.
bool ListRightGranted(int command, QWidget* parent);

// The filter table of a list: `Table` whose walks keep the records that
// meet the criteria of the provider given to SetFilter.
template <class Table>
class TListPrint : public Table {
 public:
  bool IsInFilter() override {
    const auto* provider = static_cast<const SPrintList*>(this->GetFilter());
    return !provider || ListRecordMeets(*provider, static_cast<const uint8_t*>(this->GetBuffer()));
  }
};
template <class Table>
std::unique_ptr<EDataTable> MakeListTable() {
  return std::make_unique<TListPrint<Table>>();
}

// The report dialog of a list: its general page, then its criteria page.
class CPrintListDlg : public CPrintDlg {
 public:
  enum { kStringPreview = 5551 };
  CPrintListDlg(SPrintList* provider, QWidget* parent = nullptr);
  ~CPrintListDlg() override;
  bool OnInitDialog() override;
  bool ApplyOptions() override;
  CPrintDefaultPage* GetGeneralPage() const { return m_general; }
  CPrintDefaultPage* GetCriteriaPage() const { return m_criteria; }
  // The second criteria page; null when the list has none.
  CPrintDefaultPage* GetMorePage() const { return m_more; }

 private:
  SPrintList* m_provider;
  CPrintDefaultPage* m_general;
  CPrintDefaultPage* m_criteria;
  CPrintDefaultPage* m_more;
};

// The call-back of every list: options, range, "Infos", the table and its
// dependents, section 0 per record and the dependents' sections.
int ListReportCallback(SReport* handle);

// The list of `desc`, of the records at `positions` when given: the right,
// the dialog, then the output chosen. A user without the right is told so
// and gets no dialog.
void RunListReport(const ListReportDesc& desc, const std::vector<int32_t>* positions, QWidget* parent);
