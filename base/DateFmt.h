#pragma once
// DateFmt: a parsed date and time pattern ("dd/MM/yyyy", "yyyy-MM-dd'T'hh:mm:ss
// zz") that writes and reads dates, times and timestamps. Values pass through
// a field map: writing asks the value for the pattern's fields and writes the
// items in order; reading fills the map from the front of the input and lets
// the value build itself from it. Names of months and days, AM and PM
// designators, date order and separators come from the pattern's locale
// (-1 the formatting locale, 2047 the neutral locale of machine forms).
//
// A DateFmt is a plain value: copies share their items until one changes.
#include <cstdint>

#include "base/Chaine.h"
#include "base/DateTimeField.h"
#include "base/PTableau.h"

class DateFmt;

// Styles of an item.
enum DateFmtStyle : int32_t {
  DateStyleShort = 1,    // the number without leading zeros
  DateStyleTwo = 2,      // two digits at least
  DateStyleThree = 3,    // three digits
  DateStyleLong = 4,     // four digits, or the longest fraction
  DateStyleAbbrev = 5,   // abbreviated name
  DateStyleFull = 6,     // full name
};

// One field of a pattern and the literal text that follows it.
struct DateFmtItem {
  DateTimeField field = DateTimeField::Literal;
  int32_t style = 0;
  Chaine literal;

  // The text of the value (the literal not included).
  Chaine Write(int32_t value, const DateFmt& pattern) const;
  // Reads the item, then its literal, from the front of `input`, removing
  // what it reads; false when the input does not fit.
  bool Read(Chaine& input, int32_t* value, const DateFmt& pattern) const;
};

class DateFmt {
 public:
  // Empty, the formatting locale, two-digit years within the locale's window.
  DateFmt() = default;
  // A pattern with the extended letters.
  DateFmt(const Chaine& pattern, int32_t locale);
  DateFmt(const DateFmt& other) = default;
  DateFmt& operator=(const DateFmt& other) = default;

  // Replaces the items by those of the pattern: letters d M y h H m s t,
  // with the extended letters also D w W z Z n; text in single quotes is
  // literal ('' is one quote). False for an empty text.
  bool Parse(const Chaine& text, int32_t locale, bool extendedLetters);
  // Predefined patterns: dates 1-10, times 1-4, timestamps 0-9. Other kinds
  // leave the pattern empty and return false.
  bool SetDatePattern(int kind);
  bool SetTimePattern(int kind);
  bool SetTimeStampPattern(int kind);
  // Year, month and day items (a day style of 0 leaves the day out) in the
  // locale's date order, each followed by the separator: the locale's date
  // separator when asked for, else a blank with month names, else none.
  bool BuildDate(int yearStyle, int monthStyle, int dayStyle, bool withSeparator, int32_t locale);
  // Hour, minute and second items (a second style of 0 leaves it out).
  bool BuildTime(int hourStyle, int minuteStyle, int secondStyle, bool withSeparator, int32_t locale);

  // Every field of the items with the value 0.
  DateTimeFieldMap GetFieldsMap() const;
  // The text of the items for the map's values; empty when the map lacks a
  // field of the pattern.
  Chaine WriteFields(DateTimeFieldMap& fields) const;
  // Reads the items from the front of `input` into the map, removing what it
  // reads. At the first item that does not fit the map is emptied; when no
  // value was read the input is left as it was.
  bool ReadFields(Chaine& input, DateTimeFieldMap& fields) const;
  // The pattern text of the items.
  Chaine ToPatternText() const;
  // Builds the pattern that reads a free-form sample text (3/1/17,
  // "3 janvier 2017 14h30", ISO and RFC stamps); false, the pattern empty and
  // the locale 0, when the text is not recognised.
  bool Recognize(const Chaine& text);

  int GetItemCount() const { return m_items.GetSize(); }
  const DateFmtItem& GetItem(int index) const { return m_items[index]; }
  int32_t GetLocale() const { return m_locale; }
  void SetLocale(int32_t locale) { m_locale = locale; }
  // Bit 0: two-digit years outside the locale's window are written in full.
  uint8_t GetFlags() const { return m_flags; }
  void SetFlags(uint8_t flags) { m_flags = flags; }
  bool IsEmpty() const { return m_items.GetSize() == 0; }

 private:
  void AppendLiteral(const Chaine& text);

  PTableau<DateFmtItem> m_items;
  int32_t m_locale = -1;
  uint8_t m_flags = 1;
};

// The text of a date as date pattern 3 writes it in the formatting locale
// (the year in four digits, the month and the day in two, in the locale's
// order and with its separator), without building the pattern.
Chaine NumericDateText(int32_t day, int32_t month, int32_t year);
