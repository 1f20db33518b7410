#include "reports/payments/PrintReleves.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CHistDev.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Client.h"
#include "dict/GEcheance.h"
#include "dict/RelevePeriodique.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/COptionTraites.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/payments/ClientKeyRange.h"
#include "reports/payments/DueDates.h"
#include "reports/payments/PaymentsText.h"
#include "ui/controls/EComboDefaultDate.h"

namespace {

namespace G = dict::GEcheance;
namespace RP = dict::RelevePeriodique;
constexpr int kSectionFinPage = 5, kSectionFinEtat = 6;

// The customer-side due dates of `code`.
void DuClient(CGEcheance& dues, const char* code) {
  uint8_t key[1 + G::CodeTiers.width] = {};
  std::strncpy(reinterpret_cast<char*>(key + 1), code, sizeof key - 2);
  dues.SetKeyRange(1, key, sizeof key, key, sizeof key);
}

}  // namespace

// --- the providers ----------------------------------------------------------------------------

SPrintRelevesPeriodique::SPrintRelevesPeriodique() {
  m_tableId = CClient::kTableId;
  SetModelFamily(kFamille);
}

void SPrintRelevesPeriodique::CopyCriteresFrom(const SPrintRelevesPeriodique& run) {
  m_criteres = run.m_criteres;
  m_debut = run.m_debut;
  m_fin = run.m_fin;
  m_echeanceFrom = run.m_echeanceFrom;
  m_echeanceTo = run.m_echeanceTo;
  m_pieceFrom = run.m_pieceFrom;
  m_pieceTo = run.m_pieceTo;
  m_pageClient = run.m_pageClient;
  m_pagePieces = run.m_pagePieces;
  m_printEuro = run.m_printEuro;
  m_deviseDe = run.m_deviseDe;
  m_deviseA = run.m_deviseA;
  SetModelPath(run.GetModelPath());
  SetModelName(run.GetModelName());
  SetOutputKind(run.GetOutputKind());
  SetPrinterId(run.GetPrinterId());
  SetPrefOutputPathName(run.GetPrefOutputPathName());
  SetTraceOutput(run.GetTraceOutput());
  SetDocumentTitle(run.GetDocumentTitle());
  m_outputCommand = run.m_outputCommand;
}

SPreparePrintRelevesPeriodique::SPreparePrintRelevesPeriodique() { m_selectionRun = true; }

SPreparePrintRelevesPeriodique::~SPreparePrintRelevesPeriodique() {
  if (m_composite) {
    m_composite->UnlockAll();
    if (m_composite->IsOpen()) m_composite->Close();
  }
}

CompositeDoc* SPreparePrintRelevesPeriodique::StartComposite(const Chaine& title) {
  m_composite = std::make_unique<CompositeDoc>(title);
  m_composite->StartNew();
  m_composite->LockAll();
  return m_composite.get();
}

// --- the runs ---------------------------------------------------------------------------------

int OnPrepareReleves(SReport* handle) {
  auto& run = *static_cast<SPreparePrintRelevesPeriodique*>(handle->pProvider);
  TReportTralon report(handle);
  report.SetProgressText(TextePaiements(SPrintRelevesPeriodique::kStringFiltre));
  CClient clients;
  run.ApplyRangeTo(clients);
  if (run.m_pageClient) clients.SetFiltre(&run.m_criteres);
  CCondition* condition = run.m_customerCondition.get();
  const CGEcheance::Filtre filtre = run.Filtre();
  CGEcheance dues;
  dues.SetFiltre(&filtre);
  for (long pos = clients.GetFirst(); pos >= 0 && !report.IsCanceled(); pos = clients.GetNext()) {
    const auto* c = static_cast<const uint8_t*>(clients.GetBuffer());
    if (condition && !condition->Evaluate(c)) continue;
    const Chaine code(reinterpret_cast<const char*>(c + CClient::kCode), CClient::kCodeSize, true);
    DuClient(dues, code.GetString());
    // A customer with nothing left to pay gets no statement.
    bool due = false;
    for (long d = dues.GetFirst(); d >= 0 && !due; d = dues.GetNext())
      due = RecordGet<double>(static_cast<const uint8_t*>(dues.GetBuffer()), G::Reste.offset) != 0;
    if (!due) continue;
    auto* statement = new SPrintRelevesPeriodique;
    statement->CopyCriteresFrom(run);
    statement->m_customerCondition = run.m_customerCondition;
    statement->m_positionClient = pos;
    if (report.IsCanceled()) {
      delete statement;
      break;
    }
    PrintReport(run.GetDocumentTitle(), PrintReleve, statement, run.GetComposite(), run.m_outputCommand);
    const Chaine name(reinterpret_cast<const char*>(c + CClient::kNom), CClient::kNomSize, true);
    report.SetProgressText(Chaine((std::string(code.GetString()) + " / " + name.GetString()).c_str()));
  }
  return 0;
}

namespace {

class Releve {
 public:
  explicit Releve(SReport* handle)
      : m_statement(*static_cast<SPrintRelevesPeriodique*>(handle->pProvider)), m_report(handle) {}

  int Run() {
    SPrintRelevesPeriodique& s = m_statement;
    const bool local = s.m_printEuro != 0;
    std::vector<uint8_t> options(RP::kSize, 0);
    options[RP::DeviseLocale.offset] = local ? 1 : 0;
    RecordPut<EDate>(options.data(), RP::DateDebut.offset, s.m_debut);
    RecordPut<EDate>(options.data(), RP::DateFin.offset, s.m_fin);
    s.AddOptionsRubric(options.data(), static_cast<int>(options.size()));
    s.AddInfosRubrics();
    m_clients.SetChargerContacts(true);
    for (EDataTable* table : std::initializer_list<EDataTable*>{&m_clients, &m_dues, &m_devises})
      AddRubricToReport(table->GetRubric()->GetName(), table->GetBuffer(), s.GetEngineParams());
    if (m_clients.RePos(s.m_positionClient) < 0) return 0;
    const auto* c = static_cast<const uint8_t*>(m_clients.GetBuffer());
    const CGEcheance::Filtre filtre = s.Filtre();
    m_dues.SetFiltre(&filtre);
    m_dues.SetDevises(s.m_deviseDe, s.m_deviseA);
    DuClient(m_dues, Chaine(reinterpret_cast<const char*>(c + CClient::kCode), CClient::kCodeSize, true).GetString());
    m_totals.assign(static_cast<size_t>(m_dues.GetRubric()->GetRecordSize()), 0);
    char company[CHistDev::kTailleCode] = {};
    CHistDev::GetDeviseDossier(company);
    int printed = 0;
    Chaine current;
    for (long pos = m_dues.GetFirst(); pos >= 0; pos = m_dues.GetNext()) {
      const auto* e = static_cast<const uint8_t*>(m_dues.GetBuffer());
      if (RecordGet<double>(e, G::Reste.offset) == 0) continue;
      const Chaine devise = local ? Chaine(company) : DeviseEcheance(e);
      if (printed == 0) {
        current = devise;
        Devise(current);
      } else if (!local && devise != current) {
        // The total of the currency ends its pages.
        if (!Total(printed)) return 1;
        m_report.ReplaceSection(kSectionFinPage, 2);
        m_report.EndPage();
        m_report.ReplaceSection(kSectionFinPage, kSectionFinPage);
        std::fill(m_totals.begin(), m_totals.end(), 0);
        printed = 0;
        current = devise;
        Devise(current);
        m_report.StartPage();
      }
      if (!m_report.StartAndPlay(0)) return 1;
      Ajouter(e, printed == 0);
      ++printed;
    }
    if (printed == 0) return 0;
    if (!Total(printed)) return 1;
    m_report.ReplaceSection(kSectionFinEtat, 2);
    return m_report.End() ? 0 : 1;
  }

 private:
  void Devise(const Chaine& code) {
    char key[CDevises::kTailleCode] = {};
    std::strncpy(key, code.GetString(), sizeof key - 1);
    if (m_devises.GetEqual(0, key, sizeof key) < 0) m_devises.InitBuffer();
  }
  void Ajouter(const uint8_t* e, bool first) {
    uint8_t* t = m_totals.data();
    for (const DFieldLayout* field : {&G::Montant, &G::MontantDevise, &G::MontantRegle, &G::MontantRegleDevise, &G::Reste,
                                      &G::ResteDevise, &G::Montant2, &G::MontantRegle2, &G::Reste3})
      RecordPut<double>(t, field->offset, RecordGet<double>(t, field->offset) + RecordGet<double>(e, field->offset));
    if (first) {
      t[G::TypePiece.offset] = e[G::TypePiece.offset];
      std::memcpy(t + G::PrefixePiece.offset, e + G::PrefixePiece.offset, G::PrefixePiece.width);
      RecordPut<int32_t>(t, G::NumeroPiece.offset, RecordGet<int32_t>(e, G::NumeroPiece.offset));
      std::memcpy(t + G::CodeDevise.offset, e + G::CodeDevise.offset, G::CodeDevise.width);
      std::memcpy(t + G::CodeDevisePiece.offset, e + G::CodeDevisePiece.offset, G::CodeDevisePiece.width);
    }
  }
  // The total of the current currency in the due dates' rubric.
  bool Total(int printed) {
    uint8_t* t = m_totals.data();
    // Several documents: the total names none.
    if (printed > 1) {
      t[G::TypePiece.offset] = 0;
      std::memset(t + G::PrefixePiece.offset, 0, G::PrefixePiece.width);
      RecordPut<int32_t>(t, G::NumeroPiece.offset, 0);
    }
    const int decimals = EAppServices::CurrentDecimals().amounts;
    double rest = RecordGet<double>(t, G::Reste.offset), converted = RecordGet<double>(t, G::Reste3.offset);
    FormatAmount(rest, decimals, true).CopyToBuffer(reinterpret_cast<char*>(t + G::Reste2.offset), G::Reste2.width);
    FormatAmount(converted, decimals, true).CopyToBuffer(reinterpret_cast<char*>(t + G::ResteConv.offset), G::ResteConv.width);
    m_dues.SaveBuffer();
    std::memcpy(m_dues.GetBuffer(), t, m_totals.size());
    const bool played = m_report.StartAndPlay(1) != 0;
    m_dues.RestoreBuffer();
    return played;
  }

  SPrintRelevesPeriodique& m_statement;
  TReportTralon m_report;
  CClient m_clients;
  CGEcheanceReleve m_dues;
  CDevises m_devises;
  std::vector<uint8_t> m_totals;
};

}  // namespace

int PrintReleve(SReport* handle) {
  Releve statement(handle);
  return statement.Run();
}

// --- the dialog -------------------------------------------------------------------------------

COptionPeriodeReleve::COptionPeriodeReleve(QWidget* parent)
    : COptionPeriode(IDD, ToQString(Chaine("Général")), hasDynamicSort | hasFilter | hasAscending | hasModel, parent) {}

void COptionPeriodeReleve::OnInitDialog() {
  if (IsInitialised()) return;
  if (HasControl(hasDynamicSort) && !GetSortCombo()) SetSortCombo(new CTriVariableComboPrintStatClient(this));
  COptionPeriode::OnInitDialog();
}

CPrintReleveDlg::CPrintReleveDlg(SPrintRelevesPeriodique* provider, QWidget* parent)
    : CPrintDlg(CClient::kTableId, provider, 0, parent), m_provider(provider) {
  provider->m_criteres = ClientFilter{};
  provider->m_debut = provider->m_fin = Today();
  provider->m_echeanceFrom = provider->m_echeanceTo = Today();
  provider->m_pieceFrom = provider->m_pieceTo = SNoPiece{};
  provider->m_pageClient = provider->m_pagePieces = false;
  m_general = new COptionPeriodeReleve;
  m_pieces = new COptionTraites;
  m_customers = new COptionClient;
  m_currencies = new COptionPrintDevises;
  AddOptionPage(m_general);
  AddOptionPage(m_pieces);
  AddOptionPage(m_customers);
  AddOptionPage(m_currencies);
  const Chaine title = TextePaiements(SPrintRelevesPeriodique::kStringTitre);
  SetReportName(title);
  setWindowTitle(ToQString(title));
}

bool CPrintReleveDlg::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  SetAdvancedExportEnabled(false);
  const Chaine key = GetWindowKey();
  m_general->SetPeriode(&m_provider->m_debut, &m_provider->m_fin, key);
  // The statements open on the documents of the day until a period is kept.
  if (!ReportKey(key)["Période"].Exist() && m_general->GetPeriodCombo()) m_general->GetPeriodCombo()->setCurrentIndex(0);
  m_pieces->SetProvider(m_provider, key);
  return true;
}

bool CPrintReleveDlg::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  if (!CheckSavedCriteria(*this)) return false;
  SPrintRelevesPeriodique& p = *m_provider;
  p.m_pageClient = m_customers->IsShown();
  p.m_customerCondition.reset();
  if (p.m_pageClient) {
    p.m_criteres = m_customers->GetFilter();
    p.m_customerCondition = m_customers->GetCondition();
  }
  p.m_pagePieces = m_pieces->IsShown();
  if (m_currencies->IsShown()) {
    const bool local = m_currencies->IsLocalCurrency();
    p.m_printEuro = local ? 1 : 0;
    p.m_deviseDe = local ? Chaine() : m_currencies->GetFirstLabel();
    p.m_deviseA = local ? Chaine() : m_currencies->GetLastLabel();
  } else {
    p.m_printEuro = ReportKey(GetWindowKey())["DeviseLocale"].Get(1u) != 0 ? 1 : 0;
  }
  p.KeyRange().key = GetSortKeyNumber();
  KeyRangeClients(GetSortIndex(), p, p.m_criteres);
  return true;
}

void ImprimerReleves(QWidget* parent) {
  auto* run = new SPreparePrintRelevesPeriodique;
  const Chaine title = TextePaiements(SPrintRelevesPeriodique::kStringTitre);
  run->SetDocumentTitle(title);
  int command = 0;
  std::unique_ptr<EIxIndex> index;
  {
    CPrintReleveDlg dialog(run, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
    if (const EIxIndex* chosen = dialog.GetSortIndex()) index = std::make_unique<EIxIndex>(*chosen);
  }
  // The statements have no export.
  if (command == ID_REPORT_EXPORT || !PrepareTempOutput(*run, command, title, false)) {
    delete run;
    return;
  }
  run->StartComposite(TextePaiements(SPrintRelevesPeriodique::kStringComposite));
  run->RunReport(index.get(), OnPrepareReleves, TextePaiements(payments_text::kApercu) + title, run->GetComposite());
}
