#include "reports/documents/PrintAllDocuments.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <string>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Depot.h"
#include "dict/Devises.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/qt/QtText.h"
#include "reports/documents/PrintDocumentList.h"
#include "reports/documents/PrintDocuments.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionDocumentPages.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionJournal.h"
#include "reports/framework/COptionPieces.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"

namespace {

namespace P = dict::Piece;

constexpr unsigned kStringPreviewTitle = 4789;  // "Aperçu des pièces"
constexpr unsigned kStringPreviewPrintAllDocuments = 5551;       // "Aperçu "
constexpr unsigned kStringInvoicesOfDay = 4790;  // "Factures du %s"
constexpr int kFirstSalesType = 19;

std::string FieldPrintAllDocuments(const uint8_t* record, const DFieldLayout& field) {
  const auto* p = reinterpret_cast<const char*>(record + field.offset);
  return std::string(p, strnlen(p, field.width));
}

std::string Bound(const char* text, size_t width) { return std::string(text, strnlen(text, width)); }

int Compare(const std::string& a, const std::string& b, bool noCase) {
  if (!noCase) return a.compare(b);
  return strcasecmp(a.c_str(), b.c_str());
}

// Within from..to; an empty bound does not restrict.
bool InRange(const std::string& value, const std::string& from, const std::string& to, bool noCase = false) {
  if (!from.empty() && Compare(value, from, noCase) < 0) return false;
  return to.empty() || Compare(value, to, noCase) <= 0;
}

template <size_t N>
void CopyTextPrintAllDocuments(char (&to)[N], const Chaine& text) {
  std::memset(to, 0, N);
  std::strncpy(to, text.GetString(), N - 1);
}

}  // namespace

// --- the document table --------------------------------------------------------------

CPiecePrintAll::CPiecePrintAll() = default;
CPiecePrintAll::~CPiecePrintAll() = default;

bool CPiecePrintAll::IsInFilter() {
  auto* criteria = static_cast<const DocumentListCriteria*>(GetFilter());
  if (!criteria) return true;
  const auto* record = static_cast<const uint8_t*>(GetBuffer());
  const DocumentListCriteria& c = *criteria;
  std::string currencyName, depotName;
  bool currencyFound = false, depotFound = false;
  if (!c.firstCurrency.IsEmpty() || !c.lastCurrency.IsEmpty()) {
    if (!m_currencies) m_currencies = std::make_unique<EDataTable>(dict::Devises::kTableId, nullptr);
    char code[dict::Devises::Code.width] = {};
    std::memcpy(code, record + P::CodeDevise.offset, std::min<size_t>(P::CodeDevise.width, sizeof code - 1));
    if (m_currencies->GetEqual(0, code, sizeof code) >= 0) {
      currencyFound = true;
      currencyName = FieldPrintAllDocuments(static_cast<const uint8_t*>(m_currencies->GetBuffer()), dict::Devises::Libelle);
    }
  }
  if (c.firstDepotName[0] || c.lastDepotName[0]) {
    if (!m_depots) m_depots = std::make_unique<EDataTable>(dict::Depot::kTableId, nullptr);
    char code[dict::Depot::Code.width] = {};
    std::memcpy(code, record + P::CodeDepot.offset, std::min<size_t>(P::CodeDepot.width, sizeof code));
    if (m_depots->GetEqual(0, code, sizeof code) >= 0) {
      depotFound = true;
      depotName = FieldPrintAllDocuments(static_cast<const uint8_t*>(m_depots->GetBuffer()), dict::Depot::Libelle);
    }
  }
  return c.Accepts(record, currencyFound ? currencyName.c_str() : nullptr, depotFound ? depotName.c_str() : nullptr);
}

// --- the provider ------------------------------------------------------------------------

SPreparePrintPriece::SPreparePrintPriece() {
  m_selectionRun = true;
  m_tableId = P::kTableId;
  m_outputCommand = ID_REPORT_PDF;
  m_position = -1;
}

SPreparePrintPriece::~SPreparePrintPriece() = default;

std::vector<long> SelectDocuments(CPiecePrintAll& table, DocumentListCriteria& criteria, CCondition* condition,
                                  const std::function<bool()>& canceled) {
  DocumentPartyCheck parties(criteria);
  table.SetFilter(&criteria, 0);
  table.SetCondition(condition);
  std::vector<long> positions;
  for (long p = table.GetFirst(); p >= 0; p = table.GetNext()) {
    if (canceled()) break;
    if (table.IsCondition() && !table.IsInCondition()) continue;
    if (parties.Passes(static_cast<const uint8_t*>(table.GetBuffer()))) positions.push_back(p);
  }
  table.SetFilter(nullptr, 0);
  table.SetCondition(nullptr);
  return positions;
}

DocumentRunOutput::DocumentRunOutput() = default;

DocumentRunOutput::~DocumentRunOutput() {
  if (m_composite) {
    m_composite->UnlockAll();
    if (m_composite->IsOpen()) m_composite->Close();
  }
}

CPiecePrintAll& DocumentRunOutput::Documents() {
  if (!m_documents) m_documents = std::make_unique<CPiecePrintAll>();
  return *m_documents;
}

CompositeDoc* DocumentRunOutput::StartComposite(const Chaine& title) {
  m_composite = std::make_unique<CompositeDoc>(title);
  m_composite->StartNew();
  m_composite->LockAll();
  return m_composite.get();
}

bool DocumentListCriteria::Accepts(const uint8_t* record, const char* currencyName, const char* depotName) const {
  const DocumentListCriteria& c = *this;
  if (record[P::TypePiece.offset] != c.type) return false;
  const std::string party = FieldPrintAllDocuments(record, P::CodeTiers);
  if (c.type >= kFirstSalesType) {
    if (!InRange(party, Bound(c.customer.codeDe, 11), Bound(c.customer.codeA, 11))) return false;
    if (!InRange(FieldPrintAllDocuments(record, P::NomTiers), Bound(c.customer.nomDe, 37), Bound(c.customer.nomA, 37), true))
      return false;
    if (!InRange(FieldPrintAllDocuments(record, P::CodeRepresentant), Bound(c.representative.codeDe, 7),
                 Bound(c.representative.codeA, 7)))
      return false;
  } else if (!InRange(party, Bound(c.supplier.codeDe, 11), Bound(c.supplier.codeA, 11))) {
    return false;
  }
  const EDate date = RecordGet<EDate>(record, P::DatePiece.offset);
  if (c.start.IsValid() && c.end.IsValid() && (date < c.start || c.end < date)) return false;
  if (c.optionsShown) {
    const std::string prefix = FieldPrintAllDocuments(record, P::PrefixePiece);
    const std::string firstPrefix = Bound(c.first.prefixe, 3), lastPrefix = Bound(c.last.prefixe, 3);
    if (!InRange(prefix, firstPrefix, lastPrefix)) return false;
    // The numbers bound the first and the last prefix.
    const auto number = static_cast<uint32_t>(RecordGet<int32_t>(record, P::NumeroPiece.offset));
    const auto from = static_cast<uint32_t>(c.first.numero), to = static_cast<uint32_t>(c.last.numero);
    if (prefix == firstPrefix && from != 0 && number < from) return false;
    if (prefix == lastPrefix && to != 0 && number > to) return false;
    if (c.notPrintedOnly && record[P::Imprime.offset] != 0) return false;
  }
  if (currencyName && !InRange(currencyName, c.firstCurrency.GetString(), c.lastCurrency.GetString())) return false;
  if (!InRange(FieldPrintAllDocuments(record, P::CodeDepot), Bound(c.firstDepot, 5), Bound(c.lastDepot, 5))) return false;
  if (depotName && !InRange(depotName, Bound(c.firstDepotName, 33), Bound(c.lastDepotName, 33))) return false;
  return true;
}

// --- the party tests ---------------------------------------------------------------------

namespace {

std::vector<uint8_t> PartyKey(const std::string& text, size_t width) {
  std::vector<uint8_t> key(width, 0);
  std::memcpy(key.data(), text.data(), std::min(text.size(), width));
  return key;
}

}  // namespace

DocumentPartyCheck::DocumentPartyCheck(const DocumentListCriteria& criteria) : m_criteria(criteria) {
  m_customers.SetFiltre(&criteria.customer);
  m_customers.SetCondition(criteria.customerCondition.get());
  m_representatives.SetFiltre(&criteria.representative);
  m_representatives.SetCondition(criteria.representativeCondition.get());
  m_suppliers.SetFiltre(&criteria.supplier);
  m_suppliers.SetCondition(criteria.supplierCondition.get());
}

bool DocumentPartyCheck::Passes(const uint8_t* record) {
  const DocumentListCriteria& c = m_criteria;
  const std::string party = FieldPrintAllDocuments(record, P::CodeTiers);
  if (record[P::TypePiece.offset] >= kFirstSalesType) {
    if (c.customerPage && m_customers.GetEqual(0, PartyKey(party, 11).data(), 11) >= 0 &&
        !(m_customers.IsInFilter() && m_customers.IsInCondition()))
      return false;
    const std::string representative = FieldPrintAllDocuments(record, P::CodeRepresentant);
    if (c.representativePage && !representative.empty()) {
      if (m_representatives.GetEqual(0, PartyKey(representative, 7).data(), 7) < 0) return false;
      if (!(m_representatives.IsInFilter() && m_representatives.IsInCondition())) return false;
    }
  } else if (c.supplierPage && m_suppliers.GetEqual(0, PartyKey(party, 11).data(), 11) >= 0 &&
             !(m_suppliers.IsInFilter() && m_suppliers.IsInCondition())) {
    return false;
  }
  if (c.quoteStateFilter && record[P::TypePiece.offset] == TypePiece::kDevis &&
      record[P::EtatDevis.offset] != c.quoteState)
    return false;
  return true;
}

// --- the list run ------------------------------------------------------------------------

namespace {

class ListRun {
 public:
  ListRun(SReport* handle)
      : m_provider(*static_cast<SPreparePrintPriece*>(handle->pProvider)), m_report(handle) {}

  int Run() {
    CPiecePrintAll& table = m_provider.Documents();
    m_provider.ApplyRangeTo(table);
    // No other workstation writes the documents while they are printed.
    // The run's end notification is posted when the run ends, also when
    // nothing was printed.
    const bool exclusive = !m_provider.m_commandLineJob;
    if (exclusive && !table.GetExclusiveCursor(false)) return 0;
    m_report.SetProgressText(Chaine("Application du filtre pour rechercher la première pièce..."));
    const std::vector<long> positions = SelectDocuments(table, m_provider.m_criteria, m_provider.GetCondition(),
                                                        [this] { return m_report.IsCanceled(); });
    for (long position : positions) {
      if (m_report.IsCanceled()) break;
      if (table.RePos(position) >= 0) Print(position, static_cast<const uint8_t*>(table.GetBuffer()));
    }
    if (exclusive) table.GetExclusiveCursor(true);
    return 0;
  }

 private:
  void Print(long position, const uint8_t* header) {
    const DocumentListCriteria& c = m_provider.m_criteria;
    const int command = m_provider.m_outputCommand;
    const int type = header[P::TypePiece.offset];
    auto* run = new SPrintPiece;
    run->CopyFrom(m_provider);
    run->m_position = position;
    run->m_silent = m_provider.m_silent;
    if (command == ID_REPORT_PDF) {
      run->SetOutputKind(SPrintBase::kOutputPdf);
      run->SetPrinterId(SPrintOption::kPrinterPdf);
      run->SetPrefOutputPathName(m_provider.GetPrefOutputPathName());
    } else if (m_provider.GetPrinterId() == 0 && type == TypePiece::kBonLivraison) {
      run->SetPrinterId(SPrintPiece::kPrinterBL);
    }
    // A print marks the documents printed; a preview or a PDF does not.
    if (command == ID_REPORT_PRINT && header[P::Imprime.offset] == 0) WriteBackPrinted(position, -1, -1, 0);
    const int stored = RecordGet<int16_t>(header, P::NbImpr.offset);
    run->m_nbCopies = c.useDocumentCopies ? static_cast<uint16_t>(std::clamp(stored, 1, 99)) : c.copies;
    run->SetCopies(run->m_nbCopies);
    if (m_provider.m_options.useDocumentModel) {
      const SPrintPiece::StoredModels models = ReadStoredModels(header);
      DocumentModelName(type, header[P::SaisieTTC.offset] != 0, *run, &models, false);
      run->SetModelPath(DocumentModelPath(*run));
    }
    run->SetDocumentTitle(Texte(CDlgPrintAllPieces::kStringTitle));
    PrintReport(Texte(CDlgPrintAllPieces::kStringTitle), PrintDocumentCallback, run, m_provider.GetComposite(),
                command);
    m_report.SetProgressText(Chaine((FieldPrintAllDocuments(header, P::PrefixePiece) + " " +
                                     std::to_string(RecordGet<int32_t>(header, P::NumeroPiece.offset)) + " / " +
                                     FieldPrintAllDocuments(header, P::NomTiers))
                                        .c_str()));
  }

  SPreparePrintPriece& m_provider;
  TReportTralon m_report;
};

}  // namespace

int PrintDocumentListCallback(SReport* handle) {
  ListRun run(handle);
  return run.Run();
}

// --- the pages read into the criteria -------------------------------------------------------

void ReadPartyPages(bool sales, COptionClient* customers, COptionRepresentant* representatives,
                    COptionFournisseur* suppliers, DocumentListCriteria& c) {
  c.customerPage = c.representativePage = c.supplierPage = false;
  c.customer = ClientFilter{};
  c.representative = RepresentantFilter{};
  c.supplier = SupplierFilter{};
  c.customerCondition.reset();
  c.representativeCondition.reset();
  c.supplierCondition.reset();
  if (!sales) {
    if (suppliers && suppliers->IsShown()) {
      c.supplier = suppliers->GetFilter();
      c.supplierCondition = suppliers->GetCondition();
      c.supplierPage = true;
    }
    return;
  }
  if (customers && customers->IsShown()) {
    using R = COptionClient::Range;
    auto bounds = [&](R range, auto& from, auto& to) {
      if (!customers->HasRange(range)) return;
      CopyTextPrintAllDocuments(from, customers->GetBound(range, false));
      CopyTextPrintAllDocuments(to, customers->GetBound(range, true));
    };
    bounds(COptionClient::rangeCode, c.customer.codeDe, c.customer.codeA);
    bounds(COptionClient::rangeName, c.customer.nomDe, c.customer.nomA);
    bounds(COptionClient::rangeRep, c.representative.codeDe, c.representative.codeA);
    c.customer.statut = customers->GetStatut();
    c.customerCondition = customers->GetCondition();
    c.customerPage = true;
  }
  if (representatives && representatives->IsShown()) {
    CopyTextPrintAllDocuments(c.representative.codeDe, COptionRanges::GetBound(representatives->GetFrom(0)));
    CopyTextPrintAllDocuments(c.representative.codeA, COptionRanges::GetBound(representatives->GetTo(0)));
    CopyTextPrintAllDocuments(c.representative.nomDe, COptionRanges::GetBound(representatives->GetFrom(1)));
    CopyTextPrintAllDocuments(c.representative.nomA, COptionRanges::GetBound(representatives->GetTo(1)));
    c.representative.etat = static_cast<int16_t>(representatives->GetState());
    c.representativeCondition = representatives->GetCondition();
    c.representativePage = true;
  }
}

void ReadCurrencyPage(COptionPrintDevises* currencies, const Chaine& key, SPrintOption& provider,
                      DocumentListCriteria& c) {
  c.firstCurrency = c.lastCurrency = Chaine();
  if (currencies && currencies->IsShown()) {
    provider.m_printEuro = currencies->IsLocalCurrency();
    if (!currencies->IsLocalCurrency()) {
      c.firstCurrency = currencies->GetFirstLabel();
      c.lastCurrency = currencies->GetLastLabel();
    }
  } else {
    provider.m_printEuro = ReportKey(key)["DeviseLocale"].Get(1u) != 0;
  }
}

// --- the dialog --------------------------------------------------------------------------

CDlgPrintAllPieces::CDlgPrintAllPieces(SPreparePrintPriece* provider, QWidget* parent)
    : CPrintDlg(P::kTableId, provider, 0, parent), m_provider(provider) {
  provider->m_criteria = DocumentListCriteria{};
  m_general = new COptionPieces;
  m_general->SetProvider(provider, &provider->m_criteria.type);
  m_general->SetDefaultModelFlag(&provider->m_options.useDocumentModel);
  m_general->SetTypeFollower([this](int type, bool ttc) { FollowType(type, ttc); });
  m_options = new COptionPrintPiece;
  m_customers = new COptionClient;
  m_representatives = new COptionRepresentant;
  m_suppliers = new COptionFournisseur;
  // Nothing saved: the documents in their own currencies.
  m_currencies = new COptionPrintDevises(false);
  AddOptionPage(m_general);
  AddOptionPage(m_options);
  AddOptionPage(m_customers);
  AddOptionPage(m_representatives);
  AddOptionPage(m_suppliers);
  AddOptionPage(m_currencies);
  if (COptionPrintDepots::DepotCount() > 2) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
  // The supplier page waits for a purchase type.
  ShowPageInSheet(m_suppliers, false);
  const Chaine title = Texte(kStringTitle);
  setWindowTitle(ToQString(title));
  SetReportName(title);
}

CDlgPrintAllPieces::~CDlgPrintAllPieces() = default;

bool CDlgPrintAllPieces::OnInitDialog() {
  SetReportName(Texte(kStringTitle));
  CPrintDlg::OnInitDialog();
  const Chaine key = GetWindowKey();
  if (m_depots) m_depots->SetDepotKey(key);
  m_general->SetPeriode(&m_provider->m_criteria.start, &m_provider->m_criteria.end, key);
  m_options->OnInitDialog();
  m_options->FromEdit()->SetNoPiece(&m_provider->m_criteria.first);
  m_options->ToEdit()->SetNoPiece(&m_provider->m_criteria.last);
  return true;
}

void CDlgPrintAllPieces::FollowType(int type, bool ttc) {
  if (m_general->GetTtcBox()) DocumentModelName(type, ttc, *m_provider, nullptr, false);
  const bool sales = type >= kFirstSalesType;
  if (sales == m_salesParties) return;
  CPrintDefaultPage* active = GetActivePage();
  const bool partyActive = active == m_customers || active == m_representatives || active == m_suppliers;
  if (sales) {
    ShowPageInSheet(m_suppliers, false);
    auto* customers = new COptionClient;
    auto* representatives = new COptionRepresentant;
    ReplaceOptionPage(m_customers, customers);
    ReplaceOptionPage(m_representatives, representatives);
    m_customers = customers;
    m_representatives = representatives;
    ShowPageInSheet(m_customers, true);
    ShowPageInSheet(m_representatives, true);
  } else {
    ShowPageInSheet(m_customers, false);
    ShowPageInSheet(m_representatives, false);
    auto* suppliers = new COptionFournisseur;
    ReplaceOptionPage(m_suppliers, suppliers);
    m_suppliers = suppliers;
    ShowPageInSheet(m_suppliers, true);
  }
  m_salesParties = sales;
  // With saved values, each new page is shown once so that it takes them,
  // then the party page the user was on stays the current one.
  if (IsSavingParameters()) {
    for (CPrintDefaultPage* page : sales ? std::vector<CPrintDefaultPage*>{m_customers, m_representatives}
                                         : std::vector<CPrintDefaultPage*>{m_suppliers})
      ActivatePage(page);
    ActivatePage(partyActive ? (sales ? static_cast<CPrintDefaultPage*>(m_customers) : m_suppliers)
                             : (active ? active : m_general));
  }
}

bool CDlgPrintAllPieces::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  DocumentListCriteria& c = m_provider->m_criteria;
  c.type = m_general->GetSelectedType();
  if (c.type < 0) return false;
  ReadPartyPages(c.type >= kFirstSalesType, m_customers, m_representatives, m_suppliers, c);
  c.optionsShown = m_options->IsShown();
  if (c.optionsShown) {
    if (!m_options->IsValid()) return false;
    c.notPrintedOnly = m_options->m_notPrintedOnly;
    c.useDocumentCopies = m_options->m_useDocumentCopies;
    c.copies = static_cast<uint16_t>(m_options->m_copies);
  }
  ReadCurrencyPage(m_currencies, GetWindowKey(), *m_provider, c);
  std::memset(c.firstDepot, 0, sizeof c.firstDepot);
  std::memset(c.lastDepot, 0, sizeof c.lastDepot);
  std::memset(c.firstDepotName, 0, sizeof c.firstDepotName);
  std::memset(c.lastDepotName, 0, sizeof c.lastDepotName);
  if (m_depots && m_depots->IsShown()) {
    if (m_depots->GetChoice() == COptionPrintDepots::kChoiceRange) {
      std::memcpy(c.firstDepot, m_depots->GetRange().firstCode, sizeof c.firstDepot);
      std::memcpy(c.lastDepot, m_depots->GetRange().lastCode, sizeof c.lastDepot);
    } else if (m_depots->GetChoice() == COptionPrintDepots::kChoiceCurrent) {
      const Chaine current = EAppServices::Get() ? EAppServices::Get()->GetCurrentDepot() : Chaine();
      CopyTextPrintAllDocuments(c.firstDepot, current);
      CopyTextPrintAllDocuments(c.lastDepot, current);
    }
  }
  const int state = m_general->GetQuoteStateFilter();
  c.quoteStateFilter = state >= 0;
  c.quoteState = std::max(0, state);
  // Only the chosen type is read when the sort begins with the type.
  m_provider->KeyRange() = sKeyRange{};
  m_provider->KeyRange().key = GetSortKeyNumber();
  m_provider->m_bounded = 0;
  const EIxIndex* index = GetSortIndex();
  if (index && index->Count() > 0 && index->GetField(0) == CTriVariableComboPrintJournal::kFieldType) {
    const auto type = static_cast<uint8_t>(c.type);
    if (m_provider->Documents().InitSegment(0, &m_provider->KeyRange(), &type, 0) &&
        m_provider->Documents().InitSegment(0, &m_provider->KeyRange(), &type, 1))
      m_provider->m_bounded = 1;
  }
  return true;
}

// --- the command -------------------------------------------------------------------------

void RunPrintDocumentList(QWidget* parent) {
  auto* provider = new SPreparePrintPriece;
  provider->m_nbCopies = provider->m_nbCopies2 = provider->m_nbCopiesAcompte = 1;
  // The option bytes cleared but the one of the list prints.
  provider->m_options = SPrintPiece::Options{0, 0, 0, 0, 1};
  const Chaine title = Texte(CDlgPrintAllPieces::kStringTitle);
  provider->SetDocumentTitle(Texte(kStringPreviewTitle));
  // The dialog opens on the models of the quotes until a type is chosen.
  const uint8_t* company = EAppServices::CurrentSocieteRecord();
  DocumentModelName(TypePiece::kDevis, company && company[dict::Societe::ModelesTTCVentes.offset] != 0, *provider,
                    nullptr, false);
  int command = 0;
  std::unique_ptr<EIxIndex> index;
  {
    CDlgPrintAllPieces dialog(provider, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
    if (const EIxIndex* chosen = dialog.GetSortIndex()) index = std::make_unique<EIxIndex>(*chosen);
  }
  SPrintOption* run = provider;
  if (!PrepareOutput(run, command, false, parent)) return;
  provider->StartComposite(title);
  // The run deletes the provider, which finishes the composite output.
  provider->RunReport(index.get(), PrintDocumentListCallback, Texte(kStringPreviewPrintAllDocuments) + title,
                      provider->GetComposite());
}

Chaine PrintInvoicesOfDay(const Chaine& folder, int days) {
  EDate day;
  day.Today();
  day -= days;
  auto* provider = new SPreparePrintPriece;
  provider->m_commandLineJob = true;
  provider->m_nbCopies = provider->m_nbCopies2 = provider->m_nbCopiesAcompte = 1;
  // The option bytes cleared but the one of the list prints.
  provider->m_options = SPrintPiece::Options{0, 0, 0, 0, 1};
  provider->m_criteria.type = TypePiece::kFacture;
  provider->m_criteria.start = provider->m_criteria.end = day;
  const uint8_t* company = EAppServices::CurrentSocieteRecord();
  const bool ttc = company && company[dict::Societe::ModelesTTCVentes.offset] != 0;
  DocumentModelName(TypePiece::kFacture, ttc, *provider, nullptr, true);
  provider->SetModelPath(DocumentModelPath(*provider));
  const Chaine title = Texte(CDlgPrintAllPieces::kStringTitle);
  const Chaine produced = GetTempPdfPath(Texte(kStringPreviewTitle));
  if (provider->GetModelPath().IsEmpty() || produced.IsEmpty()) {
    delete provider;
    return Chaine();
  }
  // The invoices of that day through key 1 (type, date).
  sKeyRange& range = provider->KeyRange();
  range.key = 1;
  const uint8_t type = TypePiece::kFacture;
  CPiecePrintAll& table = provider->Documents();
  if (table.InitSegment(0, &range, &type, 2) && table.InitSegment(1, &range, &day.GetSDate(), 2))
    provider->m_bounded = 1;
  QFile::remove(ToQString(produced));
  provider->m_outputCommand = ID_REPORT_PDF;
  provider->SetOutputKind(SPrintBase::kOutputPdf);
  provider->SetPrinterId(SPrintOption::kPrinterPdf);
  provider->SetPrefOutputPathName(produced);
  provider->StartComposite(title);
  // The run deletes the provider, which writes the PDF.
  provider->RunReport(nullptr, PrintDocumentListCallback, Texte(kStringPreviewPrintAllDocuments) + title, provider->GetComposite());
  Chaine name;
  name.Format(Texte(kStringInvoicesOfDay).GetString(), day.DateToString().GetString());
  const Chaine written = PublishFile(produced, folder, name + ".pdf");
  QFile::remove(ToQString(produced));
  return written;
}
