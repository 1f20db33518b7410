#pragma once
// A report command run with its dialog closed by one closing command, the
// engine replaced by a recorder: what the command asked of the engine.
#include <functional>

#include "framework/qt/QtText.h"
#include "reports/framework/CPrintDlg.h"
#include "reports/framework/SPrintOption.h"
#include "tests/fixtures/QtWindows.h"

namespace statistics_test {

struct Closed {
  bool shown = false;     // the dialog showed
  bool ran = false;       // the command said it ran the report
  int runs = 0;           // the engine was asked so often
  int outputKind = -1;    // of the last run
  QString path;           // its output file
};

inline Closed CloseWith(const std::function<bool()>& command, int closing) {
  Closed out;
  auto& services = SPrintOption::GetServices();
  const auto saved = services.createReport;
  services.createReport = [&](const Chaine&, const ReportCallback&, SPrintBase* provider, CompositeDoc*, int) {
    ++out.runs;
    out.path = ToQString(provider->GetPrefOutputPathName());
    out.outputKind = provider->GetOutputKind();
    delete provider;
    return 1;
  };
  out.shown = OnModalOf([&] { out.ran = command(); },
                        [&](QWidget* modal) {
                          auto* dialog = dynamic_cast<CPrintDlg*>(modal);
                          if (!dialog) return;
                          dialog->OnCommand(closing);
                          if (modal->isVisible()) dialog->reject();
                        });
  services.createReport = saved;
  return out;
}

}  // namespace statistics_test
