#include "data/SystemHelpers.h"

#include <chrono>
#include <thread>

#include "data/EAppServices.h"
#include "framework/heddon/EEventLog.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"

namespace {

constexpr int kShellFileNotFound = 2;
constexpr int kShellPathNotFound = 3;
constexpr int kShellNoOpener = 31;

}  // namespace

bool ShellOpenFile(const Chaine& path, QWidget* parent) {
  // Without the application there is no desktop to hand the target to.
  EAppServices* app = EAppServices::Get();
  const int result = app ? app->OpenWithDesktop(path) : kShellNoOpener;
  if (result > 32) return true;
  const unsigned id = result == kShellFileNotFound   ? kIdsLinkFileNotFound
                      : result == kShellPathNotFound ? kIdsLinkPathNotFound
                                                     : kIdsLinkCannotOpen;
  Chaine message;
  message.LoadString(id);
  EAppServices::ShowTaskMessage(parent, message, EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconInformation, 0);
  return false;
}

void GiveUpTimeSlice() { std::this_thread::yield(); }

double PerfCounterSeconds(int64_t& counter, bool start) {
  const int64_t now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  if (start) {
    counter = now;
    return 0;
  }
  return static_cast<double>(now - counter) / 1e9;
}

bool AddEventToLog(const Chaine& title, const Chaine& text, Chaine details, bool withUI) {
  ESchema* schema = ESchema::GetCurrent();
  DDicoHandler* handler = schema ? schema->GetDico() : nullptr;
  DDico* dico = handler ? handler->GetDico() : nullptr;
  DRubricTable* rubric = dico ? dico->FindRubric("EventLog") : nullptr;
  if (!rubric) return false;
  EEventLog log(rubric, schema);
  if (!log.IsOpen()) return false;
  return withUI ? log.AddEventUI(title, text, true, details) : log.AddEvent(title, text, details);
}
