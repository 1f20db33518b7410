#include "reports/documents/Journals.h"

#include <QWidget>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/FraisPort.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/documents/CPiecePrintJal.h"
#include "reports/documents/SPrintJal.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionJournal.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/CPrintDefaultPage.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"

namespace {

namespace P = dict::Piece;

constexpr unsigned kStringReport = 5545;   // "Impression "
constexpr unsigned kStringPreview = 5551;  // "Aperçu "

std::string Text(const uint8_t* record, const DFieldLayout& field) {
  const auto* p = reinterpret_cast<const char*>(record + field.offset);
  return std::string(p, strnlen(p, field.width));
}

template <size_t N>
void CopyText(char (&to)[N], const Chaine& text) {
  std::memset(to, 0, N);
  std::strncpy(to, text.GetString(), N - 1);
}

// What one run needs beside the provider.
class JournalRun {
 public:
  JournalRun(SReport* handle, bool sales)
      : m_journal(*static_cast<SPrintJal*>(handle->pProvider)),
        m_report(handle),
        m_table(m_journal.Table()),
        m_sales(sales),
        m_shipping(dict::FraisPort::kTableId, nullptr),
        m_customers(),
        m_representatives(),
        m_suppliers() {}

  int Run() {
    m_journal.ApplyRangeTo(m_table);
    m_journal.AddOptionsRubric(nullptr, 0);
    m_journal.AddInfosRubrics();
    m_journal.AddJournalRubrics();
    m_journal.InitTotals();
    m_journal.ResetRunningSums();
    m_table.SetFilter(&m_journal, 0);
    // The period page's saved filter on the documents.
    m_table.SetCondition(m_journal.GetCondition());
    m_table.BuildBreakGroups(m_journal);
    m_customers.SetFiltre(&m_journal.m_customer);
    m_customers.SetCondition(m_journal.m_customerCondition.get());
    m_representatives.SetFiltre(&m_journal.m_representative);
    m_representatives.SetCondition(m_journal.m_representativeCondition.get());
    m_suppliers.SetFiltre(&m_journal.m_supplier);
    m_suppliers.SetCondition(m_journal.m_supplierCondition.get());

    const int result = ReadDocuments();
    m_table.SetFilter(nullptr, 0);
    m_table.SetCondition(nullptr);
    return result;
  }

 private:
  int ReadDocuments() {
    bool reported = false;
    for (long p = m_table.GetFirst(); p >= 0; p = m_table.GetNext()) {
      if (m_report.IsCanceled()) return 0;
      auto* record = static_cast<uint8_t*>(m_table.GetBuffer());
      m_journal.m_beganCurrency = false;
      if (m_sales) {
        if (m_journal.m_discounts) {
          m_table.CalcTotalRemises();
          if (RecordGet<double>(record, P::TotalRemisesHT.offset) == 0) continue;
        }
        if (!PartyPasses(record)) continue;
        if (m_table.IsCondition() && !m_table.IsInCondition()) continue;
        if (!Currency(record, !reported)) return 0;
      } else {
        // Purchases: the currency first, then the supplier.
        if (!Currency(record, !reported)) return 0;
        if (!PartyPasses(record)) continue;
        if (m_table.IsCondition() && !m_table.IsInCondition()) continue;
        if (!reported && m_journal.HasDepotRange() && !DepotHeader(record)) return 0;
      }
      m_table.PreparerImpression(m_journal.m_printEuro != 0);
      if (!m_table.PlayDocument(m_report, m_journal, Shipping(record))) return 0;
      reported = true;
    }
    if (!reported || m_report.IsCanceled()) return m_report.IsStarted() ? 0 : 1;
    if (!CurrencyTotal(true)) return 0;
    return m_report.End();
  }

  bool PartyPasses(const uint8_t* record) {
    const std::string party = Text(record, P::CodeTiers);
    if (m_sales) {
      if (m_journal.m_customerPage && m_customers.GetEqual(0, Key(party, 11).data(), 11) >= 0 &&
          !(m_customers.IsInFilter() && m_customers.IsInCondition()))
        return false;
      const std::string representative = Text(record, P::CodeRepresentant);
      if (m_journal.m_representativePage && !representative.empty()) {
        if (m_representatives.GetEqual(0, Key(representative, 7).data(), 7) < 0) return false;
        if (!(m_representatives.IsInFilter() && m_representatives.IsInCondition())) return false;
      }
      if (m_journal.m_quoteStateFilter && record[P::TypePiece.offset] == TypePiece::kDevis &&
          record[P::EtatDevis.offset] != m_journal.m_quoteState)
        return false;
      return true;
    }
    return !(m_journal.m_supplierPage && m_suppliers.GetEqual(0, Key(party, 11).data(), 11) >= 0 &&
             !(m_suppliers.IsInFilter() && m_suppliers.IsInCondition()));
  }

  static std::vector<uint8_t> Key(const std::string& text, size_t width) {
    std::vector<uint8_t> key(width, 0);
    std::memcpy(key.data(), text.data(), std::min(text.size(), width));
    return key;
  }

  // The currency of the document: the first sets it; a later one in
  // another currency (amounts not all in the dossier's) closes the current
  // currency first and starts a new page.
  bool Currency(const uint8_t* record, bool first) {
    std::string code = Text(record, P::CodeDevise);
    if (m_journal.m_printEuro) {
      const uint8_t* company = EAppServices::CurrentSocieteRecord();
      code = company ? Text(company, dict::Societe::CodeDevise) : std::string();
    }
    if (first) {
      m_currency = code;
      m_journal.ReadCurrency(code.c_str());
      m_journal.m_beganCurrency = true;
      if (m_sales && m_journal.HasDepotRange()) return DepotHeader(record);
      return true;
    }
    if (m_journal.m_printEuro || code == m_currency) return true;
    if (!CurrencyTotal(false)) return false;
    m_currency = code;
    m_journal.ReadCurrency(code.c_str());
    m_report.StartPage();
    m_journal.m_beganCurrency = true;
    return true;
  }

  bool DepotHeader(const uint8_t* record) {
    const std::string depot = Text(record, P::CodeDepot);
    CopyText(m_journal.m_currentDepot, Chaine(depot.c_str()));
    m_journal.ReadDepot(m_journal.m_currentDepot);
    m_journal.CopyToReport(record);
    return m_report.StartAndPlay(m_sales ? CPiecePrintJal::kSectionDepotHeaderSales
                                         : CPiecePrintJal::kSectionDepotHeaderPurchases) != 0;
  }

  const uint8_t* Shipping(const uint8_t* record) {
    const std::string code = Text(record, P::CodeFraisPort);
    if (code.empty()) return nullptr;
    m_shipping.InitBuffer();
    if (m_shipping.GetEqual(0, Key(code, dict::FraisPort::Code.width).data(), dict::FraisPort::Code.width) < 0)
      return nullptr;
    return static_cast<const uint8_t*>(m_shipping.GetBuffer());
  }

  // The subtotals flushed, the currency (or report) total and its
  // breakdowns; at a currency total the breakdown emptied and the totals
  // set again.
  bool CurrencyTotal(bool final) {
    if (!m_table.PlayBreaks(m_report, m_journal, true)) return false;
    m_journal.CopyToReport(m_journal.GetTotal(SPrintJal::totalAll));
    if (!m_report.StartAndPlay(m_sales ? journal::kSalesCurrencyTotal : journal::kPurchasesCurrencyTotal))
      return false;
    const bool downPayments = m_journal.m_type == TypePiece::kFactureAcompte;
    if (!(final && downPayments)) m_journal.AdjustBreakdown(m_journal.GetTotal(SPrintJal::totalAll));
    std::vector<std::pair<int, int>> kinds;
    if (m_sales) {
      kinds = {{SPrintJal::kindVat, journal::kSalesVat},
               {SPrintJal::kindEco1, journal::kSalesEco1},
               {SPrintJal::kindEco2, journal::kSalesEco2}};
      if (m_journal.HasNonZeroAmount(SPrintJal::kindSecondTax) && !(final && downPayments))
        kinds.emplace_back(SPrintJal::kindSecondTax, journal::kSalesSecondTax);
      kinds.emplace_back(SPrintJal::kindPaymentMode, journal::kSalesPaymentModes);
      kinds.emplace_back(SPrintJal::kindCurrency, journal::kSalesCurrencies);
      if (!final) {
        m_report.ReplaceSection(2, 3);
        m_report.StartPage();
        m_report.ReplaceSection(2, 2);
        m_table.BuildBreakGroups(m_journal);
      } else {
        m_report.StartPage();
      }
    } else {
      kinds = {{SPrintJal::kindVat, journal::kPurchasesVat},
               {SPrintJal::kindPaymentMode, journal::kPurchasesPaymentModes},
               {SPrintJal::kindCurrency, journal::kPurchasesCurrencies}};
      m_report.StartPage();
    }
    if (!m_journal.PrintBreakdowns(m_report, kinds, !final)) return false;
    if (!final) {
      m_journal.InitTotals(true);
      m_journal.ResetRunningSums();
    }
    return true;
  }

  SPrintJal& m_journal;
  TReportTralon m_report;
  CPiecePrintJal& m_table;
  bool m_sales;
  EDataTable m_shipping;
  CClient m_customers;
  CRepresentant m_representatives;
  CFourn m_suppliers;
  std::string m_currency;
};

int RunJournal(SReport* handle, bool sales) {
  auto* journal = static_cast<SPrintJal*>(handle->pProvider);
  int result = 0;
  {
    JournalRun run(handle, sales);
    result = run.Run();
  }
  // The run's document table goes with it.
  journal->ReleaseTable();
  return result;
}

Chaine Caption(unsigned titleId) {
  Chaine caption;
  caption.LoadString(kStringReport);
  return caption + FromQString(LoadText(titleId));
}

}  // namespace

int JournalVenteCallback(SReport* handle) { return RunJournal(handle, true); }
int JournalAchatCallback(SReport* handle) { return RunJournal(handle, false); }

namespace journal {

int SortMode(const CPrintDlg& dialog, SPrintJal& journal) {
  journal.KeyRange() = sKeyRange{};
  journal.KeyRange().key = dialog.GetSortKeyNumber();
  journal.m_bounded = 0;
  const EIxIndex* index = dialog.GetSortIndex();
  if (!index || index->Count() == 0) return 0;
  sKeyRange& range = journal.KeyRange();
  CPiecePrintJal& table = journal.Table();
  const bool typed = index->GetField(0) == CTriVariableComboPrintJournal::kFieldType;
  if (typed) {
    // Only the journal's documents are read: invoices with the register
    // tickets, or the one type (a list reads its type alone).
    const uint8_t low = static_cast<uint8_t>(journal.m_type);
    const uint8_t high =
        journal.m_type == TypePiece::kFacture && !journal.m_list ? uint8_t(TypePiece::kTicketCaisse) : low;
    if (table.InitSegment(0, &range, &low, 0) && table.InitSegment(0, &range, &high, 1)) journal.m_bounded = 1;
  }
  int at = 0;
  for (uint32_t fixed : {uint32_t(CTriVariableComboPrintJournal::kFieldType),
                         uint32_t(CTriVariableComboPrintJournal::kFieldCurrency),
                         uint32_t(CTriVariableComboPrintJournal::kFieldDepot)})
    if (at < index->Count() && index->GetField(at) == fixed) ++at;
  if (at >= index->Count()) return 0;
  // The party's code or name bounds the range too when it follows the type
  // directly (the filter tests them whatever the order).
  auto partyRange = [&](const char* variable, const Chaine& from, const Chaine& to) {
    if (!typed || at != 1 || !journal.m_bounded || (from.IsEmpty() && to.IsEmpty())) return;
    const std::vector<uint8_t> low = CPrintDlg::MakeKeyBound(from, variable, dialog.GetTable(), false);
    const std::vector<uint8_t> high = CPrintDlg::MakeKeyBound(to, variable, dialog.GetTable(), true);
    if (low.empty() || high.empty()) return;
    table.InitSegment(1, &range, low.data(), 0);
    table.InitSegment(1, &range, high.data(), 1);
  };
  const bool sales = journal.IsSales();
  switch (index->GetField(at)) {
    case CPiecePrintJal::kFieldDate: return SJournalBreaks::modeDate;
    case CPiecePrintJal::kFieldParty:
      if (sales)
        partyRange("CodeTiers", Chaine(journal.m_customer.codeDe, sizeof journal.m_customer.codeDe, true),
                   Chaine(journal.m_customer.codeA, sizeof journal.m_customer.codeA, true));
      else
        partyRange("CodeTiers", Chaine(journal.m_supplier.codeDe, sizeof journal.m_supplier.codeDe, true),
                   Chaine(journal.m_supplier.codeA, sizeof journal.m_supplier.codeA, true));
      return SJournalBreaks::modeParty;
    case P::NomTiers.id:
      if (sales)
        partyRange("NomTiers", Chaine(journal.m_customer.nomDe, sizeof journal.m_customer.nomDe, true),
                   Chaine(journal.m_customer.nomA, sizeof journal.m_customer.nomA, true));
      else
        partyRange("NomTiers", Chaine(journal.m_supplier.nomDe, sizeof journal.m_supplier.nomDe, true),
                   Chaine(journal.m_supplier.nomA, sizeof journal.m_supplier.nomA, true));
      return 0;
    case CPiecePrintJal::kFieldRepresentative: return sales ? SJournalBreaks::modeRepresentative : 0;
    default: return 0;
  }
}

void DepotRange(COptionPrintDepots* page, SPrintJal& journal) {
  std::memset(journal.m_firstDepot, 0, sizeof journal.m_firstDepot);
  std::memset(journal.m_lastDepot, 0, sizeof journal.m_lastDepot);
  if (!page || !page->IsShown()) return;
  if (page->GetChoice() == COptionPrintDepots::kChoiceRange) {
    std::memcpy(journal.m_firstDepot, page->GetRange().firstCode, sizeof journal.m_firstDepot);
    std::memcpy(journal.m_lastDepot, page->GetRange().lastCode, sizeof journal.m_lastDepot);
  } else if (page->GetChoice() == COptionPrintDepots::kChoiceCurrent) {
    const Chaine current = EAppServices::Get() ? EAppServices::Get()->GetCurrentDepot() : Chaine();
    CopyText(journal.m_firstDepot, current);
    CopyText(journal.m_lastDepot, current);
  }
}

void Currencies(COptionPrintDevises* page, SPrintJal& journal, const Chaine& key) {
  if (page && page->IsShown()) {
    journal.m_printEuro = page->IsLocalCurrency();
    journal.m_firstCurrency = journal.m_printEuro ? Chaine() : page->GetFirstLabel();
    journal.m_lastCurrency = journal.m_printEuro ? Chaine() : page->GetLastLabel();
  } else {
    journal.m_printEuro = ReportKey(key)["DeviseLocale"].Get(1u) != 0;
  }
}

void ReadRepresentatives(COptionRepresentant* page, SPrintJal& journal) {
  if (!page || !page->IsShown()) return;
  RepresentantFilter& r = journal.m_representative;
  r = RepresentantFilter{};
  CopyText(r.codeDe, COptionRanges::GetBound(page->GetFrom(0)));
  CopyText(r.codeA, COptionRanges::GetBound(page->GetTo(0)));
  CopyText(r.nomDe, COptionRanges::GetBound(page->GetFrom(1)));
  CopyText(r.nomA, COptionRanges::GetBound(page->GetTo(1)));
  r.etat = static_cast<int16_t>(page->GetState());
  journal.m_representativeCondition = page->GetCondition();
  journal.m_representativePage = true;
}

}  // namespace journal

unsigned CDlgPrintJalVente::TitleId(const SPrintJal& provider) {
  if (provider.m_type == TypePiece::kFactureAcompte) return kStringDownPayments;
  if (provider.m_type == TypePiece::kTicketCaisse) return kStringTickets;
  if (provider.m_discounts) return kStringDiscounts;
  return kStringTitle;
}

CDlgPrintJalVente::CDlgPrintJalVente(SPrintJal* provider, QWidget* parent)
    : CPrintDlg(P::kTableId, provider, 0, parent), m_journal(provider) {
  m_period = new COptionPeriodeJournalVente;
  m_customers = new COptionClient;
  m_representatives = new COptionRepresentant;
  m_options = new COptionPieceVente;
  m_options->SetProvider(&provider->m_breaks);
  AddOptionPage(m_period);
  AddOptionPage(m_customers);
  AddOptionPage(m_representatives);
  AddOptionPage(m_options);
  if (provider->m_type != TypePiece::kFactureAcompte) {
    m_currencies = new COptionPrintDevises;
    AddOptionPage(m_currencies);
  }
  if (COptionPrintDepots::HasSeveralDepots()) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
  setWindowTitle(ToQString(Caption(TitleId(*provider))));
  SetReportName(Caption(TitleId(*provider)));
}

CDlgPrintJalVente::~CDlgPrintJalVente() = default;

bool CDlgPrintJalVente::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  const Chaine key = GetWindowKey();
  if (m_depots) m_depots->SetDepotKey(key);
  m_period->SetPeriode(&m_journal->m_start, &m_journal->m_end, key);
  return true;
}

bool CDlgPrintJalVente::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  SPrintJal& journal = *m_journal;
  journal.m_detail = m_period->PrintsDetail();
  if (m_customers->IsShown()) {
    journal.m_customer = m_customers->GetFilter();
    journal.m_customerCondition = m_customers->GetCondition();
    journal.m_customerPage = true;
  }
  journal::ReadRepresentatives(m_representatives, journal);
  m_options->ReadInto(journal.m_breaks);
  journal::Currencies(m_currencies, journal, GetWindowKey());
  journal::DepotRange(m_depots, journal);
  switch (journal::SortMode(*this, journal)) {
    case SJournalBreaks::modeDate:
      journal.m_breaks.mode = SJournalBreaks::modeDate;
      if (!m_options->IsShown()) journal.m_breaks.weekDay = 1;
      break;
    case SJournalBreaks::modeParty:
      journal.m_breaks.mode = SJournalBreaks::modeParty;
      if (!m_options->IsShown()) journal.m_breaks.byParty = true;
      break;
    case SJournalBreaks::modeRepresentative:
      journal.m_breaks.mode = SJournalBreaks::modeRepresentative;
      if (!m_options->IsShown()) journal.m_breaks.byRepresentative = true;
      break;
    default: break;
  }
  journal.SetCondition(m_period->GetCondition());
  return true;
}

CDlgPrintJalAchat::CDlgPrintJalAchat(SPrintJal* provider, QWidget* parent)
    : CPrintDlg(P::kTableId, provider, 0, parent), m_journal(provider) {
  m_period = new COptionPeriodeJournalAchat;
  m_suppliers = new COptionFournisseur;
  m_options = new COptionPiecesAchat;
  m_options->SetProvider(&provider->m_breaks);
  m_currencies = new COptionPrintDevises;
  AddOptionPage(m_period);
  AddOptionPage(m_suppliers);
  AddOptionPage(m_options);
  AddOptionPage(m_currencies);
  if (COptionPrintDepots::HasSeveralDepots()) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
  setWindowTitle(ToQString(Caption(kStringTitle)));
  SetReportName(Caption(kStringTitle));
}

CDlgPrintJalAchat::~CDlgPrintJalAchat() = default;

bool CDlgPrintJalAchat::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  const Chaine key = GetWindowKey();
  if (m_depots) m_depots->SetDepotKey(key);
  m_period->SetPeriode(&m_journal->m_start, &m_journal->m_end, key);
  return true;
}

bool CDlgPrintJalAchat::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  SPrintJal& journal = *m_journal;
  journal.m_detail = m_period->PrintsDetail();
  if (m_suppliers->IsShown()) {
    journal.m_supplier = m_suppliers->GetFilter();
    journal.m_supplierCondition = m_suppliers->GetCondition();
    journal.m_supplierPage = true;
  }
  m_options->ReadInto(journal.m_breaks);
  journal::Currencies(m_currencies, journal, GetWindowKey());
  journal::DepotRange(m_depots, journal);
  switch (journal::SortMode(*this, journal)) {
    case SJournalBreaks::modeDate:
      journal.m_breaks.mode = SJournalBreaks::modeDate;
      if (!m_options->IsShown()) {
        journal.m_breaks.weekDay = 1;
        journal.m_breaks.byDay = true;
      }
      break;
    case SJournalBreaks::modeParty:
      journal.m_breaks.mode = SJournalBreaks::modeParty;
      if (!m_options->IsShown()) journal.m_breaks.byParty = true;
      break;
    default: break;
  }
  journal.SetCondition(m_period->GetCondition());
  return true;
}

namespace {

// The report command pattern: provider, dialog, then the output.
template <class Dialog>
void RunJournal(QWidget* parent, SPrintJal* journal, const Chaine& family, unsigned previewTitle,
                const ReportCallback& callback, const Chaine& runTitle) {
  journal->m_tableId = P::kTableId;
  journal->SetModelFamily(family);
  journal->SetDocumentTitle(FromQString(LoadText(previewTitle)));
  int command = 0;
  std::unique_ptr<EIxIndex> index;
  {
    Dialog dialog(journal, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
    if (const EIxIndex* chosen = dialog.GetSortIndex()) index = std::make_unique<EIxIndex>(*chosen);
  }
  SPrintOption* provider = journal;
  if (!PrepareOutput(provider, command, false, parent)) return;
  // The till whose name the models show.
  journal->ReadTillName();
  journal->RunReport(index.get(), callback, runTitle);
}

}  // namespace

void RunJournalVentes(QWidget* parent, int type, bool discounts) {
  auto* journal = new SPrintJalVente;
  journal->m_type = type;
  journal->m_discounts = discounts;
  const bool downPayments = type == TypePiece::kFactureAcompte;
  const char* family = downPayments ? "Journal des FA" : discounts ? "Journal Rem Ventes" : "Journal des ventes";
  const unsigned preview = downPayments ? 4179 : discounts ? 7416 : 4810;
  Chaine title = FromQString(LoadText(preview));
  if (downPayments) {
    title.LoadString(kStringPreview);
    title += Caption(CDlgPrintJalVente::kStringDownPayments);
  }
  RunJournal<CDlgPrintJalVente>(parent, journal, Chaine(family), preview, JournalVenteCallback, title);
}

void RunJournalAchats(QWidget* parent) {
  auto* journal = new SPrintJalAchat;
  Chaine title;
  title.LoadString(kStringPreview);
  title += FromQString(LoadText(4804));
  RunJournal<CDlgPrintJalAchat>(parent, journal, Chaine("Journal des achats"), 4803, JournalAchatCallback, title);
}
