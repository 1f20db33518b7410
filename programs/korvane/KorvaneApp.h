#pragma once
// What the program gives its application object before the start: the
// command line, the document windows of the editor and the reports, the
// print models of the documents and the dashboard's dossier check. The
// program and the tests that drive its windows build it the same way.
#include <vector>

#include "base/Chaine.h"

class CTralonApp;

// Makes `app` the program's, with its command line `arguments` (without
// the program's name); its start (InitInstance) is the caller's. Once per
// application object, on the user-interface thread, after the Qt
// application exists.
void PrepareKorvaneApp(CTralonApp& app, const std::vector<Chaine>& arguments);
