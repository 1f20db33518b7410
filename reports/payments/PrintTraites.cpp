#include "reports/payments/PrintTraites.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/TypePiece.h"
#include "dict/GEcheance.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "framework/tervil/CCondition.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionRemiseVirement.h"
#include "reports/framework/COptionTraites.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "ui/controls/EComboDefaultDate.h"
#include "reports/payments/PaymentsRun.h"
#include "reports/payments/PaymentsText.h"

namespace {

namespace E = dict::GEcheance;
constexpr const char kEuro[] = "EUR";

// Whether the due date in `e` is paid by a mode that prints bills.
bool EstTraite(CModeRegl& modes, const uint8_t* e) {
  char code[CModeRegl::kTailleCode] = {};
  std::memcpy(code, e + E::CodeModeRegl.offset, std::min<int>(E::CodeModeRegl.width, sizeof code - 1));
  if (code[0] == 0 || modes.GetEqual(0, code, sizeof code) < 0) return false;
  const auto* m = static_cast<const uint8_t*>(modes.GetBuffer());
  return m[CModeRegl::kNature] == CModeRegl::natLettreChange && m[CModeRegl::kImpressionTraite] != 0;
}

}  // namespace

// --- the dialog -------------------------------------------------------------------------------

CDlgPrintTraites::CDlgPrintTraites(SPrintTraites* provider, QWidget* parent)
    : CPrintDlg(E::kTableId, provider, 0, parent), m_provider(provider) {
  provider->m_criteres = ClientFilter{};
  provider->m_debut = provider->m_fin = Today();
  provider->m_echeanceFrom = provider->m_echeanceTo = Today();
  provider->m_pieceFrom = provider->m_pieceTo = SNoPiece{};
  provider->m_pageClient = provider->m_pagePieces = false;
  m_general = new COptionTraite;
  m_pieces = new COptionTraites;
  m_customers = new COptionClient;
  AddOptionPage(m_general);
  AddOptionPage(m_pieces);
  AddOptionPage(m_customers);
  const Chaine title = TextePaiements(kStringTitre);
  SetReportName(title);
  setWindowTitle(ToQString(title));
}

CDlgPrintTraites::~CDlgPrintTraites() = default;

bool CDlgPrintTraites::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  SetAdvancedExportEnabled(false);
  const Chaine key = GetWindowKey();
  m_general->SetPeriode(&m_provider->m_debut, &m_provider->m_fin, key);
  // The bills open on the documents of the day until a period is kept.
  if (!ReportKey(key)["Période"].Exist() && m_general->GetPeriodCombo())
    m_general->GetPeriodCombo()->setCurrentIndex(0);
  m_pieces->SetProvider(m_provider, key);
  return true;
}

void CDlgPrintTraites::RestoreSortOptions() {
  CPrintDlg::RestoreSortOptions();
  const EIxIndex byType(0, {E::TypePiece.id});
  SetSortIndex(&byType, false);
}

bool CDlgPrintTraites::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  if (!CheckSavedCriteria(*this)) return false;
  SPrintTraites& p = *m_provider;
  p.m_pageClient = m_customers->IsShown();
  p.m_customerCondition.reset();
  if (p.m_pageClient) {
    p.m_criteres = m_customers->GetFilter();
    p.m_customerCondition = m_customers->GetCondition();
  }
  // The period page's saved filter is the due dates' condition.
  p.SetCondition(m_general->GetCondition());
  p.m_pagePieces = m_pieces->IsShown();
  // The key of the order chosen, bounded on the invoices (or the customer
  // side) when it begins with the document type (or the party kind).
  sKeyRange& range = p.KeyRange();
  range = sKeyRange{};
  range.key = GetSortKeyNumber();
  p.m_bounded = 0;
  const EIxIndex* index = GetSortIndex();
  if (index && index->Count() > 0) {
    CGEcheance table;
    if (index->GetField(0) == E::Origine.id) {
      const uint8_t client = 0;
      if (table.InitSegment(0, &range, &client, 2)) p.m_bounded = 1;
      if (index->Count() > 1 && index->GetField(1) == E::CodeTiers.id &&
          (p.m_criteres.codeDe[0] || p.m_criteres.codeA[0])) {
        const std::vector<uint8_t> from =
            MakeKeyBound(Chaine(p.m_criteres.codeDe), "CodeTiers", GetTable(), false);
        const std::vector<uint8_t> to = MakeKeyBound(Chaine(p.m_criteres.codeA), "CodeTiers", GetTable(), true);
        if (!from.empty() && !to.empty()) {
          table.InitSegment(1, &range, from.data(), 0);
          table.InitSegment(1, &range, to.data(), 1);
        }
      }
    } else if (index->GetField(0) == E::TypePiece.id) {
      const uint8_t facture = TypePiece::kFacture;
      if (table.InitSegment(0, &range, &facture, 2)) p.m_bounded = 1;
      if (index->Count() > 1 && index->GetField(1) == E::DateEcheance.id && p.m_pagePieces &&
          p.m_echeanceTo.IsValid()) {
        table.InitSegment(1, &range, &p.m_echeanceFrom.GetSDate(), 0);
        table.InitSegment(1, &range, &p.m_echeanceTo.GetSDate(), 1);
      }
    }
  }
  return true;
}

// --- the run ----------------------------------------------------------------------------------

int PrintTraites(SReport* handle) {
  auto& p = *static_cast<SPrintTraites*>(handle->pProvider);
  TReportTralon report(handle);
  CGEcheance echeances;
  CClient clients;
  CModeRegl modes;
  const CGEcheance::Filtre filtre = p.Filtre();
  p.AddOptionsRubric(nullptr, 0);
  p.AddInfosRubrics();
  AddRubricToReport(clients.GetRubric()->GetName(), clients.GetBuffer(), p.GetEngineParams());
  AddRubricToReport(echeances.GetRubric()->GetName(), echeances.GetBuffer(), p.GetEngineParams());
  p.ApplyRangeTo(echeances);
  clients.SetChargerContacts(true);
  clients.SetFiltre(&p.m_criteres);
  CCondition* condition = p.GetCondition();
  CCondition* customerCondition = p.m_customerCondition.get();
  for (long pos = echeances.GetFirst(); pos >= 0; pos = echeances.GetNext()) {
    const auto* e = static_cast<const uint8_t*>(echeances.GetBuffer());
    if (e[E::CodeModeRegl.offset] == 0 || RecordGet<double>(e, E::Reste.offset) == 0) continue;
    echeances.SetFiltre(&filtre);
    const bool inFilter = echeances.CGEcheance::IsInFilter();
    echeances.SetFiltre(nullptr);
    if (!inFilter || (condition && !condition->Evaluate(e))) continue;
    if (!EstTraite(modes, e)) continue;
    if (Chaine(reinterpret_cast<const char*>(e + E::CodeDevise.offset), E::CodeDevise.width, true) != kEuro) continue;
    char code[CClient::kCodeSize] = {};
    std::memcpy(code, e + E::CodeTiers.offset, std::min<int>(E::CodeTiers.width, sizeof code) - 1);
    const bool found = clients.GetEqual(0, code, sizeof code) >= 0;
    // A customer that no longer exists does not keep its bill back.
    if (found && p.m_pageClient) {
      if (!clients.IsInFilter()) continue;
      if (customerCondition && !customerCondition->Evaluate(clients.GetBuffer())) continue;
    }
    if (!found) clients.InitBuffer();
    if (!report.StartAndPlay(0)) return 1;
  }
  if (!report.IsStarted() && !report.Start()) return 1;
  return report.End() ? 0 : 1;
}

void RunTraites(QWidget* parent) {
  RunPaymentReport<CDlgPrintTraites, SPrintTraites>(parent, E::kTableId, TextePaiements(CDlgPrintTraites::kStringFamille).GetString(),
                                                     CDlgPrintTraites::kStringTitre, PrintTraites);
}
