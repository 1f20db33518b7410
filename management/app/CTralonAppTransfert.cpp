// The accounting transfer's commands: the transfer dialog, the automatic
// transfer of run mode 9, the history list, the accountant-exchange
// product's commands, and the transfer run from its preview.
#include <QMainWindow>
#include <QApplication>
#include <QMainWindow>
#include <cstring>

#include "business/company/CHistoTransfertsCompta.h"
#include "framework/mulvane/EMulvane.h"
#include "framework/wistral/EWistral.h"
#include "management/accounting/CTransfertComptaDlg.h"
#include "management/app/CTralonApp.h"
#include "management/app/GCommandLineInfo.h"
#include "reports/accounting/PrintTransfert.h"
#include "reports/accounting/SPrintTransfert.h"
#include "reports/accounting/TransfertExecution.h"

void CTralonApp::OnTransfertCompta() {
  if (!IsDossierOpen()) return;
  if (GetRunMode() == 9) {
    TransfertAutomatique();
    return;
  }
  const bool ctrl = (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0 &&
                    EWistral::HasRight(transfert_apercu::kCmdTransfert);
  // The parameters of a preview that found entries wait for the preview's
  // own transfer command.
  CTransfertComptaDlg::SetApercuPret([this](const ParamTransfert& param) {
    auto pending = std::make_unique<CPendingTransfer>();
    pending->record.resize(sizeof param);
    std::memcpy(pending->record.data(), &param, sizeof param);
    SetPendingTransfer(std::move(pending));
  });
  auto* provider = new SPrintTransfert;
  if (!provider->CreerTablesTravail()) {
    delete provider;
    return;
  }
  {
    CTransfertComptaDlg dialog(GetMainWnd(), provider, ctrl, false);
    if (GetRunMode() == 1) {
      GCommandLineInfo info;
      ParseCommandLine(info);
      dialog.SetJoursEnArriere(info.m_nNumber2);
    }
    RunTransferDialog(dialog);
  }
  // The "Transfer" job ends with its transfer, whatever it found.
  if (GetRunMode() == 1) EndBatchRun(0);
}

void CTralonApp::TransfertAutomatique() {
  if (IsDossierOpen()) transfert_execution::TransfertAutomatique(transfert_execution::DossierDuTransfert());
}

void CTralonApp::OnTransfertMulvane(bool relance) {
  if (!IsDossierOpen()) return;
  const bool installe = EMulvane::ShowInstallationMsg([this](const char* texte) {
    ShowTaskMessage(GetMainWnd(), Chaine(texte), kTaskButtonOk, Chaine(), kTaskIconInformation, 0);
  });
  // No replay towards the product: none exists on this system to take
  // the regenerated file.
  if (!installe || relance) return;
  auto* provider = new SPrintTransfert;
  if (!provider->CreerTablesTravail()) {
    delete provider;
    return;
  }
  CTransfertComptaRSDlg dialog(GetMainWnd(), provider);
  RunTransferDialog(dialog);
}

void CTralonApp::OnHistoriqueTransferts() {
  if (IsDossierOpen()) OpenTableWindow(CHistoTransfertsCompta::kTableId);
}

bool CTralonApp::RunPendingTransfer() {
  const CPendingTransfer* pending = GetPendingTransfer();
  if (!pending || pending->record.size() != sizeof(ParamTransfert)) return false;
  ParamTransfert param;
  std::memcpy(&param, pending->record.data(), sizeof param);
  // Once: the preview's command is spent whatever the transfer's end.
  SetPendingTransfer(nullptr);
  auto provider = std::make_unique<SPrintTransfert>();
  if (!provider->CreerTablesTravail()) return true;
  CTransfertComptaDlg dialog(GetMainWnd(), provider.get(), false, false);
  dialog.WriteTransferTables(param);
  return true;
}
