#include "reports/statistics/StatisticsCommands.h"

#include <memory>

#include "data/EAppServices.h"
#include "framework/yelbrin/EIxIndex.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/ReportCommand.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/statistics/CDlgPrintStatClient.h"
#include "reports/statistics/SPrintStatClient.h"
#include "reports/statistics/CDlgPrintStatCollection.h"
#include "reports/statistics/SPrintStatCollection.h"
#include "reports/statistics/CDlgPrintRepresentant.h"
#include "reports/statistics/SPrintComRep.h"
#include "ui/controls/CProgressDlg.h"

namespace {

enum { kStringPreview = 5551, kStringNoRight = 5805 };

// Turnover and margins are kept from whoever lacks the command's own
// right: false, the refusal shown.
bool Allowed(int command, QWidget* parent) {
  if (EWistral::HasRight(command)) return true;
  EAppServices::ShowTaskMessage(parent, FromQString(LoadText(kStringNoRight)), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
  return false;
}

}  // namespace

void RunStatClient(QWidget* parent) {
  if (!Allowed(kCommandStatClient, parent)) return;
  auto* provider = new SPrintStatClient;
  const Chaine title = FromQString(LoadText(SPrintStatClient::kStringTitle));
  provider->SetDocumentTitle(title);
  provider->SetModelFamily(statclient::ModelKey(EDate(), EDate()));
  // The PDF goes to the private temporary folder, named after the title.
  std::unique_ptr<EIxIndex> index;
  if (!RunDialogToTempOutput<CDlgPrintStatClient>(provider, parent, title, index)) return;
  if (provider->IsRanking()) index.reset();
  if (provider->IsRanking()) {
    CProgressPrintDlg progress(true);
    progress.SetCaption(title);
    progress.Create(parent);
    const bool built = provider->BuildRanking([&](const Chaine& code, const Chaine& name) {
      progress.SetActionText(code);
      progress.SetDetailText(name);
      progress.PumpMessages();
      return !progress.IsCancelled();
    });
    progress.DestroyWindow();
    if (!built) {
      delete provider;
      return;
    }
  }
  // The listing reads the customers in the order chosen, its index built
  // when missing; the ranking reads its work table.
  provider->RunReport(index.get(), &SPrintStatClient::Callback, FromQString(LoadText(kStringPreview)) + title);
}

void RunStatCollection(QWidget* parent) {
  if (!Allowed(kCommandStatCollection, parent)) return;
  auto* provider = new SPrintStatCollection;
  const Chaine title = statcollection::Title();
  provider->SetDocumentTitle(title);
  provider->SetModelFamily(statcollection::kReportName);
  std::unique_ptr<EIxIndex> index;
  if (!RunDialogToTempOutput<CDlgPrintStatCollection>(provider, parent, title, index)) return;
  if (!provider->CreateWorkTable()) {
    delete provider;
    return;
  }
  provider->RunReport(index.get(), &SPrintStatCollection::Callback, FromQString(LoadText(kStringPreview)) + title);
}

void RunComRep(QWidget* parent) {
  if (!Allowed(kCommandComRep, parent)) return;
  auto* provider = new SPrintComRep;
  const Chaine title = FromQString(LoadText(SPrintComRep::kStringTitle));
  provider->SetDocumentTitle(title);
  provider->SetModelFamily(comrep::kReportName);
  std::unique_ptr<EIxIndex> index;
  if (!RunDialogToTempOutput<CDlgPrintRepresentant>(provider, parent, title, index)) return;
  provider->RunReport(index.get(), &SPrintComRep::Callback, title);
}
