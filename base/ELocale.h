#pragma once
// ELocale: a copyable handle on the locale data of one LCID. Handles of one
// LCID share one LanguageCache, made on first use and kept for the life of
// the library.
#include <cstdint>
#include <memory>

#include "base/Chaine.h"

class LanguageCache;
class ETimeStamp;
struct sDate;
struct sTime;

// The Windows special LCIDs.
constexpr int32_t LOCALE_USER_DEFAULT = 0x400;
constexpr int32_t LOCALE_SYSTEM_DEFAULT = 0x800;

class ELocale {
 public:
  // 0x400 the user's locale, 0x800 the system's, -1 the formatting locale of
  // ELoc; a language without sublanguage takes its default one.
  explicit ELocale(int32_t lcid);
  ELocale(int primaryLanguage, int subLanguage, int sortId);

  uint32_t GetLCID() const { return m_lcid; }
  LanguageCache& GetCache() const { return *m_cache; }

  // FormatDouble in 32 characters with the locale's decimal separator;
  // decimals below -1 take the locale's currency decimals.
  Chaine FormatNumber(double value, int decimals, bool blankWhenZero) const;
  // ParseDouble with the decimal separator; true only when the whole text
  // was read.
  bool ParseNumber(const Chaine& text, double* value) const;
  // A signed integer of at most 10 digits; false otherwise.
  bool ParseInteger(const Chaine& text, int* value) const;

  // Dates with the short date format, times with the time format, timestamps
  // (in the local zone) with the short date and time formats. Parsing
  // requires the whole text.
  Chaine FormatDate(const sDate& date) const;
  bool ParseDate(const Chaine& text, sDate& date) const;
  Chaine FormatTime(const sTime& time) const;
  bool ParseTime(const Chaine& text, sTime& time) const;
  Chaine FormatTimeStamp(const ETimeStamp& stamp) const;
  bool ParseTimeStamp(const Chaine& text, ETimeStamp& stamp) const;

  Chaine GetDecimalSeparator() const;
  Chaine GetThousandsSeparator() const;
  Chaine GetShortTimeFormat() const;
  int GetFirstDayOfWeek() const;  // 0 = Monday ... 6 = Sunday
  int GetFirstWeekOfYear() const;  // 0, 1 or 2 (see LanguageCache)

  // 1-based index of the first name equal to `text` ignoring case; 0 when none.
  int IndexOfDayName(const Chaine& text, bool abbreviated) const;
  int IndexOfMonthName(const Chaine& text, bool abbreviated) const;
  // The month or day name, or AM/PM designator, that begins `text` and is
  // followed by its end or a delimiter; empty when none.
  Chaine FindDateWordAtStart(const Chaine& text) const;
  // A non-empty text equal (ignoring case) to a designator or a name.
  bool IsDateTimeWord(const Chaine& text) const;

  // Entry `index` of the word list; empty beyond its end.
  Chaine GetWord(int index) const;
  bool IsWord(const Chaine& text) const { return IndexOfWord(text) < WordCount(); }
  // Index of the first equal entry, or the number of entries.
  int IndexOfWord(const Chaine& text) const;
  // The yes or the no word; empty when the list is too short.
  Chaine GetYesNoWord(bool yes) const;
  // A truth word, or the first letter of one; false when the text is none.
  bool ParseBool(const Chaine& text, bool* value) const;
  // Entry `index` of the validation messages (0 invalid value, 1 out of range).
  Chaine GetMessage(int index) const;

  // The amount in words in the locale's language (base/AmountInWords.h).
  Chaine FormatAmountInWords(double value, int decimals, int mode, const Chaine& unitText, int unitForm,
                             int subUnitForm) const;

 private:
  int WordCount() const;

  uint32_t m_lcid;
  std::shared_ptr<LanguageCache> m_cache;
};

// The cache of an LCID, created on first request.
std::shared_ptr<LanguageCache> GetLanguageCache(uint32_t lcid);
