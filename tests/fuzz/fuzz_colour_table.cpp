// Colour tables of the skins and styles: the file's text read as the
// section "Skin", then applied to a palette.
#include <string>

#include "ui/CSkinManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const CColourTable table = ReadColourTable(text, "Skin");
  table.Apply(QPalette());
  for (const auto& [role, colour] : table.colours) CColorFilter::MakeColorize(300, -5, 2.0).Apply(colour);
  return 0;
}
