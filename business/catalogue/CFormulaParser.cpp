#include "business/catalogue/CFormulaParser.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>

#include "base/AsciiChars.h"

namespace {

constexpr unsigned kErreurPosition = 6929;  // "Erreur trouvée à la position %d !"
constexpr unsigned kErreurSysteme = 6930;   // "Erreur Système: "
constexpr unsigned kDivisionParZero = 6931;
constexpr unsigned kRacineNegative = 6932;
constexpr unsigned kErreurInconnue = 6933;
constexpr unsigned kFormuleTropLongue = 64962;
constexpr unsigned kFormuleTropImbriquee = 64963;

constexpr double kPi = 3.141592653589793;
// The conversions of angles keep their historical value of pi.
constexpr double kPiDegres = 3.1415926;
// The smallest positive normalised float, standing for an X of 0.
constexpr double kXNul = 1.1754943508222875e-38;
constexpr size_t kMessageMax = 255;

enum Name {
  nPI = 1, nABS, nSQRT, nSINH, nCOSH, nTANH, nARCTAN, nLN, nLOG, nEXP, nSIN, nCOS, nTAN, nCOT, nARCSIN,
  nARCCOS, nINT, nRAD, nDEG, nSIGN, nARSINH, nARCOSH, nARTANH, nKGV, nGGT, nFirstConstant
};

const char* const kFunctions[] = {"",    "PI",  "ABS", "SQRT", "SINH",   "COSH",   "TANH",   "ARCTAN", "LN",
                                  "LOG", "EXP", "SIN", "COS",  "TAN",    "COT",    "ARCSIN", "ARCCOS", "INT",
                                  "RAD", "DEG", "SIGN", "ARSINH", "ARCOSH", "ARTANH", "KGV",   "GGT"};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The index of the ')' closing the '(' at `open`; npos when none.
size_t Closing(const std::string& text, size_t open) {
  int level = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++level;
    if (text[i] == ')' && --level == 0) return i;
  }
  return std::string::npos;
}

}  // namespace

CFormulaParser::CFormulaParser() {
  for (const char* name : kFunctions) m_names.emplace_back(name);
  for (int i = 0; i < CPhysConst::kCount; ++i) m_names.emplace_back(m_physConst.GetName(i));
}

CFormulaParser::~CFormulaParser() = default;

int CFormulaParser::SetVariable(int index, double value) {
  if (index >= 1 && index <= 9) m_variables[index] = value;
  return index;
}

void CFormulaParser::SetError(unsigned id) { m_error.LoadString(id); }

double CFormulaParser::EvaluateFormula(Chaine& formula, double x, int& errorPos, Chaine& errorText, bool normalise) {
  if (formula.IsEmpty()) return 0;
  try {
    m_error.Empty();
    if (formula.GetLength() > kLongueurMax) {
      errorPos = kLongueurMax + 1;
      errorText.FormatId(kFormuleTropLongue, kLongueurMax);
      return 0;
    }
    std::string text(formula.GetString(), formula.GetLength());
    if (normalise) {
      Normalise(text);
      formula = Chaine(text.data(), static_cast<int>(text.size()));
    }
    m_formula = text;
    m_x = x == 0 ? kXNul : x;
    m_pos = 0;
    m_depth = 0;
    m_tooDeep = false;
    ReadToken();
    double value = Expression();
    if (m_tooDeep) {
      errorPos = static_cast<int>(m_tokenAt + 1);
      errorText.FormatId(kFormuleTropImbriquee, kProfondeurMax);
      return 0;
    }
    if (m_token != 0) {
      errorPos = static_cast<int>(m_pos);
      errorText.FormatId(kErreurPosition, errorPos);
      errorText += m_error;
    } else {
      errorPos = 0;
      errorText = m_error;
    }
    return value;
  } catch (const std::exception& e) {
    errorText.LoadString(kErreurSysteme);
    errorText += Chaine(e.what()).Left(static_cast<int>(kMessageMax));
    return 0;
  }
}

void CFormulaParser::ReadToken() {
  while (m_pos < m_formula.size() && m_formula[m_pos] == ' ') ++m_pos;
  m_tokenAt = m_pos;
  if (m_pos >= m_formula.size()) {
    m_token = 0;
    return;
  }
  m_token = m_formula[m_pos++];
}

double CFormulaParser::Expression() {
  double value = Term();
  while (!m_tooDeep && (m_token == '+' || m_token == '-')) {
    const char op = m_token;
    ReadToken();
    const double right = Term();
    value = op == '+' ? value + right : value - right;
  }
  return value;
}

double CFormulaParser::Term() {
  double value = Power();
  while (!m_tooDeep && (m_token == '*' || m_token == '/')) {
    const char op = m_token;
    ReadToken();
    const double right = Power();
    if (op == '*')
      value *= right;
    else if (right == 0)
      SetError(kDivisionParZero);
    else
      value /= right;
  }
  return value;
}

double CFormulaParser::Power() {
  double value = Signed();
  while (!m_tooDeep && m_token == '^') {
    ReadToken();
    const double exponent = Signed();
    if (value > 0) {
      value = std::pow(value, exponent);
    } else if (std::fabs(exponent) <= 1 || exponent != std::trunc(exponent)) {
      SetError(kRacineNegative);
    } else {
      value = std::pow(value, exponent);
    }
  }
  return value;
}

double CFormulaParser::Signed() {
  if (m_token == '-') {
    ReadToken();
    return -Factor();
  }
  return Factor();
}

double CFormulaParser::Factor() {
  if (m_tooDeep) return 0;
  if (++m_depth > kProfondeurMax) {
    m_tooDeep = true;
    return 0;
  }
  double value = 0;
  if (m_token == 0) {
    value = 0;
  } else if (IsAsciiDigit(m_token) || m_token == '.') {
    value = Number();
  } else if (m_token == '(') {
    ReadToken();
    value = Expression();
    if (m_token == ')') ReadToken();
  } else if (Upper(m_token) == 'X') {
    value = m_x;
    ReadToken();
  } else if (const int name = MatchName()) {
    m_pos = m_tokenAt + m_names[name].size();
    ReadToken();
    value = Function(name, Factor());
  } else if (Upper(m_token) >= 'A' && Upper(m_token) <= 'H') {
    value = m_variables[Upper(m_token) - 'A' + 1];
    ReadToken();
  }
  --m_depth;
  return value;
}

double CFormulaParser::Number() {
  const size_t first = m_tokenAt;
  size_t last = first;
  while (IsAsciiDigit(m_token) || m_token == '.') {
    last = m_tokenAt;
    ReadToken();
  }
  double value = 0;
  const char* begin = m_formula.data() + first;
  std::from_chars(begin, m_formula.data() + last + 1, value, std::chars_format::fixed);
  return value;
}

int CFormulaParser::MatchName() const {
  for (size_t n = 1; n < m_names.size(); ++n) {
    const std::string& name = m_names[n];
    if (m_tokenAt + name.size() > m_formula.size()) continue;
    size_t i = 0;
    while (i < name.size() && Upper(m_formula[m_tokenAt + i]) == Upper(name[i])) ++i;
    if (i == name.size()) return static_cast<int>(n);
  }
  return 0;
}

double CFormulaParser::Function(int name, double v) {
  switch (name) {
    case nPI: return kPi;
    case nABS: return std::fabs(v);
    case nSQRT:
      if (v < 0) break;
      return std::sqrt(v);
    case nSINH: return std::sinh(v);
    case nCOSH: return std::cosh(v);
    case nTANH: return std::tanh(v);
    case nARCTAN: return std::atan(v);
    case nLN:
      if (v < 0) break;
      return std::log(v);
    case nLOG:
      if (v < 0) break;
      return std::log10(v);
    case nEXP:
      if (v > 41) break;
      return std::exp(v);
    case nSIN: return std::sin(v);
    case nCOS: return std::cos(v);
    case nTAN:
      if (std::cos(v) == 0) break;
      return std::tan(v);
    case nCOT: return std::cos(v) / std::sin(v);
    case nARCSIN:
      if (std::fabs(v) >= 1) break;
      return std::asin(v);
    case nARCCOS:
      if (std::fabs(v) > 1) break;
      return std::acos(v);
    case nINT:
      // Beyond 32 bits (or not a number) there is no integer to give.
      if (!(v > INT32_MIN - 1.0 && v < INT32_MAX + 1.0)) break;
      return static_cast<int32_t>(v);
    case nRAD: return v * kPiDegres / 180;
    case nDEG: return v * 180 / kPiDegres;
    case nSIGN: return v > 0 ? 1 : v < 0 ? -1 : 0;
    case nARSINH: return v >= 0 ? std::log(v + std::sqrt(v * v + 1)) : -std::log(std::sqrt(v * v + 1) - v);
    case nARCOSH:
      if (std::fabs(v) < 1) break;
      return std::log(v + std::sqrt(v * v - 1));
    case nARTANH:
      if (std::fabs(v) > 1) break;
      return 0.5 * std::log((1 + v) / (1 - v));
    case nKGV:
    case nGGT: return v;
    default: {
      const double constant = m_physConst.GetValue(m_names[name].c_str());
      return constant != 0 ? constant : v;
    }
  }
  SetError(kErreurInconnue);
  return v;
}

void CFormulaParser::Normalise(std::string& formula) {
  if (formula.find_first_not_of(' ') == std::string::npos) return;
  static const char* const kReplacements[][2] = {
      {" ", ""},         {",", "."},        {"[", "("},         {"{", "("},         {"]", ")"},
      {"}", ")"},        {"*(1)", ""},      {"(1)*", ""},       {"*(x)", "*x"},     {"((x)*", "(x*"},
      {"+(x)*", "+x*"},  {"-(x)*", "-x*"},  {"*(x)*", "*x*"},   {"(sin(x))", "sin(x)"},
      {"(cos(x))", "cos(x)"}, {"(cot(x))", "cot(x)"}, {"(tan(x))", "tan(x)"}, {"(exp(x))", "exp(x)"},
      {"(log(x))", "log(x)"}, {"(ln(x))", "ln(x)"},
  };
  for (const auto& r : kReplacements) ReplaceAll(formula, r[0], r[1]);

  while (!formula.empty() && formula.front() == '(' && Closing(formula, 0) == formula.size() - 1)
    formula = formula.substr(1, formula.size() - 2);

  const size_t start = formula.find_first_not_of("+ ");
  formula.erase(0, start == std::string::npos ? formula.size() : start);
  const size_t end = formula.find_last_not_of(' ');
  formula.erase(end == std::string::npos ? 0 : end + 1);

  // Doubled parentheses: the inner pair of "((...))" is marked, then dropped.
  const size_t n = formula.size();
  std::vector<size_t> opened(n + 2, 0);
  long counter = 0;
  size_t top = 0;
  for (size_t j = 0; j < n && j < formula.size(); ++j) {
    const size_t next = j + 1 < formula.size() ? j + 1 : j;
    if (formula[j] == '(' && (j == 0 || formula[j - 1] == '(' || formula[next] == '(')) {
      ++counter;
      if (top + 1 < opened.size()) opened[++top] = j;
    } else if (formula[j] == ')') {
      --counter;
      if (counter > 0 && next != j && formula[next] == ')' && static_cast<size_t>(counter) + 1 < opened.size()) {
        formula[j] = '|';
        const size_t from = opened[counter] + 1;
        const size_t to = opened[counter + 1];
        if (from <= to && to < formula.size()) formula.replace(from, to - from + 1, "|");
        top = 0;
      }
    }
  }
  ReplaceAll(formula, "|", "");
}
