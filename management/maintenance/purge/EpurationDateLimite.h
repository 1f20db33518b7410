#pragma once
// The limit date of a data purge: what is left of the last six years
// before the last document transferred to the accounting stays. Reading
// the dossier: the open one. User-interface thread.
#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

// From the date `last` of the last transferred document: six years
// earlier, the day before the last day of that month (15/03/2020 gives
// 30/03/2014, 29/02/2024 gives 27/02/2018).
EDate EpurationDateLimiteDepuis(const EDate& last);
// The limit date from the latest of the last invoice, the last supplier
// invoice and the last ticket transferred to the accounting (transfer
// state 2). False, `limite` empty, when none was transferred.
bool CalculerDateLimiteEpuration(EDate& limite);
// The date shown to the user: the day after the limit date, in the date
// text form of the dates shown.
Chaine EpurationDateAffichee(const EDate& limite);
