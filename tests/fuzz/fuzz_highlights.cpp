// "HighLights.ini" of a dossier, as stations exchange it: every value read
// as a style text and as a filter's number, as the grid reads them; and the
// condition texts of saved filters read as numbers.
#include <string>

#include "framework/quenti/EIniFile.h"
#include "framework/tervil/CCondition.h"
#include "ui/grid/CGridLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  EIniFile file(Chaine("/nonexistent/HighLights.ini"), text);
  for (const Chaine& key : file.GetKeys("Liste Articles")) {
    const Chaine value = file.GetString("Liste Articles", key.GetString());
    GridStyle style;
    if (CGridLayout::ParseStyle(value, style)) CGridLayout::FormatStyle(style);
    double number = 0;
    CCondition::ReadNumber(value, number);
  }
  return 0;
}
