#pragma once
// Folders of the application that Quenti gives every library.
#include "base/Chaine.h"

// The application's temporary folder: a folder of the user's own inside
// the system's temporary folder, created when missing (mode 0700), ending
// with a separator. A name already taken by something that is not the
// user's own folder is never used: a fresh folder is made instead.
Chaine GetTempAppDirectory();
