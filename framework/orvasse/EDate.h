#pragma once
// EDate: the 4-byte date of the record files (day, month, 16-bit year), the
// sDate layout. All zero is the empty date. Calendar work is sDate's; EDate
// adds what the tables and windows ask of a record date: today, months and
// days moved, the text forms of the framework's format codes and the
// due-date rule of payment terms.
#include <cstdint>

#include "base/Chaine.h"
#include "base/sDate.h"

class DateFmt;

class EDate {
 public:
  // Format codes of DateToString and StringToDate.
  enum {
    formatYearMonthDay = 1,      // 240115, for files
    formatMonthDayYear = 4,      // 01152024, for files
    formatMonthYearDigits = 12,  // 01/2024
    formatMonthYearFile = 36,    // 012024, for files
    formatMonthYear = 44,        // janvier 2024
    formatLong = 45,             // 15 janvier 2024
    formatFull = 229,            // 15/01/2024
  };
  // Due-date kinds of Echeance.
  enum { dueNet = 0, dueEndOfMonth = 1, dueEndOfDecade = 2, dueEndOfMonthPlusDays = 3 };

  EDate() = default;
  EDate(const sDate& date) : m_date(date) {}
  // (0, 0, 0) is the empty date.
  EDate(int year, int month, int day) : m_date(day, month, year) {}

  void Set(int year, int month, int day) { m_date = sDate(day, month, year); }
  const sDate& GetSDate() const { return m_date; }
  operator const sDate&() const { return m_date; }

  // Today's date on the clock of time zone `zone` (a zone number of the
  // time-zone table; -1 the local zone).
  void Today(int zone = -1);

  bool IsEmpty() const { return m_date.IsEmpty(); }
  void SetEmpty() { m_date.SetEmpty(); }
  // A real calendar day (the empty date is not).
  bool IsValid() const { return m_date.IsValid(); }
  int GetDay() const { return m_date.day; }
  int GetMonth() const { return m_date.month; }
  int GetYear() const { return m_date.year; }
  bool IsBissextile() const { return m_date.IsLeapYear(); }
  // The number of the month's last day (28 to 31); 0 without a month.
  int GetLastDayOfMonth() const;
  // 0 = Sunday ... 6 = Saturday.
  int GetDayOfWeek() const { return m_date.GetDayOfWeek() % 7; }
  // The week number in the week settings of the formatting locale.
  int GetWeek() const { return m_date.GetWeek(); }
  // Julian day number (2000-01-01 is 2,451,545); 0 for the empty date.
  int32_t DateEnJulien() const { return m_date.GetJulianDay(); }

  bool operator==(const EDate& o) const { return m_date == o.m_date; }
  bool operator!=(const EDate& o) const { return m_date != o.m_date; }
  bool operator<(const EDate& o) const { return m_date < o.m_date; }
  bool operator<=(const EDate& o) const { return m_date <= o.m_date; }
  bool operator>(const EDate& o) const { return m_date > o.m_date; }
  bool operator>=(const EDate& o) const { return m_date >= o.m_date; }

  // Days added (or taken away); the empty date stays empty.
  EDate& operator+=(int days);
  EDate& operator-=(int days) { return *this += -days; }
  EDate operator+(int days) const { return EDate(*this) += days; }
  EDate operator-(int days) const { return EDate(*this) += -days; }
  // Moves the date by `months` months; a day the new month lacks becomes
  // its last day. The empty date stays empty.
  void SetNbMonths(int months);

  // The text of a format code above; empty for the empty date or an
  // unknown code. The month-and-year forms need no day.
  Chaine DateToString(int format = formatFull) const;
  // Reads a text of that format; false, and the date empty, when the text
  // is not a valid date of that form (an empty text gives the empty date
  // and true).
  bool StringToDate(const Chaine& text, int format = formatFull);
  Chaine Format(const DateFmt& pattern) const;

  // The due date of payment terms from this date: `days` later; kind 1
  // then the end of that month; kind 3 first the end of this month, then
  // the days. With `months30`, kinds 1 and 3 count days / 30 months (kind 3
  // then adds the remaining days). A day of month d (not 0) then gives day
  // d of the same month when d is not before the date's day, else day d of
  // the next month, cut to the month's last day either way. Kind 2 last
  // moves to the 10th, the 20th or the 30th (February: its last day), a
  // 31st to the 10th of the next month. The empty date gives the empty date.
  EDate Echeance(int days, int kind, int dayOfMonth, bool months30) const;

 private:
  void SetDayInMonth(int day);

  sDate m_date;
};
static_assert(sizeof(EDate) == 4, "a record date is four bytes");
