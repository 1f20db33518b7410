#pragma once
// LanguageCache: what the base library needs of one locale (LCID), read once
// on first use: names of days and months, separators, date and time formats,
// week settings, and the language's word list and truth words.
//
// Groups of values load on demand under the cache's lock and never change
// afterwards, so a loaded group is read without locking from any thread.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "base/Chaine.h"
#include "base/DateFmt.h"
#include "base/PTableau.h"

// Locale values, by their Windows numbers.
enum : uint32_t {
  LOCALE_SLIST = 0x0C,
  LOCALE_SDECIMAL = 0x0E,
  LOCALE_STHOUSAND = 0x0F,
  LOCALE_SCURRENCY = 0x14,
  LOCALE_SMONDECIMALSEP = 0x16,
  LOCALE_SMONTHOUSANDSEP = 0x17,
  LOCALE_ICURRDIGITS = 0x19,
  LOCALE_SCOUNTRY = 0x06,
  LOCALE_STIME = 0x1E,
  LOCALE_SSHORTDATE = 0x1F,
  LOCALE_SLONGDATE = 0x20,
  LOCALE_IDATE = 0x21,
  LOCALE_ITIME = 0x23,
  LOCALE_IDAYLZERO = 0x26,
  LOCALE_IMONLZERO = 0x27,
  LOCALE_S1159 = 0x28,
  LOCALE_S2359 = 0x29,
  LOCALE_SDAYNAME1 = 0x2A,          // Monday; 0x2A-0x30
  LOCALE_SABBREVDAYNAME1 = 0x31,    // 0x31-0x37
  LOCALE_SMONTHNAME1 = 0x38,        // 0x38-0x43
  LOCALE_SABBREVMONTHNAME1 = 0x44,  // 0x44-0x4F
  LOCALE_SISO639LANGNAME = 0x59,
  LOCALE_STIMEFORMAT = 0x1003,
  LOCALE_ITIMEMARKPOSN = 0x1005,
  LOCALE_ICALENDARTYPE = 0x1009,
  LOCALE_IOPTIONALCALENDAR = 0x100B,
  LOCALE_IFIRSTDAYOFWEEK = 0x100C,
  LOCALE_IFIRSTWEEKOFYEAR = 0x100D,
  LOCALE_RETURN_NUMBER = 0x20000000,
};

// Calendar values.
enum : uint32_t {
  CAL_ICALINTVALUE = 0x01,
  CAL_ITWODIGITYEARMAX = 0x30,
};

// The locale of machine-readable forms: US English with yyyyMMdd dates.
constexpr uint32_t LOCALE_NEUTRAL_FORMS = 2047;

class LanguageCache {
 public:
  explicit LanguageCache(uint32_t lcid);
  LanguageCache(const LanguageCache&) = delete;
  LanguageCache& operator=(const LanguageCache&) = delete;

  uint32_t GetLCID() const { return m_lcid; }

  // A locale value as text; empty when the locale has none.
  Chaine GetLocaleString(uint32_t type) const;
  // A calendar value as text (the two-digit-year maximum is 2029).
  Chaine GetCalendarString(uint32_t type) const;

  const Chaine& GetCountryName();
  const Chaine& GetIsoLanguageName();

  // Each loads its group once.
  void LoadDateFormat();
  void LoadTimeFormat();
  void LoadDateTimeFormats();
  void LoadNumberFormat();
  void LoadBoolWords();

  // 7 names from Monday, or 12 from January.
  const PTableau<Chaine>& GetDayNames(bool abbreviated);
  const PTableau<Chaine>& GetMonthNames(bool abbreviated);
  // The word list ("OK", "Cancel", ... 27 entries) and the validation messages.
  const PTableau<Chaine>& GetWords();
  const PTableau<Chaine>& GetMessages();

  // Date group.
  int GetFirstDayOfWeek();  // 0 = Monday ... 6 = Sunday
  int GetFirstWeekOfYear();  // 0 January 1st, 1 first full week, 2 first four-day week
  int GetTwoDigitYearMax();
  int GetDateOrder();  // 0 month-day-year, 1 day-month-year, 2 year-month-day
  int GetCalendarType() const { return m_calendarType; }
  const Chaine& GetShortDateFormat();
  const Chaine& GetLongDateFormat();
  // The formats parsed for this locale.
  const DateFmt& GetShortDatePattern();
  const DateFmt& GetLongDatePattern();
  const DateFmt& GetTimePattern();
  const DateFmt& GetShortTimePattern();
  const DateFmt& GetShortDateTimePattern();
  const DateFmt& GetLongDateTimePattern();
  // Time group.
  const Chaine& GetTimeFormat();
  const Chaine& GetShortTimeFormat();
  // Date-time group: a date format, one blank and the time format.
  const Chaine& GetShortDateTimeFormat();
  const Chaine& GetLongDateTimeFormat();
  const Chaine& GetAMDesignator();
  const Chaine& GetPMDesignator();
  // Number group.
  const Chaine& GetDecimalSeparator();
  const Chaine& GetThousandsSeparator();
  const Chaine& GetListSeparator();
  const Chaine& GetCurrencySymbol();
  const Chaine& GetCurrencyUnitName();
  const Chaine& GetCurrencySubUnitSymbol();
  const Chaine& GetCurrencySubUnitName();
  const Chaine& GetMonetaryDecimalSeparator();
  const Chaine& GetMonetaryThousandsSeparator();
  int GetCurrencyDecimals();
  // Truth words.
  const PTableau<Chaine>& GetTrueWords();
  const PTableau<Chaine>& GetFalseWords();

 private:
  enum Group : uint32_t {
    kCountry = 0x1, kMonths = 0x2, kDays = 0x4, kDate = 0x8, kTime = 0x10, kDateTime = 0x20,
    kNumber = 0x40, kWords = 0x80, kMessages = 0x100, kBool = 0x200, kIsoLanguage = 0x400,
    kDatePatterns = 0x800, kTimePatterns = 0x1000,
  };
  bool Loaded(Group g) const { return (m_loaded.load(std::memory_order_acquire) & g) != 0; }
  void MarkLoaded(Group g) { m_loaded.fetch_or(g, std::memory_order_release); }
  int LocaleNumber(uint32_t type) const;
  void LoadCountry();
  void LoadIsoLanguage();
  void LoadDayNames();
  void LoadMonthNames();
  void LoadDatePatterns();
  void LoadTimePatterns();
  void LoadWords();
  void LoadMessages();

  std::recursive_mutex m_lock;
  uint32_t m_lcid;
  Chaine m_countryName;
  Chaine m_isoLanguageName;
  PTableau<Chaine> m_words;
  PTableau<Chaine> m_messages;
  Chaine m_decimalSeparator;
  Chaine m_thousandsSeparator;
  Chaine m_listSeparator;
  Chaine m_currencySymbol;
  Chaine m_currencyUnitName;
  Chaine m_currencySubUnitSymbol;
  Chaine m_currencySubUnitName;
  Chaine m_monetaryDecimalSeparator;
  Chaine m_monetaryThousandsSeparator;
  int m_currencyDecimals = 2;
  PTableau<Chaine> m_dayNames, m_abbrevDayNames;
  PTableau<Chaine> m_monthNames, m_abbrevMonthNames;
  Chaine m_amDesignator, m_pmDesignator;
  Chaine m_shortDateFormat, m_longDateFormat;
  Chaine m_timeFormat, m_shortTimeFormat;
  Chaine m_shortDateTimeFormat, m_longDateTimeFormat;
  DateFmt m_shortDatePattern, m_longDatePattern;
  DateFmt m_timePattern, m_shortTimePattern;
  DateFmt m_shortDateTimePattern, m_longDateTimePattern;
  int16_t m_calendarType = 0;
  int16_t m_firstDayOfWeek = 0;
  int32_t m_twoDigitYearMax = 2029;
  int32_t m_firstWeekOfYear = 0;
  int32_t m_dateOrder = 0;
  PTableau<Chaine> m_trueWords, m_falseWords;
  std::atomic<uint32_t> m_loaded{0};
};

// The date formats a user may choose for a locale, without repeats: the
// year-month formats, the long ones, the short ones, for the kinds asked;
// the locale's own format first in each kind.
PTableau<Chaine> EnumLocaleDateFormats(uint32_t lcid, bool yearMonth, bool longFormats, bool shortFormats);
// The time formats a user may choose for a locale, its own first.
PTableau<Chaine> EnumLocaleTimeFormats(uint32_t lcid);

// The base library's English word list, behind every language's own list.
const PTableau<Chaine>& GetEnglishWords();
// String `id` of the base library's texts in `language` (else in their
// default language), split at ';'; empty when no table has it.
PTableau<Chaine> LoadLanguageList(unsigned id, uint16_t language);
// The word list of `language`: string 64000, completed from the English list.
PTableau<Chaine> LoadLanguageWords(uint16_t language);
