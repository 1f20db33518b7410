#pragma once
// The login's answer to an operation the current user has no right to.
#include "base/Chaine.h"

// True when the current user holds `right` (0: no right needed);
// otherwise false, and `message` (when given) receives the login's text
// for a refused operation.
bool CheckRight(int right, Chaine* message);
