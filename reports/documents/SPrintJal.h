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
#include "reports/framework/COptionJournal.h"
#include "reports/framework/SPrintOption.h"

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
};

class SPrintJalVente : public SPrintJal {
 public:
  SPrintJalVente() : SPrintJal(true) {}
};

class SPrintJalAchat : public SPrintJal {
 public:
  SPrintJalAchat() : SPrintJal(false) {}
};
