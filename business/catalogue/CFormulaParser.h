#pragma once
// CFormulaParser: evaluates an arithmetic formula typed by the user, over
// the variable X and the variables A to H: numbers, + - * / ^, parentheses,
// named functions (SQRT, SIN, INT...) and the physical constants of
// CPhysConst. Errors never stop the evaluation: the value computed so far
// is returned with the last error text, and a character that cannot be
// used ends it with its position. Formulas longer than kLongueurMax or
// nested deeper than kProfondeurMax are refused with a message.
// One evaluation at a time; any thread.
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CPhysConst.h"

class CFormulaParser {
 public:
  static constexpr int kLongueurMax = 1000;
  static constexpr int kProfondeurMax = 100;

  CFormulaParser();
  virtual ~CFormulaParser();
  CFormulaParser(const CFormulaParser&) = delete;
  CFormulaParser& operator=(const CFormulaParser&) = delete;

  // Variable 1 is read as A, 2 as B ... 8 as H (9 is kept, no letter reads
  // it). Another index changes nothing. Returns the index.
  int SetVariable(int index, double value);

  // The value of `formula` for `x` (0 counts as the smallest positive
  // float, so that 1/X stays finite). `errorPos` receives the 1-based
  // position of a character left over (0 when none) and `errorText` the
  // error of the evaluation (empty when none); both stay untouched for an
  // empty formula, which gives 0. With `normalise` the formula is first
  // tidied in place (blanks, commas, brackets, doubled parentheses).
  double EvaluateFormula(Chaine& formula, double x, int& errorPos, Chaine& errorText, bool normalise);

  // The tidying of EvaluateFormula, in place.
  static void Normalise(std::string& formula);

 private:
  void ReadToken();
  double Expression();
  double Term();
  double Power();
  double Signed();
  double Factor();
  double Number();
  double Function(int name, double v);
  // The name of the table that the formula spells at the current token;
  // 0 when none.
  int MatchName() const;
  void SetError(unsigned id);

  CPhysConst m_physConst;
  std::vector<std::string> m_names;
  std::string m_formula;
  Chaine m_error;
  double m_x = 0;
  double m_variables[10] = {};

  size_t m_pos = 0;        // characters read
  size_t m_tokenAt = 0;    // where the current token lies
  char m_token = 0;        // 0 past the end
  int m_depth = 0;
  bool m_tooDeep = false;
};
