// Start-up of tracing, and the reader window, which need Qt; the scopes
// themselves do not.
#include <cerrno>
#include <unistd.h>

#include <QDialog>

#include "base/NativePath.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "trace/CTraceParamsDlg.h"
#include "trace/CTraceReaderDlg.h"
#include "trace/ETraceClock.h"
#include "trace/ETraceState.h"
#include "trace/TraceBase.h"
#include "trace/TraceFile.h"
#include "trace/Vistrel.h"

namespace {

// Tracing off for this run, without a file.
void TurnOff(ETraceState& state) {
  state.enabled = false;
  state.path.Empty();
}

}  // namespace

void InitTrace(const FAssociative<uint16_t, Chaine>& categories) {
  ETraceState& state = ETraceState::Get();
  // Each call starts over from the settings.
  state.active = false;
  state.mask = 0;
  const ERegKey key("Vistrel");
  state.enabled = key["EnableTrace"].Get(0u) != 0;
  state.path = key["TracePath"].Get(Chaine());
  if (state.path.IsEmpty()) state.path = ETraceState::DefaultTracePath();
  if (!state.enabled) return;

  if (key["ShowReader"].Get(0u) != 0) ShowTraceReader();

  // The previous run's file goes, but only a trace file: the setting may
  // name any file, and a file of something else is never deleted nor
  // written into.
  const std::string native = ToNativePath(state.path);
  if (access(native.c_str(), F_OK) == 0) {
    if (!IsTraceFile(state.path) || (unlink(native.c_str()) != 0 && errno != ENOENT)) {
      TurnOff(state);
      return;
    }
  }

  state.categories = categories;
  CTraceParamsDlg dialog(state.categories);
  if (dialog.exec() != QDialog::Accepted) {
    state.mask = 0;
    TurnOff(state);
    return;
  }
  state.mask = dialog.GetSelectedMask();
  state.active = true;

  TraceHeader header;
  header.m_Time = ETraceClock::Get().LocalTime();
  header.m_Text = ETraceState::ProgramName();
  if (!TraceFile().Write(header)) {
    state.active = false;
    state.enabled = false;
  }
}

void ShowTraceReader() {
  CTraceReaderDlg reader;
  reader.exec();
}
