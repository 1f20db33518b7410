#pragma once
// The frame of a report command: the report dialog over its provider, then
// the output the user chose, then the run with the order chosen on the
// first page. The provider belongs to the run from then on, or is deleted
// when the dialog is cancelled.
#include <memory>

#include "base/Chaine.h"
#include "framework/yelbrin/EIxIndex.h"
#include "reports/framework/SPrintOption.h"

class QWidget;

// `Dialog` is built on (provider, parent); `title` names the run.
template <class Dialog, class Provider>
void RunReportDialog(Provider* provider, QWidget* parent, const ReportCallback& callback, const Chaine& title) {
  int command = 0;
  std::unique_ptr<EIxIndex> index;
  {
    Dialog dialog(provider, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
    if (const EIxIndex* chosen = dialog.GetSortIndex()) index = std::make_unique<EIxIndex>(*chosen);
  }
  SPrintOption* run = provider;
  if (!PrepareOutput(run, command, false, parent)) return;
  provider->RunReport(index.get(), callback, title);
}

// The same with the PDF written to a temporary file of `title`
// (PrepareTempOutput) and the run named `runTitle`; the export runs only
// when `exportOffered`. Whether the report was run.
template <class Dialog, class Provider>
bool RunTempReportDialog(std::unique_ptr<Provider> provider, QWidget* parent, const ReportCallback& callback,
                         const Chaine& title, const Chaine& runTitle, bool exportOffered = true) {
  int command = 0;
  std::unique_ptr<EIxIndex> index;
  {
    Dialog dialog(provider.get(), parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
    if (const EIxIndex* chosen = dialog.GetSortIndex()) index = std::make_unique<EIxIndex>(*chosen);
  }
  if (!PrepareTempOutput(*provider, command, title, exportOffered)) return false;
  provider.release()->RunReport(index.get(), callback, runTitle);
  return true;
}
