#pragma once
// The time of a trace record: local wall-clock parts, 16 bits each.
#include <cstdint>

#include "base/Chaine.h"

struct TraceTime {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;  // 0 = Sunday
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};

// "hh:mm:ss.nnn" (hours 0-23, milliseconds), the time of scopes and comments.
Chaine FormatTraceTime(const TraceTime& time);
// "dd/MM/yy hh:mm:ss", the date and time of the file's header.
Chaine FormatTraceDate(const TraceTime& time);
// The parts written by the two above; parts that cannot be read stay 0.
TraceTime ParseTraceTime(const Chaine& text);
TraceTime ParseTraceDate(const Chaine& text);
