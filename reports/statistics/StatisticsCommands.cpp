#include "reports/statistics/StatisticsCommands.h"

#include <memory>

#include "data/EAppServices.h"
#include "framework/yelbrin/EIxIndex.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/statistics/CDlgPrintStatClient.h"
#include "reports/statistics/SPrintStatClient.h"
#include "ui/controls/CProgressDlg.h"

namespace {

enum { kStringPreview = 5551, kStringNoRight = 5805 };

}  // namespace

void RunStatClient(QWidget* parent) {
  // Turnover and margins by customer are kept from whoever lacks the
  // command's own right.
  if (!EWistral::HasRight(kCommandStatClient)) {
    EAppServices::ShowTaskMessage(parent, FromQString(LoadText(kStringNoRight)), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  auto* provider = new SPrintStatClient;
  const Chaine title = FromQString(LoadText(SPrintStatClient::kStringTitle));
  provider->SetDocumentTitle(title);
  provider->SetModelFamily(statclient::ModelKey(EDate(), EDate()));
  int command = 0;
  std::unique_ptr<EIxIndex> index;
  {
    CDlgPrintStatClient dialog(provider, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
    if (const EIxIndex* chosen = dialog.GetSortIndex(); chosen && !provider->IsRanking())
      index = std::make_unique<EIxIndex>(*chosen);
  }
  SPrintOption* run = provider;
  if (!PrepareOutput(run, command, false, parent)) return;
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
