#include "reports/documents/PrintListePieces.h"

#include <QComboBox>
#include <memory>

#include "base/EResources.h"
#include "business/documents/TypePiece.h"
#include "dict/Piece.h"
#include "framework/qt/QtText.h"
#include "reports/documents/DocumentsText.h"
#include "reports/documents/Journals.h"
#include "reports/documents/SPrintJal.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPieces.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/ReportCommand.h"
#include "reports/framework/ReportHelpers.h"

namespace {

constexpr unsigned kStringPreviewListe = 5551;  // "Aperçu "


}  // namespace

// --- what both dialogs share -----------------------------------------------------------------

CPrintListePiecesBase::CPrintListePiecesBase(SPrintJal* provider, unsigned titleId, QWidget* parent)
    : CPrintDlg(dict::Piece::kTableId, provider, 0, parent), m_journal(provider) {
  // Every state until the options page says otherwise.
  m_states.typePiece = static_cast<uint8_t>(provider->m_type);
  m_states.imprimees = m_states.transferees = m_states.avoirs = m_states.partielles = SPrintJal::stateAll;
  const Chaine title = TexteDocuments(titleId);
  SetReportName(title);
  setWindowTitle(ToQString(title));
}

void CPrintListePiecesBase::AddCommonPages(COptionPeriodeListePieces* general, COptionListePiecesVente* options) {
  m_general = general;
  m_options = options;
  int* type = &m_journal->m_type;
  if (m_journal->IsSales())
    general->SetProvider(m_journal, type);
  else
    general->SetPurchaseProvider(m_journal, type);
  options->SetProvider(&m_journal->m_breaks);
  options->SetListProvider(&m_states);
  // A type chosen: its states' boxes enabled by it.
  connect(general->GetTypeCombo(), &QComboBox::activated, this, [this] { FollowType(); });
}

bool CPrintListePiecesBase::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  const Chaine key = GetWindowKey();
  if (m_depots) m_depots->SetDepotKey(key);
  m_general->SetPeriode(&m_journal->m_start, &m_journal->m_end, key);
  FollowType();
  return true;
}

void CPrintListePiecesBase::FollowType() {
  const int type = m_general->GetSelectedType();
  if (type < 0) return;
  const Chaine family = m_journal->GetModelFamily();
  m_journal->m_type = type;
  m_states.typePiece = static_cast<uint8_t>(type);
  if (m_journal->IsSales())
    COptionPeriodeListePieces::BuildSalesListKey(type, *m_journal);
  else
    COptionPeriodeListePieces::BuildPurchaseListKey(type, *m_journal);
  if (!(family == m_journal->GetModelFamily())) m_general->FillModelCombo();
}

bool CPrintListePiecesBase::ApplyOptions() {
  // The model read by the base is that of the type chosen.
  FollowType();
  if (!CPrintDlg::ApplyOptions()) return false;
  if (!CheckSavedCriteria(*this)) return false;
  SPrintJal& j = *m_journal;
  j.m_customerPage = j.m_representativePage = j.m_supplierPage = false;
  j.m_customer = ClientFilter{};
  j.m_representative = RepresentantFilter{};
  j.m_supplier = SupplierFilter{};
  j.m_customerCondition.reset();
  j.m_representativeCondition.reset();
  j.m_supplierCondition.reset();
  ReadParties();
  const bool options = m_options->IsShown();
  if (options) m_options->ReadInto(j.m_breaks);
  j.m_printed = m_states.imprimees;
  j.m_transferred = m_states.transferees;
  j.m_creditNote = m_states.avoirs;
  j.m_partial = m_states.partielles;
  journal::Currencies(m_currencies, j, GetWindowKey());
  journal::DepotRange(m_depots, j);
  const int state = m_general->GetQuoteStateFilter();
  j.m_quoteStateFilter = j.IsSales() && j.m_type == TypePiece::kDevis && state >= 0;
  j.m_quoteState = j.m_quoteStateFilter ? state : 0;
  // The order chosen: the reading order, and the sub-total it calls for
  // when the options page was not opened.
  switch (journal::SortMode(*this, j)) {
    case SJournalBreaks::modeDate:
      j.m_breaks.mode = SJournalBreaks::modeDate;
      if (!options) {
        j.m_breaks.byDay = true;
        j.m_breaks.weekDay = 1;
      }
      break;
    case SJournalBreaks::modeParty:
      j.m_breaks.mode = SJournalBreaks::modeParty;
      if (!options) j.m_breaks.byParty = true;
      break;
    case SJournalBreaks::modeRepresentative:
      j.m_breaks.mode = SJournalBreaks::modeRepresentative;
      if (!options) j.m_breaks.byRepresentative = true;
      break;
    default:
      break;
  }
  j.SetCondition(m_general->GetCondition());
  return true;
}

// --- the sales list --------------------------------------------------------------------------

CPrintListePieces::CPrintListePieces(SPrintJal* provider, QWidget* parent)
    : CPrintListePiecesBase(provider, kStringTitle, parent) {
  auto* general = new COptionPeriodeListePieces;
  auto* options = new COptionListePiecesVente;
  m_customers = new COptionClient;
  m_representatives = new COptionRepresentant;
  m_currencies = new COptionPrintDevises;
  AddOptionPage(general);
  AddOptionPage(m_customers);
  AddOptionPage(m_representatives);
  AddOptionPage(options);
  AddOptionPage(m_currencies);
  // With more than two depots.
  if (COptionPrintDepots::DepotCount() > 2) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
  AddCommonPages(general, options);
}

void CPrintListePieces::ReadParties() {
  SPrintJal& j = *m_journal;
  if (m_customers->IsShown()) {
    j.m_customer = m_customers->GetFilter();
    j.m_customerCondition = m_customers->GetCondition();
    j.m_customerPage = true;
  }
  journal::ReadRepresentatives(m_representatives, j);
}

// --- the purchase list -----------------------------------------------------------------------

CPrintListePiecesAchat::CPrintListePiecesAchat(SPrintJal* provider, QWidget* parent)
    : CPrintListePiecesBase(provider, kStringTitle, parent) {
  auto* general = new COptionPeriodeListePiecesAchat;
  auto* options = new COptionListePiecesAchat;
  m_suppliers = new COptionFournisseur;
  m_currencies = new COptionPrintDevises;
  AddOptionPage(general);
  AddOptionPage(m_suppliers);
  AddOptionPage(options);
  AddOptionPage(m_currencies);
  // With more than two depots.
  if (COptionPrintDepots::DepotCount() > 2) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
  AddCommonPages(general, options);
}

void CPrintListePiecesAchat::ReadParties() {
  SPrintJal& j = *m_journal;
  if (m_suppliers->IsShown()) {
    j.m_supplier = m_suppliers->GetFilter();
    j.m_supplierCondition = m_suppliers->GetCondition();
    j.m_supplierPage = true;
  }
}

// --- the commands ----------------------------------------------------------------------------

SPrintJal* NewListePiecesProvider(bool sales) {
  SPrintJal* j = sales ? static_cast<SPrintJal*>(new SPrintJalVente) : new SPrintJalAchat;
  j->m_list = true;
  j->m_tableId = dict::Piece::kTableId;
  j->m_type = sales ? TypePiece::kDevis : TypePiece::kCommandeFournisseur;
  j->m_breaks = SJournalBreaks{};
  j->m_breaks.mode = SJournalBreaks::modeDate;
  j->m_breaks.byDay = true;
  j->m_breaks.weekDay = 1;
  j->m_printed = j->m_transferred = j->m_creditNote = j->m_partial = SPrintJal::stateAll;
  j->m_quoteStateFilter = false;
  if (sales)
    COptionPeriodeListePieces::BuildSalesListKey(j->m_type, *j);
  else
    COptionPeriodeListePieces::BuildPurchaseListKey(j->m_type, *j);
  return j;
}

namespace {

template <class Dialog>
void RunListePieces(QWidget* parent, bool sales, unsigned titleId, const ReportCallback& callback) {
  SPrintJal* provider = NewListePiecesProvider(sales);
  const Chaine title = TexteDocuments(kStringPreviewListe) + TexteDocuments(titleId);
  provider->SetDocumentTitle(title);
  RunReportDialog<Dialog>(provider, parent, callback, title);
}

}  // namespace

void RunListePiecesVente(QWidget* parent) {
  RunListePieces<CPrintListePieces>(parent, true, CPrintListePieces::kStringTitle, JournalVenteCallback);
}

void RunListePiecesAchat(QWidget* parent) {
  RunListePieces<CPrintListePiecesAchat>(parent, false, CPrintListePiecesAchat::kStringTitle, JournalAchatCallback);
}
