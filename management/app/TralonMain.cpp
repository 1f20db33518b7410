#include "management/app/TralonMain.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cstdlib>

#include "base/EResources.h"
#include "base/NativePath.h"
#include "framework/orvasse/EPgDatabase.h"
#include "framework/qt/QtTranslations.h"
#include "management/app/CTralonApp.h"
#include "management/app/GCommandLineInfo.h"

namespace {

int g_signalPipe[2] = {-1, -1};

// Only what is safe in a signal handler: the request is handled by the
// message loop that reads the pipe, whichever loop runs then.
void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  (void)!write(g_signalPipe[1], &byte, 1);
  errno = saved;
}

// A job started where no display exists (a scheduled task) runs without one.
void RunJobsWithoutDisplay(const std::vector<Chaine>& arguments) {
  if (std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
  GCommandLineInfo info;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const bool isSwitch = GCommandLineInfo::IsSwitch(arguments[i]);
    info.ParseParam(arguments[i].GetString() + (isSwitch ? 1 : 0), isSwitch, i + 1 == arguments.size());
  }
  if (info.m_nRunMode != GCommandLineInfo::RUN_INTERACTIVE) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

}  // namespace

int TralonMain(int argc, char** argv, void (*prepare)(CTralonApp& app, const std::vector<Chaine>& arguments)) {
  std::vector<Chaine> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(FromNativePath(argv[i]));
  RunJobsWithoutDisplay(arguments);

  QApplication qapp(argc, argv);
  InstallQtTranslations(&qapp, GetResourceUILanguage());
  CTralonApp app;
  prepare(app, arguments);

  // Non-blocking: a full pipe drops a request rather than stopping the
  // handler; the system calls it interrupts start again.
  if (pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    // A connection to a server that does not answer gives up at once.
    EPgDatabase::SetEndRequestFd(g_signalPipe[0]);
  }
  QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, [&app] {
    // Requests that came together are one.
    char bytes[64];
    while (read(g_signalPipe[0], bytes, sizeof bytes) > 0) continue;
    app.RequestTermination();
  });

  if (!app.InitInstance()) {
    const int code = app.ExitInstance();
    // Modes 8 and 9 end here after their work, and a start ended on request
    // with the code it set (0 when none); any other start that ends here
    // failed.
    const int mode = app.GetRunMode();
    return code != 0 || mode == GCommandLineInfo::RUN_REORG_FOLDERS ||
                   mode == GCommandLineInfo::RUN_TRANSFER_FOLDERS || app.IsTerminationRequested()
               ? code
               : CTralonApp::kExitStartFailed;
  }
  app.Run();
  return app.ExitInstance();
}
