#include "reports/documents/PrintRelance.h"

#include <QWidget>
#include <algorithm>
#include <cstring>
#include <string>

#include "base/EResources.h"
#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/documents/CLigne.h"
#include "business/documents/CPiece.h"
#include "business/documents/TransactionPiece.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "dict/Societe.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/documents/DocumentsText.h"
#include "reports/documents/PrintDocuments.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"

namespace {

namespace P = dict::Piece;
namespace L = dict::Ligne;

constexpr unsigned kStringFiltreRelance = 5511;  // "Application du filtre pour rechercher la première page de relance..."
constexpr unsigned kStringDroitRefuse = 5805;    // "Vous n'avez pas le droit d'utiliser cette fonctionnalité !"
constexpr unsigned kStringEchecs = 47912;        // the documents not written, hence not printed
constexpr unsigned kStringExclusif = 47913;      // the documents used elsewhere: nothing printed


bool IsCommande(uint8_t type) { return type == TypePiece::kCommandeClient || type == TypePiece::kCommandeFournisseur; }

std::string TextRelance(const uint8_t* record, const DFieldLayout& field) {
  const auto* p = reinterpret_cast<const char*>(record + field.offset);
  return std::string(p, strnlen(p, field.width));
}

template <size_t N>
void CopyRelance(char (&to)[N], const char* text) {
  std::memset(to, 0, N);
  std::strncpy(to, text, N - 1);
}

// Gives the late lines at `positions` the delivery date `date`, in one
// transaction: all of them or none.
bool SaveNewDates(const std::vector<long>& positions, const EDate& date) {
  CLigne lignes;
  TransactionPiece transaction(lignes);
  if (!lignes.IsInTransaction()) return false;
  for (long position : positions) {
    if (lignes.RePos(position) < 0) return false;
    RecordPut<EDate>(static_cast<uint8_t*>(lignes.GetBuffer()), CLigne::kDateLivraison, date);
    if (lignes.Update(position) < 0) return false;
  }
  return transaction.Valider();
}

}  // namespace

// --- the providers ---------------------------------------------------------------------------

SPrintRelanceCmde::SPrintRelanceCmde() { m_tableId = P::kTableId; }
SPrintRelanceCmde::~SPrintRelanceCmde() = default;

void SPrintRelanceCmde::CopyRelanceFrom(const SPrintRelanceCmde& run) {
  m_dateRelance = run.m_dateRelance;
  m_nouvelleDate = run.m_nouvelleDate;
  m_dateValidite = run.m_dateValidite;
  m_appliquerDate = run.m_appliquerDate;
  m_joursMini = run.m_joursMini;
  m_type = run.m_type;
  m_pageCommande = run.m_pageCommande;
  m_pageClient = run.m_pageClient;
  m_pageFournisseur = run.m_pageFournisseur;
  m_exemplairesPiece = run.m_exemplairesPiece;
  m_modeleDefaut = run.m_modeleDefaut;
}

SPreparePrintRelanceCmde::SPreparePrintRelanceCmde(uint8_t type) {
  m_selectionRun = true;
  m_type = type;
  m_criteria.type = type;
  m_outputCommand = -1;
  m_nbCopies = m_nbCopies2 = m_nbCopiesAcompte = 1;
  m_options = SPrintPiece::Options{0, 0, 0, 0, 0};
}

SPreparePrintRelanceCmde::~SPreparePrintRelanceCmde() = default;

bool SPreparePrintRelanceCmde::Writes() const {
  const int command = m_answer >= 0 ? m_answer : m_outputCommand;
  return command == ID_REPORT_PRINT || (IsCommande(m_type) && m_appliquerDate && m_nouvelleDate.IsValid());
}

bool IsLigneEnRetard(const SPrintRelanceCmde& run, const uint8_t* line) {
  if (line[CLigne::kTypeLigne] != CLigne::kLigneArticle) return false;
  EDate due = RecordGet<EDate>(line, CLigne::kDateLivraison);
  // A line saved without one takes its document's date, as a save gives it.
  if (!due.IsValid()) due = RecordGet<EDate>(line, CLigne::kDatePiece);
  if (!due.IsValid() || run.m_dateRelance < due) return false;
  if (RecordGet<double>(line, CLigne::kQteRestante) == 0) return false;
  return run.m_joursMini <= 0 || !(run.m_nouvelleDate < due + run.m_joursMini);
}

bool IsDevisARelancer(const SPrintRelanceCmde& run, const uint8_t* header) {
  if (header[P::EtatDevis.offset] != CPiece::kDevisEnCours) return false;
  const EDate validity = RecordGet<EDate>(header, P::DateFollow.offset);
  return validity.IsValid() && validity < run.m_dateValidite;
}

// --- the selection run -----------------------------------------------------------------------

namespace {

class RelanceRun {
 public:
  explicit RelanceRun(SReport* handle)
      : m_provider(*static_cast<SPreparePrintRelanceCmde*>(handle->pProvider)), m_report(handle) {}

  int Run() {
    CPiecePrintAll& table = m_provider.Documents();
    m_provider.ApplyRangeTo(table);
    m_report.SetProgressText(TexteDocuments(kStringFiltreRelance));
    // No other workstation writes the documents while they are reminded.
    if (!table.GetExclusiveCursor(false)) {
      m_provider.m_refuse = true;
      EAppServices::ShowTaskMessage(nullptr, TexteDocuments(kStringExclusif), EAppServices::kTaskButtonOk, Chaine(),
                                    EAppServices::kTaskIconError, 0);
      return 0;
    }
    const std::vector<long> positions = SelectDocuments(table, m_provider.m_criteria, m_provider.GetCondition(),
                                                        [this] { return m_report.IsCanceled(); });
    for (long position : positions) {
      if (m_report.IsCanceled()) break;
      if (!Document(position)) break;
    }
    table.GetExclusiveCursor(true);
    if (!m_provider.m_echecs.empty()) {
      Chaine list;
      for (const Chaine& caption : m_provider.m_echecs) list += (list.IsEmpty() ? "" : "\n") + caption;
      Chaine text;
      text.Format(TexteDocuments(kStringEchecs).GetString(), list.GetString());
      EAppServices::ShowTaskMessage(nullptr, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconWarning,
                                    0);
    }
    return 0;
  }

 private:
  // The document at `position`, when it is due: its new dates written, then
  // printed and, printed on paper, marked printed. False when the run must
  // stop (a print refused).
  bool Document(long position) {
    if (!m_reader.RePosPiece(position)) return true;
    const std::vector<uint8_t> header(static_cast<const uint8_t*>(m_reader.GetBuffer()),
                                      static_cast<const uint8_t*>(m_reader.GetBuffer()) + CPiece::kTailleRecord);
    if (header[P::Cloture.offset] != 0) return true;
    const uint8_t type = header[P::TypePiece.offset];
    const bool newDates = IsCommande(type) && m_provider.m_appliquerDate && m_provider.m_nouvelleDate.IsValid();
    std::vector<long> late;
    if (IsCommande(type)) {
      m_reader.SetKeyRangeLignes();
      CLigne& lignes = *m_reader.GetLignes();
      for (long p = lignes.GetFirst(); p >= 0; p = lignes.GetNext()) {
        if (!IsLigneEnRetard(m_provider, static_cast<const uint8_t*>(lignes.GetBuffer()))) continue;
        late.push_back(p);
        // Without new dates the first late line makes the order due.
        if (!newDates) break;
      }
      if (late.empty()) return true;
    } else if (!IsDevisARelancer(m_provider, header.data())) {
      return true;
    }
    const Chaine caption = m_reader.GetTitrePiece(false);
    const int command = m_provider.m_outputCommand;
    const bool marks = command == ID_REPORT_PRINT && header[P::Imprime.offset] == 0;
    // What the run writes into the document it writes under the document's
    // lock: a document another window or station holds is not reminded.
    CPiece locker;
    const bool locks = newDates || marks;
    if (locks && locker.IsPieceVerrouillee(nullptr, position, false, false)) {
      m_provider.m_echecs.push_back(caption);
      return true;
    }
    if (newDates && !SaveNewDates(late, m_provider.m_nouvelleDate)) {
      m_provider.m_echecs.push_back(caption);
      locker.Unlock();
      return true;
    }
    auto* run = new SPrintRelanceCmde;
    run->CopyFrom(m_provider);
    run->CopyRelanceFrom(m_provider);
    run->m_position = position;
    run->m_tableId = P::kTableId;
    if (command == ID_REPORT_PDF) {
      run->SetOutputKind(SPrintBase::kOutputPdf);
      run->SetPrinterId(SPrintOption::kPrinterPdf);
      run->SetPrefOutputPathName(m_provider.GetPrefOutputPathName());
    } else if (const int printer = DocumentPrinter(type); printer && command == ID_REPORT_PRINT) {
      run->SetPrinterId(printer);
    }
    const int stored = RecordGet<int16_t>(header.data(), P::NbImpr.offset);
    run->m_nbCopies = m_provider.m_exemplairesPiece ? static_cast<uint16_t>(std::clamp(stored, 1, 99))
                                                    : m_provider.m_nbCopies;
    run->SetCopies(run->m_nbCopies);
    run->m_options.euro = m_provider.m_printEuro;
    if (m_provider.m_modeleDefaut) {
      const SPrintPiece::StoredModels models = ReadStoredModels(header.data());
      DocumentModelName(type, header[P::SaisieTTC.offset] != 0, *run, &models, false);
      run->SetModelPath(DocumentModelPath(*run));
    }
    const Chaine title = CPrintRelance::TitleOf(type);
    run->SetDocumentTitle(title);
    bool printed = false;
    if (m_report.IsCanceled()) {
      delete run;
    } else {
      printed = PrintReport(title, PrintDocumentCallback, run, m_provider.GetComposite(), command) != 0;
    }
    // Printed on paper: marked printed, once.
    if (printed && marks && locker.RePos(position) >= 0) {
      static_cast<uint8_t*>(locker.GetBuffer())[P::Imprime.offset] = 1;
      locker.GDataTable::Update(position);
    }
    if (locks) locker.Unlock();
    m_report.SetProgressText(Chaine((std::string(caption.GetString()) + " / " + TextRelance(header.data(), P::NomTiers))
                                        .c_str()));
    // A run refused (no model, no output) would be refused for the next
    // documents as well; it is said once.
    return printed || m_report.IsCanceled();
  }

  SPreparePrintRelanceCmde& m_provider;
  TReportTralon m_report;
  CPiece m_reader;
};

}  // namespace

int PrintRelanceCallback(SReport* handle) {
  RelanceRun run(handle);
  return run.Run();
}

// --- the dialog ------------------------------------------------------------------------------

Chaine CPrintRelance::TitleOf(uint8_t type) {
  return TexteDocuments(type == TypePiece::kDevis                 ? kStringDevis
                      : type == TypePiece::kCommandeFournisseur ? kStringFournisseurs
                                                                : kStringClients);
}

CPrintRelance::CPrintRelance(SPreparePrintRelanceCmde* provider, QWidget* parent)
    : CPrintDlg(P::kTableId, provider, 0, parent), m_provider(provider) {
  SPreparePrintRelanceCmde& p = *provider;
  // The criteria start open.
  const uint8_t type = p.m_type;
  p.m_criteria = DocumentListCriteria{};
  p.m_criteria.type = type;
  p.m_dates = SReminderDates{};
  p.m_pageCommande = p.m_pageClient = p.m_pageFournisseur = p.m_exemplairesPiece = false;
  p.m_appliquerDate = false;
  p.m_joursMini = 0;
  m_general = type == TypePiece::kDevis ? new COptionRelanceDevis : new COptionCmdeClient;
  m_general->m_documentType = type;
  m_general->SetDefaultModelFlag(&p.m_modeleDefaut);
  m_pieces = new COptionPieceRelance;
  m_pieces->SetReminder(&p.m_dates);
  AddOptionPage(m_general);
  AddOptionPage(m_pieces);
  if (type == TypePiece::kCommandeFournisseur) {
    m_suppliers = new COptionFournisseur;
    AddOptionPage(m_suppliers);
  } else {
    m_customers = new COptionClient;
    AddOptionPage(m_customers);
  }
  m_currencies = new COptionPrintDevises;
  AddOptionPage(m_currencies);
  const Chaine title = TexteDocuments(kStringImpression) + TitleOf(type);
  SetReportName(title);
  setWindowTitle(ToQString(title));
}

CPrintRelance::~CPrintRelance() = default;

bool CPrintRelance::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  SPreparePrintRelanceCmde& p = *m_provider;
  if (p.m_type == TypePiece::kDevis)
    static_cast<COptionRelanceDevis*>(m_general)->SetValidityDate(&p.m_dateValidite);
  else
    m_general->SetDates(&p.m_dateRelance, &p.m_nouvelleDate);
  m_pieces->SetReportKey(GetWindowKey());
  return true;
}

void CPrintRelance::KeyRangeOf(const EIxIndex* index, SPreparePrintRelanceCmde& p, const DRubricTable* table) {
  sKeyRange& range = p.KeyRange();
  const int key = range.key;
  range = sKeyRange{};
  range.key = key;
  p.m_bounded = 0;
  if (!index || index->Count() == 0 || index->GetField(0) != P::TypePiece.id) return;
  CPiecePrintAll& documents = p.Documents();
  const uint8_t type = p.m_type;
  if (!documents.InitSegment(0, &range, &type, 2)) return;
  p.m_bounded = 1;
  if (index->Count() < 2) return;
  const DocumentListCriteria& c = p.m_criteria;
  // The segment after the type, with its bounds when the criteria give them.
  auto text = [&](int segment, const char* variable, const Chaine& low, const Chaine& high) {
    const std::vector<uint8_t> from = CPrintDlg::MakeKeyBound(low, variable, table, false);
    const std::vector<uint8_t> to = CPrintDlg::MakeKeyBound(high, variable, table, true);
    if (from.empty() || to.empty()) return false;
    return documents.InitSegment(segment, &range, from.data(), 0) && documents.InitSegment(segment, &range, to.data(), 1);
  };
  switch (index->GetField(1)) {
    case P::PrefixePiece.id: {
      const Chaine first(c.first.prefixe, sizeof c.first.prefixe, true), last(c.last.prefixe, sizeof c.last.prefixe, true);
      if (!c.optionsShown || first.IsEmpty() || last.IsEmpty() || !text(1, "PrefixePiece", first, last)) break;
      if (index->Count() > 2 && index->GetField(2) == P::NumeroPiece.id && c.first.numero != 0 && c.last.numero != 0) {
        documents.InitSegment(2, &range, &c.first.numero, 0);
        documents.InitSegment(2, &range, &c.last.numero, 1);
      }
      break;
    }
    case P::DatePiece.id:
      if (c.start.IsValid()) {
        EDate end = c.end;
        if (!end.IsValid()) end = EDate(9999, 12, 31);
        documents.InitSegment(1, &range, &c.start.GetSDate(), 0);
        documents.InitSegment(1, &range, &end.GetSDate(), 1);
      }
      break;
    case P::CodeTiers.id: {
      const bool sales = p.m_type >= TypePiece::kFactureAcompte;
      const Chaine low = sales ? Chaine(c.customer.codeDe, sizeof c.customer.codeDe, true)
                               : Chaine(c.supplier.codeDe, sizeof c.supplier.codeDe, true);
      const Chaine high = sales ? Chaine(c.customer.codeA, sizeof c.customer.codeA, true)
                                : Chaine(c.supplier.codeA, sizeof c.supplier.codeA, true);
      if (!low.IsEmpty() || !high.IsEmpty()) text(1, "CodeTiers", low, high);
      break;
    }
    default:
      // The currency codes: the currencies page gives their names only,
      // which the documents' filter tests.
      break;
  }
}

bool CPrintRelance::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  if (!CheckSavedCriteria(*this)) return false;
  SPreparePrintRelanceCmde& p = *m_provider;
  DocumentListCriteria& c = p.m_criteria;
  c.type = p.m_type;
  // The orders' page.
  if (p.m_type != TypePiece::kDevis) {
    p.m_pageCommande = m_general->IsShown();
    p.m_appliquerDate = m_general->m_applyNewDate;
    p.m_joursMini = std::clamp(m_general->m_minDays, 0, int(COptionCmdeClient::kMaxDays));
  }
  // The parties.
  c.customerPage = c.supplierPage = false;
  c.customer = ClientFilter{};
  c.supplier = SupplierFilter{};
  c.customerCondition.reset();
  c.supplierCondition.reset();
  if (m_customers && m_customers->IsShown()) {
    c.customer = m_customers->GetFilter();
    c.customerCondition = m_customers->GetCondition();
    c.customerPage = p.m_pageClient = true;
  }
  if (m_suppliers && m_suppliers->IsShown()) {
    c.supplier = m_suppliers->GetFilter();
    c.supplierCondition = m_suppliers->GetCondition();
    c.supplierPage = p.m_pageFournisseur = true;
  }
  // The documents: period, numbers, copies.
  c.start = p.m_dates.start;
  c.end = p.m_dates.end;
  c.optionsShown = m_pieces->IsShown();
  if (c.optionsShown) {
    if (!m_pieces->IsValid()) return false;
    c.first = p.m_dates.first;
    c.last = p.m_dates.last;
    p.m_exemplairesPiece = m_pieces->m_useDocumentCopies;
    p.m_nbCopies = static_cast<uint16_t>(m_pieces->m_copies);
  }
  ReadCurrencyPage(m_currencies, GetWindowKey(), p, c);
  p.KeyRange().key = GetSortKeyNumber();
  KeyRangeOf(GetSortIndex(), p, GetTable());
  return true;
}

// --- the command -----------------------------------------------------------------------------

int RelanceCommand(uint8_t type) {
  return type == TypePiece::kDevis                 ? kCommandeRelanceDevis
         : type == TypePiece::kCommandeFournisseur ? kCommandeRelanceFournisseurs
                                                   : kCommandeRelanceClients;
}

void RunRelancePieces(QWidget* parent, uint8_t type) {
  auto* provider = new SPreparePrintRelanceCmde(type);
  const uint8_t* company = EAppServices::CurrentSocieteRecord();
  const int ttcFlag = TypePiece::IsAchat(type) ? dict::Societe::ModelesTTCAchats.offset : dict::Societe::ModelesTTCVentes.offset;
  DocumentModelName(type, company && company[ttcFlag] != 0, *provider, nullptr, false);
  provider->SetModelPath(DocumentModelPath(*provider));
  Chaine title;
  std::unique_ptr<EIxIndex> index;
  {
    CPrintRelance dialog(provider, parent);
    dialog.exec();
    provider->m_answer = dialog.GetOutputCommand();
    title = FromQString(dialog.windowTitle());
    if (const EIxIndex* chosen = dialog.GetSortIndex()) index = std::make_unique<EIxIndex>(*chosen);
  }
  const int command = provider->m_answer;
  if (command != ID_REPORT_PRINT && command != ID_REPORT_PREVIEW && command != ID_REPORT_PDF &&
      command != ID_REPORT_EXPORT) {
    delete provider;
    return;
  }
  // A run that writes into the documents needs the command's right.
  if (provider->Writes() && !EWistral::HasRight(RelanceCommand(type))) {
    EAppServices::ShowTaskMessage(parent, TexteDocuments(kStringDroitRefuse), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    delete provider;
    return;
  }
  provider->SetDocumentTitle(title);
  SPrintOption* run = provider;
  if (!PrepareOutput(run, command, false, parent)) return;
  provider->StartComposite(title);
  // The run deletes the provider, which finishes the composite output.
  provider->RunReport(index.get(), PrintRelanceCallback, title, provider->GetComposite());
}
