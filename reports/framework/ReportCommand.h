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

// The report dialog `Dialog` (built on provider, parent) over `provider`,
// then the output chosen, a PDF going to the private temporary folder
// under `title` (PrepareTempOutput; the export only when
// `exportOffered`; under a name no file there has yet with `freshName`);
// `index` receives the order chosen. False, the provider deleted, when the
// dialog was cancelled or no such output can be had.
template <class Dialog, class Provider>
bool RunDialogToTempOutput(Provider* provider, QWidget* parent, const Chaine& title, std::unique_ptr<EIxIndex>& index,
                           bool exportOffered = true, bool freshName = false) {
  int command = 0;
  {
    Dialog dialog(provider, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
    if (const EIxIndex* chosen = dialog.GetSortIndex()) index = std::make_unique<EIxIndex>(*chosen);
  }
  if (PrepareTempOutput(*provider, command, title, exportOffered, freshName)) return true;
  delete provider;
  return false;
}

// The same, then the run named `runTitle`, which takes the provider.
// Whether the report was run.
template <class Dialog, class Provider>
bool RunTempReportDialog(std::unique_ptr<Provider> provider, QWidget* parent, const ReportCallback& callback,
                         const Chaine& title, const Chaine& runTitle, bool exportOffered = true,
                         bool freshName = false) {
  std::unique_ptr<EIxIndex> index;
  Provider* run = provider.release();
  if (!RunDialogToTempOutput<Dialog>(run, parent, title, index, exportOffered, freshName)) return false;
  run->RunReport(index.get(), callback, runTitle);
  return true;
}
