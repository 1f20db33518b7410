#include "trace/TraceBase.h"

#include <cstdio>
#include <cstdlib>

#include "trace/TraceText.h"

namespace {

Chaine Number(long long n) {
  char text[24];
  std::snprintf(text, sizeof text, "%lld", n);
  return Chaine(text);
}

// A decimal integer after blanks; text that is no number reads as 0.
long long ReadNumber(const Chaine& text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  return std::strtoll(p, nullptr, 10);
}

}  // namespace

bool TraceHeader::ToFields(PTableau<Chaine>& fields) const {
  fields.Add("##");
  fields.Add(FormatTraceDate(m_Time));
  fields.Add(EscapeTraceText(m_Text));
  return true;
}

bool TraceHeader::FromFields(const PTableau<Chaine>& fields) {
  if (fields.GetSize() != 3) return false;
  m_Time = ParseTraceDate(fields[1]);
  m_Text = UnescapeTraceText(fields[2]);
  return true;
}

bool TraceBegin::ToFields(PTableau<Chaine>& fields) const {
  fields.Add(m_Kind == TRACE_COMMENT ? "RUN" : "BEGIN");
  fields.Add(FormatTraceTime(m_Time));
  fields.Add(Number(m_ThreadId));
  fields.Add(Number(m_Depth));
  fields.Add(EscapeTraceText(m_Text));
  return true;
}

bool TraceBegin::FromFields(const PTableau<Chaine>& fields) {
  if (fields.GetSize() != 5) return false;
  m_Time = ParseTraceTime(fields[1]);
  m_ThreadId = static_cast<uint32_t>(ReadNumber(fields[2]));
  m_Depth = static_cast<int16_t>(ReadNumber(fields[3]));
  m_Text = UnescapeTraceText(fields[4]);
  return true;
}

bool TraceEnd::ToFields(PTableau<Chaine>& fields) const {
  fields.Add("END");
  fields.Add(FormatTraceTime(m_Time));
  fields.Add(Number(m_ThreadId));
  fields.Add(Number(m_Depth));
  fields.Add(Number(m_Elapsed));
  fields.Add(EscapeTraceText(m_Text));
  return true;
}

bool TraceEnd::FromFields(const PTableau<Chaine>& fields) {
  if (fields.GetSize() != 6) return false;
  m_Time = ParseTraceTime(fields[1]);
  m_ThreadId = static_cast<uint32_t>(ReadNumber(fields[2]));
  m_Depth = static_cast<int16_t>(ReadNumber(fields[3]));
  m_Elapsed = static_cast<int32_t>(ReadNumber(fields[4]));
  m_Text = UnescapeTraceText(fields[5]);
  return true;
}
