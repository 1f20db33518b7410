#pragma once
// DDico: the root of the dictionary, holding its tables and the categories
// of its numeric fields (prices, amounts, quantities ...), each with the
// number of decimals the dossier gives it.
#include <cstdint>
#include <vector>

#include "framework/ketrine/DDicoBase.h"

class DRubric;
class DRubricTable;
class DVariable;

class DDico : public DDicoBase {
 public:
  DDico() : DDicoBase(kindDico, 0, Chaine()) {}

  // The table of that name (case-insensitive); null when none.
  DRubricTable* FindRubric(const Chaine& name) const;
  // The first variable of that name in any table; null when none.
  DVariable* FindVariable(const Chaine& name) const;
  int GetNbRubrics() const { return GetChildCount(); }
  DRubricTable* GetRubric(int i) const;

  // A category: its id, the name shown for it, and its precision, from 0
  // to kMaxPrecision decimals or kPrecisionNotSet (the dictionary's
  // default precision then applies).
  enum { kPrecisionNotSet = 255, kMaxPrecision = 5 };
  struct Category {
    Chaine id;
    Chaine name;
    uint8_t precision = kPrecisionNotSet;
  };
  std::vector<Category>& GetCategories() { return m_categories; }
  const std::vector<Category>& GetCategories() const { return m_categories; }
  // The category of that id; null when none.
  const Category* FindCategory(const Chaine& id) const;
  Category* FindCategory(const Chaine& id);
  // The precision of a category whose own is not set.
  int GetDefaultPrecision() const { return m_defaultPrecision; }
  void SetDefaultPrecision(int precision) { m_defaultPrecision = static_cast<uint8_t>(precision); }

 private:
  std::vector<Category> m_categories;
  uint8_t m_defaultPrecision = 2;
};
