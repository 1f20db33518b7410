#include "base/AmountInWords.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Chaine.h"
#include "base/ELoc.h"
#include "base/ELocale.h"

namespace {

constexpr uint32_t kFrench = 0x040C, kBelgian = 0x080C, kSwissGerman = 0x0807, kGerman = 0x0407,
                   kAmerican = 0x0409, kBritish = 0x0809, kItalian = 0x0410;

struct Case {
  double value;
  const char* words;
};

void ExpectWords(uint32_t lcid, const char* unitText, int decimals, int mode, const Case* begin, const Case* end,
                 int unitForm = 0, int subUnitForm = 0) {
  for (const Case* c = begin; c != end; ++c)
    EXPECT_EQ(AmountInWordsOfLocale(lcid, c->value, decimals, mode, Chaine(unitText), unitForm, subUnitForm),
              Chaine(c->words))
        << std::hex << lcid << std::dec << " " << c->value;
}

TEST(AmountInWords, French) {
  const Case cases[] = {
      {1, "un euro"},
      {21, "vingt-et-un euros"},
      {71, "soixante-et-onze euros"},
      {77, "soixante-dix-sept euros"},
      {80, "quatre-vingts euros"},
      {81, "quatre-vingt-un euros"},
      {91, "quatre-vingt-onze euros"},
      {99, "quatre-vingt-dix-neuf euros"},
      {100, "cent euros"},
      {171, "cent soixante-et-onze euros"},
      {200, "deux cents euros"},
      {201, "deux cent un euros"},
      {280, "deux cent quatre-vingts euros"},
      {1000, "mille euros"},
      {1001, "mille un euros"},
      {2000, "deux mille euros"},
      {21000, "vingt-et-un mille euros"},
      // Before mille, vingt and cent stay invariable.
      {80000, "quatre-vingt mille euros"},
      {200000, "deux cent mille euros"},
      {280000, "deux cent quatre-vingt mille euros"},
      {200001, "deux cent mille un euros"},
      {180080, "cent quatre-vingt mille quatre-vingts euros"},
      // Before a noun they agree, whatever follows.
      {1000000, "un million d'euros"},
      {2000000, "deux millions d'euros"},
      {80000000, "quatre-vingts millions d'euros"},
      {200000000, "deux cents millions d'euros"},
      {200000001, "deux cents millions un euros"},
      {1500000, "un million cinq cent mille euros"},
      {3000000000, "trois milliards d'euros"},
      {1e12, "un billion d'euros"},
      {2e15, "deux millions de milliards d'euros"},
      {1e18, "un billiard d'euros"},
      {2e18, "deux billiards d'euros"},
      {1e21, "mille billiards d'euros"},
      {12.5, "douze euros et cinquante centimes"},
      {12.999, "treize euros"},  // the fraction rounds up into the units
      {-1.01, "moins un euro et un centime"},
      {0.8, "zéro euro et quatre-vingts centimes"},
      {0, "zéro euro"},
  };
  ExpectWords(kFrench, "euros,euro;centimes,centime", 2, 3, std::begin(cases), std::end(cases));

  const Case belgian[] = {
      {171, "cent septante-et-un euros"}, {90, "nonante euros"}, {80, "quatre-vingts euros"}, {99, "nonante-neuf euros"},
  };
  ExpectWords(kBelgian, "euros,euro;centimes,centime", 2, 3, std::begin(belgian), std::end(belgian));

  const Case others[] = {{12.5, "douze € cinquante"}, {2, "deux €"}};
  ExpectWords(kFrench, "€,€", 2, 3, std::begin(others), std::end(others));
  const Case decimals[] = {{3.05, "trois kilos virgule zéro cinq"}, {3, "trois kilos"}};
  ExpectWords(kFrench, "kilos,kilo", -1, 3, std::begin(decimals), std::end(decimals));
  const Case feminine[] = {{1, "une livre"}, {21, "vingt-et-une livres"}, {21000, "vingt-et-un mille livres"}};
  ExpectWords(kFrench, "livres,livre", 2, 3, std::begin(feminine), std::end(feminine), 2);
  const Case francs[] = {{2000000, "deux millions de francs"}};
  ExpectWords(kFrench, "francs,franc", 0, 3, std::begin(francs), std::end(francs));
}

TEST(AmountInWords, English) {
  const Case american[] = {
      {1, "one dollar"},
      {100, "one hundred dollars"},
      {105, "one hundred and five dollars"},
      {121.05, "one hundred and twenty one dollars and five cents"},
      {1e9, "one billion dollars"},
      {2345678, "two million three hundred and forty five thousand six hundred and seventy eight dollars"},
      {0.25, "no dollar and twenty five cents"},
      {-3, "minus three dollars"},
  };
  ExpectWords(kAmerican, "dollars,dollar;cents,cent", 2, 3, std::begin(american), std::end(american));
  const Case british[] = {{1e9, "one milliard dollars"}, {1e12, "one billion dollars"}};
  ExpectWords(kBritish, "dollars,dollar;cents,cent", 2, 3, std::begin(british), std::end(british));
  const Case mode0[] = {{2, "two dollars only"}, {2.5, "two dollars and fifty cents"}};
  ExpectWords(kAmerican, "dollars,dollar;cents,cent", 2, 0, std::begin(mode0), std::end(mode0));
  const Case plain[] = {{3.05, "three dot zero five"}};
  ExpectWords(kAmerican, "", 2, 3, std::begin(plain), std::end(plain));
  // The short scale ends with the 21st group: beyond it the whole integer
  // part is written in digits.
  const Chaine beyond = AmountInWordsOfLocale(kAmerican, 1e63, 0, 3, Chaine("dollars,dollar"), 0, 0);
  const std::string text(beyond.GetString());
  EXPECT_EQ(text.find("1"), 0u) << text;
  EXPECT_EQ(text.find("illion"), std::string::npos) << text;
  EXPECT_EQ(text.rfind(" dollars"), text.size() - 8) << text;
  EXPECT_EQ(AmountInWordsOfLocale(kAmerican, 1e21, 0, 3, Chaine("dollars,dollar"), 0, 0),
            Chaine("one sextillion dollars"));
  EXPECT_EQ(AmountInWordsOfLocale(kAmerican, 0.25, 2, 1, Chaine("dollars,dollar;cents,cent"), 0, 0),
            Chaine("twenty five cents"));
}

TEST(AmountInWords, German) {
  const Case cases[] = {
      {0, "null euro"},
      {21, "einundzwanzig euro"},
      {105, "hundertfünf euro"},
      {200, "zweihundert euro"},
      {280, "zweihundertachtzig euro"},
      {1001, "tausendeins euro"},
      {2000, "zweitausend euro"},
      {101000, "hunderteintausend euro"},
      {1500000, "eine Million fünfhunderttausend euro"},
      {2000000, "zwei Millionen euro"},
      {101000000, "hunderteine Millionen euro"},
      {3e9, "drei Milliarden euro"},
      {1e12, "eine Billion euro"},
      {12.5, "zwölf euro und fünfzig cent"},
      {-0.01, "minus null euro und eins cent"},
  };
  ExpectWords(kGerman, "euro,euro;cent,cent", 2, 3, std::begin(cases), std::end(cases));
  const Case forms[] = {{1, "ein Franken"}, {1.01, "ein Franken und ein Rappen"}};
  ExpectWords(kSwissGerman, "Franken,Franken;Rappen,Rappen", 2, 3, std::begin(forms), std::end(forms), 1, 1);
  const Case plain[] = {{7.05, "sieben Komma null fünf"}};
  ExpectWords(kGerman, "", 2, 3, std::begin(plain), std::end(plain));
}

TEST(AmountInWords, ModesAndOtherLanguages) {
  const char* units = "euros,euro;centimes,centime";
  EXPECT_EQ(AmountInWordsOfLocale(kFrench, 0, 2, 1, Chaine(units), 0, 0), Chaine());
  EXPECT_EQ(AmountInWordsOfLocale(kFrench, 0, 2, 4, Chaine(units), 0, 0), Chaine());
  EXPECT_EQ(AmountInWordsOfLocale(kFrench, 0.5, 2, 1, Chaine(units), 0, 0), Chaine("cinquante centimes"));
  EXPECT_EQ(AmountInWordsOfLocale(kFrench, 12, 2, 1, Chaine(units), 0, 0), Chaine("douze euros"));
  EXPECT_EQ(AmountInWordsOfLocale(kFrench, 12, 2, 0, Chaine(units), 0, 0), Chaine("douze euros et zéro centime"));
  EXPECT_EQ(AmountInWordsOfLocale(kFrench, 0.5, 2, 0, Chaine(units), 0, 0),
            Chaine("zéro euro et cinquante centimes"));
  EXPECT_EQ(AmountInWordsOfLocale(kFrench, 12.499, 0, 0, Chaine("euros,euro"), 0, 0), Chaine("douze euros"));
  // A unit text without ';' writes no sub-unit words.
  EXPECT_EQ(AmountInWordsOfLocale(kFrench, 12.5, 2, 3, Chaine("euros,euro"), 0, 0),
            Chaine("douze euros virgule cinquante"));
  EXPECT_EQ(AmountInWordsOfLocale(kFrench, 12.5, 2, 3, Chaine("euro"), 0, 0), Chaine("douze euro cinquante"));

  EXPECT_EQ(AmountInWordsOfLocale(kItalian, 12.5, 2, 3, Chaine("euro,euro;centesimi,centesimo"), 0, 0),
            Chaine("12 euro,50 centesimi"));
  EXPECT_EQ(AmountInWordsOfLocale(kItalian, -1.01, 2, 3, Chaine("euro,euro;centesimi,centesimo"), 0, 0),
            Chaine("-1 euro,01 centesimo"));

  EXPECT_EQ(MakeAmountUnitText(Chaine("euro"), Chaine("cent")), Chaine("euros,euro;cents,cent"));
  EXPECT_EQ(MakeAmountUnitText(Chaine("$"), Chaine()), Chaine("$,$"));
  EXPECT_EQ(MakeAmountUnitText(Chaine("Franken,Franken"), Chaine("Rappen")), Chaine("Franken,Franken;Rappens,Rappen"));
  EXPECT_EQ(MakeAmountUnitText(Chaine(), Chaine("cent")), Chaine());
}

}  // namespace

namespace {

// Sets the formatting locale for one test and restores it.
class FormatLocale : public ::testing::Test {
 protected:
  void TearDown() override { ELoc::SetFormatLCID(m_saved); }
  uint32_t m_saved = ELoc::GetFormatLCID();
};

TEST_F(FormatLocale, WritesInTheFormattingLanguage) {
  ASSERT_TRUE(ELoc::SetFormatLCID(0x040C));
  Chaine out;
  FormatAmountInWords(out, 80.5, Chaine("euro"), Chaine("centime"), 2, true);
  EXPECT_EQ(out, Chaine("quatre-vingts euros et cinquante centimes"));
  FormatAmountInWords(out, 80, Chaine("euro"), Chaine("centime"), 2, false);
  EXPECT_EQ(out, Chaine("quatre-vingts euros et zéro centime"));
  out.SetAmountInWords(1000000, Chaine("euros,euro"));
  EXPECT_EQ(out, Chaine("un million d'euros"));
  out.SetAmountInWords(42);
  EXPECT_EQ(out, Chaine("quarante-deux"));
  out.SetAmountInWordsDecimals(3.25, 2);
  EXPECT_EQ(out, Chaine("trois virgule vingt-cinq"));

  ASSERT_TRUE(ELoc::SetFormatLCID(0x0407));
  FormatAmountInWords(out, 2000000, Chaine("Euro,Euro"), Chaine("Cent,Cent"), 2, true);
  EXPECT_EQ(out, Chaine("zwei Millionen Euro"));
  // Beyond the German scale names the integer part is the locale's number text.
  const Chaine digits = ELocale(0x0407).FormatAmountInWords(1e70, 2, 3, Chaine("Euro,Euro"), 0, 0);
  EXPECT_NE(std::string(digits.GetString()).find("E70 Euro"), std::string::npos) << digits.GetString();
}

}  // namespace
