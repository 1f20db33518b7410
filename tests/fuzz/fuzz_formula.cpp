// The formula parser: a formula typed by the user, evaluated as typed and
// tidied first.
#include "business/catalogue/CFormulaParser.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFormulaParser parser;
  for (int variable = 1; variable <= 8; ++variable) parser.SetVariable(variable, variable * 1.5);
  for (const bool normalise : {false, true}) {
    Chaine formula = InputText(data, size);
    int position = 0;
    Chaine error;
    parser.EvaluateFormula(formula, 12.5, position, error, normalise);
  }
  return 0;
}
