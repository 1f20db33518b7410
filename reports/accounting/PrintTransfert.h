#pragma once
// The run of an accounting transfer from its dialog or from its history,
// and the preview of its work tables.
//
// RunTransferDialog takes the transfer dialog, built on a new provider:
// in the batch run modes (1 the "Transfer" job, 9 the automatic transfer)
// the dialog transfers without being shown; otherwise it is shown, and the
// command that closed it prints, previews or exports the work tables, or
// nothing. RerunTransferFromHistory does the same for a transfer of the
// history. Both check the user's right first and give the dossier's
// exclusive use back (the transfer takes it while it fills the tables)
// however they end. User-interface thread.
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class SPrintTransfert;
struct SReport;

// What the run needs of a transfer dialog (the accounting transfer's or
// the accountant-exchange one's).
class ITransfertComptaDlg {
 public:
  virtual ~ITransfertComptaDlg() = default;

  // The provider the dialog was built on.
  virtual SPrintTransfert* GetProvider() = 0;
  // The menu command the dialog serves: the user needs its right.
  virtual int GetCommande() const = 0;
  // The window the messages are shown over.
  virtual QWidget* GetWindow() = 0;
  // The transfer goes to the linked accounting dossier.
  virtual bool IsDossierLie() const = 0;
  virtual void SetDossierLie(bool on) = 0;
  // Shows the dialog modally: the command that closed it.
  virtual int DoModal() = 0;
  // The transfer of a batch run, without a window: the dialog sets itself
  // up, takes its parameters (run mode 1: from its controls; 9: those the
  // automatic transfer stored in it) and writes the transfer.
  virtual void TransfererSansDialogue(int modeExecution) = 0;
};

namespace transfert_apercu {
// The commands of the transfer, which are the rights they need.
enum : int {
  kCmdTransfert = 5755,
  kCmdTransfertMulvane = 20502,
  kCmdRelancer = 20824,
  kCmdRelancerMulvane = 20825,
};
// RerunTransferFromHistory's targets.
enum : int { kCibleCompta = 1, kCibleMulvane = 2 };
// The sections of the preview's model.
enum : int {
  kSectionEcriture = 0,
  kSectionTotalJournal = 1,
  kSectionTotalDevise = 2,
  kSectionEnteteJournal = 3,
  kSectionEnteteAnalytique = 4,
  kSectionAnalytique = 5,
  kSectionFinAnalytique = 6,
  kSectionEnteteGrille = 7,
  kSectionGrille = 8,  // 8, 9, 10: the grid lines of axis 1, 2, 3
  kSectionFinGrille = 11,
};
constexpr char kFamille[] = "Transfert Comptable";
enum : unsigned {
  kTitre = 5782,          // "Aperçu du transfert comptable"
  kDroitRefuse = 5805,
  kDossierComptaAbsent = 6126,
};
}  // namespace transfert_apercu

// The dialog that re-runs a transfer of the history on `provider`: the
// accountant-exchange one for target 2, the accounting transfer's in its
// re-run form for any other; null when none can be made.
using FabriqueDialogueTransfert =
    std::function<std::shared_ptr<ITransfertComptaDlg>(SPrintTransfert* provider, int cible)>;
// Installs the dialogs' factory (empty: none); the previous one.
FabriqueDialogueTransfert SetFabriqueDialogueTransfert(FabriqueDialogueTransfert fabrique);

// Titles the provider, gives it the preview's model family and model, and
// clears its output command.
void PrepareTransferProvider(SPrintTransfert& provider);

// Runs the transfer of `dialog`; its provider goes to the report run or is
// deleted.
void RunTransferDialog(ITransfertComptaDlg& dialog);
// Runs the transfer of history record `record` again, to target 1 (the
// accounting transfer) or 2 (the accountant-exchange product).
void RerunTransferFromHistory(const uint8_t* record, int cible);

// The preview's callback: 0 when it ran to its end or had nothing to
// print, 1 when it was cancelled.
int PrintTransfertCbk(SReport* handle);
