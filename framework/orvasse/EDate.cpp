#include "framework/orvasse/EDate.h"

#include <algorithm>

#include "base/DateFmt.h"
#include "base/LanguageCache.h"
#include "base/ETimeStamp.h"
#include "base/ETimeZone.h"

namespace {

// A form of fixed width for files: two-digit years stay two digits.
Chaine FileForm(const sDate& date, const char* pattern) {
  DateFmt form(Chaine(pattern), LOCALE_NEUTRAL_FORMS);
  form.SetFlags(0);
  return date.FormatSimple(form);
}

}  // namespace

void EDate::Today(int zone) {
  if (zone == -1) {
    m_date.SetToday();
    return;
  }
  ETimeStamp now;
  now.SetCurrent(1);
  ETimeZone clock(zone);
  m_date = (now + clock.GetLocalOffset(now)).GetDate();
}

int EDate::GetLastDayOfMonth() const {
  if (m_date.month < 1 || m_date.month > 12) return 0;
  return m_date.GetDaysInMonth();
}

void EDate::SetDayInMonth(int day) {
  m_date.day = static_cast<uint8_t>(std::clamp(day, 1, GetLastDayOfMonth()));
}

EDate& EDate::operator+=(int days) {
  if (!IsEmpty()) m_date.AddDays(days);
  return *this;
}

void EDate::SetNbMonths(int months) {
  if (!IsEmpty()) m_date.Add(0, months, 0);
}

Chaine EDate::DateToString(int format) const {
  switch (format) {
    case formatFull: return m_date.ToText(3);
    case formatLong: return m_date.ToText(9);
    case formatMonthYear: return m_date.ToDisplayText(5);
    case formatMonthYearDigits: return m_date.ToDisplayText(3);
    case formatYearMonthDay: return FileForm(m_date, "yyMMdd");
    case formatMonthDayYear: return FileForm(m_date, "MMddyyyy");
    case formatMonthYearFile: return FileForm(m_date, "MMyyyy");
    default: return Chaine();
  }
}

bool EDate::StringToDate(const Chaine& text, int format) {
  SetEmpty();
  if (text.IsEmpty()) return true;
  int kind = 0;
  if (format == formatFull) kind = 3;
  if (format == formatLong) kind = 9;
  if (kind == 0 || !m_date.FromText(text, kind) || !IsValid()) {
    SetEmpty();
    return false;
  }
  return true;
}

Chaine EDate::Format(const DateFmt& pattern) const { return m_date.Format(pattern); }

EDate EDate::Echeance(int days, int kind, int dayOfMonth, bool months30) const {
  EDate due = *this;
  if (!IsValid()) return due;
  if (kind == dueEndOfMonthPlusDays) due.SetDayInMonth(due.GetLastDayOfMonth());
  if (months30 && (kind == dueEndOfMonth || kind == dueEndOfMonthPlusDays)) {
    due.SetNbMonths(days / 30);
    if (kind == dueEndOfMonthPlusDays) due += days - 30 * (days / 30);
  } else {
    due += days;
  }
  if (kind == dueEndOfMonth) due.SetDayInMonth(due.GetLastDayOfMonth());
  if (dayOfMonth > 0) {
    if (due.GetDay() > dayOfMonth) {
      due.SetDayInMonth(1);
      due.SetNbMonths(1);
    }
    due.SetDayInMonth(dayOfMonth);
  }
  if (kind == dueEndOfDecade) {
    if (due.GetDay() <= 10) {
      due.SetDayInMonth(10);
    } else if (due.GetDay() <= 20) {
      due.SetDayInMonth(20);
    } else if (due.GetDay() <= 30) {
      due.SetDayInMonth(30);  // February: its last day
    } else {
      due.SetDayInMonth(1);
      due.SetNbMonths(1);
      due.SetDayInMonth(10);
    }
  }
  return due;
}
