// Free-form date and time recognition: cuts a sample text into tokens, gives
// each the fields it could be, narrows them with the locale's date order and
// a few fixed shapes, and makes one pattern item per token.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/AsciiChars.h"
#include "base/DateFmt.h"
#include "base/ELocale.h"
#include "base/ETimeZone.h"
#include "base/LanguageCache.h"

namespace {

using F = DateTimeField;

struct Token {
  std::vector<F> candidates;
  int32_t style = 0;
  int length = 0;
  Chaine literal;

  F First() const { return candidates.empty() ? F::Literal : candidates[0]; }
  bool Is(F field) const { return candidates.size() == 1 && candidates[0] == field; }
  bool Can(F field) const { return std::find(candidates.begin(), candidates.end(), field) != candidates.end(); }
};

bool IsSeparator(char c) { return c != 0 && std::strchr(" .,;:-+/()", c) != nullptr; }
bool IsTimeField(F f) { return f == F::Hour || f == F::Minute || f == F::Second || f == F::Fraction || f == F::AmPm; }
bool IsDateField(F f) {
  return f == F::Day || f == F::Month || f == F::Year || f == F::Week || f == F::DayOfYear || f == F::WeekdayName ||
         f == F::WeekdayNumber;
}
bool IsHourMark(const Chaine& s) { return s.EqualsNoCase("h") || s.EqualsNoCase(" h "); }

class Recognizer {
 public:
  explicit Recognizer(const Chaine& text) : m_text(text) {}

  bool Run(PTableau<DateFmtItem>* items, int32_t* locale);

 private:
  bool Cut();
  bool DigitRun();
  bool NumberToken(int n);
  bool Word();
  bool SetMode(int mode) {
    if (m_mode != 0 && m_mode != mode) return false;
    m_mode = mode;
    return true;
  }
  Token* Last() { return m_tokens.empty() ? nullptr : &m_tokens.back(); }
  void AppendLiteral(const Chaine& text) {
    if (m_tokens.empty()) m_tokens.push_back(Token{{F::Literal}, 0, 0, Chaine()});
    m_tokens.back().literal += text;
  }
  void Consume(int n) { m_text = Chaine(m_text.GetString() + n); }
  bool FitDate(std::vector<Token*>& date);

  Chaine m_text;
  std::vector<Token> m_tokens;
  std::vector<int32_t> m_locales{-1, static_cast<int32_t>(LOCALE_NEUTRAL_FORMS)};
  int m_mode = 0;
  bool m_timeSeen = false;
  bool m_ended = false;
};

bool Recognizer::Cut() {
  while (!m_text.IsEmpty() && !m_ended) {
    const char* s = m_text.GetString();
    const char c = s[0];
    if (IsAsciiDigit(c)) {
      if (!DigitRun()) return false;
    } else if ((c == '+' || c == '-') && m_timeSeen) {
      int n = 1;
      while (IsAsciiDigit(s[n]) || s[n] == ':') ++n;
      const Chaine token(s, n);
      m_tokens.push_back(Token{{F::ZoneOffset}, std::strchr(token.GetString(), ':') ? 4 : 2, n, Chaine()});
      Consume(n);
      m_ended = true;
    } else if (c == 'W' && IsAsciiDigit(s[1])) {
      int n = 1;
      while (IsAsciiDigit(s[n])) ++n;
      m_tokens.push_back(Token{{F::Week}, n > 2 ? 2 : 1, n, Chaine()});
      Consume(n);
      if (!SetMode(4)) return false;
    } else if (IsSeparator(c)) {
      int n = 0;
      while (IsSeparator(s[n])) ++n;
      AppendLiteral(Chaine(s, n));
      Consume(n);
    } else if (!Word()) {
      return false;
    }
  }
  return true;
}

bool Recognizer::DigitRun() {
  const char* s = m_text.GetString();
  int n = 0;
  while (IsAsciiDigit(s[n])) ++n;
  const Token* last = Last();
  if (last && last->Is(F::Second) && last->literal == ".") return NumberToken(n);
  const bool endsText = s[n] == 0;
  if (n >= 8 && !endsText) n = 8;
  switch (n) {
    case 1:
    case 2:
    case 3:
    case 4: return NumberToken(n);
    case 6: return NumberToken(2) && NumberToken(2) && NumberToken(2);
    case 7: return NumberToken(4) && NumberToken(3);
    case 8: {
      const int tail = (s[4] - '0') * 1000 + (s[5] - '0') * 100 + (s[6] - '0') * 10 + (s[7] - '0');
      if (tail > 1231) return NumberToken(2) && NumberToken(2) && NumberToken(4);
      return SetMode(2) && NumberToken(4) && NumberToken(2) && NumberToken(2);
    }
    default: return false;
  }
}

bool Recognizer::NumberToken(int n) {
  const char* s = m_text.GetString();
  int value = 0;
  for (int i = 0; i < n; ++i) value = value * 10 + (s[i] - '0');
  int end = n;
  while (s[end] && !IsAsciiDigit(s[end])) ++end;
  const Chaine separator(s + n, end - n);
  Token* last = Last();
  const Chaine lastLiteral = last ? last->literal : Chaine();

  F time = F::Literal;
  if (IsHourMark(separator) || (last && lastLiteral == "T") || (separator == ":" && lastLiteral != ":")) {
    time = F::Hour;
  } else if (last && last->Is(F::Hour)) {
    if (IsHourMark(lastLiteral)) m_timeSeen = true;
    else if (lastLiteral != ":" && !lastLiteral.IsEmpty()) return false;
    time = F::Minute;
    if (lastLiteral != separator) m_timeSeen = true;
  } else if (last && last->Is(F::Minute)) {
    if (lastLiteral.IsEmpty() || lastLiteral == ":") {
      time = F::Second;
      if (lastLiteral != separator) m_timeSeen = true;
    } else {
      m_timeSeen = true;
    }
  } else if (last && last->Is(F::Second)) {
    m_timeSeen = true;
    if (lastLiteral == ".") time = F::Fraction;
  }

  Token token;
  token.length = n;
  if (time != F::Literal) {
    token.candidates = {time};
    if (time == F::Fraction) token.style = n <= 2 ? 1 : n == 3 ? 2 : n <= 6 ? 3 : 4;
    else token.style = n == 1 ? 1 : 2;
  } else {
    switch (n) {
      case 1:
        token.candidates = {F::Year};
        if (value != 0) {
          token.candidates.push_back(F::Month);
          token.candidates.push_back(F::Day);
          if (value < 8) token.candidates.push_back(F::WeekdayNumber);
        }
        token.style = 1;
        break;
      case 2:
        token.candidates = {F::Year};
        if (value >= 1 && value <= 12) token.candidates.push_back(F::Month);
        if (value >= 1 && value <= 31) token.candidates.push_back(F::Day);
        token.style = 2;
        break;
      case 3:
        if (value < 1 || value > 366) return false;
        token.candidates = {F::DayOfYear};
        token.style = 3;
        break;
      case 4:
        token.candidates = {F::Year};
        token.style = 4;
        break;
      default:
        return false;
    }
  }
  if (token.candidates.size() == 1) {
    for (Token& earlier : m_tokens) {
      if (earlier.First() == F::Literal) continue;
      auto& c = earlier.candidates;
      c.erase(std::remove(c.begin(), c.end(), token.candidates[0]), c.end());
      if (c.empty()) return false;
    }
  }
  if (token.Can(F::DayOfYear) && !SetMode(5)) return false;
  if (token.Can(F::Week) && !SetMode(4)) return false;
  m_tokens.push_back(token);
  Consume(n);
  return true;
}

bool Recognizer::Word() {
  const char* s = m_text.GetString();
  int n = 0;
  while (s[n] && !IsSeparator(s[n]) && !IsAsciiDigit(s[n])) ++n;
  const Chaine word(s, n);
  if (word == "T") {
    AppendLiteral(word);
    Consume(n);
    return true;
  }
  if (word == "Z") {
    m_tokens.push_back(Token{{F::ZoneOffset}, 2, 1, Chaine()});
    Consume(n);
    m_ended = true;
    return true;
  }
  if (GetTimeZoneNumber(word) != 0) {
    m_tokens.push_back(Token{{F::ZoneName}, 6, n, Chaine()});
    m_ended = true;
    return true;
  }
  for (size_t l = 0; l < m_locales.size(); ++l) {
    LanguageCache& cache = ELocale(m_locales[l]).GetCache();
    auto all = [](const PTableau<Chaine>& names) {
      std::vector<Chaine> v;
      for (int i = 0; i < names.GetSize(); ++i) v.push_back(names[i]);
      return v;
    };
    struct List {
      std::vector<Chaine> names;
      F field;
      int32_t style;
      bool month;
    } const lists[] = {
        {all(cache.GetMonthNames(false)), F::Month, 6, true},
        {all(cache.GetDayNames(false)), F::WeekdayName, 6, false},
        {all(cache.GetMonthNames(true)), F::Month, 5, true},
        {all(cache.GetDayNames(true)), F::WeekdayName, 5, false},
        {{cache.GetAMDesignator(), cache.GetPMDesignator()}, F::AmPm, 5, false},
    };
    for (const List& list : lists) {
      for (const Chaine& name : list.names) {
        if (name.IsEmpty() || !m_text.StartsWithNoCase(name)) continue;
        const char next = s[name.GetLength()];
        // A whole word: what follows is no letter.
        if (next && !IsSeparator(next) && !IsAsciiDigit(next)) continue;
        m_locales = {m_locales[l]};
        if (list.month && !SetMode(2)) return false;
        m_tokens.push_back(Token{{list.field}, list.style, name.GetLength(), Chaine()});
        Consume(name.GetLength());
        return true;
      }
    }
  }
  AppendLiteral(word);
  Consume(n);
  return true;
}

bool Recognizer::FitDate(std::vector<Token*>& date) {
  auto fits = [&date](const std::vector<F>& order, size_t skip) {
    if (date.size() - skip != order.size()) return false;
    for (size_t i = 0; i < order.size(); ++i)
      if (!date[i + skip]->Can(order[i])) return false;
    for (size_t i = 0; i < order.size(); ++i) date[i + skip]->candidates = {order[i]};
    return true;
  };
  if (date.empty()) return true;
  if (date.size() < 2 || date.size() > 4) return false;
  if (m_mode == 4) return fits(date.size() == 2 ? std::vector<F>{F::Year, F::Week} : std::vector<F>{F::Year, F::Week, F::WeekdayNumber}, 0);
  if (m_mode == 5) return fits({F::Year, F::DayOfYear}, 0);
  const std::vector<F> orders[] = {{F::Month, F::Day, F::Year}, {F::Day, F::Month, F::Year}, {F::Year, F::Month, F::Day}};
  size_t skip = 0;
  if (date.size() == 4) {
    if (!date[0]->Is(F::WeekdayName)) return false;
    skip = 1;
  }
  if (date.size() - skip != 3) return false;
  const int own = ELocale(m_locales[0]).GetCache().GetDateOrder();
  if (own >= 0 && own <= 2 && fits(orders[own], skip)) return true;
  for (int order : {1, 0, 2})
    if (order != own && fits(orders[order], skip)) return true;
  return false;
}

bool Recognizer::Run(PTableau<DateFmtItem>* items, int32_t* locale) {
  if (m_text.IsEmpty() || !Cut()) return false;
  std::vector<Token*> tokens;
  for (Token& t : m_tokens) tokens.push_back(&t);
  Token* prefix = nullptr;
  if (!tokens.empty() && tokens[0]->First() == F::Literal) {
    prefix = tokens[0];
    tokens.erase(tokens.begin());
  }
  if (tokens.empty()) return false;
  Token* zone = nullptr;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const F f = tokens[i]->First();
    if (f != F::ZoneOffset && f != F::ZoneName) continue;
    if (i + 1 != tokens.size()) return false;
    zone = tokens[i];
    tokens.pop_back();
  }
  size_t timeStart = tokens.size();
  for (size_t i = 0; i < tokens.size(); ++i)
    if (IsTimeField(tokens[i]->First())) {
      timeStart = i;
      break;
    }
  size_t timeEnd = timeStart;
  while (timeEnd < tokens.size() && IsTimeField(tokens[timeEnd]->First())) ++timeEnd;
  std::vector<Token*> time(tokens.begin() + timeStart, tokens.begin() + timeEnd);
  if (time.size() == 1 || time.size() > 5) return false;
  Token* trailingYear = nullptr;
  if (tokens.size() - timeEnd > 1) return false;
  if (tokens.size() - timeEnd == 1) {
    trailingYear = tokens[timeEnd];
    if (!trailingYear->Is(F::Year)) return false;
  }
  std::vector<Token*> date(tokens.begin(), tokens.begin() + timeStart);
  for (Token* t : date)
    if (!IsDateField(t->First())) return false;
  if (trailingYear) date.push_back(trailingYear);
  if (!FitDate(date)) return false;

  if (!time.empty()) {
    static const F kShape[] = {F::Hour, F::Minute, F::Second, F::Fraction};
    size_t i = 0;
    const bool leadingMark = time[0]->Is(F::AmPm);
    if (leadingMark) ++i;
    Token* hour = nullptr;
    for (size_t k = 0; k < 4 && i < time.size() && !time[i]->Is(F::AmPm); ++k, ++i) {
      if (!time[i]->Is(kShape[k])) return false;
      if (k == 0) hour = time[i];
    }
    bool trailingMark = false;
    if (i < time.size() && time[i]->Is(F::AmPm)) {
      trailingMark = true;
      ++i;
    }
    if (!hour || i != time.size() || (leadingMark && trailingMark)) return false;
    // With a designator the hour counts on a twelve-hour clock.
    if (leadingMark || trailingMark) hour->candidates = {F::Hour12};
  }

  auto emit = [items](const Token* t) { items->Add(DateFmtItem{t->First(), t->style, t->literal}); };
  if (prefix) emit(prefix);
  for (Token* t : tokens)
    if (t != trailingYear) emit(t);
  if (trailingYear) emit(trailingYear);
  if (zone) emit(zone);
  *locale = m_locales[0];
  return true;
}

}  // namespace

bool DateFmt::Recognize(const Chaine& text) {
  m_items.RemoveAll();
  PTableau<DateFmtItem> items;
  int32_t locale = 0;
  Recognizer recognizer(text);
  if (!recognizer.Run(&items, &locale)) {
    m_locale = 0;
    return false;
  }
  m_items = items;
  m_locale = locale;
  return true;
}
