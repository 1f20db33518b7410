#include "framework/tervil/CCondition.h"

#include <cstring>

#include "base/NumberText.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"

namespace {

Chaine Trimmed(const Chaine& text) {
  Chaine out = text;
  out.TrimLeftChars(" \t");
  out.TrimRightChars(" \t");
  return out;
}

// The operator at the start of `p`: its code and length; 0 when none.
int ReadOp(const char* p, CCondition::Op& op) {
  static const struct {
    const char* text;
    CCondition::Op op;
  } ops[] = {{"<>", CCondition::opNotEqual},   {"<=", CCondition::opLessEqual}, {">=", CCondition::opGreaterEqual},
             {"=", CCondition::opEqual},       {"<", CCondition::opLess},       {">", CCondition::opGreater},
             {"~", CCondition::opContains}};
  for (const auto& candidate : ops) {
    const size_t length = std::strlen(candidate.text);
    if (std::strncmp(p, candidate.text, length) == 0) {
      op = candidate.op;
      return static_cast<int>(length);
    }
  }
  return 0;
}

}  // namespace

bool CCondition::ReadNumber(const Chaine& text, double& value) {
  const Chaine trimmed = Trimmed(text);
  if (trimmed.IsEmpty()) return false;
  int end = 0;
  value = ParseDouble(trimmed.GetString(), ",.", &end);
  if (end != trimmed.GetLength()) return false;
  // ParseDouble reads "-" or "," alone as 0: a number needs a digit.
  for (int i = 0; i < trimmed.GetLength(); ++i)
    if (trimmed[i] >= '0' && trimmed[i] <= '9') return true;
  return false;
}

std::unique_ptr<CCondition> CCondition::Compile(const Chaine& text, const DRubricTable& table) {
  auto condition = std::unique_ptr<CCondition>(new CCondition);
  std::vector<Clause> group;
  const char* p = text.GetString();
  for (;;) {
    const char* end = p;
    while (*end && *end != ';' && *end != '|') ++end;
    const Chaine clauseText = Trimmed(Chaine(p, static_cast<int>(end - p)));
    if (clauseText.IsEmpty()) return nullptr;
    const char* c = clauseText.GetString();
    uint32_t id = 0;
    int digits = 0;
    while (c[digits] >= '0' && c[digits] <= '9' && digits < 10) id = id * 10 + static_cast<uint32_t>(c[digits++] - '0');
    if (digits == 0 || digits == 10) return nullptr;
    Clause clause;
    const int opLength = ReadOp(c + digits, clause.op);
    if (!opLength) return nullptr;
    const DVariable* variable = table.FindVariable(id);
    if (!variable || variable->IsBlob() || variable->IsDicoCalc() || variable->GetOffset() < 0) return nullptr;
    clause.variable = id;
    // Compared as the field holds it, not as it is shown.
  clause.field = EFieldDesc{variable->GetType(), variable->GetOffset(), variable->GetSize(), 0};
    clause.text = Trimmed(Chaine(c + digits + opLength));
    clause.isNumber = ReadNumber(clause.text, clause.number);
    group.push_back(clause);
    if (*end != ';') {
      condition->m_groups.push_back(std::move(group));
      group.clear();
    }
    if (!*end) break;
    p = end + 1;
  }
  return condition;
}

bool CCondition::Holds(const Clause& clause, const void* record) const {
  const Chaine value = Trimmed(ReadFieldText(clause.field, record));
  if (clause.op == opContains) return value.Find(clause.text.GetString()) >= 0;
  int order = 0;
  double number = 0;
  if (clause.isNumber && ReadNumber(value, number))
    order = number < clause.number ? -1 : number > clause.number ? 1 : 0;
  else
    order = std::strcmp(value.GetString(), clause.text.GetString());
  switch (clause.op) {
    case opEqual: return order == 0;
    case opNotEqual: return order != 0;
    case opLess: return order < 0;
    case opLessEqual: return order <= 0;
    case opGreater: return order > 0;
    case opGreaterEqual: return order >= 0;
    default: return false;
  }
}

bool CCondition::Evaluate(const void* record) const {
  if (!record) return false;
  for (const auto& group : m_groups) {
    bool all = true;
    for (const Clause& clause : group) {
      if (!Holds(clause, record)) {
        all = false;
        break;
      }
    }
    if (all) return true;
  }
  return false;
}

std::vector<uint32_t> CCondition::GetVariables() const {
  std::vector<uint32_t> ids;
  for (const auto& group : m_groups)
    for (const Clause& clause : group) ids.push_back(clause.variable);
  return ids;
}
