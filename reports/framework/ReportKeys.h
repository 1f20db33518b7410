#pragma once
// The settings keys of the reports: one key per report (named by the
// report dialog's window text) and one per model family, directly below the
// program's root. A name is one key whatever it holds: "/" and "\" in it
// ("Commerciaux / Vendeurs") are escaped, never taken as key separators.
#include "base/Chaine.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"

// The key named `name` below the program's root.
ERegKey ReportKey(const Chaine& name);
// The escaped form of `name` as one key of a path.
Chaine EscapeKeyName(const Chaine& name);
// Removes the key `name` with its values; true when it is gone.
bool DeleteReportKey(const Chaine& name);
// True when the key `name` holds any value.
bool ReportKeyExists(const Chaine& name);
// "Sauvegarder les paramètres des impressions" under "Settings": report
// parameters are saved on every apply.
bool IsReportSavingEnabled();
