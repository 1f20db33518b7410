#include "base/DateFmt.h"

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/AsciiChars.h"
#include "base/ELocale.h"
#include "base/ETimeZone.h"
#include "base/LanguageCache.h"

namespace {

Chaine Printf(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return Chaine(text);
}

LanguageCache& CacheOf(int32_t locale) { return ELocale(locale).GetCache(); }

// The neutral locale has no separators of its own: they are US English ones.
LanguageCache& SeparatorCacheOf(int32_t locale) {
  return CacheOf(locale == static_cast<int32_t>(LOCALE_NEUTRAL_FORMS) ? 0x0409 : locale);
}

// The locale's date separator: the text between the first two fields of its
// short date format.
Chaine DateSeparatorOf(int32_t locale) {
  const Chaine& format = SeparatorCacheOf(locale).GetShortDateFormat();
  const char* s = format.GetString();
  while (*s && std::strchr("dMy", *s)) ++s;
  const char* end = s;
  while (*end && !std::strchr("dMyg'", *end)) ++end;
  return Chaine(s, static_cast<int>(end - s));
}

Chaine TimeSeparatorOf(int32_t locale) {
  const Chaine separator = SeparatorCacheOf(locale).GetLocaleString(LOCALE_STIME);
  return separator.IsEmpty() ? Chaine(":") : separator;
}

std::vector<Chaine> ToVector(const PTableau<Chaine>& names) {
  std::vector<Chaine> v;
  for (int i = 0; i < names.GetSize(); ++i) v.push_back(names[i]);
  return v;
}

// The list of names an item of style 5 or 6 writes and reads.
std::vector<Chaine> NamesOf(DateTimeField field, int32_t style, int32_t locale) {
  LanguageCache& cache = CacheOf(locale);
  const bool abbreviated = style == DateStyleAbbrev;
  switch (field) {
    case DateTimeField::Month: return ToVector(cache.GetMonthNames(abbreviated));
    case DateTimeField::WeekdayName: return ToVector(cache.GetDayNames(abbreviated));
    case DateTimeField::AmPm: return {cache.GetAMDesignator(), cache.GetPMDesignator()};
    default: return {};
  }
}

bool IsNameField(DateTimeField field) {
  return field == DateTimeField::Month || field == DateTimeField::WeekdayName || field == DateTimeField::AmPm;
}

DateFmtItem MakeItem(char letter, int n) {
  DateFmtItem item;
  auto byLength = [n](int one, int two, int three, int more) { return n == 1 ? one : n == 2 ? two : n == 3 ? three : more; };
  switch (letter) {
    case 'd':
      item.field = n <= 2 ? DateTimeField::Day : DateTimeField::WeekdayName;
      item.style = byLength(1, 2, 5, 6);
      break;
    case 'M': item.field = DateTimeField::Month; item.style = byLength(1, 2, 5, 6); break;
    case 'y': item.field = DateTimeField::Year; item.style = byLength(1, 2, 4, 4); break;
    case 'h':
    case 'H': item.field = DateTimeField::Hour; item.style = n == 1 ? 1 : 2; break;
    case 'm': item.field = DateTimeField::Minute; item.style = n == 1 ? 1 : 2; break;
    case 's': item.field = DateTimeField::Second; item.style = n == 1 ? 1 : 2; break;
    case 't': item.field = DateTimeField::AmPm; item.style = n == 1 ? 5 : 6; break;
    case 'D': item.field = DateTimeField::DayOfYear; item.style = byLength(1, 2, 3, 3); break;
    case 'w': item.field = DateTimeField::Week; item.style = 1; break;
    case 'W': item.field = DateTimeField::WeekdayNumber; item.style = n == 1 ? 1 : 2; break;
    case 'z': item.field = DateTimeField::ZoneOffset; item.style = n == 1 ? 2 : 4; break;
    case 'Z': item.field = DateTimeField::ZoneName; item.style = 5; break;
    default:  // 'n'
      item.field = DateTimeField::Fraction;
      item.style = n <= 2 ? 1 : n == 3 ? 2 : n <= 6 ? 3 : 4;
      break;
  }
  return item;
}

// Reads up to `max` digits; false below `min`.
bool ReadDigits(Chaine& input, int min, int max, int* value, int* count) {
  const char* s = input.GetString();
  int n = 0, v = 0;
  while (n < max && IsAsciiDigit(s[n])) v = v * 10 + (s[n++] - '0');
  if (n < min) return false;
  input = Chaine(s + n);
  *value = v;
  if (count) *count = n;
  return true;
}

}  // namespace

Chaine DateFmtItem::Write(int32_t v, const DateFmt& pattern) const {
  switch (field) {
    case DateTimeField::Literal:
      return Chaine();
    case DateTimeField::Day:
    case DateTimeField::Month:
    case DateTimeField::Hour:
    case DateTimeField::Hour12:
    case DateTimeField::Minute:
    case DateTimeField::Second:
    case DateTimeField::DayOfYear:
    case DateTimeField::WeekdayNumber:
      if (style == DateStyleAbbrev || style == DateStyleFull) break;
      if (style == DateStyleThree) return Printf("%3.3i", v);
      return Printf(style == DateStyleShort ? "%i" : "%2.2i", v);
    case DateTimeField::Year:
      if (style == DateStyleShort) return Printf("%i", v % 10);
      return Printf(style == DateStyleTwo ? "%2.2i" : "%4.4i", v);
    case DateTimeField::Week:
      return Printf(style == DateStyleTwo ? "W%2.2i" : "%i", v);
    case DateTimeField::Fraction: {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%09d", v);
      static const int kDigits[] = {0, 2, 3, 6, 9};
      return Chaine(digits, style >= 1 && style <= 4 ? kDigits[style] : 9);
    }
    case DateTimeField::ZoneName: {
      ETimeZone zone(static_cast<const TIME_ZONE_INFORMATION*>(nullptr));
      return zone.SetFromNumber(v) ? zone.GetName() : Chaine();
    }
    case DateTimeField::ZoneOffset: {
      if (v == 0) return Chaine("Z");
      const int m = v < 0 ? -v : v;
      char text[16];
      std::snprintf(text, sizeof text, style == DateStyleTwo ? "%c%02d%02d" : "%c%02d:%02d", v < 0 ? '-' : '+',
                    m / 60, m % 60);
      return Chaine(text);
    }
    default:
      break;
  }
  if (!IsNameField(field)) return Chaine();
  const std::vector<Chaine> names = NamesOf(field, style, pattern.GetLocale());
  const int index = field == DateTimeField::AmPm ? (v ? 1 : 0) : v - 1;
  return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : Chaine();
}

bool DateFmtItem::Read(Chaine& input, int32_t* value, const DateFmt& pattern) const {
  *value = 0;
  if (input.IsEmpty() && field != DateTimeField::Literal) return false;
  const char* s = input.GetString();
  if (field == DateTimeField::Literal) {
    // Only the literal below.
  } else if (field == DateTimeField::ZoneOffset) {
    if (s[0] == 'Z') {
      input = Chaine(s + 1);
    } else {
      int i = 0;
      const bool negative = s[0] == '-';
      if (s[0] == '+' || s[0] == '-') ++i;
      int hours = 0, minutes = 0;
      if (style == DateStyleTwo) {
        const int first = i;
        while (i - first < 4 && IsAsciiDigit(s[i])) ++i;
        const int digits = i - first;
        if (digits == 0) return false;
        // Four digits are hours and minutes; fewer are hours alone, as ISO
        // writes "+01".
        const int hourDigits = digits >= 3 ? digits - 2 : digits;
        for (int k = first; k < first + hourDigits; ++k) hours = hours * 10 + (s[k] - '0');
        for (int k = first + hourDigits; k < i; ++k) minutes = minutes * 10 + (s[k] - '0');
      } else {
        const int first = i;
        bool afterColon = false;
        while (i - first < 5 && (IsAsciiDigit(s[i]) || (s[i] == ':' && !afterColon))) {
          if (s[i] == ':') afterColon = true;
          else if (afterColon) minutes = minutes * 10 + (s[i] - '0');
          else hours = hours * 10 + (s[i] - '0');
          ++i;
        }
        if (i == first) return false;
      }
      const int total = hours * 60 + minutes;
      *value = negative ? -total : total;
      input = Chaine(s + i);
    }
  } else if (field == DateTimeField::ZoneName) {
    const int number = FindTimeZoneAtStart(input);
    if (number == 0) return false;
    *value = number;
  } else if (style == DateStyleAbbrev || style == DateStyleFull) {
    if (!IsNameField(field)) return false;
    const std::vector<Chaine> names = NamesOf(field, style, pattern.GetLocale());
    int found = -1;
    for (int i = 0; i < static_cast<int>(names.size()) && found < 0; ++i)
      if (!names[i].IsEmpty() && input.StartsWithNoCase(names[i])) found = i;
    if (found < 0) return false;
    input = Chaine(s + names[found].GetLength());
    *value = field == DateTimeField::AmPm ? found : found + 1;
  } else {
    const bool fraction = field == DateTimeField::Fraction;
    int min = 1, max = 2;
    switch (style) {
      case DateStyleShort:
        // "nn" writes two digits of the fraction and reads them back.
        max = fraction ? 2 : field == DateTimeField::Year || literal.IsEmpty() ? 1 : 2;
        break;
      case DateStyleTwo: max = fraction ? 3 : 2; break;
      case DateStyleThree: max = fraction ? 6 : 3; break;
      default:
        min = field == DateTimeField::Year ? 3 : 1;
        max = fraction ? 9 : 4;
        break;
    }
    if (field == DateTimeField::Week && s[0] == 'W') input = Chaine(s + 1);  // ISO week dates: "W01"
    int v = 0, count = 0;
    if (!ReadDigits(input, min, max, &v, &count)) return false;
    if (fraction) {
      for (int k = count; k < 9; ++k) v *= 10;
    } else if (field == DateTimeField::Year && count < 3) {
      const int y = CacheOf(pattern.GetLocale()).GetTwoDigitYearMax();
      const int century = y - y % 100;
      v = v > y % 100 ? v - 100 + century : v + century;
    }
    *value = v;
  }
  if (!literal.IsEmpty()) {
    if (!input.StartsWith(literal)) return false;
    input = Chaine(input.GetString() + literal.GetLength());
  }
  return true;
}

DateFmt::DateFmt(const Chaine& pattern, int32_t locale) { Parse(pattern, locale, true); }

void DateFmt::AppendLiteral(const Chaine& text) {
  if (m_items.GetSize() == 0) m_items.Add(DateFmtItem());
  m_items.ElementAt(m_items.GetSize() - 1).literal += text;
}

bool DateFmt::Parse(const Chaine& text, int32_t locale, bool extendedLetters) {
  m_items.RemoveAll();
  m_locale = locale;
  if (text.IsEmpty()) return false;
  const char* letters = extendedLetters ? "dMyhHmstDwWzZn" : "dMyhHmst";
  const char* s = text.GetString();
  const int n = text.GetLength();
  for (int i = 0; i < n;) {
    const char c = s[i];
    if (c == '\'') {
      Chaine quoted;
      int j = i + 1;
      while (j < n) {
        if (s[j] == '\'') {
          if (j + 1 < n && s[j + 1] == '\'') {
            quoted += '\'';
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        quoted += s[j++];
      }
      AppendLiteral(quoted);
      i = j;
    } else if (std::strchr(letters, c)) {
      int j = i;
      while (j < n && s[j] == c) ++j;
      m_items.Add(MakeItem(c, j - i));
      i = j;
    } else {
      AppendLiteral(Chaine(c, 1));
      ++i;
    }
  }
  if (m_items.GetSize() > 0 && m_items[0].field == DateTimeField::Literal && m_items[0].literal.IsEmpty())
    m_items.RemoveAt(0);
  return m_items.GetSize() > 0;
}

bool DateFmt::BuildDate(int yearStyle, int monthStyle, int dayStyle, bool withSeparator, int32_t locale) {
  m_items.RemoveAll();
  m_locale = locale;
  Chaine separator;
  if (monthStyle == DateStyleAbbrev || monthStyle == DateStyleFull) separator = " ";
  else if (withSeparator) separator = DateSeparatorOf(locale);
  DateFmtItem year{DateTimeField::Year, yearStyle, separator};
  DateFmtItem month{DateTimeField::Month, monthStyle, separator};
  DateFmtItem day{DateTimeField::Day, dayStyle, separator};
  std::vector<DateFmtItem> order;
  switch (CacheOf(locale).GetDateOrder()) {
    case 0: order = {month, day, year}; break;
    case 1: order = {day, month, year}; break;
    case 2: order = {year, month, day}; break;
    default: return false;
  }
  for (const DateFmtItem& item : order)
    if (item.field != DateTimeField::Day || dayStyle != 0) m_items.Add(item);
  m_items.ElementAt(m_items.GetSize() - 1).literal.Empty();
  return true;
}

bool DateFmt::BuildTime(int hourStyle, int minuteStyle, int secondStyle, bool withSeparator, int32_t locale) {
  m_items.RemoveAll();
  m_locale = locale;
  const Chaine separator = withSeparator ? TimeSeparatorOf(locale) : Chaine();
  m_items.Add(DateFmtItem{DateTimeField::Hour, hourStyle, separator});
  m_items.Add(DateFmtItem{DateTimeField::Minute, minuteStyle, separator});
  if (secondStyle != 0) m_items.Add(DateFmtItem{DateTimeField::Second, secondStyle, separator});
  m_items.ElementAt(m_items.GetSize() - 1).literal.Empty();
  return true;
}

bool DateFmt::SetDatePattern(int kind) {
  constexpr int32_t kNeutral = static_cast<int32_t>(LOCALE_NEUTRAL_FORMS);
  switch (kind) {
    case 1: return BuildDate(2, 2, 2, true, -1);
    case 2: return BuildDate(2, 2, 2, false, -1);
    case 3: return BuildDate(4, 2, 2, true, -1);
    case 4: return BuildDate(4, 2, 2, false, -1);
    case 5: return BuildDate(4, 2, 2, false, kNeutral);
    case 6: return BuildDate(4, 2, 0, false, -1);
    case 7: return BuildDate(4, 2, 0, true, -1);
    case 8: return BuildDate(4, 2, 2, true, kNeutral);
    case 9: return BuildDate(4, 6, 2, true, -1);
    case 10: return BuildDate(1, 2, 2, false, -1);
    default:
      m_items.RemoveAll();
      return false;
  }
}

bool DateFmt::SetTimePattern(int kind) {
  if (kind < 1 || kind > 4) {
    m_items.RemoveAll();
    return false;
  }
  return BuildTime(2, 2, kind >= 3 ? 2 : 0, kind % 2 == 1, -1);
}

bool DateFmt::SetTimeStampPattern(int kind) {
  static const char* const kPatterns[] = {
      "ddd, dd MMM yyyy hh:mm:ss Z",  "dddd, dd-MMM-yy hh:mm:ss Z",   "ddd MMM  d  hh:mm:ss yyyy",
      "yyyy-MM-dd'T'hh:mm:sszz",      "yyyyMMdd'T'hhmmssz",           "yyyy-MM-dd'T'hh:mm:ss.nnnzz",
  };
  if (kind >= 4 && kind <= 9) return Parse(Chaine(kPatterns[kind - 4]), static_cast<int32_t>(LOCALE_NEUTRAL_FORMS), true);
  LanguageCache& cache = CacheOf(-1);
  switch (kind) {
    case 0: return Parse(cache.GetShortDateFormat(), -1, false);
    case 1: return Parse(cache.GetLongDateFormat(), -1, false);
    case 2: return Parse(cache.GetShortDateFormat() + " " + cache.GetTimeFormat(), -1, false);
    case 3: return Parse(cache.GetTimeFormat(), -1, false);
    default:
      m_items.RemoveAll();
      return false;
  }
}

DateTimeFieldMap DateFmt::GetFieldsMap() const {
  DateTimeFieldMap fields;
  for (int i = 0; i < m_items.GetSize(); ++i)
    if (m_items[i].field != DateTimeField::Literal) fields.SetAt(m_items[i].field, 0);
  return fields;
}

namespace {

// `v` as printf's "%<n>.<n>i" writes it: a sign, then at least n digits.
char* WritePadded(char* out, int32_t v, int digits) {
  if (v < 0) *out++ = '-';
  uint32_t rest = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  char reversed[12];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  while (n < digits) reversed[n++] = '0';
  while (n > 0) *out++ = reversed[--n];
  return out;
}

}  // namespace

Chaine NumericDateText(int32_t day, int32_t month, int32_t year) {
  int32_t parts[3];
  int digits[3];
  switch (CacheOf(-1).GetDateOrder()) {
    case 0: parts[0] = month, parts[1] = day, parts[2] = year, digits[0] = 2, digits[1] = 2, digits[2] = 4; break;
    case 1: parts[0] = day, parts[1] = month, parts[2] = year, digits[0] = 2, digits[1] = 2, digits[2] = 4; break;
    case 2: parts[0] = year, parts[1] = month, parts[2] = day, digits[0] = 4, digits[1] = 2, digits[2] = 2; break;
    default: return Chaine();
  }
  const Chaine separator = DateSeparatorOf(-1);
  const int width = separator.GetLength();
  char small[64];
  std::vector<char> large;
  char* start = small;
  if (3 * 12 + 2 * width > static_cast<int>(sizeof small)) {
    large.resize(static_cast<size_t>(3 * 12 + 2 * width));
    start = large.data();
  }
  char* out = start;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) out = std::copy(separator.GetString(), separator.GetString() + width, out);
    out = WritePadded(out, parts[i], digits[i]);
  }
  return Chaine(start, static_cast<int>(out - start));
}

Chaine DateFmt::WriteFields(DateTimeFieldMap& fields) const {
  Chaine text;
  for (int i = 0; i < m_items.GetSize(); ++i) {
    const DateFmtItem& item = m_items[i];
    const int32_t* value = fields.Lookup(item.field);
    if (!value) {
      if (item.field != DateTimeField::Literal) return Chaine();
      text += item.literal;
      continue;
    }
    int32_t v = *value;
    if (item.field == DateTimeField::Year && item.style == DateStyleTwo) {
      const int y = CacheOf(m_locale).GetTwoDigitYearMax();
      if (!((m_flags & 1) && y != 0 && (v < y - 99 || v > y))) v %= 100;
    }
    text += item.Write(v, *this);
    text += item.literal;
  }
  return text;
}

bool DateFmt::ReadFields(Chaine& input, DateTimeFieldMap& fields) const {
  const Chaine saved = input;
  bool complete = true;
  for (int i = 0; i < m_items.GetSize(); ++i) {
    int32_t value = 0;
    if (!m_items[i].Read(input, &value, *this)) {
      fields.RemoveAll();
      complete = false;
      break;
    }
    if (m_items[i].field != DateTimeField::Literal) fields.SetAt(m_items[i].field, value);
  }
  if (fields.GetSize() > 0) fields.SetAt(DateTimeField::Locale, m_locale);
  else input = saved;
  return complete;
}

Chaine DateFmt::ToPatternText() const {
  Chaine text;
  for (int i = 0; i < m_items.GetSize(); ++i) {
    const DateFmtItem& item = m_items[i];
    const int st = item.style;
    auto pick = [st](const char* a, const char* b, const char* c, const char* d) {
      return st == 1 ? a : st == 2 ? b : st == 5 ? c : d;
    };
    switch (item.field) {
      case DateTimeField::Literal: break;
      case DateTimeField::Day: text += st == 1 ? "d" : "dd"; break;
      case DateTimeField::Month: text += pick("M", "MM", "MMM", "MMMM"); break;
      case DateTimeField::Year: text += st == 1 ? "y" : st == 2 ? "yy" : "yyyy"; break;
      case DateTimeField::Week: text += "w"; break;
      case DateTimeField::DayOfYear: text += st == 1 ? "D" : st == 2 ? "DD" : "DDD"; break;
      case DateTimeField::WeekdayName: text += st == 5 ? "ddd" : "dddd"; break;
      case DateTimeField::WeekdayNumber: text += st == 1 ? "W" : "WW"; break;
      case DateTimeField::Hour: text += st == 1 ? "h" : "hh"; break;
      case DateTimeField::Hour12: text += st == 1 ? "H" : "HH"; break;
      case DateTimeField::Minute: text += st == 1 ? "m" : "mm"; break;
      case DateTimeField::Second: text += st == 1 ? "s" : "ss"; break;
      case DateTimeField::Fraction: text += st == 1 ? "nn" : st == 2 ? "nnn" : st == 3 ? "nnnnnn" : "nnnnnnnnn"; break;
      case DateTimeField::AmPm: text += st == 5 ? "t" : "tt"; break;
      case DateTimeField::ZoneName: text += "Z"; break;
      case DateTimeField::ZoneOffset: text += st == 2 ? "z" : "zz"; break;
      default: break;
    }
    const Chaine& literal = item.literal;
    bool blanks = true;
    for (int k = 0; k < literal.GetLength() && blanks; ++k) blanks = literal[k] == ' ';
    if (blanks) {
      text += literal;
      continue;
    }
    text += '\'';
    for (int k = 0; k < literal.GetLength(); ++k) {
      if (literal[k] == '\'') text += '\'';
      text += literal[k];
    }
    text += '\'';
  }
  return text;
}
