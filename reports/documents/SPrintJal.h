#pragma once
// SPrintJal: the provider of a sales or purchase journal run. Besides the
// report's criteria it owns what the run accumulates: one total record per
// subtotal level and one for the currency or report total, each in the
// document record's layout; the breakdown table (VAT, second tax, payment
// modes, currencies, eco-contributions) with the running sums it is
// adjusted against; and the buffer the report reads documents and totals
// from (rubric "Piece").
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "business/parties/CRepresentant.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/COptionJournal.h"
#include "reports/framework/SPrintOption.h"

class CCondition;
class CPiecePrintJal;
class CTQtemp;
class TReportTralon;

class SPrintJal : public SPrintOption {
 public:
  // The total records.
  enum Total { totalDay, totalWeek, totalMonth, totalParty, totalRepresentative, totalDepot, totalAll, kTotals };
  // Kinds of breakdown lines.
  enum { kindVat = 0, kindSecondTax = 1, kindPaymentMode = 2, kindCurrency = 3, kindEco1 = 5, kindEco2 = 6 };
  enum { kDepotCode = 5 };

  explicit SPrintJal(bool sales);
  ~SPrintJal() override;

  bool IsSales() const { return m_sales; }
  // The subtotals the options page chose and the week's last day.
  SJournalBreaks m_breaks;
  // Depot range of the depots page; both empty: no depot range.
  char m_firstDepot[kDepotCode] = {};
  char m_lastDepot[kDepotCode] = {};
  // The document lines are printed (the period page's "no detail" off).
  uint8_t m_detail = 1;
  bool HasDepotRange() const { return m_firstDepot[0] != 0 || m_lastDepot[0] != 0; }

  // --- criteria ----------------------------------------------------------------
  // The three-state criteria: every document, only those with the
  // property, only those without it.
  enum { stateAll = 0, stateWith = 1, stateWithout = 2 };
  // The document type read: 23 (with the register tickets, 24), 19 or 12.
  int m_type;
  // The journal of sales discounts: documents without discounts left out.
  bool m_discounts = false;
  // A list of documents: its type alone (no register tickets with the
  // invoices).
  bool m_list = false;
  // The period; an invalid date leaves that end open.
  EDate m_start, m_end;
  // The customer page's criteria (sales) and whether the page was used;
  // its saved filter on the customer table.
  ClientFilter m_customer;
  bool m_customerPage = false;
  std::shared_ptr<CCondition> m_customerCondition;
  // The representative page's criteria (sales).
  RepresentantFilter m_representative{};
  bool m_representativePage = false;
  std::shared_ptr<CCondition> m_representativeCondition;
  // The supplier page's criteria (purchases).
  SupplierFilter m_supplier;
  bool m_supplierPage = false;
  std::shared_ptr<CCondition> m_supplierCondition;
  // Printed, transferred, credit note, partially received.
  int m_printed = stateAll, m_transferred = stateAll, m_creditNote = stateAll, m_partial = stateAll;
  // Quotes of one state only (document lists).
  bool m_quoteStateFilter = false;
  int m_quoteState = 0;
  // The currency range, by currency name; both empty: every currency.
  Chaine m_firstCurrency, m_lastCurrency;
  bool HasCurrencyRange() const { return !m_firstCurrency.IsEmpty() || !m_lastCurrency.IsEmpty(); }
  // The till the journal is printed for: its number (the till table's key
  // 4), and the name read from it after the dialog (ReadTillName).
  char m_tillNumber[5] = {};
  Chaine m_tillName;
  // Reads the name of the till of m_tillNumber into m_tillName (empty when
  // no till number is given or no till has it).
  void ReadTillName();

  // Whether the document `record` passes the criteria of the document
  // table's filter: `currencyName` is the name of its currency, null when
  // the currency is not found (no currency test then).
  bool AcceptsDocument(const uint8_t* record, const char* currencyName) const;

  // The run's state: the depot whose header was printed last, and whether
  // the current document began a currency (its page is new already).
  char m_currentDepot[kDepotCode] = {};
  bool m_beganCurrency = false;

  // The document table of the run, made on first use and owned here.
  CPiecePrintJal& Table();
  void ReleaseTable();

  // --- total records ---------------------------------------------------------
  uint8_t* GetTotal(Total total) { return m_totals[total].data(); }
  // All zero, dated today.
  void InitTotal(Total total);
  // Every total record set again; the depot total kept when `keepDepot`.
  void InitTotals(bool keepDepot = false);
  // Adds the document into every total record; the party total takes the
  // document's party block (its name and address), the day total its date.
  void CumulerTotaux(const uint8_t* document);
  static int RecordSize();

  // --- breakdown -------------------------------------------------------------
  CTQtemp& GetBreakdown();
  // The document's breakdown lines (VAT by rate and the exempt labels,
  // second tax, shipping costs and, for sales, eco-contributions).
  // `shipping` the record of the document's shipping-cost code (null: none).
  void FillBreakdown(const uint8_t* document, const uint8_t* shipping);
  // Puts the rounding differences between the totals of `total` and the
  // running sums on one VAT line (sales: the first, base and VAT;
  // purchases: the last, base only) and, for sales, the second tax's
  // difference on the first second-tax line.
  void AdjustBreakdown(const uint8_t* total);
  // Prints the lines of one kind: header `section`, one `section` + 1 per
  // line (after `LookUpLine`), footer `section` + 2 with the sums. Nothing
  // when the kind has no line. 0 when a section was refused.
  int PrintBreakdown(TReportTralon& report, int kind, int section);
  // Prints the kinds in turn, then empties the table when `clear` (a
  // currency total) in one delete. 0 when a section was refused.
  int PrintBreakdowns(TReportTralon& report, const std::vector<std::pair<int, int>>& kindsAndSections, bool clear);
  // Running sums of the VAT lines (base, VAT) and second-tax lines (base,
  // tax) since the last currency total.
  const std::array<double, 4>& GetRunningSums() const { return m_running; }
  void ResetRunningSums() { m_running = {}; }

  // --- the report's buffers ----------------------------------------------------
  // The buffer the report reads as "Piece".
  uint8_t* GetReportBuffer() { return m_report.data(); }
  void CopyToReport(const uint8_t* record);
  // Registers "Piece" (the report buffer), "TQtemp" (the breakdown's
  // current record) and the tables a breakdown line looks up ("ModeRegl",
  // "Devises", "DEEE") with the run.
  void AddJournalRubrics();
  // Reads the currency of `code` (its 3-letter code) into the rubric
  // "Devises" and the depot of `code` into the rubric "Depot"; a record not
  // found leaves the buffer empty.
  void ReadCurrency(const char* code);
  void ReadDepot(const char* code);
  // Whether a breakdown line of `kind` has a second amount that is not 0.
  bool HasNonZeroAmount(int kind);

 protected:
  // What a breakdown line shows beside its record: the payment mode (by
  // its code) and its currency (by the second code), the currency (by its
  // code), the eco-contribution scale (by the first two characters of the
  // code). A record not found leaves its table's buffer empty.
  virtual void LookUpLine(int kind, const uint8_t* record);

 private:
  struct LookUps;
  LookUps& GetLookUps();

  void Add(int kind, const Chaine& code, double first, double second);

  bool m_sales;
  std::array<std::vector<uint8_t>, kTotals> m_totals;
  std::vector<uint8_t> m_report;
  std::unique_ptr<CTQtemp> m_breakdown;
  std::array<double, 4> m_running{};
  std::unique_ptr<LookUps> m_lookUps;
  std::unique_ptr<CPiecePrintJal> m_table;
};

class SPrintJalVente : public SPrintJal {
 public:
  SPrintJalVente() : SPrintJal(true) {}
};

class SPrintJalAchat : public SPrintJal {
 public:
  SPrintJalAchat() : SPrintJal(false) {}
};
