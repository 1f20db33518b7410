#pragma once
// ELoc: the user-interface language and the formatting locale of the
// process, one object shared by all libraries under the name "ELoc".
//
// The language and the company's country travel to child processes in the
// environment variables "cdLangID" (eight hexadecimal digits) and
// "cdCountry". ELoc has no lock: it is set at start-up and read afterwards.
#include <cstdint>


#include "base/Chaine.h"
#include "base/ELocale.h"
#include "base/EResources.h"
#include "base/PTableau.h"

class ELoc {
 public:
  // Formatting locale from the thread locale, language from the system's
  // default locale, resource languages from the registered string tables.
  ELoc();

  static ELoc& Instance();

  // Makes `language` the user-interface language, or the language of the
  // same primary language in which the program has texts; sets the thread
  // locale to `language` itself and "cdLangID" to the language kept.
  // Returns whether the thread locale could be set.
  bool SetLanguage(uint16_t language);
  // SetLanguage with "cdLangID", else the system's language when the
  // program has texts in it, else French (France).
  bool InitLanguage();
  // True when the program has texts in `language`, or in another language
  // of the same primary language, which then replaces it.
  bool FindResourceLanguage(uint16_t& language) const;

  // The country code; read from "cdCountry" while empty.
  Chaine GetCountry();
  // Writes "cdCountry" (an empty country removes it); false, and the country
  // kept, when the environment cannot be written.
  bool SetCountry(const Chaine& country);

  static const ELocale& GetFormatLocale();
  static uint32_t GetFormatLCID();
  static bool SetFormatLCID(uint32_t lcid);
  static uint16_t GetLanguage();
  static const PTableau<uint16_t>& GetResourceLanguages();
  static Chaine GetLanguageISOName();
  static Chaine GetWord(int index);
  static Chaine GetMessage(int index);
  static Chaine GetYesNoWord(bool yes);
  // Dates, times and numbers in the formatting locale.
  static Chaine FormatDate(const sDate& date);
  static bool ParseDate(const Chaine& text, sDate& date);
  static Chaine FormatTime(const sTime& time);
  static bool ParseTime(const Chaine& text, sTime& time);
  static Chaine FormatTimeStamp(const ETimeStamp& stamp);
  static bool ParseTimeStamp(const Chaine& text, ETimeStamp& stamp);
  static Chaine FormatNumber(double value, int decimals, bool blankWhenZero);
  // The decimal mark of the numbers the windows and prints show: the
  // format locale's monetary one, ',' when it has none.
  static char GetDisplayDecimalSeparator();
  // The same for `locale`, for a caller that holds the format locale.
  static char GetDisplayDecimalSeparator(const ELocale& locale);
  static Chaine FormatInteger(int value);
  static bool ParseNumber(const Chaine& text, double* value);
  static bool ParseInteger(const Chaine& text, int* value);
  static bool ParseBool(const Chaine& text, bool* value);

 private:
  uint32_t m_formatLCID;
  ELocale m_formatLocale;
  uint16_t m_language;
  ELocale m_languageLocale;
  PTableau<uint16_t> m_resourceLanguages;
  Chaine m_country;
};

// The module whose string tables hold the base library's own texts; null
// (every module) unless a program sets it.
HRESMODULE& GetLibraryResourceModule();

// The locale settings of the platform, from the POSIX locale variables.
uint32_t GetThreadLocale();
// False for an LCID the system does not know.
bool SetThreadLocale(uint32_t lcid);
uint32_t GetSystemDefaultLCID();
uint32_t GetUserDefaultLCID();
// The special LCIDs resolved, a language without sublanguage given its default one.
uint32_t ConvertDefaultLocale(uint32_t lcid);
// The language of the system's texts (LC_MESSAGES).
uint16_t GetSystemUILanguage();
Chaine GetSystemLanguageISOName();
Chaine GetSystemUILanguageISOName();
