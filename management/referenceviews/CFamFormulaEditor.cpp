#include "management/referenceviews/CFamFormulaEditor.h"

#include "business/catalogue/CFamille.h"

namespace {
constexpr int kDoubleTypeFamFormulaEditor = 2;
}

CFamFormulaEditor::CFamFormulaEditor(QWidget* parent) : CFormuleCoeffPage(parent) {
  for (int k = 0; k < 3; ++k) BindVariable(k, &m_tests[k], EFieldDesc{kDoubleTypeFamFormulaEditor, 0, sizeof(double), 3});
}

void CFamFormulaEditor::SetRecord(uint8_t* famille) {
  BindFormule(famille ? reinterpret_cast<char*>(famille + CFamille::kFormule) : nullptr);
}
