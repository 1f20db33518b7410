#pragma once
// The texts of the times of trace records.
#include "base/Chaine.h"
#include "base/ETimeZone.h"

// "hh:mm:ss.nnn" (hours 0-23, milliseconds), the time of scopes and comments.
Chaine FormatTraceTime(const SYSTEMTIME& time);
// "dd/MM/yy hh:mm:ss", the date and time of the file's header.
Chaine FormatTraceDate(const SYSTEMTIME& time);
// The parts written by the two above; parts that cannot be read are 0.
SYSTEMTIME ParseTraceTime(const Chaine& text);
SYSTEMTIME ParseTraceDate(const Chaine& text);
