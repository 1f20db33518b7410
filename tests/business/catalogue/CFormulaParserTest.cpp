#include "business/catalogue/CFormulaParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

struct Evaluation {
  double value;
  int position;
  std::string error;
};

Evaluation Evaluate(CFormulaParser& parser, const char* formula, double x = 1, bool normalise = false) {
  Chaine text(formula);
  int position = -1;
  Chaine error("untouched");
  const double value = parser.EvaluateFormula(text, x, position, error, normalise);
  return {value, position, error.GetString()};
}

struct Case {
  const char* formula;
  double value;
  int position;
  const char* error;
};

const Case kCases[] = {
    {"2+3*4", 14, 0, ""},
    {"(2+3)*4", 20, 0, ""},
    {"2^3^2", 64, 0, ""},
    {"-2^2", 4, 0, ""},
    {"2^-1", 0.5, 0, ""},
    {"(2+3", 5, 0, ""},
    {" 7 - 2 - 1 ", 4, 0, ""},
    {"1.2.3", 1.2, 0, ""},
    {"1 2", 1, 0, ""},
    {"1/0", 1, 0, "Division par zéro!"},
    {"0^1", 0, 0, "Racine carrée d'une valeur négative impossible!"},
    {"(-2)^2", 4, 0, ""},
    {"(-8)^0.5", -8, 0, "Racine carrée d'une valeur négative impossible!"},
    {"2+3)", 5, 4, "Erreur trouvée à la position 4 !"},
    {"I", 0, 1, "Erreur trouvée à la position 1 !"},
    {"1/0+2)", 3, 6, "Erreur trouvée à la position 6 !Division par zéro!"},
    {"SQRT(-4)", -4, 0, "Erreur inconnue!"},
    {"SQRT(16)+SQRT 9", 7, 0, ""},
    {"ARCSIN(1)", 1, 0, "Erreur inconnue!"},
    {"ARCCOS(1)", 0, 0, ""},
    {"EXP(42)", 42, 0, "Erreur inconnue!"},
    {"LN(-1)+1", 0, 0, "Erreur inconnue!"},
    {"SINH(0)+SIN(0)+SIGN(-3)", -1, 0, ""},
    {"INT(-2.7)", -2, 0, ""},
    {"INT(2147483647.5)", 2147483647, 0, ""},
    {"INT(2147483648)", 2147483648.0, 0, "Erreur inconnue!"},
    {"INT(-2147483649)", -2147483649.0, 0, "Erreur inconnue!"},
    {"DEG(RAD(90))", 90, 0, ""},
    {"KGV 5", 5, 0, ""},
    {"_c", 299792458, 0, ""},
    {"_C", 299792458, 0, ""},
    {"2*_g", 19.6133, 0, ""},
    {"3*PI", 9.42477796076938, 0, ""},
    {"3*PI(0)", 9.42477796076938, 0, ""},
    {"2*x", 2, 0, ""},
};

TEST(CFormulaParser, EvaluatesValuesErrorsAndPositions) {
  for (const Case& c : kCases) {
    CFormulaParser parser;
    const Evaluation e = Evaluate(parser, c.formula);
    EXPECT_NEAR(e.value, c.value, 1e-9 * std::max(1.0, std::fabs(c.value))) << c.formula;
    EXPECT_EQ(e.position, c.position) << c.formula;
    EXPECT_EQ(e.error, c.error) << c.formula;
  }
}

TEST(CFormulaParser, ReadsXAndTheVariables) {
  CFormulaParser parser;
  EXPECT_DOUBLE_EQ(Evaluate(parser, "x", 0).value, 1.1754943508222875e-38);
  const Evaluation inverse = Evaluate(parser, "1/x", 0);
  EXPECT_GT(inverse.value, 1e37);
  EXPECT_EQ(inverse.error, "");
  EXPECT_DOUBLE_EQ(Evaluate(parser, "X*2", 2.5).value, 5);

  EXPECT_EQ(parser.SetVariable(1, 2), 1);
  parser.SetVariable(2, 3);
  parser.SetVariable(8, 10);
  EXPECT_EQ(parser.SetVariable(10, 99), 10);
  EXPECT_DOUBLE_EQ(Evaluate(parser, "A*B", 1).value, 6);
  EXPECT_DOUBLE_EQ(Evaluate(parser, "a*b+h", 1).value, 16);
  // COS is a name; C alone is a variable (0 here).
  EXPECT_DOUBLE_EQ(Evaluate(parser, "C+COS(0)", 1).value, 1);
}

TEST(CFormulaParser, EmptyFormulaLeavesTheOutputsAlone) {
  CFormulaParser parser;
  const Evaluation e = Evaluate(parser, "");
  EXPECT_EQ(e.value, 0);
  EXPECT_EQ(e.position, -1);
  EXPECT_EQ(e.error, "untouched");
}

TEST(CFormulaParser, NormalisesTheFormula) {
  const struct {
    const char* formula;
    const char* normalised;
  } cases[] = {
      {"[1,5]*{2}", "(1.5)*(2)"}, {"((a+b))", "a+b"},      {"((a)+(b))", "(a)+(b)"}, {"2*((a+b))", "2*(a+b)"},
      {"++ 3 * (1)", "3"},         {"2*(x)", "2*x"},        {"(sin(x))*2", "sin(x)*2"}, {"   ", "   "},
      {"(a", "(a"},
  };
  for (const auto& c : cases) {
    std::string text = c.formula;
    CFormulaParser::Normalise(text);
    EXPECT_EQ(text, c.normalised) << c.formula;
  }
  CFormulaParser parser;
  Chaine formula("[1,5]*{2}");
  int position = -1;
  Chaine error;
  EXPECT_DOUBLE_EQ(parser.EvaluateFormula(formula, 1, position, error, true), 3);
  EXPECT_STREQ(formula.GetString(), "(1.5)*(2)");
  EXPECT_EQ(position, 0);
}

TEST(CFormulaParser, RefusesFormulasTooLongOrTooDeep) {
  CFormulaParser parser;
  const std::string longest = "1" + std::string(CFormulaParser::kLongueurMax - 1, '0');
  EXPECT_EQ(Evaluate(parser, longest.c_str()).position, 0);
  const std::string tooLong = longest + "0";
  const Evaluation refused = Evaluate(parser, tooLong.c_str());
  EXPECT_EQ(refused.value, 0);
  EXPECT_EQ(refused.position, CFormulaParser::kLongueurMax + 1);
  EXPECT_EQ(refused.error, "La formule dépasse 1000 caractères !");

  const int depth = CFormulaParser::kProfondeurMax;
  const std::string deepest = std::string(depth - 1, '(') + "7" + std::string(depth - 1, ')');
  const Evaluation deepestOk = Evaluate(parser, deepest.c_str());
  EXPECT_EQ(deepestOk.value, 7);
  EXPECT_EQ(deepestOk.error, "");
  const std::string tooDeep = std::string(depth, '(') + "7" + std::string(depth, ')');
  const Evaluation deep = Evaluate(parser, tooDeep.c_str());
  EXPECT_EQ(deep.value, 0);
  EXPECT_EQ(deep.position, depth + 1);
  EXPECT_EQ(deep.error, "La formule dépasse 100 niveaux de parenthèses ou de fonctions !");
  std::string functions;
  for (int i = 0; i < depth; ++i) functions += "SIN ";
  EXPECT_EQ(Evaluate(parser, (functions + "0").c_str()).error,
            "La formule dépasse 100 niveaux de parenthèses ou de fonctions !");
  // The parser is ready for the next formula.
  EXPECT_DOUBLE_EQ(Evaluate(parser, "2+2").value, 4);
}

// Formulas made of random pieces: every one gives an answer, nothing
// reads outside the text.
TEST(CFormulaParser, AnyTextGivesAnAnswer) {
  const char* pieces[] = {"(", ")", "[", "]", "{", "}", "+", "-", "*", "/", "^", ",", ".", " ", "0", "1", "9",
                          "x", "X", "a", "H", "I", "SQRT", "SIN", "sinh", "INT", "PI", "_c", "_SIN2_THETA_W",
                          "*(1)", "(1)*", "*(x)", "((x)*", "(sin(x))", "|", "\xe9", "\t"};
  unsigned seed = 12345;
  CFormulaParser parser;
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const int count = 1 + static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 24;
    for (int k = 0; k < count; ++k) text += pieces[((seed = seed * 1103515245 + 12345) >> 16) % std::size(pieces)];
    Chaine formula(text.c_str());
    int position = -1;
    Chaine error;
    parser.EvaluateFormula(formula, 1, position, error, n % 2 == 0);
    EXPECT_GE(position, 0) << text;
    EXPECT_LE(position, formula.GetLength() + 1) << text;
  }
}

TEST(CPhysConst, NamesAndValues) {
  CPhysConst constants;
  EXPECT_STREQ(constants.GetName(0), "_LAMBDA_BAR_e");
  EXPECT_STREQ(constants.GetName(CPhysConst::kCount - 1), "_g");
  EXPECT_THROW(constants.GetName(CPhysConst::kCount), std::invalid_argument);
  EXPECT_THROW(constants.GetName(-1), std::invalid_argument);
  EXPECT_DOUBLE_EQ(constants.GetValue("_m_e_mev"), 0.51099906);
  EXPECT_TRUE(constants.IsPhysConst("_N_a"));
  EXPECT_FALSE(constants.IsPhysConst("_x"));
  EXPECT_EQ(constants.GetValue("_x"), 0);
}

}  // namespace
