#include "reports/lists/PrintClients.h"

#include <algorithm>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CComptaTables.h"
#include "business/documents/CPiece.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CFactPeriode.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Client.h"
#include "dict/Compte.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionEtiquettes.h"
#include "reports/framework/ReportCommand.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/lists/PartyListRun.h"

// --- the filter table ----------------------------------------------------------------------

void CPrintClient::SetClientExclu(const Chaine& excluded) {
  std::memset(m_exclu, 0, sizeof m_exclu);
  std::memcpy(m_exclu, excluded.GetString(), std::min<size_t>(excluded.GetLength(), sizeof m_exclu));
  m_hasExclu = !excluded.IsEmpty();
}

bool CPrintClient::IsInFilter() {
  if (m_hasExclu) {
    const auto* r = static_cast<const uint8_t*>(GetBuffer());
    // Both as the key holds them: the text, then zeros.
    char code[kCodeSize] = {};
    std::memcpy(code, r + kCode, strnlen(reinterpret_cast<const char*>(r + kCode), kCodeSize));
    if (std::memcmp(code, m_exclu, kCodeSize) == 0) return false;
  }
  return CClient::IsInFilter();
}

// --- the provider --------------------------------------------------------------------------

SPrintClients::SPrintClients() : m_clients(std::make_unique<CPrintClient>()) {
  m_tableId = CClient::kTableId;
}

SPrintClients::~SPrintClients() {
  // The table must not keep pointers to the criteria past them.
  m_clients->SetFiltre(nullptr);
  m_clients->SetFilter(nullptr, 0);
  m_clients->SetCondition(nullptr);
}

void SPrintClients::AttachCriteria(std::shared_ptr<CCondition> condition) {
  m_condition = std::move(condition);
  m_clients->SetCondition(m_condition.get());
  m_clients->SetFiltre(&m_criteria.filter);
  m_clients->SetFilter(this, 0);
  m_criteriaAttached = true;
}

void SPrintClients::SetRegister(const Chaine& defaultCustomer) {
  m_register = true;
  m_clients->SetClientExclu(defaultCustomer);
  // The record test runs also without criteria.
  m_clients->SetFilter(this, 0);
}

// --- the pages and the dialog --------------------------------------------------------------

COptionFicheClient::COptionFicheClient(QWidget* parent)
    : COptionDefault(IDD, ToQString(Chaine("Général")),
                     hasSelection | hasDynamicSort | hasAscending | hasFilter | hasModel, parent) {}

void COptionFicheClient::OnInitDialog() {
  if (IsInitialised()) return;
  // Every order begins with the classification once one is chosen.
  if (!GetSortCombo()) SetSortCombo(new CTriVariableComboPrintStatClient(this));
  COptionDefault::OnInitDialog();
}

COptionEncours::COptionEncours(QWidget* parent)
    : COptionDefault(IDD, ToQString(Chaine("Général")), hasSelection | hasDynamicSort | hasFilter | hasModel,
                     parent) {}

void COptionEncours::OnInitDialog() {
  if (IsInitialised()) return;
  if (!GetSortCombo()) SetSortCombo(new CTriVariableComboPrintStatClient(this));
  COptionDefault::OnInitDialog();
}

Chaine CDlgOptionClients::ModeTextOf(bool labels, bool exceeded) {
  return FromQString(LoadText(labels ? kStringLabels : exceeded ? kStringExceeded : kStringList));
}

CDlgOptionClients::CDlgOptionClients(SPrintClients* provider, QWidget* parent)
    : CPrintDlg(CClient::kTableId, provider, 0, parent), m_provider(provider) {
  provider->m_criteria = ClientsListCriteria();
  if (provider->m_exceeded) {
    m_general = new COptionEncours;
    AddOptionPage(m_general);
  } else if (provider->m_labels) {
    m_labelPage = new COptionEtiquettes;
    m_labelPage->ModeArticles = false;
    m_labelPage->NbExemplaires =
        std::clamp<int>(provider->m_copies, SPrintClients::kMinCopies, SPrintClients::kMaxCopies);
    AddOptionPage(m_labelPage);
  } else {
    m_general = new COptionFicheClient;
    AddOptionPage(m_general);
  }
  m_customers = new COptionFactureClient;
  AddOptionPage(m_customers);
  SetReportName(FromQString(LoadText(kStringReportName)) +
                ModeTextOf(provider->m_labels != 0, provider->m_exceeded != 0));
  setWindowTitle(ToQString(GetReportName()));
}

bool CDlgOptionClients::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  if (m_provider->m_labels) SetAdvancedExportEnabled(false);
  return true;
}

// The key range of the customer order `index`: on its first field when
// that is the code, the company name or the post code with its upper bound
// set, or the representative or the family with its lower bound set (the
// other end open then). An order that begins with the classification has
// no key: the record test keeps that classification and the ranges.
void ClientsKeyRange(const EIxIndex* index, SPrintClients& p) {
  const ClientFilter& c = p.m_criteria.filter;
  namespace C = dict::Client;
  if (index && index->Count() > 0 && index->GetField(0) == CTriVariableComboPrintStatClient::kFieldStatus) {
    p.m_bounded = 0;
    return;
  }
  FirstFieldKeyRange(index, p, p.Clients(),
                     {{C::Code.id, "Code", c.codeDe, c.codeA, false},
                      {C::Nom.id, "Nom", c.nomDe, c.nomA, false},
                      {C::CP.id, "CP", c.cpDe, c.cpA, false},
                      {C::CodeRepresentant.id, "CodeRepresentant", c.representantDe, c.representantA, true},
                      {C::CodeFamille.id, "CodeFamille", c.familleDe, c.familleA, true}});
}


bool CDlgOptionClients::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  if (m_labelPage && !m_labelPage->IsValid()) return false;
  if (!CheckSavedCriteria(*this)) return false;
  SPrintClients& p = *m_provider;
  p.m_criteria = ClientsListCriteria();
  if (m_customers->IsShown()) {
    p.m_criteria.filter = m_customers->GetFilter();
    if (m_customers->IsDateFilterOn()) {
      p.m_criteria.factureDu = m_customers->GetStart().GetSDate();
      p.m_criteria.factureAu = m_customers->GetEnd().GetSDate();
    }
    p.AttachCriteria(m_customers->GetCondition());
  }
  const EIxIndex* order = GetSortIndex();
  SetListOrder(p, p.Clients(), order);
  if (p.HasCriteria()) ClientsKeyRange(order, p);
  p.m_copies = ApplyListCopies(p, p.m_labels ? m_labelPage : nullptr);
  return true;
}

// --- the run -------------------------------------------------------------------------------

namespace {

// The tables a run reads beside the customers.
struct CustomerListRun : PartyListAnnexes {
  CFactPeriode periodiques;
  CPiece pieces;
  std::unique_ptr<CCompte> comptes;  // opened on the first exceeded test that needs it

  CustomerListRun() {
    periodiques.SetReadLinks(false);
    pieces.SetReadLinks(false);
  }

  void FindAnnexes(const char* code) { PartyListAnnexes::FindAnnexes(CMemos::memoClient, CImages::imageClient, code); }

  // The billing contact, else the first; the billing address, else the
  // delivery one, else the first.
  void PositionForLabel(const uint8_t* customer, const char* code) {
    if (contacts.GetContactFactClient(customer) < 0) {
      contacts.SetRangeClient(code);
      if (contacts.GetFirst() < 0) contacts.InitBuffer();
    }
    if (addresses.GetAdresseFactClient(customer) < 0 && addresses.GetAdresseLivClient(customer) < 0) {
      addresses.SetRangeClient(code);
      if (addresses.GetFirst() < 0) addresses.InitBuffer();
    }
  }

  // The customer's invoices, in every currency: key 2 from the type and
  // the code, the period tested on each.
  void RangeInvoices(const char* code) {
    uint8_t key[1 + CClient::kCodeSize] = {};
    key[0] = TypePiece::kFacture;
    std::memcpy(key + 1, code, strnlen(code, CClient::kCodeSize - 1));
    pieces.SetKeyRange(2, key, sizeof key, key, sizeof key);
  }
};

bool PrintClientsInPeriod(const uint8_t* piece, const ClientsListCriteria& c) {
  const EDate date = RecordGet<EDate>(piece, CPiece::kDatePiece);
  if (c.factureDu.year != 0 && date < EDate(c.factureDu)) return false;
  if (c.factureAu.year != 0 && EDate(c.factureAu) < date) return false;
  return true;
}

// Whether the customer in `clients`' buffer is over its maximum, the excess
// put in the buffer for the model. The outstanding is the account's
// balance when the accounting tables are there and hold the customer's
// account, else the stored amount; both in the amounts' decimals. Only the
// buffer changes: the customer is never written.
bool PrintClientsExceeds(CPrintClient& clients, CustomerListRun& run, bool accounting) {
  auto* r = static_cast<uint8_t*>(clients.GetBuffer());
  const int decimals = EAppServices::CurrentDecimals().amounts;
  double outstanding = RecordGet<double>(r, CClient::kEncours);
  if (accounting) {
    if (!run.comptes) run.comptes = std::make_unique<CCompte>();
    char key[dict::Compte::NumeroCompte.width] = {};
    std::memcpy(key, r + CClient::kNoCompte, strnlen(reinterpret_cast<const char*>(r + CClient::kNoCompte),
                                                     std::min<size_t>(sizeof key - 1, CClient::kNoCompteSize)));
    if (key[0] && run.comptes->GetEqual(0, key, CClient::kNoCompteSize) >= 0) {
      const auto* account = static_cast<const uint8_t*>(run.comptes->GetBuffer());
      outstanding = RecordGet<double>(account, dict::Compte::DebitTotalCompte.offset) -
                    RecordGet<double>(account, dict::Compte::CreditTotalCompte.offset);
    }
  }
  double maximum = RecordGet<double>(r, CClient::kEncoursMax);
  RoundToDecimals(outstanding, decimals);
  RoundToDecimals(maximum, decimals);
  // Compared as the amounts are shown.
  RecordPut(r, CClient::kEncours, outstanding);
  RecordPut(r, CClient::kEncoursMax, maximum);
  if (!clients.IsEncoursDepasse(false)) return false;
  double excess = RecordGet<double>(r, CClient::kDepassementEncours);
  RoundToDecimals(excess, decimals);
  RecordPut(r, CClient::kDepassementEncours, excess);
  return true;
}

}  // namespace

int PrintClientsCallback(SReport* handle) {
  auto* provider = static_cast<SPrintClients*>(handle->pProvider);
  TReportTralon report(handle);
  const bool labels = provider->m_labels != 0;
  const bool exceeded = !labels && provider->m_exceeded != 0;
  const bool list = !labels && !exceeded;
  if (list)
    provider->AddOptionsRubric(&provider->m_criteria, static_cast<int>(sizeof provider->m_criteria));
  else
    provider->AddOptionsRubric(nullptr, 0);
  CPrintClient& clients = provider->Clients();
  provider->ApplyRangeTo(clients);
  provider->AddInfosRubrics();
  CustomerListRun run;
  RegisterListTable(clients, *provider);
  run.Register(*provider);
  RegisterListTable(run.periodiques, *provider);
  RegisterListTable(run.pieces, *provider);
  // The customer's record carries its billing and delivery contacts.
  clients.SetChargerContacts(true);
  const int copies = std::clamp<int>(provider->m_copies, SPrintClients::kMinCopies, SPrintClients::kMaxCopies);
  const bool periodic = !provider->IsRegister();
  const bool accounting = !provider->IsRegister() && EAppServices::Get() && EAppServices::Get()->IsLienComptaActif();
  const bool invoiceFilter = provider->HasCriteria() && provider->m_criteria.HasInvoicePeriod();

  bool played = true;
  auto details = [&](const char* code) {
    if (periodic) {
      run.periodiques.SetRangeTiers(CFactPeriode::genreClient, code);
      played = PlayListDependents(report, run.periodiques, SPrintClients::sectionAvantPeriodiques,
                                  SPrintClients::sectionPeriodique, SPrintClients::sectionApresPeriodiques);
    }
    if (played) {
      run.contacts.SetRangeClient(code);
      played = PlayListDependents(report, run.contacts, SPrintClients::sectionAvantContacts,
                                  SPrintClients::sectionContact, SPrintClients::sectionApresContacts);
    }
    if (played) {
      run.addresses.SetRangeClient(code);
      played = PlayListDependents(report, run.addresses, SPrintClients::sectionAvantAdresses,
                                  SPrintClients::sectionAdresse, SPrintClients::sectionApresAdresses);
    }
  };
  auto codeOf = [&](char (&code)[CClient::kCodeSize + 1]) {
    std::memcpy(code, static_cast<const uint8_t*>(clients.GetBuffer()) + CClient::kCode, CClient::kCodeSize);
    code[CClient::kCodeSize] = 0;
  };
  // Section 0 copies times (every copy played, the last deciding).
  auto playCustomer = [&]() {
    for (int i = 0; i < copies; ++i) played = report.StartAndPlay(SPrintClients::sectionClient) != 0;
  };

  if (provider->m_printSelection && !provider->Selection().empty()) {
    // A selection is printed as it is: neither the outstanding test nor
    // the invoice period applies.
    for (int32_t position : provider->Selection()) {
      if (clients.RePos(position) < 0) continue;
      char code[CClient::kCodeSize + 1];
      codeOf(code);
      run.FindAnnexes(code);
      if (labels) run.PositionForLabel(static_cast<const uint8_t*>(clients.GetBuffer()), code);
      playCustomer();
      if (played && !labels) details(code);
      run.DeletePicture();
      if (!played) break;
    }
  } else {
    for (long position = clients.GetFirst(); position >= 0 && played; position = clients.GetNext()) {
      char code[CClient::kCodeSize + 1];
      codeOf(code);
      if (exceeded && !PrintClientsExceeds(clients, run, accounting)) continue;
      run.FindAnnexes(code);
      if (labels) run.PositionForLabel(static_cast<const uint8_t*>(clients.GetBuffer()), code);
      bool printed = true;
      if (invoiceFilter) {
        printed = false;
        run.RangeInvoices(code);
        for (long p = run.pieces.GetFirst(2); p >= 0 && played; p = run.pieces.GetNext()) {
          const auto* piece = static_cast<const uint8_t*>(run.pieces.GetBuffer());
          if (!PrintClientsInPeriod(piece, provider->m_criteria)) continue;
          if (!printed) {
            printed = true;
            playCustomer();
            if (labels) break;
          }
          if (played) played = report.StartAndPlay(SPrintClients::sectionFacture) != 0;
        }
      } else {
        playCustomer();
      }
      if (printed && played && list) details(code);
      run.DeletePicture();
    }
  }
  if (!played) return 1;
  // An empty table or a selection of customers gone still ends the run.
  if (!report.EnsureStarted()) return 1;
  report.End();
  return 0;
}

// --- the builder ---------------------------------------------------------------------------

SPrintClients* NewClientsProvider(const std::vector<int32_t>* selection, bool labels, bool exceeded) {
  auto* provider = new SPrintClients;
  provider->m_copies = 1;
  provider->m_labels = labels ? 1 : 0;
  provider->m_exceeded = !labels && exceeded ? 1 : 0;
  provider->SetModelFamily(labels     ? kFamilleClientsEtiquettes
                           : exceeded ? kFamilleClientsEncours
                                      : kFamilleClientsListe);
  provider->SetDocumentTitle(FromQString(LoadText(CDlgOptionClients::kStringPreview)) +
                             CDlgOptionClients::ModeTextOf(labels, exceeded));
  if (selection) provider->Selection() = *selection;
  return provider;
}

namespace {

void RunPrintClients(SPrintClients* provider, QWidget* parent) {
  const Chaine title = FromQString(LoadText(CDlgOptionClients::kStringPreparation)) +
                       CDlgOptionClients::ModeTextOf(provider->m_labels != 0, provider->m_exceeded != 0);
  RunReportDialog<CDlgOptionClients>(provider, parent, PrintClientsCallback, title);
}

}  // namespace

void PrintClients(const std::vector<int32_t>* selection, bool labels, bool exceeded, QWidget* parent) {
  RunPrintClients(NewClientsProvider(selection, labels, exceeded), parent);
}

void PrintClientsCaisse(const std::vector<int32_t>* selection, bool labels, bool exceeded,
                        const Chaine& defaultCustomer, QWidget* parent) {
  SPrintClients* provider = NewClientsProvider(selection, labels, exceeded);
  provider->SetRegister(defaultCustomer);
  RunPrintClients(provider, parent);
}
