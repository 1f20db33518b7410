#pragma once
// Opening a document, a folder or an address with the desktop's own opener.
//
// Targets come from data (records, settings, links in documents), so the
// opener never starts a program: http, https and mailto addresses and
// existing documents and folders are handed to the desktop; programs,
// scripts and launchers, other address schemes and elevation ("runas") are
// refused.
#include "base/Chaine.h"

// Opens `target` for `verb` ("open" or empty; "explore" for a folder).
// Returns a code above 32 on success, else the shell error code that
// Chaine::FormatShellExecuteError explains: 2 file not found, 3 folder not
// found, 5 refused (a program, or elevation asked), 31 nothing to open it
// with (another verb, another scheme, or the desktop refused).
int DesktopOpen(const Chaine& target, const Chaine& verb);
