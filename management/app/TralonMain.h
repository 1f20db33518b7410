#pragma once
// The entry point that the programs share: starts the application object on
// the command line and runs it until its main window closes; the exit code
// is the application's. A request to end the process (SIGTERM, SIGINT,
// SIGHUP) ends it whatever window is open: see
// CTralonApp::RequestTermination. A job started where no display exists
// runs without one.
#include <vector>

#include "base/Chaine.h"

class CTralonApp;

// `prepare` makes the application object the program's before its start.
// Called once, from main.
int TralonMain(int argc, char** argv, void (*prepare)(CTralonApp& app, const std::vector<Chaine>& arguments));
