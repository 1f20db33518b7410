#include "reports/payments/PrintLettresCheques.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <string>

#include "base/AmountInWords.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/company/CHistDev.h"
#include "business/company/CSociete.h"
#include "business/documents/CEchLink.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/TypePiece.h"
#include "business/parties/CBanque.h"
#include "business/parties/CFourn.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Banque.h"
#include "dict/LettreCheque.h"
#include "dict/Paiement.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/plandor/CompositeDoc.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionRemiseVirement.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/payments/PaymentsText.h"

namespace {

namespace P = dict::Paiement;
namespace LC = dict::LettreCheque;

void Lire(EDataTable& table, const uint8_t* record, const DFieldLayout& field, int width) {
  std::vector<char> key(static_cast<size_t>(width), 0);
  std::memcpy(key.data(), record + field.offset, std::min(field.width, width - 1));
  if (table.GetEqual(0, key.data(), width) < 0) table.InitBuffer();
}

std::unique_ptr<CompositeDoc> NewComposite(const Chaine& title) {
  auto composite = std::make_unique<CompositeDoc>(title);
  composite->StartNew();
  composite->LockAll();
  return composite;
}

void CloseComposite(std::unique_ptr<CompositeDoc>& composite) {
  if (!composite) return;
  composite->UnlockAll();
  if (composite->IsOpen()) composite->Close();
}

// One letter: its payment at `position` (changed in the buffer only by
// `prepare`), a line per due date it settles, then its amount.
int Lettre(SReport* handle, SPrintOption& provider, long position,
           const std::function<bool(uint8_t* payment, CBanque& banks)>& prepare) {
  TReportTralon report(handle);
  CDevises devises;
  CModeRegl modes;
  CEchLink liens;
  CFourn fournisseurs;
  CBanque banks;
  CPaiement payments;
  CGEcheance echeances;
  std::vector<uint8_t> values(LC::kSize, 0);
  AddRubricToReport(SPrintLettreCheque::kFamille, values.data(), provider.GetEngineParams());
  provider.AddInfosRubrics();
  for (EDataTable* table : std::initializer_list<EDataTable*>{&banks, &payments, &modes, &fournisseurs, &echeances})
    AddRubricToReport(table->GetRubric()->GetName(), table->GetBuffer(), provider.GetEngineParams());
  if (payments.RePos(position) < 0) return 1;
  auto* p = static_cast<uint8_t*>(payments.GetBuffer());
  if (!prepare(p, banks)) return report.EnsureStarted() && report.End() ? 0 : 1;
  Lire(modes, p, P::CodeModeRegl, CModeRegl::kTailleCode);
  Lire(fournisseurs, p, P::CodeTiers, CFourn::kTailleCode);
  // The supplier invoices' due dates the payment settles.
  uint8_t key[CEchLink::kTailleClePaiement] = {};
  key[0] = kOriginePaiementAchat;
  std::memcpy(key + CEchLink::kCodeTiers, p + P::CodeTiers.offset, P::CodeTiers.width);
  std::memcpy(key + CEchLink::kNumPaiement, p + P::NumPaiement.offset, 4);
  std::memcpy(key + CEchLink::kPosPaiement, p + P::PosPaiement.offset, 8);
  liens.SetKeyRange(CEchLink::kCleLien, key, sizeof key, key, sizeof key);
  bool played = false;
  for (long pos = liens.GetFirst(); pos >= 0; pos = liens.GetNext()) {
    const auto* l = static_cast<const uint8_t*>(liens.GetBuffer());
    uint8_t due[CGEcheance::kTailleCle0] = {};
    due[0] = TypePiece::kFactureFournisseur;
    std::memcpy(due + CGEcheance::kPrefixePiece, l + CEchLink::kPrefixePiece, 4);
    std::memcpy(due + CGEcheance::kNumeroPiece, l + CEchLink::kNumeroPiece, 4);
    std::memcpy(due + CGEcheance::kNumEcheance, l + CEchLink::kNumEcheance, 4);
    std::memcpy(due + CGEcheance::kPosEcheance, l + CEchLink::kPosEcheance, 8);
    if (echeances.GetEqual(CGEcheance::kCleDocument, due, sizeof due) < 0) continue;
    if (!report.StartAndPlay(0)) return 1;
    played = true;
  }
  if (!played) {
    echeances.InitBuffer();
    if (!report.StartAndPlay(0)) return 1;
  }
  // The amount, printed by the parts the engine lays out at the end.
  MontantLettreCheque(p).WriteRecord(values.data());
  return report.End() ? 0 : 1;
}

}  // namespace

void LettreChequeMontant::WriteRecord(uint8_t* r) const {
  std::memset(r, 0, LC::kSize);
  RecordPut<double>(r, LC::Montant.offset, montant);
  RecordPutText(r, LC::MontantChiffres.offset, LC::MontantChiffres.width, chiffres.GetString());
  RecordPutText(r, LC::MontantLettres.offset, LC::MontantLettres.width, lettres.GetString());
}

LettreChequeMontant MontantLettreCheque(const uint8_t* p) {
  LettreChequeMontant m;
  m.montant = RecordGet<double>(p, P::Montant.offset);
  const int decimals = EAppServices::CurrentDecimals().amounts;
  double amount = m.montant;
  m.chiffres = FormatAmount(amount, decimals, true);
  char code[CDevises::kTailleCode] = {};
  std::memcpy(code, p + P::CodeDevise.offset, std::min<int>(P::CodeDevise.width, sizeof code - 1));
  if (code[0] == 0) CHistDev::GetDeviseDossier(code);
  CDevises devises;
  if (devises.GetEqual(0, code, sizeof code) >= 0) {
    const auto* d = static_cast<const char*>(devises.GetBuffer());
    const Chaine unit(d + CDevises::kNomUnite, CDevises::kTailleNomUnite, true);
    const Chaine subUnit(d + CDevises::kNomSousUnite, CDevises::kTailleNomUnite, true);
    FormatAmountInWords(m.lettres, m.montant, unit, subUnit, decimals, false);
    m.lettres = m.lettres.Left(LC::MontantLettres.width - 1);
  }
  return m;
}

// --- the providers ----------------------------------------------------------------------------

SPrintLettreCheque::SPrintLettreCheque(IRemiseVirementView* view) : m_view(view) {
  m_tableId = P::kTableId;
  SetModelFamily(kFamille);
}
SPrintLettreCheque::~SPrintLettreCheque() = default;

SPreparePrintLettreCheque::SPreparePrintLettreCheque(IRemiseVirementView* view) : SPrintLettreCheque(view) {
  m_selectionRun = true;
  m_outputCommand = -1;
}
SPreparePrintLettreCheque::~SPreparePrintLettreCheque() { CloseComposite(m_composite); }
CompositeDoc* SPreparePrintLettreCheque::StartComposite(const Chaine& title) {
  m_composite = NewComposite(title);
  return m_composite.get();
}

SPrintLettreChequeDlg::SPrintLettreChequeDlg() {
  m_tableId = P::kTableId;
  SetModelFamily(SPrintLettreCheque::kFamille);
}
SPreparePrintLettreChequeDlg::SPreparePrintLettreChequeDlg() {
  m_selectionRun = true;
  m_outputCommand = -1;
}
SPreparePrintLettreChequeDlg::~SPreparePrintLettreChequeDlg() { CloseComposite(m_composite); }
CompositeDoc* SPreparePrintLettreChequeDlg::StartComposite(const Chaine& title) {
  m_composite = NewComposite(title);
  return m_composite.get();
}

bool CPaiementLettreChequeDlg::IsInFilter() {
  if (!CPaiement::IsInFilter()) return false;
  const auto* p = static_cast<const uint8_t*>(GetBuffer());
  if (m_criteria && !RemiseDansCriteres(p, *m_criteria)) return false;
  CModeRegl modes;
  char code[CModeRegl::kTailleCode] = {};
  std::memcpy(code, p + P::CodeModeRegl.offset, std::min<int>(P::CodeModeRegl.width, sizeof code - 1));
  return modes.GetEqual(0, code, sizeof code) >= 0 &&
         static_cast<const uint8_t*>(modes.GetBuffer())[CModeRegl::kNature] == CModeRegl::natCheque;
}

// --- the view's letters -----------------------------------------------------------------------

namespace {

// Each of a run's letters from the provider of the run.
template <class Letter, class Run>
Letter* NewLetter(Run& run, long position) {
  auto* letter = new Letter;
  letter->SetModelPath(run.GetModelPath());
  letter->SetModelName(run.GetModelName());
  letter->SetOutputKind(run.GetOutputKind());
  letter->SetPrinterId(run.GetPrinterId());
  letter->SetCopies(run.GetCopies());
  letter->SetPrefOutputPathName(run.GetPrefOutputPathName());
  letter->SetTraceOutput(run.GetTraceOutput());
  letter->SetDocumentTitle(run.GetDocumentTitle());
  letter->m_outputCommand = run.m_outputCommand;
  letter->m_position = position;
  return letter;
}

class LettreVue : public SPrintLettreCheque {
 public:
  LettreVue() : SPrintLettreCheque(nullptr) {}
  IRemiseVirementView* view = nullptr;
};

// The view's payments, as the view lists them.
class PaiementsVue : public CPaiement {
 public:
  explicit PaiementsVue(const IRemiseVirementView& view) : m_view(view) {}
  bool IsInFilter() override {
    return CPaiement::IsInFilter() && m_view.IsInFilter(static_cast<const uint8_t*>(GetBuffer()));
  }

 private:
  const IRemiseVirementView& m_view;
};

}  // namespace

int PreparePrintLettreChequeCbk(SReport* handle) {
  auto& run = *static_cast<SPreparePrintLettreCheque*>(handle->pProvider);
  TReportTralon report(handle);
  report.SetProgressText(TextePaiements(SPrintLettreCheque::kStringFiltre));
  IRemiseVirementView& view = *run.GetView();
  PaiementsVue payments(view);
  const sKeyRange range = view.GetKeyRange();
  payments.SetKeyRange(&range);
  std::vector<long> positions;
  for (long pos = payments.GetFirst(); pos >= 0; pos = payments.GetNext()) positions.push_back(pos);
  for (long position : positions) {
    if (report.IsCanceled()) break;
    auto* letter = NewLetter<LettreVue>(run, position);
    letter->view = &view;
    PrintReport(run.GetDocumentTitle(), PrintLettreChequeCbk, letter, run.GetComposite(), run.m_outputCommand);
  }
  return 0;
}

int PrintLettreChequeCbk(SReport* handle) {
  auto& letter = *static_cast<LettreVue*>(handle->pProvider);
  IRemiseVirementView& view = *letter.view;
  // The number the remittance would receive: the counter does not move.
  uint8_t number[CSociete::kTaillePrefixe + sizeof(int32_t)] = {};
  NumeroRemiseVue(view, number, false);
  return Lettre(handle, letter, letter.m_position, [&](uint8_t* p, CBanque& banks) {
    if (!p[P::TickDialogValidation.offset]) return false;
    std::memcpy(p + P::PrefixeRemise.offset, number, P::PrefixeRemise.width);
    RecordPut<int32_t>(p, P::NumeroRemise.offset, RecordGet<int32_t>(number, CSociete::kTaillePrefixe));
    std::memset(p + P::CodeBanque.offset, 0, P::CodeBanque.width);
    banks.InitBuffer();
    if (const uint8_t* bank = view.GetBanque()) {
      std::memcpy(p + P::CodeBanque.offset, bank + CBanque::kCode, std::min<int>(P::CodeBanque.width, CBanque::kTailleCode) - 1);
      std::memcpy(banks.GetBuffer(), bank, dict::Banque::kSize);
    }
    RecordPutText(p, P::Libelle.offset, P::Libelle.width, view.GetLibelle().GetString());
    RecordPut<EDate>(p, P::DateRemise.offset, view.GetDateRemise());
    return true;
  });
}

int PreparePrintLettreChequeDlgCbk(SReport* handle) {
  auto& run = *static_cast<SPreparePrintLettreChequeDlg*>(handle->pProvider);
  TReportTralon report(handle);
  report.SetProgressText(TextePaiements(SPrintLettreCheque::kStringFiltre));
  CPaiementLettreChequeDlg payments;
  payments.SetCriteres(&run);
  run.ApplyRangeTo(payments);
  std::vector<long> positions;
  for (long pos = payments.GetFirst(); pos >= 0; pos = payments.GetNext()) positions.push_back(pos);
  for (long position : positions) {
    if (report.IsCanceled()) break;
    auto* letter = NewLetter<SPrintLettreChequeDlg>(run, position);
    PrintReport(run.GetDocumentTitle(), PrintLettreChequeDlgCbk, letter, run.GetComposite(), run.m_outputCommand);
  }
  return 0;
}

int PrintLettreChequeDlgCbk(SReport* handle) {
  auto& letter = *static_cast<SPrintLettreChequeDlg*>(handle->pProvider);
  return Lettre(handle, letter, letter.m_position, [](uint8_t* p, CBanque& banks) {
    Lire(banks, p, P::CodeBanque, CBanque::kTailleCode);
    return true;
  });
}

// --- the dialogs ------------------------------------------------------------------------------

CPrintLettreCheque::CPrintLettreCheque(SPrintLettreCheque* provider, QWidget* parent)
    : CDlgPrintDefault(1427, provider, IDD, parent) {
  m_copies = AddCopiesEdit(this, GetLayout(), provider->m_copies);
  setWindowTitle(ToQString(Chaine("Impression de lettre-chèque")));
}

// The title says "Impression" already: not twice.
CPrintLettreChequeDlg::CPrintLettreChequeDlg(SPrintLettreChequeDlg* provider, QWidget* parent)
    : CPrintRemiseVirementDlg(provider, new COptionRemiseLettreCheque,
                              TextePaiements(SPrintLettreChequeDlg::kStringTitre), parent) {}

// --- the commands -----------------------------------------------------------------------------

void PrintLettresCheques(IRemiseVirementView& view, QWidget* parent) {
  auto* run = new SPreparePrintLettreCheque(&view);
  const Chaine title = TextePaiements(SPrintLettreCheque::kStringTitre);
  run->SetDocumentTitle(title);
  int command = 0;
  {
    CPrintLettreCheque dialog(run, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
  }
  if (!PrepareTempOutput(*run, command, title)) {
    delete run;
    return;
  }
  run->SetCopies(run->m_copies);
  run->StartComposite(title);
  run->RunReport(nullptr, PreparePrintLettreChequeCbk, title, run->GetComposite());
}

void RunLettresCheques(QWidget* parent) {
  auto* run = new SPreparePrintLettreChequeDlg;
  const Chaine title = TextePaiements(SPrintLettreChequeDlg::kStringTitre);
  run->SetDocumentTitle(title);
  int command = 0;
  std::unique_ptr<EIxIndex> index;
  {
    CPrintLettreChequeDlg dialog(run, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
    if (const EIxIndex* chosen = dialog.GetSortIndex()) index = std::make_unique<EIxIndex>(*chosen);
  }
  if (!PrepareTempOutput(*run, command, title)) {
    delete run;
    return;
  }
  run->StartComposite(title);
  run->RunReport(index.get(), PreparePrintLettreChequeDlgCbk, TextePaiements(payments_text::kApercu) + title,
                 run->GetComposite());
}
