#pragma once
// The maintenance password that lets an administrator in when his own
// password is lost. None is built into the program: an installation has
// one only once it was configured, and it is kept as an Argon2id hash in
// the secret store under "Maintenance\<context>". User-interface thread.
#include "base/Chaine.h"

// True when `password` is the maintenance password configured for
// `context` ("LostAdminPassword"); false when none is configured.
bool IsValidMaintenancePassword(const char* password, const Chaine& context);
// Configures the maintenance password of `context` (empty: none); false
// when it could not be hashed or stored.
bool SetMaintenancePassword(const Chaine& context, const char* password);
