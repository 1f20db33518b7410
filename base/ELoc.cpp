#include "base/ELoc.h"

#include <unicode/uloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/EProcessSingleton.h"
#include "base/LanguageCache.h"
#include "base/NumberText.h"
#include "base/sDate.h"
#include "base/sTime.h"

namespace {

constexpr uint16_t kFrenchFrance = 0x040C;
constexpr uint32_t kUsEnglish = 0x0409;

// The LCID of the first POSIX locale variable that is set ("fr_FR.UTF-8");
// US English for "C", "POSIX" or a name ICU does not know.
uint32_t LCIDFromEnvironment(const char* const* names) {
  for (const char* const* name = names; *name; ++name) {
    const char* value = std::getenv(*name);
    if (!value || !*value) continue;
    char locale[64];
    std::snprintf(locale, sizeof locale, "%s", value);
    locale[std::strcspn(locale, ".@")] = 0;
    if (std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0) return kUsEnglish;
    const uint32_t lcid = uloc_getLCID(locale);
    return lcid ? lcid : kUsEnglish;
  }
  return kUsEnglish;
}

bool KnownLCID(uint32_t lcid) {
  if (lcid == LOCALE_NEUTRAL_FORMS) return true;
  char name[ULOC_FULLNAME_CAPACITY];
  UErrorCode status = U_ZERO_ERROR;
  uloc_getLocaleForLCID(lcid, name, sizeof name, &status);
  return U_SUCCESS(status) && name[0];
}

thread_local uint32_t t_threadLocale = 0;

// Up to 8 leading hexadecimal digits, either case; 0 when there are none.
uint32_t ReadHex(const char* text) {
  uint32_t value = 0;
  for (int i = 0; text && i < 8; ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return value;
}

// The separator that number reading skips is the formatting locale's.
void UseThousandsSeparatorOf(const ELocale& locale) {
  const Chaine separator = locale.GetThousandsSeparator();
  if (!separator.IsEmpty()) SetNumberThousandsSeparator(separator[0]);
}

Chaine IsoName(uint32_t lcid) {
  return GetLanguageCache(ConvertDefaultLocale(lcid))->GetLocaleString(LOCALE_SISO639LANGNAME);
}

}  // namespace

bool Chaine::IsBool() const {
  bool value;
  return ELoc::ParseBool(*this, &value);
}

bool Chaine::ToBool() const {
  bool value = false;
  ELoc::ParseBool(*this, &value);
  return value;
}

void Chaine::SetYesNo(bool yes) { *this = ELoc::GetYesNoWord(yes); }

HRESMODULE& GetLibraryResourceModule() {
  static HRESMODULE module = nullptr;
  return module;
}

uint32_t GetThreadLocale() {
  if (!t_threadLocale) {
    static const char* const kNames[] = {"LC_ALL", "LC_TIME", "LANG", nullptr};
    t_threadLocale = LCIDFromEnvironment(kNames);
  }
  return t_threadLocale;
}

bool SetThreadLocale(uint32_t lcid) {
  if (!KnownLCID(lcid)) return false;
  t_threadLocale = lcid;
  return true;
}

uint32_t GetSystemDefaultLCID() {
  static const char* const kNames[] = {"LC_ALL", "LANG", nullptr};
  return LCIDFromEnvironment(kNames);
}

uint32_t GetUserDefaultLCID() { return GetSystemDefaultLCID(); }

uint32_t ConvertDefaultLocale(uint32_t lcid) {
  if (lcid == static_cast<uint32_t>(LOCALE_SYSTEM_DEFAULT)) return GetSystemDefaultLCID();
  if (lcid == static_cast<uint32_t>(LOCALE_USER_DEFAULT)) return GetUserDefaultLCID();
  if ((lcid & 0x3FF) != 0 && (lcid & 0xFC00) == 0) return lcid | 0x0400;  // the default sublanguage
  return lcid;
}

uint16_t GetSystemUILanguage() {
  static const char* const kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG", nullptr};
  return static_cast<uint16_t>(LCIDFromEnvironment(kNames));
}

Chaine GetSystemLanguageISOName() { return IsoName(GetSystemDefaultLCID()); }
Chaine GetSystemUILanguageISOName() { return IsoName(GetSystemUILanguage()); }

ELoc::ELoc()
    : m_formatLCID(GetThreadLocale()),
      m_formatLocale(static_cast<int32_t>(m_formatLCID)),
      m_language(static_cast<uint16_t>(ConvertDefaultLocale(LOCALE_SYSTEM_DEFAULT))),
      m_languageLocale(m_language) {
  UseThousandsSeparatorOf(m_formatLocale);
  uint16_t languages[64];
  const int n = ::GetResourceLanguages(nullptr, languages, 64);
  for (int i = 0; i < n; ++i)
    if (languages[i] & 0x3FF) m_resourceLanguages.Add(languages[i]);
}

ELoc& ELoc::Instance() {
  static EProcessSingleton<ELoc> holder("ELoc");
  return *holder.Get();
}

bool ELoc::FindResourceLanguage(uint16_t& language) const {
  const int n = m_resourceLanguages.GetSize();
  for (int i = 0; i < n; ++i)
    if (m_resourceLanguages[i] == language) return true;
  for (int i = 0; i < n; ++i) {
    const uint16_t l = m_resourceLanguages[i];
    if (((l ^ language) & 0x3FF) == 0) {
      language = l;
      return true;
    }
  }
  return false;
}

bool ELoc::SetLanguage(uint16_t language) {
  if (language == m_language) {
    SetResourceUILanguage(m_language);
    SetThreadLocale(language);
    return true;
  }
  m_languageLocale = ELocale(static_cast<int32_t>(language));
  uint16_t kept = language;
  FindResourceLanguage(kept);
  m_language = kept;
  SetResourceUILanguage(kept);
  const bool ok = SetThreadLocale(language);
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(kept));
  setenv("cdLangID", hex, 1);  // a failed write leaves the children the old language
  return ok;
}

bool ELoc::InitLanguage() {
  uint16_t language = static_cast<uint16_t>(ReadHex(std::getenv("cdLangID")));
  if (language == 0) {
    language = static_cast<uint16_t>(ConvertDefaultLocale(LOCALE_SYSTEM_DEFAULT));
    if (!FindResourceLanguage(language)) language = kFrenchFrance;
  }
  return SetLanguage(language);
}

Chaine ELoc::GetCountry() {
  if (m_country.IsEmpty()) m_country = std::getenv("cdCountry");
  return m_country;
}

bool ELoc::SetCountry(const Chaine& country) {
  if (country == m_country) return true;
  const int result = country.IsEmpty() ? unsetenv("cdCountry") : setenv("cdCountry", country, 1);
  if (result != 0) return false;
  m_country = country;
  return true;
}

const ELocale& ELoc::GetFormatLocale() { return Instance().m_formatLocale; }
uint32_t ELoc::GetFormatLCID() { return Instance().m_formatLCID; }

bool ELoc::SetFormatLCID(uint32_t lcid) {
  ELoc& loc = Instance();
  if (lcid == loc.m_formatLCID) return true;
  loc.m_formatLocale = ELocale(static_cast<int32_t>(lcid));
  loc.m_formatLCID = lcid;
  UseThousandsSeparatorOf(loc.m_formatLocale);
  return true;
}

uint16_t ELoc::GetLanguage() { return Instance().m_language; }
const PTableau<uint16_t>& ELoc::GetResourceLanguages() { return Instance().m_resourceLanguages; }
Chaine ELoc::GetLanguageISOName() { return Instance().m_languageLocale.GetCache().GetIsoLanguageName(); }
Chaine ELoc::GetWord(int index) { return Instance().m_languageLocale.GetWord(index); }
Chaine ELoc::GetMessage(int index) { return Instance().m_languageLocale.GetMessage(index); }
Chaine ELoc::GetYesNoWord(bool yes) { return Instance().m_languageLocale.GetYesNoWord(yes); }
Chaine ELoc::FormatDate(const sDate& date) { return GetFormatLocale().FormatDate(date); }
bool ELoc::ParseDate(const Chaine& text, sDate& date) { return GetFormatLocale().ParseDate(text, date); }
Chaine ELoc::FormatTime(const sTime& time) { return GetFormatLocale().FormatTime(time); }
bool ELoc::ParseTime(const Chaine& text, sTime& time) { return GetFormatLocale().ParseTime(text, time); }
Chaine ELoc::FormatTimeStamp(const ETimeStamp& stamp) { return GetFormatLocale().FormatTimeStamp(stamp); }
bool ELoc::ParseTimeStamp(const Chaine& text, ETimeStamp& stamp) { return GetFormatLocale().ParseTimeStamp(text, stamp); }

// Text in the formatting locale, else in any form FromText recognises.
bool sDate::FromTextLocale(const Chaine& text) {
  return ELoc::ParseDate(text, *this) || FromText(text);
}

bool sTime::FromTextLocale(const Chaine& text) {
  return ELoc::ParseTime(text, *this) || FromText(text);
}

bool Chaine::IsDate() const {
  sDate date;
  return date.FromText(*this);
}

bool Chaine::IsTime() const {
  sTime time;
  return time.FromText(*this);
}

int Chaine::CompareSmart(const Chaine& other) const {
  auto sign = [](auto a, auto b) { return a < b ? -1 : (a > b ? 1 : 0); };
  if (IsNumber()) return other.IsNumber() ? sign(ToDouble(), other.ToDouble()) : Compare(other);
  if (IsDate()) {
    if (!other.IsDate()) return Compare(other);
    sDate a, b;
    a.FromTextLocale(*this);
    b.FromTextLocale(other);
    return sign(a.GetDayNumber(), b.GetDayNumber());
  }
  if (IsTime()) {
    if (!other.IsTime()) return Compare(other);
    sTime a, b;
    a.FromTextLocale(*this);
    b.FromTextLocale(other);
    return sign(a.Packed(), b.Packed());
  }
  if (IsBool()) return other.IsBool() ? sign(ToBool(), other.ToBool()) : Compare(other);
  return Compare(other);
}

Chaine ELoc::FormatNumber(double value, int decimals, bool blankWhenZero) {
  return GetFormatLocale().FormatNumber(value, decimals, blankWhenZero);
}
char ELoc::GetDisplayDecimalSeparator() { return GetDisplayDecimalSeparator(GetFormatLocale()); }

char ELoc::GetDisplayDecimalSeparator(const ELocale& locale) {
  const Chaine& separator = locale.GetCache().GetMonetaryDecimalSeparator();
  return separator.IsEmpty() ? ',' : separator[0];
}
Chaine ELoc::FormatInteger(int value) { return ::FormatInteger(value); }
bool ELoc::ParseNumber(const Chaine& text, double* value) { return GetFormatLocale().ParseNumber(text, value); }
bool ELoc::ParseInteger(const Chaine& text, int* value) { return GetFormatLocale().ParseInteger(text, value); }
bool ELoc::ParseBool(const Chaine& text, bool* value) { return Instance().m_languageLocale.ParseBool(text, value); }
