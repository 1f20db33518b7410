#include "reports/payments/PrintRemises.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <vector>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CSociete.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CTQtemp.h"
#include "business/parties/CBanque.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "dict/Banque.h"
#include "dict/Paiement.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionRemiseBq.h"
#include "reports/framework/COptionRemiseVirement.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/payments/PaymentsRun.h"
#include "reports/payments/PaymentsText.h"
#include "ui/controls/GSpinButton.h"

namespace {

namespace P = dict::Paiement;
constexpr int kEspeces = 4;           // the payment kind of cash

bool MemeRemise(const uint8_t* a, const uint8_t* b) {
  return std::memcmp(a + P::PrefixeRemise.offset, b + P::PrefixeRemise.offset, P::PrefixeRemise.width) == 0 &&
         RecordGet<int32_t>(a, P::NumeroRemise.offset) == RecordGet<int32_t>(b, P::NumeroRemise.offset);
}

// Reads `table` by key 0 on the text of `field` of `record`.
void LireCode(EDataTable& table, const uint8_t* record, const DFieldLayout& field, int width) {
  std::vector<char> key(static_cast<size_t>(width), 0);
  std::memcpy(key.data(), record + field.offset, std::min(field.width, width - 1));
  if (table.GetEqual(0, key.data(), width) < 0) table.InitBuffer();
}

// The document of a payment that records none: that of its due-date
// links (the last one read).
void DocumentDesLiens(CEchLink& liens, uint8_t* p, uint8_t kind) {
  if (RecordGet<int32_t>(p, P::NumeroPiece.offset) != 0 || p[P::PrefixePiece.offset] != 0) return;
  uint8_t key[CEchLink::kTailleClePaiement] = {};
  key[0] = kind;
  std::memcpy(key + CEchLink::kCodeTiers, p + P::CodeTiers.offset, P::CodeTiers.width);
  std::memcpy(key + CEchLink::kNumPaiement, p + P::NumPaiement.offset, 4);
  std::memcpy(key + CEchLink::kPosPaiement, p + P::PosPaiement.offset, 8);
  liens.SetKeyRange(CEchLink::kCleLien, key, sizeof key, key, sizeof key);
  for (long pos = liens.GetFirst(); pos >= 0; pos = liens.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
    std::memcpy(p + P::PrefixePiece.offset, l + CEchLink::kPrefixePiece, P::PrefixePiece.width);
    RecordPut<int32_t>(p, P::NumeroPiece.offset, RecordGet<int32_t>(l, CEchLink::kNumeroPiece));
  }
}

// One slip run: the remittances of the payments read, each closed by its
// end and its breakdown by payment mode.
class Bordereau {
 public:
  Bordereau(SReport* handle, SPrintOption& provider, EDataTable& payments, bool suppliers)
      : m_provider(provider), m_report(handle), m_payments(payments), m_suppliers(suppliers) {
    m_provider.AddInfosRubrics();
    auto add = [this](EDataTable& table) {
      AddRubricToReport(table.GetRubric()->GetName(), table.GetBuffer(), m_provider.GetEngineParams());
    };
    add(m_payments);
    add(m_breakdown);
    add(m_banks);
    add(m_modes);
    if (suppliers)
      add(m_fournisseurs);
    else
      add(m_clients);
    add(m_devises);
    m_breakdown.SeekCode(CTQtemp::kTypeCompte);
  }

  // The payment in the buffer, after its remittance's records were read:
  // one line, added to its mode.
  bool Ligne(uint8_t* p, uint8_t linkKind) {
    LireCode(m_modes, p, P::CodeModeRegl, CModeRegl::kTailleCode);
    DocumentDesLiens(m_liens, p, linkKind);
    if (!m_report.StartAndPlay(0)) return false;
    char mode[CTQtemp::kTailleCode] = {};
    std::memcpy(mode, p + P::CodeModeRegl.offset, std::min<int>(P::CodeModeRegl.width, sizeof mode - 1));
    m_breakdown.Cumulate(CTQtemp::kTypeCompte, mode, RecordGet<double>(p, P::MontantDevise.offset),
                         RecordGet<double>(p, P::Montant.offset));
    return true;
  }
  void Tiers(const uint8_t* p) {
    if (m_suppliers)
      LireCode(m_fournisseurs, p, P::CodeTiers, CFourn::kTailleCode);
    else
      LireCode(m_clients, p, P::CodeTiers, CClient::kCodeSize);
  }
  void Banque(const uint8_t* p) { LireCode(m_banks, p, P::CodeBanque, CBanque::kTailleCode); }
  void Devise(const uint8_t* p) { LireCode(m_devises, p, P::CodeDevise, CDevises::kTailleCode); }
  CBanque& Banks() { return m_banks; }

  // The end of a remittance over a payment record of its fields cleared,
  // then its breakdown; false when a section was refused.
  bool FinVide() {
    m_payments.SaveBuffer();
    auto* p = static_cast<uint8_t*>(m_payments.GetBuffer());
    // The stored fields; what follows them is computed.
    for (DDicoBase* item = m_payments.GetRubric()->GetFirstChild(DDicoBase::browseVariables); item;
         item = item->GetNextItem()) {
      const auto* variable = static_cast<const DVariable*>(item);
      if (variable->GetOffset() + variable->GetSize() <= P::ResteAAffecter.offset)
        std::memset(p + variable->GetOffset(), 0, static_cast<size_t>(variable->GetSize()));
    }
    const bool played = Fin();
    m_payments.RestoreBuffer();
    return played && Ventilation();
  }
  // The end of a remittance over the payment in the buffer.
  bool Fin() {
    m_breakdown.InitBuffer();
    return m_report.StartAndPlay(1) != 0;
  }
  // The breakdown by payment mode of the remittance, its records emptied.
  bool Ventilation() {
    double totals[3] = {};
    std::vector<long> done;
    bool first = true;
    for (long pos = m_breakdown.GetFirst(); pos >= 0; pos = m_breakdown.GetNext()) {
      if (first && !m_report.StartAndPlay(2)) return false;
      first = false;
      const auto* t = static_cast<const uint8_t*>(m_breakdown.GetBuffer());
      LireCode(m_modes, t, dict::TQtemp::Code, CModeRegl::kTailleCode);
      if (!m_report.StartAndPlay(3)) return false;
      m_breakdown.AddTotalsTo(totals);
      done.push_back(pos);
    }
    for (long pos : done) m_breakdown.DeleteOne(pos);
    m_breakdown.InitBuffer();
    auto* t = static_cast<uint8_t*>(m_breakdown.GetBuffer());
    RecordPut<double>(t, CTQtemp::kMontant1, totals[0]);
    RecordPut<double>(t, CTQtemp::kMontant2, totals[1]);
    RecordPut<double>(t, CTQtemp::kMontant3, totals[2]);
    return m_report.StartAndPlay(4) != 0;
  }
  TReportTralon& Report() { return m_report; }

 private:
  SPrintOption& m_provider;
  TReportTralon m_report;
  EDataTable& m_payments;
  bool m_suppliers;
  CTQtemp m_breakdown;
  CModeRegl m_modes;
  CClient m_clients;
  CFourn m_fournisseurs;
  CBanque m_banks;
  CEchLink m_liens;
  CDevises m_devises;
};

// The reprints: every payment read, a remittance closed when the next one
// starts (before that one's currency is read, so that the end shows the
// currency of the remittance it closes).
int Reimprimer(SReport* handle, SPrintRemiseBanque& provider, CPaiement& payments, bool suppliers) {
  Bordereau slip(handle, provider, payments, suppliers);
  provider.ApplyRangeTo(payments);
  std::vector<uint8_t> current;
  for (long pos = payments.GetFirst(); pos >= 0; pos = payments.GetNext()) {
    auto* p = static_cast<uint8_t*>(payments.GetBuffer());
    if (!current.empty() && !MemeRemise(current.data(), p)) {
      if (slip.FinVide()) slip.Report().EndPage();
      current.clear();
    }
    if (current.empty()) current.assign(p, p + P::ResteAAffecter.offset);
    slip.Devise(p);
    slip.Banque(p);
    slip.Tiers(p);
    slip.Ligne(p, suppliers ? kOriginePaiementAchat : 0);
  }
  if (current.empty()) return 1;
  if (!slip.FinVide()) return 1;
  return slip.Report().End() ? 0 : 1;
}

// Bounds a segment of `range` on the payments (its bytes raw).
void Segment(const EDataTable& table, sKeyRange& range, int segment, const void* low, const void* high) {
  table.InitSegment(segment, &range, low, 0);
  table.InitSegment(segment, &range, high, 1);
}

}  // namespace

bool RemiseDansCriteres(const uint8_t* p, const SPrintRemiseBanque& c) {
  const EDate date = RecordGet<EDate>(p, P::DateRemise.offset);
  if (c.m_dateFrom.IsValid() && date < c.m_dateFrom) return false;
  if (c.m_dateTo.IsValid() && date > c.m_dateTo) return false;
  char prefix[5] = {}, from[5] = {}, to[5] = {};
  std::memcpy(prefix, p + P::PrefixeRemise.offset, 4);
  std::memcpy(from, c.m_remiseFrom.prefixe, 4);
  std::memcpy(to, c.m_remiseTo.prefixe, 4);
  if (from[0] && std::strcmp(prefix, from) < 0) return false;
  if (to[0] && std::strcmp(prefix, to) > 0) return false;
  if (std::strcmp(from, to) == 0 && (c.m_remiseFrom.numero != 0 || c.m_remiseTo.numero != 0)) {
    const int32_t number = RecordGet<int32_t>(p, P::NumeroRemise.offset);
    if (number < c.m_remiseFrom.numero || number > c.m_remiseTo.numero) return false;
  }
  return true;
}

bool CPrintRemiseBq::IsInFilter() {
  if (!CPaiement::IsInFilter()) return false;
  const auto* p = static_cast<const uint8_t*>(GetBuffer());
  if (p[P::Origine.offset] > 1) return false;
  const uint8_t type = p[P::TypePiece.offset];
  if (type != 0 && type < 20) return false;
  if (p[P::PrefixeRemise.offset] == 0 && RecordGet<int32_t>(p, P::NumeroRemise.offset) == 0) return false;
  if (p[P::Nature.offset] == kEspeces) return false;
  // At a register, the remittances made at another register are not its own.
  if (EAppServices* app = EAppServices::Get(); app && app->IsFrontOffice() && p[P::RemisEnBanque.offset]) {
    const Chaine till(reinterpret_cast<const char*>(p + P::Code.offset), P::Code.width, true);
    if (!till.EqualsNoCase(app->GetCodeCaisse())) return false;
  }
  return !m_criteria || RemiseDansCriteres(p, *m_criteria);
}

bool CPrintRemiseVirement::IsInFilter() {
  if (!CPaiement::IsInFilter()) return false;
  const auto* p = static_cast<const uint8_t*>(GetBuffer());
  if (p[P::Origine.offset] != kOriginePaiementAchat) return false;
  if (static_cast<int8_t>(p[P::TypePiece.offset]) >= 20) return false;
  return !m_criteria || RemiseDansCriteres(p, *m_criteria);
}

int PrintRemiseBanqueCbk(SReport* handle) {
  auto& provider = *static_cast<SPrintRemiseBanque*>(handle->pProvider);
  CPrintRemiseBq payments;
  payments.SetCriteres(&provider);
  return Reimprimer(handle, provider, payments, false);
}

int PrintRemiseVirementCbk(SReport* handle) {
  auto& provider = *static_cast<SPrintRemiseVirement*>(handle->pProvider);
  CPrintRemiseVirement payments;
  payments.SetCriteres(&provider);
  return Reimprimer(handle, provider, payments, true);
}

void KeyRangeRemises(const EIxIndex* index, SPrintRemiseBanque& p, uint8_t originFrom, uint8_t originTo) {
  sKeyRange& range = p.KeyRange();
  const int key = range.key;
  range = sKeyRange{};
  range.key = key;
  p.m_bounded = 0;
  if (!index || index->Count() == 0) return;
  CPaiement table;
  const DKey* desc = table.GetKeyDesc(key);
  if (!desc) return;
  const bool numbers = p.m_remiseTo.prefixe[0] != 0 || p.m_remiseTo.numero != 0;
  const EDate start = p.m_dateFrom.IsValid() ? p.m_dateFrom : EDate(1, 1, 1);
  const EDate end = p.m_dateTo.IsValid() ? p.m_dateTo : EDate(9999, 12, 31);
  for (int s = 0; s < index->Count(); ++s) {
    const uint32_t field = index->GetField(s);
    std::vector<uint8_t> low(255, 0), high(255, 0xFF);
    if (field == P::DateRemise.id) {
      Segment(table, range, s, &start.GetSDate(), &end.GetSDate());
    } else if (field == P::PrefixeRemise.id && numbers) {
      std::fill(low.begin(), low.end(), 0);
      std::memcpy(low.data(), p.m_remiseFrom.prefixe, 4);
      std::memcpy(high.data(), p.m_remiseTo.prefixe, 4);
      if (p.m_remiseTo.prefixe[0] == 0) std::fill(high.begin(), high.end(), 0xFF);
      Segment(table, range, s, low.data(), high.data());
    } else if (field == P::NumeroRemise.id && numbers) {
      Segment(table, range, s, &p.m_remiseFrom.numero, &p.m_remiseTo.numero);
    } else if (field == P::RemisEnBanque.id) {
      const uint8_t one = 1;
      Segment(table, range, s, &one, &one);
    } else if (field == P::Origine.id) {
      Segment(table, range, s, &originFrom, &originTo);
    } else {
      Segment(table, range, s, low.data(), high.data());
    }
  }
  p.m_bounded = 1;
}

// --- the dialogs ------------------------------------------------------------------------------

CPrintRemisesBanqueDlg::CPrintRemisesBanqueDlg(SPrintRemiseBanque* provider, QWidget* parent)
    : CPrintDlg(P::kTableId, provider, 0, parent), m_provider(provider) {
  provider->m_remiseFrom = provider->m_remiseTo = SNoPiece{};
  m_general = new COptionRemiseBq;
  m_general->SetProvider(provider);
  AddOptionPage(m_general);
  const Chaine title = TextePaiements(payments_text::kImpression) + TextePaiements(kStringTitre);
  SetReportName(title);
  setWindowTitle(ToQString(title));
}

bool CPrintRemisesBanqueDlg::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  SetAdvancedExportEnabled(false);
  m_general->SetPeriode(&m_provider->m_dateFrom, &m_provider->m_dateTo, GetWindowKey());
  return true;
}

bool CPrintRemisesBanqueDlg::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  m_provider->KeyRange().key = GetSortKeyNumber();
  KeyRangeRemises(GetSortIndex(), *m_provider, 0, 1);
  return true;
}

CPrintRemiseVirementDlg::CPrintRemiseVirementDlg(SPrintRemiseVirement* provider, QWidget* parent)
    : CPrintRemiseVirementDlg(provider, new COptionRemiseVirement,
                              TextePaiements(payments_text::kImpression) + TextePaiements(kStringTitre), parent) {}

CPrintRemiseVirementDlg::CPrintRemiseVirementDlg(SPrintRemiseBanque* provider, COptionRemiseVirement* page,
                                                 const Chaine& title, QWidget* parent)
    : CPrintDlg(P::kTableId, provider, 0, parent), m_provider(provider), m_general(page) {
  provider->m_remiseFrom = provider->m_remiseTo = SNoPiece{};
  m_general->SetNumeros(&provider->m_remiseFrom, &provider->m_remiseTo);
  AddOptionPage(m_general);
  SetReportName(title);
  setWindowTitle(ToQString(title));
}

bool CPrintRemiseVirementDlg::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  SetAdvancedExportEnabled(false);
  m_general->SetPeriode(&m_provider->m_dateFrom, &m_provider->m_dateTo, GetWindowKey());
  return true;
}

bool CPrintRemiseVirementDlg::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  m_provider->KeyRange().key = GetSortKeyNumber();
  KeyRangeRemises(GetSortIndex(), *m_provider, kOriginePaiementAchat, kOriginePaiementAchat);
  return true;
}

// --- the view's slip --------------------------------------------------------------------------

namespace {

// The remittance's payments as the view lists them.
class CPaiementsVueVirement : public CPaiement {
 public:
  explicit CPaiementsVueVirement(const IRemiseVirementView& view) : m_view(view) {}
  bool IsInFilter() override {
    return CPaiement::IsInFilter() && m_view.IsInFilter(static_cast<const uint8_t*>(GetBuffer()));
  }

 private:
  const IRemiseVirementView& m_view;
};

}  // namespace

bool NumeroRemiseVue(const IRemiseVirementView& view, uint8_t* number, bool definitive) {
  char prefix[CSociete::kTaillePrefixe] = {};
  int32_t shown = 0;
  if (!definitive && view.GetNumeroRemise(prefix, shown)) {
    std::memset(number, 0, CSociete::kTaillePrefixe);
    std::memcpy(number, prefix, strnlen(prefix, CSociete::kTaillePrefixe - 1));
    RecordPut<int32_t>(number, CSociete::kTaillePrefixe, shown);
    return true;
  }
  CSociete societe;
  return societe.GetNumeroPiece(nullptr, SPrintRemiseVir::kNumerotation, number, definitive, false);
}

SPrintRemiseVir::SPrintRemiseVir(IRemiseVirementView* view) : m_view(view) { m_tableId = P::kTableId; }

SPrintRemiseVir::~SPrintRemiseVir() {
  if (m_view) m_view->RestoreGridState(m_view->IsDefinitive());
}

QLineEdit* AddCopiesEdit(QWidget* dialog, QVBoxLayout* layout, int& copies) {
  copies = 1;
  auto* form = new QFormLayout;
  auto* row = new QHBoxLayout;
  auto* edit = new QLineEdit(QStringLiteral("1"), dialog);
  edit->setObjectName(QStringLiteral("ctl%1").arg(CPrintRemiseVirDlg::IDC_COPIES));
  edit->setValidator(new QIntValidator(0, 99, edit));
  edit->setMaxLength(2);
  auto* spin = new GSpinButton(CPrintRemiseVirDlg::IDC_SPIN, edit, 0, 99, dialog);
  row->addWidget(edit);
  row->addWidget(spin);
  row->addStretch();
  form->addRow(ToQString(Chaine("&Nombre d'exemplaires :")), row);
  layout->insertLayout(0, form);
  auto follow = [edit, &copies] { copies = std::clamp(edit->text().toInt(), 0, 99); };
  QObject::connect(edit, &QLineEdit::textChanged, dialog, follow);
  spin->onMoved = follow;
  return edit;
}

CPrintRemiseVirDlg::CPrintRemiseVirDlg(SPrintRemiseVir* provider, QWidget* parent)
    : CDlgPrintDefault(1427, provider, IDD, parent) {
  m_copies = AddCopiesEdit(this, GetLayout(), provider->m_copies);
  setWindowTitle(ToQString(Chaine("Impression du bordereau de remise de virements")));
}

bool CPrintRemiseVirDlg::OnInitDialog() { return CDlgPrintDefault::OnInitDialog(); }

int PrintRemiseVirCbk(SReport* handle) {
  auto& provider = *static_cast<SPrintRemiseVir*>(handle->pProvider);
  IRemiseVirementView& view = *provider.GetView();
  CPaiementsVueVirement payments(view);
  Bordereau slip(handle, provider, payments, true);
  const bool definitive = view.IsDefinitive();
  // The number and every payment's validation in one transaction, written
  // only once the last payment went through.
  if (definitive && !payments.StartTransaction()) return 1;
  auto abandon = [&] {
    if (definitive) {
      payments.AbortTransaction();
      view.SetDefinitive(false);
    }
    return 1;
  };
  uint8_t number[CSociete::kTaillePrefixe + sizeof(int32_t)] = {};
  if (!NumeroRemiseVue(view, number, definitive) && definitive) return abandon();
  const uint8_t* bank = view.GetBanque();
  const Chaine label = view.GetLibelle();
  const EDate date = view.GetDateRemise();
  view.SaveGridState();
  const sKeyRange range = view.GetKeyRange();
  payments.SetKeyRange(&range);
  double first = 0, second = 0;
  bool any = false;
  for (long pos = payments.GetFirst(); pos >= 0; pos = payments.GetNext()) {
    auto* p = static_cast<uint8_t*>(payments.GetBuffer());
    if (!p[P::TickDialogValidation.offset]) continue;
    std::memcpy(p + P::PrefixeRemise.offset, number, P::PrefixeRemise.width);
    RecordPut<int32_t>(p, P::NumeroRemise.offset, RecordGet<int32_t>(number, CSociete::kTaillePrefixe));
    std::memset(p + P::CodeBanque.offset, 0, P::CodeBanque.width);
    if (bank) std::memcpy(p + P::CodeBanque.offset, bank + CBanque::kCode, std::min<int>(P::CodeBanque.width, CBanque::kTailleCode) - 1);
    RecordPutText(p, P::Libelle.offset, P::Libelle.width, label.GetString());
    RecordPut<EDate>(p, P::DateRemise.offset, date);
    if (definitive) {
      std::memset(p + P::Code.offset, 0, P::Code.width);
      p[P::RemisEnBanque.offset] = 1;
      if (payments.Update(pos) < 0) return abandon();
    }
    slip.Devise(p);
    if (bank) {
      slip.Banks().InitBuffer();
      std::memcpy(slip.Banks().GetBuffer(), bank, std::min<int>(slip.Banks().GetRubric()->GetRecordSize(), dict::Banque::kSize));
    }
    slip.Tiers(p);
    if (!slip.Ligne(p, kOriginePaiementAchat)) return abandon();
    first += RecordGet<double>(p, P::Montant.offset);
    second += RecordGet<double>(p, P::MontantDevise.offset);
    any = true;
  }
  if (definitive && !payments.CloseTransaction()) return abandon();
  if (!any) return 1;
  auto* p = static_cast<uint8_t*>(payments.GetBuffer());
  RecordPut<double>(p, P::Montant.offset, first);
  RecordPut<double>(p, P::MontantDevise.offset, second);
  if (!slip.Fin() || !slip.Ventilation()) return 1;
  if (!slip.Report().End()) return 1;
  if (provider.m_imprime) *provider.m_imprime = true;
  return 0;
}

namespace {

// Shows the slip's dialog over `parent`: the output command chosen, the
// provider prepared for it; 0 after a cancel.
template <class Dialog, class Provider>
int DemanderSortie(Provider* provider, const Chaine& title, QWidget* parent) {
  int command = 0;
  {
    Dialog dialog(provider, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
  }
  return PrepareTempOutput(*provider, command, title) ? command : 0;
}

}  // namespace

bool PrintRemiseVir(IRemiseVirementView& view, QWidget* parent) {
  // Validating writes the remittance's number and its payments' flags.
  if (view.IsDefinitive() && !EWistral::HasRight(SPrintRemiseVir::kDroitValidation)) {
    EAppServices::ShowTaskMessage(parent, TextePaiements(payments_text::kDroit), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    view.SetDefinitive(false);
    return false;
  }
  auto* provider = new SPrintRemiseVir(&view);
  provider->SetModelFamily("RemiseVirements");
  const Chaine title = TextePaiements(SPrintRemiseVir::kStringTitre);
  provider->SetDocumentTitle(title);
  const int command = DemanderSortie<CPrintRemiseVirDlg>(provider, title, parent);
  if (!command) {
    view.SetDefinitive(false);
    delete provider;
    return false;
  }
  bool imprime = false;
  provider->m_imprime = &imprime;
  provider->SetCopies(provider->m_copies);
  if (!PrintReport(title, PrintRemiseVirCbk, provider, nullptr, command)) return false;
  return imprime;
}

// --- the commands -----------------------------------------------------------------------------


void RunRemisesBanque(QWidget* parent) {
  RunPaymentReport<CPrintRemisesBanqueDlg, SPrintRemiseBanque>(parent, P::kTableId, "BordereaudeRemise",
                                                              CPrintRemisesBanqueDlg::kStringTitre, PrintRemiseBanqueCbk);
}

void RunRemisesVirement(QWidget* parent) {
  RunPaymentReport<CPrintRemiseVirementDlg, SPrintRemiseVirement>(parent, P::kTableId, "RemiseVirements",
                                                                 CPrintRemiseVirementDlg::kStringTitre, PrintRemiseVirementCbk);
}

// --- the statement of the bank remittance window ---------------------------------------------

SPrintRemiseBq::SPrintRemiseBq() { m_tableId = P::kTableId; }

int PrintRemiseBqCbk(SReport* handle) {
  auto& provider = *static_cast<SPrintRemiseBq*>(handle->pProvider);
  CPaiementRemise payments;
  payments.SetFiltre(&provider.m_filtre);
  Bordereau slip(handle, provider, payments, false);
  const remise_bq::Numero& numero = provider.m_numero;
  Chaine codeBanque;
  if (provider.m_banque.size() >= static_cast<size_t>(dict::Banque::kSize))
    codeBanque = Chaine(reinterpret_cast<const char*>(provider.m_banque.data() + CBanque::kCode), CBanque::kTailleCode, true);
  double first = 0, second = 0;
  bool any = false;
  for (long pos = payments.GetFirst(); pos >= 0; pos = payments.GetNext()) {
    auto* p = static_cast<uint8_t*>(payments.GetBuffer());
    if (!p[P::TickDialogValidation.offset]) continue;
    slip.Devise(p);
    // What the recording will store, in the buffer only.
    remise_bq::PorterRemise(p, numero, codeBanque, provider.m_libelle, provider.m_date);
    slip.Banks().InitBuffer();
    if (!provider.m_banque.empty())
      std::memcpy(slip.Banks().GetBuffer(), provider.m_banque.data(),
                  std::min<size_t>(static_cast<size_t>(slip.Banks().GetSizeBuffer()), provider.m_banque.size()));
    slip.Tiers(p);
    if (!slip.Ligne(p, 0)) return 1;
    first += RecordGet<double>(p, P::Montant.offset);
    second += RecordGet<double>(p, P::MontantDevise.offset);
    any = true;
  }
  if (!any) return 1;
  auto* p = static_cast<uint8_t*>(payments.GetBuffer());
  RecordPut<double>(p, P::Montant.offset, first);
  RecordPut<double>(p, P::MontantDevise.offset, second);
  if (!slip.Fin() || !slip.Ventilation()) return 1;
  if (!slip.Report().End()) return 1;
  if (provider.m_imprime) *provider.m_imprime = true;
  return 0;
}

CPrintRemiseBqDlg::CPrintRemiseBqDlg(SPrintRemiseBq* provider, QWidget* parent)
    : CDlgPrintDefault(1427, provider, IDD, parent) {
  m_copies = AddCopiesEdit(this, GetLayout(), provider->m_copies);
  setWindowTitle(ToQString(Chaine("Impression du bordereau de remise en banque")));
}

bool PrintRemiseBq(SPrintRemiseBq* provider, QWidget* parent) {
  provider->SetModelFamily("BordereaudeRemise");
  const Chaine title = TextePaiements(SPrintRemiseBq::kStringTitre);
  provider->SetDocumentTitle(title);
  const int command = DemanderSortie<CPrintRemiseBqDlg>(provider, title, parent);
  if (!command) {
    delete provider;
    return false;
  }
  bool imprime = false;
  provider->m_imprime = &imprime;
  provider->SetCopies(provider->m_copies);
  if (!PrintReport(title, PrintRemiseBqCbk, provider, nullptr, command)) return false;
  return imprime;
}
