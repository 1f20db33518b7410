#pragma once
// CCondition: the condition of a saved filter, compiled against the
// dictionary table it filters. Its text is a list of clauses
// "<field id><operator><value>", ';' between clauses that must all hold and
// '|' between groups of which one must hold (';' binds first). Operators:
// "=", "<>", "<", "<=", ">", ">=" and "~" (contains). Every field must be a
// stored variable of the table: a clause on anything else refuses the whole
// condition. Values are kept as data, never as part of a query: compared
// as numbers when both the field's text and the value read as numbers in
// the user's locale ("0,50"), else as texts.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EFieldText.h"

class DRubricTable;

class CCondition {
 public:
  enum Op { opEqual, opNotEqual, opLess, opLessEqual, opGreater, opGreaterEqual, opContains };

  // The condition of `text` over `table`; null when the text does not read
  // or names a field that is not a stored variable of the table.
  static std::unique_ptr<CCondition> Compile(const Chaine& text, const DRubricTable& table);

  // Whether `record` (a record buffer of the table) satisfies it.
  bool Evaluate(const void* record) const;
  // The dictionary ids of the fields it tests, in clause order.
  std::vector<uint32_t> GetVariables() const;

  // A decimal number as the user writes it: blanks around it, the
  // thousands separator and either decimal mark allowed; false when the
  // text holds anything else.
  static bool ReadNumber(const Chaine& text, double& value);

 private:
  struct Clause {
    uint32_t variable = 0;
    EFieldDesc field;
    Op op = opEqual;
    Chaine text;
    bool isNumber = false;
    double number = 0;
  };
  bool Holds(const Clause& clause, const void* record) const;

  std::vector<std::vector<Clause>> m_groups;  // one of them, all of each
};
