#pragma once
// What the register program gives its application object before the start:
// the command line, the register program's start-up differences (among
// them the import of an older installation's peripherals and the virtual
// devices of a workstation that has none, see PosteVirtuel.h), and the
// register's side of a dossier's opening and closing: the workstation's
// till, the register's settings file (the demonstration register's first
// settings), the salespersons given to the login,
// the one-time update of the cash payments, then the sales screen on a new
// sale (command 20271). The program and the tests that drive its windows
// build it the same way.
#include <vector>

#include "base/Chaine.h"

class CTralonApp;

// Makes `app` the register program's, with its command line `arguments`
// (without the program's name). Once per application object, on the
// user-interface thread, after the Qt application exists.
void PrepareTessaryApp(CTralonApp& app, const std::vector<Chaine>& arguments);
