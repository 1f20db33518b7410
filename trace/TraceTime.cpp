#include "trace/TraceTime.h"

#include "base/DateFmt.h"

namespace {

// Machine forms, the same whatever the user's language.
constexpr int32_t kNeutralLocale = 2047;
const char kTimePattern[] = "hh:mm:ss.nnn";
const char kDatePattern[] = "dd/MM/yy hh:mm:ss";

Chaine Write(const char* pattern, const SYSTEMTIME& t) {
  const DateFmt format(pattern, kNeutralLocale);
  DateTimeFieldMap fields = format.GetFieldsMap();
  fields.SetAt(DateTimeField::Day, t.wDay);
  fields.SetAt(DateTimeField::Month, t.wMonth);
  fields.SetAt(DateTimeField::Year, t.wYear);
  fields.SetAt(DateTimeField::Hour, t.wHour);
  fields.SetAt(DateTimeField::Minute, t.wMinute);
  fields.SetAt(DateTimeField::Second, t.wSecond);
  fields.SetAt(DateTimeField::Fraction, t.wMilliseconds * 1000000);
  return format.WriteFields(fields);
}

SYSTEMTIME Read(const char* pattern, const Chaine& text) {
  const DateFmt format(pattern, kNeutralLocale);
  DateTimeFieldMap fields = format.GetFieldsMap();
  SYSTEMTIME t;
  Chaine input = text;
  if (!format.ReadFields(input, fields)) return t;
  t.wDay = static_cast<uint16_t>(fields.GetAt(DateTimeField::Day));
  t.wMonth = static_cast<uint16_t>(fields.GetAt(DateTimeField::Month));
  t.wYear = static_cast<uint16_t>(fields.GetAt(DateTimeField::Year));
  t.wHour = static_cast<uint16_t>(fields.GetAt(DateTimeField::Hour));
  t.wMinute = static_cast<uint16_t>(fields.GetAt(DateTimeField::Minute));
  t.wSecond = static_cast<uint16_t>(fields.GetAt(DateTimeField::Second));
  t.wMilliseconds = static_cast<uint16_t>(fields.GetAt(DateTimeField::Fraction) / 1000000);
  return t;
}

}  // namespace

Chaine FormatTraceTime(const SYSTEMTIME& time) { return Write(kTimePattern, time); }
Chaine FormatTraceDate(const SYSTEMTIME& time) { return Write(kDatePattern, time); }
SYSTEMTIME ParseTraceTime(const Chaine& text) { return Read(kTimePattern, text); }
SYSTEMTIME ParseTraceDate(const Chaine& text) { return Read(kDatePattern, text); }
