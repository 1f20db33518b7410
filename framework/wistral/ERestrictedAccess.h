#pragma once
// Restricted operations, named by an access key ("FO.ReassignerCaisse"):
// the current user enters when an administrator (the session's system user
// is one while nobody logged in). Any other user is asked, with a window,
// for the login of an administrator who lets the operation through; the
// current user stays who it was. User-interface thread.
#include "base/Chaine.h"

class QWidget;

// True when the operation `key` may go on. `flags` is kept for the callers'
// form and unused. Without a window to ask in (`parent` null or no GUI),
// a user who is no administrator is refused.
bool CanEnterRestrictedAccess(const Chaine& key, int flags, QWidget* parent);
