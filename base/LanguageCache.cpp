#include "base/LanguageCache.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kUsEnglishForms = 0x0409;

// The locales the programs speak, with the values their users know; every
// other locale is read from ICU.
struct LocaleValue {
  uint32_t lcid;
  uint32_t type;
  const char* text;
};

const LocaleValue kLocaleValues[] = {
    {0x040C, LOCALE_SCOUNTRY, "France"},
    {0x040C, LOCALE_SISO639LANGNAME, "fr"},
    {0x040C, LOCALE_SSHORTDATE, "dd/MM/yyyy"},
    {0x040C, LOCALE_SLONGDATE, "dddd d MMMM yyyy"},
    {0x040C, LOCALE_STIMEFORMAT, "HH:mm:ss"},
    {0x040C, LOCALE_STIME, ":"},
    {0x040C, LOCALE_ITIME, "1"},
    {0x040C, LOCALE_ITIMEMARKPOSN, "0"},
    {0x040C, LOCALE_S1159, ""},
    {0x040C, LOCALE_S2359, ""},
    {0x040C, LOCALE_IDATE, "1"},
    {0x040C, LOCALE_IDAYLZERO, "1"},
    {0x040C, LOCALE_IMONLZERO, "1"},
    {0x040C, LOCALE_IFIRSTDAYOFWEEK, "0"},
    {0x040C, LOCALE_IFIRSTWEEKOFYEAR, "2"},
    {0x040C, LOCALE_SDECIMAL, ","},
    {0x040C, LOCALE_STHOUSAND, "\xA0"},
    {0x040C, LOCALE_SLIST, ";"},
    {0x040C, LOCALE_SCURRENCY, "\x80"},
    {0x040C, LOCALE_SMONDECIMALSEP, ","},
    {0x040C, LOCALE_SMONTHOUSANDSEP, "\xA0"},
    {0x040C, LOCALE_ICURRDIGITS, "2"},

    {0x0807, LOCALE_SCOUNTRY, "Schweiz"},
    {0x0807, LOCALE_SISO639LANGNAME, "de"},
    {0x0807, LOCALE_SSHORTDATE, "dd.MM.yyyy"},
    {0x0807, LOCALE_SLONGDATE, "dddd, d. MMMM yyyy"},
    {0x0807, LOCALE_STIMEFORMAT, "HH:mm:ss"},
    {0x0807, LOCALE_STIME, ":"},
    {0x0807, LOCALE_ITIME, "1"},
    {0x0807, LOCALE_ITIMEMARKPOSN, "0"},
    {0x0807, LOCALE_S1159, ""},
    {0x0807, LOCALE_S2359, ""},
    {0x0807, LOCALE_IDATE, "1"},
    {0x0807, LOCALE_IDAYLZERO, "1"},
    {0x0807, LOCALE_IMONLZERO, "1"},
    {0x0807, LOCALE_IFIRSTDAYOFWEEK, "0"},
    {0x0807, LOCALE_IFIRSTWEEKOFYEAR, "2"},
    {0x0807, LOCALE_SDECIMAL, "."},
    {0x0807, LOCALE_STHOUSAND, "'"},
    {0x0807, LOCALE_SLIST, ";"},
    {0x0807, LOCALE_SCURRENCY, "CHF"},
    {0x0807, LOCALE_SMONDECIMALSEP, "."},
    {0x0807, LOCALE_SMONTHOUSANDSEP, "'"},
    {0x0807, LOCALE_ICURRDIGITS, "2"},

    {0x0409, LOCALE_SCOUNTRY, "United States"},
    {0x0409, LOCALE_SISO639LANGNAME, "en"},
    {0x0409, LOCALE_SSHORTDATE, "M/d/yyyy"},
    {0x0409, LOCALE_SLONGDATE, "dddd, MMMM d, yyyy"},
    {0x0409, LOCALE_STIMEFORMAT, "h:mm:ss tt"},
    {0x0409, LOCALE_STIME, ":"},
    {0x0409, LOCALE_ITIME, "0"},
    {0x0409, LOCALE_ITIMEMARKPOSN, "0"},
    {0x0409, LOCALE_S1159, "AM"},
    {0x0409, LOCALE_S2359, "PM"},
    {0x0409, LOCALE_IDATE, "0"},
    {0x0409, LOCALE_IDAYLZERO, "0"},
    {0x0409, LOCALE_IMONLZERO, "0"},
    {0x0409, LOCALE_IFIRSTDAYOFWEEK, "6"},
    {0x0409, LOCALE_IFIRSTWEEKOFYEAR, "0"},
    {0x0409, LOCALE_SDECIMAL, "."},
    {0x0409, LOCALE_STHOUSAND, ","},
    {0x0409, LOCALE_SLIST, ","},
    {0x0409, LOCALE_SCURRENCY, "$"},
    {0x0409, LOCALE_SMONDECIMALSEP, "."},
    {0x0409, LOCALE_SMONTHOUSANDSEP, ","},
    {0x0409, LOCALE_ICURRDIGITS, "2"},
};

bool FindOwnValue(uint32_t lcid, uint32_t type, Chaine* out) {
  for (const LocaleValue& v : kLocaleValues) {
    if (v.lcid == lcid && v.type == type) {
      *out = v.text;
      return true;
    }
  }
  return false;
}

Chaine FromIcu(const icu::UnicodeString& text) {
  icu::UnicodeString s(text);
  // Narrow and thin no-break spaces are no-break spaces in Windows-1252.
  s.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x202F)), icu::UnicodeString(static_cast<UChar>(0xA0)));
  s.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x2009)), icu::UnicodeString(static_cast<UChar>(0xA0)));
  const std::u16string wide(s.getBuffer(), s.length());
  return Chaine(wide.c_str());
}

Chaine Number(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", n);
  return Chaine(buf);
}

// An ICU date pattern in the letters of Windows formats (yyyy, MMMM, dddd,
// HH, tt); eras, zones and fractions are left out.
Chaine ToWindowsPattern(const icu::UnicodeString& icu) {
  icu::UnicodeString out;
  const int32_t n = icu.length();
  for (int32_t i = 0; i < n;) {
    const UChar c = icu.charAt(i);
    if (c == '\'') {
      int32_t j = i + 1;
      while (j < n && icu.charAt(j) != '\'') ++j;
      out.append(icu, i, j + 1 - i);
      i = j + 1;
      continue;
    }
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      const bool space = c == 0xA0 || c == 0x2009 || c == 0x202F;  // spaces of typography
      out.append(space ? static_cast<UChar>(' ') : c);
      ++i;
      continue;
    }
    int32_t run = 1;
    while (i + run < n && icu.charAt(i + run) == c) ++run;
    i += run;
    switch (c) {
      case 'y': out.append(run == 2 ? u"yy" : u"yyyy"); break;
      case 'M': case 'L': out.append(icu::UnicodeString(run, u'M', run)); break;
      case 'd': case 'H': case 'h': case 'm': case 's':
        out.append(icu::UnicodeString(run, c, run));
        break;
      case 'E': case 'c': out.append(run >= 4 ? u"dddd" : u"ddd"); break;
      case 'a': out.append(u"tt"); break;
      default: break;
    }
  }
  out.trim();
  return FromIcu(out);
}

// The ICU locale of an LCID; bogus when ICU does not know it.
icu::Locale IcuLocale(uint32_t lcid) {
  char name[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLocaleForLCID(lcid, name, sizeof name, &status);
  if (U_FAILURE(status) || !name[0]) {
    icu::Locale bogus;
    bogus.setToBogus();
    return bogus;
  }
  return icu::Locale(name);
}

icu::UnicodeString IcuPattern(const icu::Locale& locale, icu::DateFormat::EStyle date,
                              icu::DateFormat::EStyle time) {
  std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(date, time, locale));
  icu::UnicodeString pattern;
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get())) simple->toPattern(pattern);
  return pattern;
}

Chaine IcuLocaleString(uint32_t lcid, uint32_t type) {
  const icu::Locale locale = IcuLocale(lcid);
  if (locale.isBogus()) return Chaine();
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString text;
  if (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SABBREVMONTHNAME1 + 11) {
    icu::DateFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) return Chaine();
    int32_t count = 0;
    if (type < LOCALE_SMONTHNAME1) {
      const bool abbreviated = type >= LOCALE_SABBREVDAYNAME1;
      const int index = static_cast<int>(type - (abbreviated ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1));
      const icu::UnicodeString* days = symbols.getWeekdays(
          count, icu::DateFormatSymbols::FORMAT,
          abbreviated ? icu::DateFormatSymbols::ABBREVIATED : icu::DateFormatSymbols::WIDE);
      // ICU counts from index 1 = Sunday.
      const int icuIndex = index == 6 ? 1 : index + 2;
      return icuIndex < count ? FromIcu(days[icuIndex]) : Chaine();
    }
    const bool abbreviated = type >= LOCALE_SABBREVMONTHNAME1;
    const int index = static_cast<int>(type - (abbreviated ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1));
    const icu::UnicodeString* months = symbols.getMonths(
        count, icu::DateFormatSymbols::FORMAT,
        abbreviated ? icu::DateFormatSymbols::ABBREVIATED : icu::DateFormatSymbols::WIDE);
    return index < count ? FromIcu(months[index]) : Chaine();
  }
  switch (type) {
    case LOCALE_SCOUNTRY: return FromIcu(locale.getDisplayCountry(locale, text));
    case LOCALE_SISO639LANGNAME: return Chaine(locale.getLanguage());
    case LOCALE_S1159:
    case LOCALE_S2359: {
      icu::DateFormatSymbols symbols(locale, status);
      int32_t count = 0;
      const icu::UnicodeString* marks = symbols.getAmPmStrings(count);
      const int index = type == LOCALE_S1159 ? 0 : 1;
      return U_SUCCESS(status) && index < count ? FromIcu(marks[index]) : Chaine();
    }
    case LOCALE_SDECIMAL:
    case LOCALE_STHOUSAND:
    case LOCALE_SLIST:
    case LOCALE_SCURRENCY:
    case LOCALE_SMONDECIMALSEP:
    case LOCALE_SMONTHOUSANDSEP: {
      icu::DecimalFormatSymbols symbols(locale, status);
      if (U_FAILURE(status)) return Chaine();
      using S = icu::DecimalFormatSymbols;
      switch (type) {
        case LOCALE_SDECIMAL: return FromIcu(symbols.getSymbol(S::kDecimalSeparatorSymbol));
        case LOCALE_STHOUSAND: return FromIcu(symbols.getSymbol(S::kGroupingSeparatorSymbol));
        case LOCALE_SCURRENCY: return FromIcu(symbols.getSymbol(S::kCurrencySymbol));
        case LOCALE_SMONDECIMALSEP: return FromIcu(symbols.getSymbol(S::kMonetarySeparatorSymbol));
        case LOCALE_SMONTHOUSANDSEP: return FromIcu(symbols.getSymbol(S::kMonetaryGroupingSeparatorSymbol));
        default:  // the list separator must differ from the decimal mark
          return symbols.getSymbol(S::kDecimalSeparatorSymbol) == u"," ? Chaine(";") : Chaine(",");
      }
    }
    case LOCALE_ICURRDIGITS: return Chaine("2");
    case LOCALE_SSHORTDATE:
      return ToWindowsPattern(IcuPattern(locale, icu::DateFormat::kShort, icu::DateFormat::kNone));
    case LOCALE_SLONGDATE:
      return ToWindowsPattern(IcuPattern(locale, icu::DateFormat::kFull, icu::DateFormat::kNone));
    case LOCALE_STIMEFORMAT:
      return ToWindowsPattern(IcuPattern(locale, icu::DateFormat::kNone, icu::DateFormat::kMedium));
    case LOCALE_STIME: {
      const Chaine format = IcuLocaleString(lcid, LOCALE_STIMEFORMAT);
      const char* p = format.GetString();
      while (*p && (*p == 'H' || *p == 'h' || *p == 't' || *p == ' ')) ++p;
      return *p ? Chaine(p, 1) : Chaine(":");
    }
    case LOCALE_ITIME:
    case LOCALE_ITIMEMARKPOSN: {
      const Chaine format = IcuLocaleString(lcid, LOCALE_STIMEFORMAT);
      const char* s = format.GetString();
      const char* hour = s;
      while (*hour && *hour != 'h' && *hour != 'H') ++hour;
      if (type == LOCALE_ITIME) return Chaine(*hour == 'H' ? "1" : "0");
      const char* mark = s;
      while (*mark && *mark != 't') ++mark;
      return Chaine(*mark && mark < hour ? "1" : "0");
    }
    case LOCALE_IDATE:
    case LOCALE_IDAYLZERO:
    case LOCALE_IMONLZERO: {
      const Chaine format = IcuLocaleString(lcid, LOCALE_SSHORTDATE);
      const char* s = format.GetString();
      if (type == LOCALE_IDAYLZERO) return Chaine(std::strstr(s, "dd") ? "1" : "0");
      if (type == LOCALE_IMONLZERO) return Chaine(std::strstr(s, "MM") ? "1" : "0");
      const char* first = s;
      while (*first && *first != 'd' && *first != 'M' && *first != 'y') ++first;
      return Chaine(*first == 'M' ? "0" : *first == 'y' ? "2" : "1");
    }
    case LOCALE_IFIRSTDAYOFWEEK:
    case LOCALE_IFIRSTWEEKOFYEAR: {
      std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
      if (U_FAILURE(status)) return Chaine();
      if (type == LOCALE_IFIRSTDAYOFWEEK)  // ICU: 1 = Sunday; ours: 0 = Monday
        return Number((calendar->getFirstDayOfWeek(status) + 5) % 7);
      const int minimal = calendar->getMinimalDaysInFirstWeek();
      return Number(minimal == 1 ? 0 : minimal == 7 ? 1 : 2);
    }
    case LOCALE_ICALENDARTYPE:
    case LOCALE_IOPTIONALCALENDAR:
      return Chaine("1");
    default:
      return Chaine();
  }
}

int ReadInt(const Chaine& text) { return std::atoi(text.GetString()); }

void AddFormat(PTableau<Chaine>& formats, const Chaine& format) {
  if (format.IsEmpty()) return;
  for (int i = 0; i < formats.GetSize(); ++i)
    if (formats[i] == format) return;
  formats.Add(format);
}

// The locale whose formats a user of `lcid` is offered: machine forms are
// US English ones.
icu::Locale FormatsLocale(uint32_t lcid) {
  return IcuLocale((lcid & 0x3FF) == 0x3FF ? kUsEnglishForms : lcid);
}

}  // namespace

PTableau<Chaine> EnumLocaleDateFormats(uint32_t lcid, bool yearMonth, bool longFormats, bool shortFormats) {
  PTableau<Chaine> formats;
  const LanguageCache cache(lcid);
  const icu::Locale locale = FormatsLocale(lcid);
  if (yearMonth && !locale.isBogus()) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_SUCCESS(status)) {
      for (const char16_t* skeleton : {u"yMMMM", u"MMMMy", u"yMM"}) {
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
        if (U_SUCCESS(status)) AddFormat(formats, ToWindowsPattern(pattern));
      }
    }
  }
  if (longFormats) {
    AddFormat(formats, cache.GetLocaleString(LOCALE_SLONGDATE));
    if (!locale.isBogus()) {
      AddFormat(formats, ToWindowsPattern(IcuPattern(locale, icu::DateFormat::kFull, icu::DateFormat::kNone)));
      AddFormat(formats, ToWindowsPattern(IcuPattern(locale, icu::DateFormat::kLong, icu::DateFormat::kNone)));
    }
  }
  if (shortFormats) {
    AddFormat(formats, cache.GetLocaleString(LOCALE_SSHORTDATE));
    if (!locale.isBogus()) {
      AddFormat(formats, ToWindowsPattern(IcuPattern(locale, icu::DateFormat::kShort, icu::DateFormat::kNone)));
      AddFormat(formats, ToWindowsPattern(IcuPattern(locale, icu::DateFormat::kMedium, icu::DateFormat::kNone)));
    }
  }
  return formats;
}

PTableau<Chaine> EnumLocaleTimeFormats(uint32_t lcid) {
  PTableau<Chaine> formats;
  AddFormat(formats, LanguageCache(lcid).GetLocaleString(LOCALE_STIMEFORMAT));
  const icu::Locale locale = FormatsLocale(lcid);
  if (!locale.isBogus()) {
    AddFormat(formats, ToWindowsPattern(IcuPattern(locale, icu::DateFormat::kNone, icu::DateFormat::kMedium)));
    AddFormat(formats, ToWindowsPattern(IcuPattern(locale, icu::DateFormat::kNone, icu::DateFormat::kShort)));
  }
  return formats;
}

LanguageCache::LanguageCache(uint32_t lcid) : m_lcid(lcid) {
  m_calendarType = static_cast<int16_t>(LocaleNumber(LOCALE_ICALENDARTYPE));
}

Chaine LanguageCache::GetLocaleString(uint32_t type) const {
  type &= ~LOCALE_RETURN_NUMBER;
  uint32_t lcid = m_lcid;
  if ((lcid & 0x3FF) == 0x3FF) {
    if (lcid != LOCALE_NEUTRAL_FORMS) return Chaine();
    switch (type) {
      case LOCALE_SSHORTDATE: return Chaine("yyyyMMdd");
      case LOCALE_IDATE: return Chaine("2");
      case LOCALE_IDAYLZERO:
      case LOCALE_IMONLZERO: return Chaine("1");
      default: lcid = 0x0409; break;
    }
  }
  Chaine text;
  if (FindOwnValue(lcid, type, &text)) return text;
  return IcuLocaleString(lcid, type);
}

Chaine LanguageCache::GetCalendarString(uint32_t type) const {
  switch (type) {
    case CAL_ICALINTVALUE: return GetLocaleString(LOCALE_IOPTIONALCALENDAR);
    case CAL_ITWODIGITYEARMAX: return Chaine("2029");
    default: return Chaine();
  }
}

int LanguageCache::LocaleNumber(uint32_t type) const { return ReadInt(GetLocaleString(type)); }

void LanguageCache::LoadCountry() {
  if (Loaded(kCountry)) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (Loaded(kCountry)) return;
  m_countryName = GetLocaleString(LOCALE_SCOUNTRY);
  MarkLoaded(kCountry);
}

void LanguageCache::LoadIsoLanguage() {
  if (Loaded(kIsoLanguage)) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (Loaded(kIsoLanguage)) return;
  m_isoLanguageName = GetLocaleString(LOCALE_SISO639LANGNAME);
  MarkLoaded(kIsoLanguage);
}

const Chaine& LanguageCache::GetCountryName() {
  LoadCountry();
  return m_countryName;
}

const Chaine& LanguageCache::GetIsoLanguageName() {
  LoadIsoLanguage();
  return m_isoLanguageName;
}

void LanguageCache::LoadDayNames() {
  if (Loaded(kDays)) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (Loaded(kDays)) return;
  for (uint32_t i = 0; i < 7; ++i) {
    m_dayNames.Add(GetLocaleString(LOCALE_SDAYNAME1 + i));
    m_abbrevDayNames.Add(GetLocaleString(LOCALE_SABBREVDAYNAME1 + i));
  }
  MarkLoaded(kDays);
}

void LanguageCache::LoadMonthNames() {
  if (Loaded(kMonths)) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (Loaded(kMonths)) return;
  for (uint32_t i = 0; i < 12; ++i) {
    m_monthNames.Add(GetLocaleString(LOCALE_SMONTHNAME1 + i));
    m_abbrevMonthNames.Add(GetLocaleString(LOCALE_SABBREVMONTHNAME1 + i));
  }
  MarkLoaded(kMonths);
}

const PTableau<Chaine>& LanguageCache::GetDayNames(bool abbreviated) {
  LoadDayNames();
  return abbreviated ? m_abbrevDayNames : m_dayNames;
}

const PTableau<Chaine>& LanguageCache::GetMonthNames(bool abbreviated) {
  LoadMonthNames();
  return abbreviated ? m_abbrevMonthNames : m_monthNames;
}

void LanguageCache::LoadDateFormat() {
  if (Loaded(kDate)) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (Loaded(kDate)) return;
  m_shortDateFormat = GetLocaleString(LOCALE_SSHORTDATE);
  m_longDateFormat = GetLocaleString(LOCALE_SLONGDATE);
  if (m_calendarType == 0) m_calendarType = 1;
  m_firstDayOfWeek = static_cast<int16_t>(LocaleNumber(LOCALE_IFIRSTDAYOFWEEK));
  m_twoDigitYearMax = ReadInt(GetCalendarString(CAL_ITWODIGITYEARMAX));
  m_firstWeekOfYear = LocaleNumber(LOCALE_IFIRSTWEEKOFYEAR);
  m_dateOrder = LocaleNumber(LOCALE_IDATE);
  MarkLoaded(kDate);
}

// Parsing a pattern reads the locale's settings back from this cache, so
// the patterns load once their settings are in.
void LanguageCache::LoadDatePatterns() {
  if (Loaded(kDatePatterns)) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (Loaded(kDatePatterns)) return;
  LoadDateFormat();
  m_shortDatePattern.Parse(m_shortDateFormat, static_cast<int32_t>(m_lcid), false);
  m_longDatePattern.Parse(m_longDateFormat, static_cast<int32_t>(m_lcid), false);
  MarkLoaded(kDatePatterns);
}

void LanguageCache::LoadTimePatterns() {
  if (Loaded(kTimePatterns)) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (Loaded(kTimePatterns)) return;
  LoadTimeFormat();
  m_timePattern.Parse(m_timeFormat, static_cast<int32_t>(m_lcid), false);
  m_shortTimePattern.Parse(m_shortTimeFormat, static_cast<int32_t>(m_lcid), false);
  MarkLoaded(kTimePatterns);
}

void LanguageCache::LoadTimeFormat() {
  if (Loaded(kTime)) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (Loaded(kTime)) return;
  m_amDesignator = GetLocaleString(LOCALE_S1159);
  m_pmDesignator = GetLocaleString(LOCALE_S2359);
  m_timeFormat = GetLocaleString(LOCALE_STIMEFORMAT);
  if (std::strchr(m_timeFormat.GetString(), 's')) {
    // The short form leaves the seconds out; minutes keep two digits.
    const Chaine separator = GetLocaleString(LOCALE_STIME);
    if (LocaleNumber(LOCALE_ITIME) == 1) {
      m_shortTimeFormat = Chaine("HH") + separator + "mm";
    } else if (LocaleNumber(LOCALE_ITIMEMARKPOSN) == 1) {
      m_shortTimeFormat = Chaine("tt h") + separator + "mm";
    } else {
      m_shortTimeFormat = Chaine("h") + separator + "mm tt";
    }
  } else {
    m_shortTimeFormat = m_timeFormat;
  }
  MarkLoaded(kTime);
}

void LanguageCache::LoadDateTimeFormats() {
  if (Loaded(kDateTime)) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (Loaded(kDateTime)) return;
  LoadDateFormat();
  LoadTimeFormat();
  m_shortDateTimeFormat = m_shortDateFormat + " " + m_timeFormat;
  m_longDateTimeFormat = m_longDateFormat + " " + m_timeFormat;
  m_shortDateTimePattern.Parse(m_shortDateTimeFormat, static_cast<int32_t>(m_lcid), false);
  m_longDateTimePattern.Parse(m_longDateTimeFormat, static_cast<int32_t>(m_lcid), false);
  MarkLoaded(kDateTime);
}

void LanguageCache::LoadNumberFormat() {
  if (Loaded(kNumber)) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (Loaded(kNumber)) return;
  m_decimalSeparator = GetLocaleString(LOCALE_SDECIMAL);
  m_thousandsSeparator = GetLocaleString(LOCALE_STHOUSAND);
  m_listSeparator = GetLocaleString(LOCALE_SLIST);
  m_currencySymbol = GetLocaleString(LOCALE_SCURRENCY);
  m_monetaryDecimalSeparator = GetLocaleString(LOCALE_SMONDECIMALSEP);
  m_monetaryThousandsSeparator = GetLocaleString(LOCALE_SMONTHOUSANDSEP);
  m_currencyDecimals = LocaleNumber(LOCALE_ICURRDIGITS);

  struct CurrencyName { int language; char symbol; const char* unit; const char* subSymbol; const char* subName; };
  static const CurrencyName kNames[] = {
      {7, '\x80', "euro", "c", "cent"},     {7, '$', "dollar", "c", "cent"},
      {9, '\x80', "euro", "c", "cent"},     {9, '$', "dollar", "c", "cent"},
      {9, '\xA3', "pound", "", ""},         {12, '\x80', "euro", "c", "centime"},
      {12, 'F', "franc", "c", "centime"},   {12, '$', "dollar", "c", "cent"},
      {12, '\xA3', "livre", "", ""},
  };
  m_currencyUnitName = m_currencySymbol;
  m_currencySubUnitSymbol.Empty();
  m_currencySubUnitName.Empty();
  if (m_currencySymbol.GetLength() == 1) {
    for (const CurrencyName& n : kNames) {
      if (n.language == static_cast<int>(m_lcid & 0x3FF) && n.symbol == m_currencySymbol[0]) {
        m_currencyUnitName = n.unit;
        m_currencySubUnitSymbol = n.subSymbol;
        m_currencySubUnitName = n.subName;
        break;
      }
    }
  }
  MarkLoaded(kNumber);
}

void LanguageCache::LoadWords() {
  if (Loaded(kWords)) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (Loaded(kWords)) return;
  m_words = LoadLanguageWords(static_cast<uint16_t>(m_lcid));
  MarkLoaded(kWords);
}

void LanguageCache::LoadMessages() {
  if (Loaded(kMessages)) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (Loaded(kMessages)) return;
  m_messages = LoadLanguageList(64001, static_cast<uint16_t>(m_lcid));
  MarkLoaded(kMessages);
}

const PTableau<Chaine>& LanguageCache::GetWords() {
  LoadWords();
  return m_words;
}

const PTableau<Chaine>& LanguageCache::GetMessages() {
  LoadMessages();
  return m_messages;
}

void LanguageCache::LoadBoolWords() {
  if (Loaded(kBool)) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (Loaded(kBool)) return;
  const PTableau<Chaine>& words = GetWords();
  for (const Chaine& w : {words[5], words[7], Chaine("yes"), Chaine("true"), Chaine("1")}) m_trueWords.Add(w);
  for (const Chaine& w : {words[6], words[8], Chaine("no"), Chaine("false"), Chaine("0")}) m_falseWords.Add(w);
  MarkLoaded(kBool);
}

const PTableau<Chaine>& LanguageCache::GetTrueWords() {
  LoadBoolWords();
  return m_trueWords;
}

const PTableau<Chaine>& LanguageCache::GetFalseWords() {
  LoadBoolWords();
  return m_falseWords;
}

int LanguageCache::GetFirstDayOfWeek() { LoadDateFormat(); return m_firstDayOfWeek; }
int LanguageCache::GetFirstWeekOfYear() { LoadDateFormat(); return m_firstWeekOfYear; }
int LanguageCache::GetTwoDigitYearMax() { LoadDateFormat(); return m_twoDigitYearMax; }
int LanguageCache::GetDateOrder() { LoadDateFormat(); return m_dateOrder; }
const Chaine& LanguageCache::GetShortDateFormat() { LoadDateFormat(); return m_shortDateFormat; }
const Chaine& LanguageCache::GetLongDateFormat() { LoadDateFormat(); return m_longDateFormat; }
const DateFmt& LanguageCache::GetShortDatePattern() { LoadDatePatterns(); return m_shortDatePattern; }
const DateFmt& LanguageCache::GetLongDatePattern() { LoadDatePatterns(); return m_longDatePattern; }
const DateFmt& LanguageCache::GetTimePattern() { LoadTimePatterns(); return m_timePattern; }
const DateFmt& LanguageCache::GetShortTimePattern() { LoadTimePatterns(); return m_shortTimePattern; }
const DateFmt& LanguageCache::GetShortDateTimePattern() { LoadDateTimeFormats(); return m_shortDateTimePattern; }
const DateFmt& LanguageCache::GetLongDateTimePattern() { LoadDateTimeFormats(); return m_longDateTimePattern; }
const Chaine& LanguageCache::GetTimeFormat() { LoadTimeFormat(); return m_timeFormat; }
const Chaine& LanguageCache::GetShortTimeFormat() { LoadTimeFormat(); return m_shortTimeFormat; }
const Chaine& LanguageCache::GetAMDesignator() { LoadTimeFormat(); return m_amDesignator; }
const Chaine& LanguageCache::GetPMDesignator() { LoadTimeFormat(); return m_pmDesignator; }
const Chaine& LanguageCache::GetShortDateTimeFormat() { LoadDateTimeFormats(); return m_shortDateTimeFormat; }
const Chaine& LanguageCache::GetLongDateTimeFormat() { LoadDateTimeFormats(); return m_longDateTimeFormat; }
const Chaine& LanguageCache::GetDecimalSeparator() { LoadNumberFormat(); return m_decimalSeparator; }
const Chaine& LanguageCache::GetThousandsSeparator() { LoadNumberFormat(); return m_thousandsSeparator; }
const Chaine& LanguageCache::GetListSeparator() { LoadNumberFormat(); return m_listSeparator; }
const Chaine& LanguageCache::GetCurrencySymbol() { LoadNumberFormat(); return m_currencySymbol; }
const Chaine& LanguageCache::GetCurrencyUnitName() { LoadNumberFormat(); return m_currencyUnitName; }
const Chaine& LanguageCache::GetCurrencySubUnitSymbol() { LoadNumberFormat(); return m_currencySubUnitSymbol; }
const Chaine& LanguageCache::GetCurrencySubUnitName() { LoadNumberFormat(); return m_currencySubUnitName; }
const Chaine& LanguageCache::GetMonetaryDecimalSeparator() { LoadNumberFormat(); return m_monetaryDecimalSeparator; }
const Chaine& LanguageCache::GetMonetaryThousandsSeparator() { LoadNumberFormat(); return m_monetaryThousandsSeparator; }
int LanguageCache::GetCurrencyDecimals() { LoadNumberFormat(); return m_currencyDecimals; }
