#include "trace/TraceBase.h"

#include "trace/TraceText.h"
#include "trace/TraceTime.h"

namespace {

Chaine Number(int64_t n) {
  Chaine text;
  text.SetInt64(n);
  return text;
}

// A decimal integer, blanks aside; text that is no number reads as 0.
int64_t ReadNumber(const Chaine& text) { return text.ToInt64(); }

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
