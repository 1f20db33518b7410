#include "reports/lists/PrintFournisseurs.h"

#include <algorithm>
#include <cstring>

#include "dict/Fourn.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionEtiquettes.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/ReportCommand.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/lists/PartyListRun.h"

// --- the provider --------------------------------------------------------------------------

SPrintFournisseurs::SPrintFournisseurs() : m_fourns(std::make_unique<CFourn>()) {
  m_tableId = CFourn::kTableId;
}

SPrintFournisseurs::~SPrintFournisseurs() {
  // The table must not keep pointers to the criteria past them.
  m_fourns->SetFiltre(nullptr);
  m_fourns->SetFilter(nullptr, 0);
  m_fourns->SetCondition(nullptr);
}

void SPrintFournisseurs::AttachCriteria(std::shared_ptr<CCondition> condition) {
  m_supplierCondition = std::move(condition);
  m_fourns->SetCondition(m_supplierCondition.get());
  m_fourns->SetFiltre(&m_criteria);
  m_fourns->SetFilter(this, 0);
  m_criteriaAttached = true;
}

// --- the pages and the dialog --------------------------------------------------------------

COptionFicheFourn::COptionFicheFourn(QWidget* parent)
    : COptionDefault(IDD, ToQString(Chaine("Général")),
                     hasSelection | hasDynamicSort | hasAscending | hasFilter | hasModel, parent) {}

Chaine CDlgOptionFournisseurs::ReportNameOf(bool labels) {
  return FromQString(LoadText(kStringReportName) + LoadText(labels ? kStringLabels : kStringList));
}

Chaine CDlgOptionFournisseurs::PreviewTitleOf(bool labels) {
  return FromQString(LoadText(kStringPreview) + LoadText(labels ? kStringLabels : kStringList));
}

CDlgOptionFournisseurs::CDlgOptionFournisseurs(SPrintFournisseurs* provider, QWidget* parent)
    : CPrintDlg(CFourn::kTableId, provider, 0, parent), m_provider(provider) {
  // The criteria start empty: every supplier, whatever its state.
  provider->m_criteria = SupplierFilter();
  if (provider->m_labels) {
    m_labelPage = new COptionEtiquettes;
    m_labelPage->ModeArticles = false;
    m_labelPage->NbExemplaires = std::clamp<int>(provider->m_copies, SPrintFournisseurs::kMinCopies,
                                                 SPrintFournisseurs::kMaxCopies);
    AddOptionPage(m_labelPage);
  } else {
    m_general = new COptionFicheFourn;
    AddOptionPage(m_general);
  }
  m_suppliers = new COptionFournisseur;
  AddOptionPage(m_suppliers);
  SetReportName(ReportNameOf(provider->m_labels != 0));
  setWindowTitle(ToQString(GetReportName()));
}

bool CDlgOptionFournisseurs::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  // A label run has no advanced export.
  if (m_provider->m_labels) SetAdvancedExportEnabled(false);
  return true;
}

bool CDlgOptionFournisseurs::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  if (m_labelPage && !m_labelPage->IsValid()) return false;
  if (!CheckSavedCriteria(*this)) return false;
  SPrintFournisseurs& p = *m_provider;
  p.m_criteria = SupplierFilter();
  if (m_suppliers->IsShown()) {
    p.m_criteria = m_suppliers->GetFilter();
    p.AttachCriteria(m_suppliers->GetCondition());
  }
  // The key of the order chosen, bounded by the range of its first field.
  const EIxIndex* order = GetSortIndex();
  SetListOrder(p, p.Fournisseurs(), order);
  if (p.HasCriteria()) SupplierKeyRange(order, p, p.m_criteria);
  p.m_copies = ApplyListCopies(p, p.m_labels ? m_labelPage : nullptr);
  return true;
}

// --- the run -------------------------------------------------------------------------------

namespace {

// The tables a run reads beside the suppliers.
struct SupplierRun : PartyListAnnexes {
  void FindAnnexes(const char* code) { PartyListAnnexes::FindAnnexes(CMemos::memoFournisseur, CImages::imageFournisseur, code); }

  // The main contact, else the first; the billing address, else the
  // pickup one, else the first.
  void PositionForLabel(const uint8_t* supplier, const char* code) {
    if (contacts.GetContactFactFourn(supplier) < 0) {
      contacts.SetRangeFourn(code);
      if (contacts.GetFirst() < 0) contacts.InitBuffer();
    }
    if (addresses.GetAdresseCommandeFourn(supplier) < 0 && addresses.GetAdresseEnlevementFourn(supplier) < 0) {
      addresses.SetRangeFourn(code);
      if (addresses.GetFirst() < 0) addresses.InitBuffer();
    }
  }
};

}  // namespace

int PrintFournisseursCallback(SReport* handle) {
  auto* provider = static_cast<SPrintFournisseurs*>(handle->pProvider);
  TReportTralon report(handle);
  const bool labels = provider->m_labels != 0;
  if (labels)
    provider->AddOptionsRubric(nullptr, 0);
  else
    provider->AddOptionsRubric(&provider->m_criteria, static_cast<int>(sizeof provider->m_criteria));
  CFourn& fourns = provider->Fournisseurs();
  provider->ApplyRangeTo(fourns);
  provider->AddInfosRubrics();
  SupplierRun run;
  RegisterListTable(fourns, *provider);
  run.Register(*provider);
  // The supplier's record carries its main contact.
  fourns.SetChargerContacts(true);
  const int copies = std::clamp<int>(provider->m_copies, SPrintFournisseurs::kMinCopies, SPrintFournisseurs::kMaxCopies);

  bool played = true;
  auto printOne = [&]() {
    auto* record = static_cast<const uint8_t*>(fourns.GetBuffer());
    char code[CFourn::kTailleCode + 1] = {};
    std::memcpy(code, record + CFourn::kCode, CFourn::kTailleCode);
    run.FindAnnexes(code);
    if (labels) run.PositionForLabel(record, code);
    // Every copy is played; the last one decides.
    for (int i = 0; i < copies; ++i) played = report.StartAndPlay(SPrintFournisseurs::sectionFournisseur) != 0;
    if (played && !labels) {
      run.contacts.SetRangeFourn(code);
      played = PlayListDependents(report, run.contacts, SPrintFournisseurs::sectionAvantContacts,
                              SPrintFournisseurs::sectionContact, SPrintFournisseurs::sectionApresContacts);
      if (played) {
        run.addresses.SetRangeFourn(code);
        played = PlayListDependents(report, run.addresses, SPrintFournisseurs::sectionAvantAdresses,
                                SPrintFournisseurs::sectionAdresse, SPrintFournisseurs::sectionApresAdresses);
      }
    }
    run.DeletePicture();
    return played;
  };

  if (provider->m_printSelection && !provider->Selection().empty()) {
    for (int32_t position : provider->Selection()) {
      if (fourns.RePos(position) < 0) continue;
      if (!printOne()) break;
    }
  } else {
    for (long position = fourns.GetFirst(); position >= 0; position = fourns.GetNext())
      if (!printOne()) break;
  }
  if (!played) return 1;
  // An empty table or a selection of suppliers gone still ends the run.
  if (!report.EnsureStarted()) return 1;
  report.End();
  return 0;
}

// --- the builder ---------------------------------------------------------------------------

SPrintFournisseurs* NewFournisseursProvider(const std::vector<int32_t>* selection, bool labels) {
  auto* provider = new SPrintFournisseurs;
  provider->m_copies = 1;
  provider->m_labels = labels ? 1 : 0;
  provider->SetModelFamily(labels ? kFamilleFournisseursEtiquettes : kFamilleFournisseursListe);
  // The print document is titled by the model family: its PDF is named
  // after it.
  provider->SetDocumentTitle(provider->GetModelFamily());
  if (selection) provider->Selection() = *selection;
  return provider;
}

void PrintFournisseurs(const std::vector<int32_t>* selection, bool labels, QWidget* parent) {
  SPrintFournisseurs* provider = NewFournisseursProvider(selection, labels);
  RunReportDialog<CDlgOptionFournisseurs>(provider, parent, PrintFournisseursCallback,
                                          CDlgOptionFournisseurs::PreviewTitleOf(labels));
}
