#include "base/ELocale.h"

#include <map>
#include <mutex>

#include "base/ELoc.h"
#include "base/LanguageCache.h"
#include "base/NumberText.h"
#include "base/ETimeStamp.h"
#include "base/ETimeZone.h"
#include "base/sDate.h"
#include "base/sTime.h"

namespace {

struct CacheMap {
  std::mutex lock;
  std::map<uint32_t, std::shared_ptr<LanguageCache>> caches;
};

CacheMap& Caches() {
  static CacheMap map;
  return map;
}

uint32_t ResolveLCID(int32_t lcid) {
  switch (lcid) {
    case LOCALE_USER_DEFAULT: return GetUserDefaultLCID();
    case LOCALE_SYSTEM_DEFAULT: return GetSystemDefaultLCID();
    case -1: return ELoc::GetFormatLCID();
    default: return ConvertDefaultLocale(static_cast<uint32_t>(lcid));
  }
}

int IndexOfName(const PTableau<Chaine>& names, const Chaine& text) {
  for (int i = 0; i < names.GetSize(); ++i)
    if (names[i].EqualsNoCase(text)) return i + 1;
  return 0;
}

bool IsDateWordDelimiter(char c) {
  static const char kDelimiters[] = " .,;:!?*=+-%/\\()[]0123456789";
  for (const char* p = kDelimiters; *p; ++p)
    if (*p == c) return true;
  return false;
}

bool IsBlankOrLineEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::shared_ptr<LanguageCache> GetLanguageCache(uint32_t lcid) {
  CacheMap& map = Caches();
  std::lock_guard<std::mutex> guard(map.lock);
  std::shared_ptr<LanguageCache>& cache = map.caches[lcid];
  if (!cache) cache = std::make_shared<LanguageCache>(lcid);
  return cache;
}

ELocale::ELocale(int32_t lcid) : m_lcid(ResolveLCID(lcid)), m_cache(GetLanguageCache(m_lcid)) {}

ELocale::ELocale(int primaryLanguage, int subLanguage, int sortId)
    : ELocale(static_cast<int32_t>(ConvertDefaultLocale(
          (static_cast<uint32_t>(sortId) << 16) |
          ((static_cast<uint32_t>(subLanguage) << 10 | static_cast<uint32_t>(primaryLanguage)) & 0xFFFF)))) {}

Chaine ELocale::FormatNumber(double value, int decimals, bool blankWhenZero) const {
  if (decimals < -1) decimals = m_cache->GetCurrencyDecimals();
  return FormatDouble(value, decimals, 32, m_cache->GetDecimalSeparator(), blankWhenZero);
}

bool ELocale::ParseNumber(const Chaine& text, double* value) const {
  int end = 0;
  const Chaine& thousands = m_cache->GetThousandsSeparator();
  *value = ParseDouble(text, m_cache->GetDecimalSeparator(), &end, thousands.IsEmpty() ? ' ' : thousands[0]);
  return !text.IsEmpty() && end == text.GetLength();
}

bool ELocale::ParseInteger(const Chaine& text, int* value) const {
  if (!text.IsInt32()) return false;
  *value = text.ToInt();
  return true;
}

Chaine ELocale::FormatDate(const sDate& date) const { return date.Format(m_cache->GetShortDatePattern()); }
bool ELocale::ParseDate(const Chaine& text, sDate& date) const {
  return date.Parse(text, m_cache->GetShortDatePattern());
}
Chaine ELocale::FormatTime(const sTime& time) const { return time.Format(m_cache->GetTimePattern()); }
bool ELocale::ParseTime(const Chaine& text, sTime& time) const {
  return time.Parse(text, m_cache->GetTimePattern());
}
Chaine ELocale::FormatTimeStamp(const ETimeStamp& stamp) const {
  return stamp.Format(m_cache->GetShortDateTimePattern(), ETimeZone::GetLocal());
}
bool ELocale::ParseTimeStamp(const Chaine& text, ETimeStamp& stamp) const {
  return stamp.Parse(text, m_cache->GetShortDateTimePattern());
}

Chaine ELocale::GetDecimalSeparator() const { return m_cache->GetDecimalSeparator(); }
Chaine ELocale::GetThousandsSeparator() const { return m_cache->GetThousandsSeparator(); }
Chaine ELocale::GetShortTimeFormat() const { return m_cache->GetShortTimeFormat(); }
int ELocale::GetFirstDayOfWeek() const { return m_cache->GetFirstDayOfWeek(); }
int ELocale::GetFirstWeekOfYear() const { return m_cache->GetFirstWeekOfYear(); }

int ELocale::IndexOfDayName(const Chaine& text, bool abbreviated) const {
  return IndexOfName(m_cache->GetDayNames(abbreviated), text);
}

int ELocale::IndexOfMonthName(const Chaine& text, bool abbreviated) const {
  return IndexOfName(m_cache->GetMonthNames(abbreviated), text);
}

Chaine ELocale::FindDateWordAtStart(const Chaine& text) const {
  const PTableau<Chaine>* lists[] = {
      &m_cache->GetMonthNames(false), &m_cache->GetDayNames(false),
      &m_cache->GetMonthNames(true), &m_cache->GetDayNames(true),
  };
  PTableau<Chaine> candidates;
  for (const auto* list : lists)
    for (int i = 0; i < list->GetSize(); ++i) candidates.Add((*list)[i]);
  candidates.Add(m_cache->GetAMDesignator());
  candidates.Add(m_cache->GetPMDesignator());
  for (int i = 0; i < candidates.GetSize(); ++i) {
    const Chaine& word = candidates[i];
    const int n = word.GetLength();
    if (n == 0 || n > text.GetLength() || !text.StartsWithNoCase(word)) continue;
    if (n == text.GetLength() || IsDateWordDelimiter(text[n])) return Chaine(text.GetString(), n);
  }
  return Chaine();
}

bool ELocale::IsDateTimeWord(const Chaine& text) const {
  if (text.IsEmpty()) return false;
  if (text.EqualsNoCase(m_cache->GetAMDesignator()) || text.EqualsNoCase(m_cache->GetPMDesignator()))
    return true;
  return IndexOfMonthName(text, false) || IndexOfMonthName(text, true) ||
         IndexOfDayName(text, false) || IndexOfDayName(text, true);
}

Chaine ELocale::GetWord(int index) const {
  const PTableau<Chaine>& words = m_cache->GetWords();
  return index >= 0 && index < words.GetSize() ? words[index] : Chaine();
}

int ELocale::WordCount() const { return m_cache->GetWords().GetSize(); }

int ELocale::IndexOfWord(const Chaine& text) const {
  const PTableau<Chaine>& words = m_cache->GetWords();
  for (int i = 0; i < words.GetSize(); ++i)
    if (words[i] == text) return i;
  return words.GetSize();
}

Chaine ELocale::GetYesNoWord(bool yes) const { return GetWord(yes ? 5 : 6); }

bool ELocale::ParseBool(const Chaine& text, bool* value) const {
  const char* begin = text.GetString();
  const char* end = begin + text.GetLength();
  while (begin < end && IsBlankOrLineEnd(*begin)) ++begin;
  while (end > begin && IsBlankOrLineEnd(end[-1])) --end;
  if (begin == end) {
    *value = false;
    return false;
  }
  const Chaine word(begin, static_cast<int>(end - begin));
  const unsigned char* upper = Chaine::UpperTable();
  for (int pass = 0; pass < 2; ++pass) {
    const PTableau<Chaine>& words = pass == 0 ? m_cache->GetTrueWords() : m_cache->GetFalseWords();
    for (int i = 0; i < words.GetSize(); ++i) {
      const Chaine& w = words[i];
      const bool equal = word.GetLength() == 1
                             ? !w.IsEmpty() && upper[static_cast<unsigned char>(w[0])] ==
                                                   upper[static_cast<unsigned char>(word[0])]
                             : word.EqualsNoCase(w);
      if (equal) {
        *value = pass == 0;
        return true;
      }
    }
  }
  *value = false;
  return false;
}

Chaine ELocale::GetMessage(int index) const {
  const PTableau<Chaine>& messages = m_cache->GetMessages();
  return index >= 0 && index < messages.GetSize() ? messages[index] : Chaine();
}
