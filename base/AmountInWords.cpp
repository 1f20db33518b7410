#include "base/AmountInWords.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "base/ClassicNumbers.h"
#include "base/ELoc.h"
#include "base/ELocale.h"
#include "base/NumberText.h"

namespace {

struct Forms {
  std::string plural, singular;
  bool Empty() const { return plural.empty() && singular.empty(); }
};

// "plural,singular"; a part without ',' serves as both.
Forms SplitForms(const std::string& part) {
  const size_t comma = part.find(',');
  if (comma == std::string::npos) return {part, part};
  Forms f{part.substr(0, comma), part.substr(comma + 1)};
  if (f.singular.empty()) f.singular = f.plural;
  return f;
}

// The word, then a blank and the unit form when there is one.
std::string WithUnit(const std::string& words, const std::string& unit) {
  return unit.empty() ? words : words + " " + unit;
}

// Groups of three digits from the right: group 0 is the units.
std::vector<int> Groups(const std::string& digits) {
  std::vector<int> groups;
  for (int end = static_cast<int>(digits.size()); end > 0; end -= 3) {
    const int start = end > 3 ? end - 3 : 0;
    groups.push_back(std::stoi(digits.substr(start, end - start)));
  }
  return groups;
}

bool AtMostOne(const std::string& digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string::npos || (first == digits.size() - 1 && digits[first] == '1');
}

std::string StripLeadingZeros(const std::string& digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

// The parts of an amount common to every language.
struct Amount {
  bool negative = false;
  std::string integerDigits;  // without leading zeros, "0" for none
  bool writeInteger = false;
  bool writeFraction = false;
  std::string fractionDigits;
  Forms unit, subUnit;
  bool hasSubUnit = false;
  double integerValue = 0;
};

// Returns false when the text is empty (a zero value in modes 1 and 4).
bool Prepare(double value, int decimals, int mode, const Chaine& unitText, bool roundFractionAgain, Amount* a) {
  if (decimals >= 0) value = RoundToDigits(value, decimals);
  if (value == 0 && (mode == 1 || mode == 4)) return false;
  const std::string text(unitText.GetString(), unitText.GetLength());
  const size_t semicolon = text.find(';');
  const std::string unitPart = text.substr(0, semicolon);
  const std::string subPart = semicolon == std::string::npos ? std::string() : text.substr(semicolon + 1);
  a->unit = SplitForms(unitPart);
  a->subUnit = SplitForms(subPart);
  a->hasSubUnit = !subPart.empty();
  a->negative = value < 0;
  if (a->negative) value = -value;

  const double e = TruncateToDigits(value, 0);
  a->integerValue = e;
  const Chaine whole = FormatDouble(e, 0, 256, Chaine(), false);
  a->integerDigits = StripLeadingZeros(std::string(whole.GetString(), whole.GetLength()));
  a->writeInteger = e > 0 || mode == 0 || mode == 3 || !a->hasSubUnit;

  double r = value - e;
  if (!(r > 0 || mode == 0 || mode == 2)) return true;
  if (roundFractionAgain && decimals >= 0) r = RoundToDigits(r, decimals);
  const int count = decimals < 0 ? 10 : decimals;
  char buffer[64];
  {
    const ClassicNumbers classic;
    std::snprintf(buffer, sizeof buffer, "%.*f", count, r);
  }
  const char* point = std::strchr(buffer, '.');
  std::string digits = point ? point + 1 : "";
  if (decimals < 1) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
  } else if (static_cast<int>(digits.size()) > decimals) {
    digits.resize(decimals);
  }
  a->fractionDigits = digits;
  // Without a single digit there is no fraction to write.
  a->writeFraction = !digits.empty();
  return true;
}

// The locale's number text with its currency decimals.
std::string LocaleDigits(uint32_t lcid, double value) {
  const Chaine text = ELocale(static_cast<int32_t>(lcid)).FormatNumber(value, -2, false);
  return std::string(text.GetString(), text.GetLength());
}

// ---------------------------------------------------------------- German

const char* const kGermanUnits[] = {"null",    "ein",      "zwei",     "drei",     "vier",
                                    "fünf",    "sechs",    "sieben",   "acht",     "neun",
                                    "zehn",    "elf",      "zwölf",    "dreizehn", "vierzehn",
                                    "fünfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
const char* const kGermanTens[] = {"",        "zehn",     "zwanzig", "dreissig", "vierzig",
                                   "fünfzig", "sechzig",  "siebzig", "achtzig",  "neunzig"};
const char* const kGermanOne[] = {"eins", "ein", "eine", "eins"};
const char* const kGermanStems[] = {"M", "B", "Tr", "Quadr", "Quint", "Sext", "Sept", "Okt", "Non", "Dez"};

const char* GermanOne(int form) { return form >= 0 && form <= 3 ? kGermanOne[form] : kGermanOne[0]; }

std::string GermanHundreds(int k, int form) {
  std::string s;
  const int c = k / 100, d = k % 100;
  if (c > 1) s += kGermanUnits[c];
  if (c > 0) s += "hundert";
  if (d == 1) {
    s += GermanOne(form);
  } else if (d >= 2 && d <= 19) {
    s += kGermanUnits[d];
  } else if (d >= 20) {
    if (d % 10) s += std::string(kGermanUnits[d % 10]) + "und";
    s += kGermanTens[d / 10];
  }
  return s;
}

// Empty when a group lies beyond the scale names.
bool GermanInteger(const std::string& digits, const Forms& unit, int unitForm, std::string* out) {
  if (digits == "0") {
    *out = WithUnit("null", unit.singular);
    return true;
  }
  if (digits == "1") {
    *out = WithUnit(unit.Empty() ? "eins" : GermanOne(unitForm), unit.singular);
    return true;
  }
  const std::vector<int> groups = Groups(digits);
  std::string words;
  for (size_t i = 0; i < groups.size(); ++i) {
    const int k = groups[i];
    if (k == 0) continue;
    std::string w;
    if (i == 0) {
      w = GermanHundreds(k, unitForm);
    } else if (i == 1) {
      // "hunderteintausend": "ein" before tausend.
      w = (k > 1 ? GermanHundreds(k, 1) : std::string()) + "tausend";
    } else if (i <= 20) {
      const std::string stem = kGermanStems[i / 2 - 1];
      const bool even = i % 2 == 0;
      if (k == 1) w = "eine " + stem + (even ? "illion" : "illiarde");
      else w = GermanHundreds(k, 2) + " " + stem + (even ? "illionen" : "illiarden");
      if (!words.empty()) w += " ";
    } else {
      return false;
    }
    words = w + words;
  }
  *out = WithUnit(words, unit.plural);
  return true;
}

std::string German(uint32_t lcid, const Amount& a, int unitForm, int subUnitForm) {
  const std::string sign = a.negative ? "minus " : "";
  std::string integer;
  if (a.writeInteger && !GermanInteger(a.integerDigits, a.unit, unitForm, &integer))
    integer = WithUnit(LocaleDigits(lcid, a.integerValue), a.unit.plural);
  if (!a.writeFraction) return sign + integer;
  if (!a.hasSubUnit) {
    std::string words;
    size_t i = 0;
    for (; i < a.fractionDigits.size() && a.fractionDigits[i] == '0'; ++i) words += words.empty() ? "null" : " null";
    if (i < a.fractionDigits.size()) {
      std::string rest;
      GermanInteger(a.fractionDigits.substr(i), Forms(), 0, &rest);
      words += words.empty() ? rest : " " + rest;
    }
    return sign + integer + " Komma " + words;
  }
  std::string sub;
  GermanInteger(StripLeadingZeros(a.fractionDigits), a.subUnit, subUnitForm, &sub);
  return integer.empty() ? sign + sub : sign + integer + " und " + sub;
}

// ---------------------------------------------------------------- English

const char* const kEnglishUnits[] = {"zero",    "one",     "two",       "three",    "four",
                                     "five",    "six",     "seven",     "eight",    "nine",
                                     "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                     "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const kEnglishTens[] = {"",      "ten",   "twenty",  "thirty", "forty",
                                    "fifty", "sixty", "seventy", "eighty", "ninety"};
const char* const kEnglishStems[] = {"m",     "b",      "tr",     "quadr",  "quint",      "sext",    "sept",
                                     "oct",   "non",    "dec",    "undec",  "duodec",     "tredec",  "quattordec",
                                     "quindec", "sexdec", "septdec", "octodec", "novemdec"};

std::string EnglishHundreds(int k) {
  std::string s;
  const int c = k / 100, d = k % 100;
  if (c > 0) {
    s = std::string(kEnglishUnits[c]) + " hundred";
    if (d) s += " and ";
  }
  if (d >= 1 && d <= 19) {
    s += kEnglishUnits[d];
  } else if (d >= 20) {
    s += kEnglishTens[d / 10];
    if (d % 10) s += std::string(" ") + kEnglishUnits[d % 10];
  }
  return s;
}

bool EnglishInteger(const std::string& digits, const Forms& unit, bool longScale, std::string* out) {
  if (digits == "0") {
    *out = WithUnit("no", unit.singular);
    return true;
  }
  if (digits == "1") {
    *out = WithUnit("one", unit.singular);
    return true;
  }
  const std::vector<int> groups = Groups(digits);
  std::string words;
  for (size_t s = 0; s < groups.size(); ++s) {
    const int k = groups[s];
    if (k == 0) continue;
    std::string w = EnglishHundreds(k);
    if (s == 1) {
      w += " thousand";
    } else if (s >= 2) {
      if (longScale && s <= 38) w += std::string(" ") + kEnglishStems[s / 2 - 1] + (s % 2 == 0 ? "illion" : "illiard");
      else if (!longScale && s <= 20) w += std::string(" ") + kEnglishStems[s - 2] + "illion";
      else return false;
    }
    words = words.empty() ? w : w + " " + words;
  }
  *out = WithUnit(words, unit.plural);
  return true;
}

std::string English(uint32_t lcid, const Amount& a) {
  const int sublanguage = (lcid >> 10) & 0x3F;
  const bool longScale = sublanguage == 2 || sublanguage == 4;
  const std::string sign = a.negative ? "minus " : "";
  std::string integer;
  if (a.writeInteger && !EnglishInteger(a.integerDigits, a.unit, longScale, &integer))
    integer = WithUnit(LocaleDigits(lcid, a.integerValue), a.unit.plural);
  if (!a.writeFraction) return sign + integer;
  if (!a.hasSubUnit) {
    std::string words;
    size_t i = 0;
    for (; i < a.fractionDigits.size() && a.fractionDigits[i] == '0'; ++i) words += words.empty() ? "zero" : " zero";
    if (i < a.fractionDigits.size()) {
      std::string rest;
      EnglishInteger(a.fractionDigits.substr(i), Forms(), longScale, &rest);
      words += words.empty() ? rest : " " + rest;
    }
    return sign + integer + " dot " + words;
  }
  const std::string s = StripLeadingZeros(a.fractionDigits);
  std::string sub;
  EnglishInteger(s, a.subUnit, longScale, &sub);
  if (integer.empty()) return sign + sub;
  return s == "0" ? sign + integer + " only" : sign + integer + " and " + sub;
}

// ---------------------------------------------------------------- French

const char* const kFrenchUnits[] = {"zéro",   "un",     "deux",     "trois",    "quatre",
                                    "cinq",   "six",    "sept",     "huit",     "neuf",
                                    "dix",    "onze",   "douze",    "treize",   "quatorze",
                                    "quinze", "seize",  "dix-sept", "dix-huit", "dix-neuf"};
const char* const kFrenchTens[] = {"",          "dix",      "vingt",    "trente",       "quarante",
                                   "cinquante", "soixante", "septante", "quatre-vingt", "nonante"};

const char* FrenchUnit(int n, int gender) { return n == 1 && gender == 2 ? "une" : kFrenchUnits[n]; }

// Words of 1 to 999. Vingt and cent take their plural s only when they end
// the numeral: before "mille", an adjective, they stay invariable
// ("quatre-vingt mille", "deux cent mille"); before a noun (euros, millions)
// they agree ("deux cents euros", "deux cents millions").
std::string FrenchHundreds(int k, bool beforeMille, int gender, bool regionalTens) {
  std::string s;
  const int c = k / 100, d = k % 100;
  if (c == 1) s = "cent";
  else if (c > 1) s = std::string(kFrenchUnits[c]) + (d == 0 && !beforeMille ? " cents" : " cent");
  if (c > 0 && d != 0) s += " ";
  if (d == 0) return s;
  if (d <= 19) return s + FrenchUnit(d, gender);
  if (d == 80 && !beforeMille) return s + "quatre-vingts";
  int t = d / 10;
  if (!regionalTens && (t == 7 || t == 9)) --t;
  const int g = d - 10 * t;
  s += kFrenchTens[t];
  if (g != 0) s += std::string((g == 1 || g == 11) && t != 8 ? "-et-" : "-") + FrenchUnit(g, gender);
  return s;
}

// The scale word of group W (1 to 5) of a cycle of six groups.
std::string FrenchScale(int w, bool singular) {
  switch (w) {
    case 2: return singular ? "million" : "millions";
    case 3: return singular ? "milliard" : "milliards";
    case 4: return singular ? "billion" : "billions";
    default: return singular ? "million de milliards" : "millions de milliards";
  }
}

bool StartsWithVowelSound(const std::string& word) {
  if (word.empty()) return false;
  const char c = static_cast<char>(Chaine::LowerTable()[static_cast<unsigned char>(word[0])]);
  return std::string("aehiouy").find(c) != std::string::npos;
}

std::string FrenchInteger(const std::string& digits, const Forms& unit, int gender, bool regionalTens) {
  if (digits == "0" || digits == "1") return WithUnit(digits == "0" ? "zéro" : FrenchUnit(1, gender), unit.singular);
  const std::vector<int> groups = Groups(digits);
  // Beyond six groups (10^18) the numbers go by cycles of six groups, each
  // named by "billiard(s)" once more.
  std::string words;
  bool unitPlaced = false;
  for (size_t cycleStart = 0; cycleStart < groups.size(); cycleStart += 6) {
    const size_t cycle = cycleStart / 6;
    std::string cycleWords;
    int lowestW = -1;
    bool cycleIsOne = true;
    for (int w = 0; w < 6 && cycleStart + w < groups.size(); ++w) {
      const int k = groups[cycleStart + w];
      if (k == 0) continue;
      if (k != 1 || w != 0) cycleIsOne = false;
      if (lowestW < 0) lowestW = w;
      std::string piece;
      if (w == 0) piece = FrenchHundreds(k, false, cycle == 0 ? gender : 0, regionalTens);
      else if (w == 1) piece = k == 1 ? "mille" : FrenchHundreds(k, true, 0, regionalTens) + " mille";
      else if (k == 1) piece = "un " + FrenchScale(w, true);
      else piece = FrenchHundreds(k, false, 0, regionalTens) + " " + FrenchScale(w, false);
      cycleWords = cycleWords.empty() ? piece : piece + " " + cycleWords;
    }
    if (lowestW < 0) continue;
    if (cycle > 0) {
      cycleWords += cycleIsOne ? " billiard" : " billiards";
      for (size_t i = 1; i < cycle; ++i) cycleWords += " de billiards";
    }
    if (!unitPlaced && !unit.plural.empty()) {
      if (cycle == 0 && lowestW < 2) cycleWords += " " + unit.plural;
      else cycleWords += (StartsWithVowelSound(unit.plural) ? " d'" : " de ") + unit.plural;
    }
    unitPlaced = true;
    words = words.empty() ? cycleWords : cycleWords + " " + words;
  }
  return words;
}

bool IsMoneyUnit(const std::string& plural) {
  if (plural == "$" || plural == "\x80" || plural == "\xA3") return true;
  const Chaine p(plural.c_str());
  return p.EqualsNoCase("euro") || p.EqualsNoCase("franc") || p.EqualsNoCase("dollar");
}

std::string French(uint32_t lcid, const Amount& a, int unitForm, int subUnitForm) {
  const int sublanguage = (lcid >> 10) & 0x3F;
  const bool regionalTens = sublanguage != 1 && sublanguage != 6;
  const std::string sign = a.negative ? "moins " : "";
  const std::string integer =
      a.writeInteger ? FrenchInteger(a.integerDigits, a.unit, unitForm, regionalTens) : std::string();
  if (!a.writeFraction) return sign + integer;
  if (!a.hasSubUnit && !IsMoneyUnit(a.unit.plural)) {
    std::string words;
    size_t i = 0;
    for (; i < a.fractionDigits.size() && a.fractionDigits[i] == '0'; ++i) words += words.empty() ? "zéro" : " zéro";
    if (i < a.fractionDigits.size()) {
      const std::string rest = FrenchInteger(a.fractionDigits.substr(i), Forms(), 0, regionalTens);
      words += words.empty() ? rest : " " + rest;
    }
    return sign + integer + " virgule " + words;
  }
  const std::string sub =
      FrenchInteger(StripLeadingZeros(a.fractionDigits), a.subUnit, subUnitForm, regionalTens);
  if (integer.empty()) return sign + sub;
  return sign + integer + (a.hasSubUnit ? " et " : " ") + sub;
}

// ---------------------------------------------------------------- digits

std::string Digits(const Amount& a) {
  std::string s = a.negative ? "-" : "";
  if (a.writeInteger) s += WithUnit(a.integerDigits, AtMostOne(a.integerDigits) ? a.unit.singular : a.unit.plural);
  if (a.writeFraction)
    s += "," + WithUnit(a.fractionDigits, AtMostOne(a.fractionDigits) ? a.subUnit.singular : a.subUnit.plural);
  return s;
}

std::string MakeNames(const Chaine& name) {
  const std::string n(name.GetString(), name.GetLength());
  if (n.find(',') != std::string::npos) return n;
  return n.size() > 1 ? n + "s," + n : n + "," + n;
}

}  // namespace

Chaine AmountInWordsOfLocale(uint32_t lcid, double value, int decimals, int mode, const Chaine& unitText,
                             int unitForm, int subUnitForm) {
  const int language = lcid & 0x3FF;
  Amount a;
  if (!Prepare(value, decimals, mode, unitText, language == 12, &a)) return Chaine();
  std::string text;
  switch (language) {
    case 7: text = German(lcid, a, unitForm, subUnitForm); break;
    case 9: text = English(lcid, a); break;
    case 12: text = French(lcid, a, unitForm, subUnitForm); break;
    default: text = Digits(a); break;
  }
  return Chaine(text.data(), static_cast<int>(text.size()));
}

Chaine MakeAmountUnitText(const Chaine& unitName, const Chaine& subUnitName) {
  if (unitName.IsEmpty()) return Chaine();
  std::string text = MakeNames(unitName);
  if (!subUnitName.IsEmpty()) text += ";" + MakeNames(subUnitName);
  return Chaine(text.data(), static_cast<int>(text.size()));
}

Chaine ELocale::FormatAmountInWords(double value, int decimals, int mode, const Chaine& unitText, int unitForm,
                                    int subUnitForm) const {
  return AmountInWordsOfLocale(m_lcid, value, decimals, mode, unitText, unitForm, subUnitForm);
}

void FormatAmountInWords(Chaine& out, double value, const Chaine& unitName, const Chaine& subUnitName, int decimals,
                         bool omitZeroFraction) {
  out = ELoc::GetFormatLocale().FormatAmountInWords(value, decimals, omitZeroFraction ? 3 : 0,
                                                    MakeAmountUnitText(unitName, subUnitName), 0, 0);
}

void Chaine::SetAmountInWords(double value, const Chaine& unitText) {
  *this = ELoc::GetFormatLocale().FormatAmountInWords(value, 0, 0, unitText, 0, 0);
}

void Chaine::SetAmountInWords(double value) { SetAmountInWords(value, Chaine()); }

void Chaine::SetAmountInWordsDecimals(double value, int decimals) {
  *this = ELoc::GetFormatLocale().FormatAmountInWords(value, decimals, 3, Chaine(), 0, 0);
}
