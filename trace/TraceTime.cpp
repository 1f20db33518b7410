#include "trace/TraceTime.h"

#include <cstdio>

// Written with the C library until the base library's date patterns can
// take a time with milliseconds.

Chaine FormatTraceTime(const TraceTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", unsigned{t.wHour}, unsigned{t.wMinute},
                unsigned{t.wSecond}, unsigned{t.wMilliseconds});
  return Chaine(text);
}

Chaine FormatTraceDate(const TraceTime& t) {
  char text[40];
  std::snprintf(text, sizeof text, "%02u/%02u/%02u %02u:%02u:%02u", unsigned{t.wDay},
                unsigned{t.wMonth}, unsigned{t.wYear} % 100u, unsigned{t.wHour},
                unsigned{t.wMinute}, unsigned{t.wSecond});
  return Chaine(text);
}

TraceTime ParseTraceTime(const Chaine& text) {
  unsigned h = 0, m = 0, s = 0, ms = 0;
  std::sscanf(text, "%2u:%2u:%2u.%3u", &h, &m, &s, &ms);
  TraceTime t;
  t.wHour = static_cast<uint16_t>(h);
  t.wMinute = static_cast<uint16_t>(m);
  t.wSecond = static_cast<uint16_t>(s);
  t.wMilliseconds = static_cast<uint16_t>(ms);
  return t;
}

TraceTime ParseTraceDate(const Chaine& text) {
  unsigned d = 0, mo = 0, y = 0, h = 0, m = 0, s = 0;
  const int read = std::sscanf(text, "%2u/%2u/%2u %2u:%2u:%2u", &d, &mo, &y, &h, &m, &s);
  TraceTime t;
  t.wDay = static_cast<uint16_t>(d);
  t.wMonth = static_cast<uint16_t>(mo);
  if (read >= 3) t.wYear = static_cast<uint16_t>(2000 + y);
  t.wHour = static_cast<uint16_t>(h);
  t.wMinute = static_cast<uint16_t>(m);
  t.wSecond = static_cast<uint16_t>(s);
  return t;
}
