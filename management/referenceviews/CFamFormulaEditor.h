#pragma once
// CFamFormulaEditor: the coefficient formula page of the article-family
// record view: the family's formula evaluated for three test values of A,
// B and C (1 each at first), which belong to the page and never modify
// the family.
#include "management/referenceviews/CFormuleCoeffPage.h"

class CFamFormulaEditor : public CFormuleCoeffPage {
 public:
  explicit CFamFormulaEditor(QWidget* parent = nullptr);
  // The family record whose formula the page edits (null: none).
  void SetRecord(uint8_t* famille);
  double GetTestValue(int k) const { return m_tests[k]; }

 protected:
  bool VariablesDansRecord() const override { return false; }

 private:
  double m_tests[3] = {1, 1, 1};
};
