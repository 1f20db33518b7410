#pragma once
// The batch listing of the advanced reminders: the customers that the
// window's default criteria retain at a reference date, one line each
// (code, name, number of due dates, amount to remind, highest level), tab
// separated, then the count. User-interface thread.
#include <ostream>

#include "base/Chaine.h"

// 0 when listed; 5, told on `erreurs`, when `date` (31/12/2024 or
// 2024-12-31) is no date.
int ListerRelances(const Chaine& date, std::ostream& sortie, std::ostream& erreurs);
