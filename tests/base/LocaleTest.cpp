#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "TestArrays.h"
#include "base/ELoc.h"
#include "base/WideString.h"
#include "base/ETimeStamp.h"
#include "base/sTime.h"
#include "base/ELocale.h"
#include "base/LanguageCache.h"
#include "base/sDate.h"

namespace locale_test {

namespace {

constexpr int32_t kFrench = 0x040C;
constexpr int32_t kSwissGerman = 0x0807;
constexpr int32_t kEnglish = 0x0409;

TEST(LanguageCache, NeutralLocaleOfMachineForms) {
  LanguageCache neutral(LOCALE_NEUTRAL_FORMS);
  EXPECT_STREQ(neutral.GetLocaleString(LOCALE_SSHORTDATE), "yyyyMMdd");
  EXPECT_STREQ(neutral.GetLocaleString(LOCALE_IDATE), "2");
  EXPECT_STREQ(neutral.GetLocaleString(LOCALE_IDAYLZERO | LOCALE_RETURN_NUMBER), "1");
  EXPECT_STREQ(neutral.GetMonthNames(false)[0], "January");
  EXPECT_STREQ(neutral.GetDayNames(true)[6], "Sun");
  EXPECT_STREQ(neutral.GetDecimalSeparator(), ".");
  EXPECT_TRUE(LanguageCache(0x0BFF).GetLocaleString(LOCALE_SSHORTDATE).IsEmpty());
  EXPECT_EQ(neutral.GetTwoDigitYearMax(), 2029);
}

TEST(LanguageCache, ValuesOfTheProgramsLocales) {
  struct Case { int32_t lcid; uint32_t type; const char* text; };
  const Case cases[] = {
      {kFrench, LOCALE_SSHORTDATE, "dd/MM/yyyy"},     {kFrench, LOCALE_SDAYNAME1, "lundi"},
      {kFrench, LOCALE_SMONTHNAME1 + 7, "août"},      {kFrench, LOCALE_STHOUSAND, "\xA0"},
      {kFrench, LOCALE_SCURRENCY, "€"},               {kFrench, LOCALE_IFIRSTWEEKOFYEAR, "2"},
      {kSwissGerman, LOCALE_SSHORTDATE, "dd.MM.yyyy"}, {kSwissGerman, LOCALE_STHOUSAND, "'"},
      {kSwissGerman, LOCALE_SMONTHNAME1 + 2, "März"}, {kEnglish, LOCALE_SSHORTDATE, "M/d/yyyy"},
      {kEnglish, LOCALE_IFIRSTDAYOFWEEK, "6"},        {kEnglish, LOCALE_SABBREVDAYNAME1, "Mon"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(GetLanguageCache(c.lcid)->GetLocaleString(c.type), c.text) << std::hex << c.lcid << " " << c.type;
}

TEST(LanguageCache, OtherLocalesComeFromTheLocaleDatabase) {
  LanguageCache german(0x0407);
  EXPECT_STREQ(german.GetDecimalSeparator(), ",");
  EXPECT_EQ(german.GetFirstDayOfWeek(), 0);
  EXPECT_EQ(german.GetFirstWeekOfYear(), 2);
  EXPECT_STREQ(german.GetMonthNames(false)[11], "Dezember");
  EXPECT_STREQ(german.GetShortDateFormat(), "dd.MM.yy");
  EXPECT_STREQ(german.GetTimeFormat(), "HH:mm:ss");
  EXPECT_EQ(german.GetDateOrder(), 1);
  LanguageCache british(0x0809);
  EXPECT_EQ(british.GetDateOrder(), 1);
  EXPECT_STREQ(british.GetCurrencyUnitName(), "pound");
  EXPECT_TRUE(british.GetCurrencySubUnitName().IsEmpty());
  EXPECT_TRUE(LanguageCache(0x7777).GetDecimalSeparator().IsEmpty());  // unknown to everyone
}

TEST(LanguageCache, ShortTimeFormats) {
  EXPECT_STREQ(GetLanguageCache(kFrench)->GetShortTimeFormat(), "HH:mm");
  EXPECT_STREQ(GetLanguageCache(kEnglish)->GetShortTimeFormat(), "h:mm tt");
  EXPECT_STREQ(GetLanguageCache(kFrench)->GetShortDateTimeFormat(), "dd/MM/yyyy HH:mm:ss");
}

TEST(LanguageCache, CurrencyNames) {
  LanguageCache& fr = *GetLanguageCache(kFrench);
  EXPECT_STREQ(fr.GetCurrencyUnitName(), "euro");
  EXPECT_STREQ(fr.GetCurrencySubUnitSymbol(), "c");
  EXPECT_STREQ(fr.GetCurrencySubUnitName(), "centime");
  EXPECT_STREQ(GetLanguageCache(kEnglish)->GetCurrencyUnitName(), "dollar");
  EXPECT_STREQ(GetLanguageCache(kSwissGerman)->GetCurrencyUnitName(), "CHF");  // not a single character
}

TEST(LanguageCache, CountryAndLanguageNamesAreKeptApart) {
  LanguageCache fr(kFrench);
  EXPECT_STREQ(fr.GetIsoLanguageName(), "fr");
  EXPECT_STREQ(fr.GetCountryName(), "France");
  EXPECT_STREQ(fr.GetIsoLanguageName(), "fr");
}

TEST(LanguageCache, WordListsByLanguage) {
  const std::vector<Chaine> fr = ToVector(GetLanguageCache(kFrench)->GetWords());
  ASSERT_EQ(fr.size(), 27u);
  EXPECT_STREQ(fr[1], "Annuler");
  EXPECT_STREQ(fr[3], "Réessayer");
  EXPECT_STREQ(GetLanguageCache(kSwissGerman)->GetWords()[5], "Ja");
  EXPECT_STREQ(GetLanguageCache(kEnglish)->GetWords()[26], "Description");
  EXPECT_STREQ(GetLanguageCache(kFrench)->GetMessages()[1], "Valeur en dehors des limites");
  EXPECT_STREQ(GetLanguageCache(kSwissGerman)->GetMessages()[0], "Wert ungültig");
}

// A list with gaps or fewer entries than the English one is completed from it.
TEST(LanguageCache, ShortListsAreCompletedInEnglish) {
  HRESMODULE& module = GetLibraryResourceModule();
  module = FindResourceModule("testbase");  // its French list stops at "Date" and lacks "Etat"
  const std::vector<Chaine> words = ToVector(LoadLanguageWords(0x040C));
  module = nullptr;
  ASSERT_EQ(words.size(), 27u);
  EXPECT_STREQ(words[23], "Dossier");
  EXPECT_STREQ(words[24], "Status");
  EXPECT_STREQ(words[25], "Date");
  EXPECT_STREQ(words[26], "Description");
}

TEST(ELocale, Numbers) {
  const ELocale fr(kFrench), en(kEnglish);
  EXPECT_STREQ(fr.FormatNumber(3.14159, -2, false), "3,14");  // the currency decimals
  EXPECT_STREQ(fr.FormatNumber(1234.5, -1, false), "1234,5");
  EXPECT_STREQ(en.FormatNumber(2.5, 0, false), "3");
  EXPECT_TRUE(fr.FormatNumber(0.001, 2, true).IsEmpty());
  struct Case { const ELocale* locale; const char* text; bool ok; double value; };
  const Case cases[] = {
      {&fr, "12,5", true, 12.5},     {&fr, "12,5x", false, 12.5},
      {&fr, "1\xA0" "234,5", true, 1234.5}, {&en, "1,234.5", true, 1234.5},
      {&en, "12,5", true, 125.0},  // the thousands separator is skipped
      {&fr, "", false, 0.0},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(c.locale->ParseNumber(c.text, &value), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

TEST(ELocale, Integers) {
  const ELocale fr(kFrench);
  struct Case { const char* text; bool ok; int value; };
  const Case cases[] = {{"42", true, 42}, {"-999999999", true, -999999999}, {"+7", true, 7},
                        {"12345678901", false, 0}, {"4,2", false, 0}, {"", false, 0}};
  for (const Case& c : cases) {
    int value = 0;
    EXPECT_EQ(fr.ParseInteger(c.text, &value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(ELocale, TruthWords) {
  const ELocale fr(kFrench);
  struct Case { const char* text; bool ok; bool value; };
  const Case cases[] = {
      {"o", true, true},   {"OUI", true, true},  {"1", true, true},    {" Vrai ", true, true},
      {"n", true, false},  {"0", true, false},   {"FALSE", true, false}, {"yes", true, true},
      {"peut-être", false, false}, {"  ", false, false}, {"x", false, false},
  };
  for (const Case& c : cases) {
    bool value = !c.value;
    EXPECT_EQ(fr.ParseBool(c.text, &value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  EXPECT_STREQ(fr.GetYesNoWord(true), "Oui");
  EXPECT_STREQ(fr.GetYesNoWord(false), "Non");
  EXPECT_EQ(fr.IndexOfWord("Fermer"), 9);
  EXPECT_FALSE(fr.IsWord("fermer"));  // exact comparison
  EXPECT_TRUE(fr.GetWord(27).IsEmpty());
}

TEST(ELocale, DateWords) {
  const ELocale fr(kFrench);
  EXPECT_EQ(fr.IndexOfMonthName("MARS", false), 3);
  EXPECT_EQ(fr.IndexOfDayName("dimanche", false), 7);
  EXPECT_EQ(fr.IndexOfMonthName("marz", false), 0);
  EXPECT_STREQ(fr.FindDateWordAtStart("Janvier 2020"), "Janvier");
  EXPECT_STREQ(fr.FindDateWordAtStart("mardi,3"), "mardi");
  EXPECT_STREQ(fr.FindDateWordAtStart("lundi"), "lundi");
  EXPECT_TRUE(fr.FindDateWordAtStart("lundis").IsEmpty());
  EXPECT_TRUE(fr.IsDateTimeWord("Décembre"));
  EXPECT_FALSE(fr.IsDateTimeWord(""));
  const ELocale en(kEnglish);
  EXPECT_TRUE(en.IsDateTimeWord("pm"));
  EXPECT_STREQ(en.FindDateWordAtStart("AM-10"), "AM");
}

TEST(ELocale, HandlesShareOneCachePerLocale) {
  const ELocale a(kFrench), b(0x000C, 1, 0), c(0x000C);  // 0x000C: French, default sublanguage
  EXPECT_EQ(b.GetLCID(), 0x040Cu);
  EXPECT_EQ(c.GetLCID(), 0x040Cu);
  EXPECT_EQ(&a.GetCache(), &b.GetCache());
  EXPECT_EQ(&a.GetCache(), &c.GetCache());
  const ELocale current(-1);
  EXPECT_EQ(current.GetLCID(), ELoc::GetFormatLCID());
  EXPECT_EQ(&current.GetCache(), &ELoc::GetFormatLocale().GetCache());
}

TEST(ELocale, WeeksFollowTheLocale) {
  int weekday = 0, weekYear = 0;
  EXPECT_EQ(sDate(31, 12, 2018).GetWeek(&weekday, &weekYear, kFrench), 1);
  EXPECT_EQ(weekYear, 2019);
  // United States: Sunday first, week 1 holds January 1st.
  EXPECT_EQ(sDate(31, 12, 2018).GetWeek(&weekday, &weekYear, kEnglish), 53);
  EXPECT_EQ(weekday, 2);
  sDate d;
  EXPECT_TRUE(d.SetWeekDate(2021, 1, 1, kFrench));
  EXPECT_EQ(d, sDate(4, 1, 2021));
}

TEST(ELocale, StartAndEndOfTheWeekInTheFormattingLocale) {
  const uint32_t saved = ELoc::GetFormatLCID();
  struct Case { uint32_t lcid; sDate start, end; };
  const Case cases[] = {
      {kFrench, sDate(12, 8, 2024), sDate(18, 8, 2024)},   // Monday to Sunday
      {kEnglish, sDate(11, 8, 2024), sDate(17, 8, 2024)},  // Sunday to Saturday
  };
  for (const Case& c : cases) {
    ELoc::SetFormatLCID(c.lcid);
    sDate start(14, 8, 2024), end(14, 8, 2024);
    start.SetRelative(6);
    end.SetRelative(7);
    EXPECT_EQ(start, c.start) << std::hex << c.lcid;
    EXPECT_EQ(end, c.end) << std::hex << c.lcid;
  }
  ELoc::SetFormatLCID(saved);
}

class ELocLanguage : public testing::Test {
 protected:
  void SetUp() override {
    unsetenv("cdLangID");
    unsetenv("cdCountry");
  }
  void TearDown() override {
    ELoc::Instance().SetLanguage(LANG_FRENCH_FRANCE);
    unsetenv("cdLangID");
    unsetenv("cdCountry");
  }
  static Chaine Env(const char* name) { return Chaine(std::getenv(name)); }
};

TEST_F(ELocLanguage, ResourceLanguagesAreThoseOfTheStringTables) {
  const std::vector<uint16_t> languages = ToVector(ELoc::GetResourceLanguages());
  for (uint16_t l : {0x040C, 0x0807, 0x0409})
    EXPECT_NE(std::find(languages.begin(), languages.end(), l), languages.end()) << std::hex << l;
}

TEST_F(ELocLanguage, SetLanguageWithItsFallbacks) {
  struct Case { uint16_t asked; uint16_t kept; const char* env; bool ok; };
  const Case cases[] = {
      {0x040C, 0x040C, "0000040C", true},  // French (France)
      {0x080C, 0x040C, "0000040C", true},  // French (Belgium): the French texts
      {0x0C07, 0x0807, "00000807", true},  // German (Austria): the Swiss German texts
      {0x1009, 0x0409, "00000409", true},  // English (Canada): the English texts
      {0x0410, 0x0410, "00000410", true},  // Italian: no texts of that language
      {0x00FE, 0x00FE, "000000FE", false},  // no locale of that id
  };
  ELoc& loc = ELoc::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.asked);
    loc.SetLanguage(0x0407);
    const uint32_t threadLocale = GetThreadLocale();
    EXPECT_EQ(loc.SetLanguage(c.asked), c.ok);
    EXPECT_EQ(ELoc::GetLanguage(), c.kept);
    EXPECT_STREQ(Env("cdLangID"), c.env);
    EXPECT_EQ(GetResourceUILanguage(), c.kept);
    EXPECT_EQ(GetThreadLocale(), c.ok ? c.asked : threadLocale);
  }
}

TEST_F(ELocLanguage, TextsFollowTheLanguage) {
  ELoc& loc = ELoc::Instance();
  loc.SetLanguage(0x0807);
  EXPECT_STREQ(ELoc::GetYesNoWord(true), "Ja");
  EXPECT_STREQ(ELoc::GetMessage(1), "Wert ausserhalb der Grenzen");
  EXPECT_STREQ(ELoc::GetLanguageISOName(), "de");
  bool value = false;
  EXPECT_TRUE(ELoc::ParseBool("richtig", &value));
  EXPECT_TRUE(value);
  Chaine word;
  EXPECT_TRUE(word.LoadStringOrDefault(64000, nullptr, LANG_DEFAULT_CHOICE));
  EXPECT_TRUE(word.StartsWith("OK;Rückgängig"));
  loc.SetLanguage(0x040C);
  EXPECT_STREQ(ELoc::GetWord(2), "Abandonner");
}

TEST_F(ELocLanguage, SameLanguageOnlyResetsTheThreadLocale) {
  ELoc& loc = ELoc::Instance();
  loc.SetLanguage(0x040C);
  setenv("cdLangID", "marker", 1);
  SetThreadLocale(0x0807);
  EXPECT_TRUE(loc.SetLanguage(0x040C));
  EXPECT_EQ(GetThreadLocale(), 0x040Cu);
  EXPECT_STREQ(Env("cdLangID"), "marker");
}

TEST_F(ELocLanguage, InitLanguageFromTheParentProcess) {
  struct Case { const char* env; uint16_t expected; };
  const Case cases[] = {{"409", 0x0409}, {"00000807xyz", 0x0807}, {"80c", 0x040C}};
  ELoc& loc = ELoc::Instance();
  for (const Case& c : cases) {
    loc.SetLanguage(0x0410);
    setenv("cdLangID", c.env, 1);
    loc.InitLanguage();
    EXPECT_EQ(ELoc::GetLanguage(), c.expected) << c.env;
  }
  // Without the variable: the system's language when there are texts in it, else French.
  const char* lang = std::getenv("LANG");
  const Chaine savedLang(lang);
  const char* lcAll = std::getenv("LC_ALL");
  const Chaine savedLcAll(lcAll);
  unsetenv("LC_ALL");
  setenv("LANG", "de_CH.UTF-8", 1);
  loc.SetLanguage(0x0410);
  unsetenv("cdLangID");
  loc.InitLanguage();
  EXPECT_EQ(ELoc::GetLanguage(), 0x0807);
  setenv("LANG", "ja_JP.UTF-8", 1);
  loc.SetLanguage(0x0410);
  unsetenv("cdLangID");
  loc.InitLanguage();
  EXPECT_EQ(ELoc::GetLanguage(), 0x040C);
  if (lang) setenv("LANG", savedLang, 1); else unsetenv("LANG");
  if (lcAll) setenv("LC_ALL", savedLcAll, 1);
}

TEST_F(ELocLanguage, Country) {
  ELoc loc;
  setenv("cdCountry", "CH", 1);
  EXPECT_STREQ(loc.GetCountry(), "CH");
  EXPECT_TRUE(loc.SetCountry("BE"));
  EXPECT_STREQ(Env("cdCountry"), "BE");
  setenv("cdCountry", "untouched", 1);
  EXPECT_TRUE(loc.SetCountry("BE"));  // the same country writes nothing
  EXPECT_STREQ(Env("cdCountry"), "untouched");
  EXPECT_TRUE(loc.SetCountry(""));
  EXPECT_EQ(std::getenv("cdCountry"), nullptr);
}

}  // namespace

namespace {

TEST(LanguageTexts, WideStringsByLanguage) {
  const HRESMODULE module = FindResourceModule("testbase");
  ASSERT_NE(module, nullptr);
  WideString text(u"kept");
  EXPECT_FALSE(text.LoadString(5999, module, 0x040C));  // exists nowhere: unchanged
  EXPECT_STREQ(text.ToChaine(), "kept");
  EXPECT_FALSE(text.LoadString(5003, module, 0x040C));  // an empty entry
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_TRUE(text.LoadString(5000, module, 0x0807));
  EXPECT_STREQ(text.ToChaine(), "Grüezi mitenand");
  EXPECT_FALSE(text.LoadString(5004, module, 0x040C));
  EXPECT_TRUE(text.LoadStringOrDefault(5004, module, 0x040C));  // the tables' own choice
  EXPECT_STREQ(text.ToChaine(), "Only in English");
  EXPECT_FALSE(text.LoadNeutralString(5000, module));
  EXPECT_TRUE(text.LoadUIString(5001, module));
  EXPECT_STREQ(text.ToChaine(), "Dépôt principal");
  EXPECT_FALSE(text.LoadUIStringOr(5004, module, WideString(u"défaut")));
  EXPECT_STREQ(text.ToChaine(), "défaut");
  EXPECT_STREQ(WideString(5002, module, 0x040C).ToChaine(), "Seulement en français");
}

TEST(LanguageTexts, TruthWordsOfChaine) {
  ELoc::Instance().SetLanguage(0x040C);
  EXPECT_TRUE(Chaine("Oui").IsBool());
  EXPECT_TRUE(Chaine("v").ToBool());
  EXPECT_FALSE(Chaine("non").ToBool());
  EXPECT_FALSE(Chaine("peut-être").IsBool());
  Chaine s;
  s.SetYesNo(false);
  EXPECT_STREQ(s, "Non");
}

}  // namespace

namespace {

TEST(LanguageCache, FormatsOfferedForALocale) {
  const std::vector<Chaine> shortOnly = ToVector(EnumLocaleDateFormats(kFrench, false, false, true));
  ASSERT_FALSE(shortOnly.empty());
  EXPECT_STREQ(shortOnly[0], "dd/MM/yyyy");
  const std::vector<Chaine> all = ToVector(EnumLocaleDateFormats(kFrench, true, true, true));
  EXPECT_GT(all.size(), shortOnly.size());
  EXPECT_NE(std::find(all.begin(), all.end(), Chaine("MMMM yyyy")), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), Chaine("dddd d MMMM yyyy")), all.end());
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i], all[j]);
  const std::vector<Chaine> times = ToVector(EnumLocaleTimeFormats(kEnglish));
  ASSERT_FALSE(times.empty());
  EXPECT_STREQ(times[0], "h:mm:ss tt");
  EXPECT_NE(std::find(times.begin(), times.end(), Chaine("h:mm tt")), times.end());
  EXPECT_TRUE(EnumLocaleTimeFormats(0x7777).GetSize() == 0);
}

}  // namespace

namespace {

TEST(ELocale, DatesAndTimesInTheLocalesFormats) {
  const ELocale fr(kFrench), en(kEnglish);
  EXPECT_STREQ(fr.FormatDate(sDate(14, 7, 2024)), "14/07/2024");
  EXPECT_STREQ(en.FormatDate(sDate(14, 7, 2024)), "7/14/2024");
  EXPECT_STREQ(fr.FormatTime(sTime(9, 5, 7)), "09:05:07");
  sDate d;
  EXPECT_TRUE(fr.ParseDate("01/02/2020", d));
  EXPECT_EQ(d, sDate(1, 2, 2020));
  EXPECT_FALSE(fr.ParseDate("01/02/2020 x", d));
  sTime t;
  EXPECT_TRUE(fr.ParseTime("23:59:58", t));
  EXPECT_EQ(t, sTime(23, 59, 58));
  ETimeStamp stamp;
  EXPECT_TRUE(fr.ParseTimeStamp("14/07/2024 13:45:00", stamp));
  EXPECT_STREQ(fr.FormatTimeStamp(stamp), "14/07/2024 13:45:00");  // both in the local zone
}

TEST(ELocale, SmartComparison) {
  const uint32_t saved = ELoc::GetFormatLCID();
  ELoc::SetFormatLCID(kFrench);
  EXPECT_EQ(Chaine("10").CompareSmart("9"), 1);
  EXPECT_EQ(Chaine("10").CompareSmart("abc"), -1);
  EXPECT_EQ(Chaine("01/02/2020").CompareSmart("31/01/2020"), 1);
  EXPECT_EQ(Chaine("31/01/2020").CompareSmart("01/02/2020"), -1);
  EXPECT_EQ(Chaine("Non").CompareSmart("Oui"), -1);
  sDate d;
  EXPECT_TRUE(d.FromTextLocale("03/04/2021"));
  EXPECT_EQ(d, sDate(3, 4, 2021));
  ELoc::SetFormatLCID(saved);
}

}  // namespace

}  // namespace locale_test
