// The fields of a pad button's attributes as another writer may have put
// them: a "Police" font (fourteen "|"-separated fields) and a real. What is
// read and written again reads back the same.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "register/settings/CBouton.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Chaine text = InputText(data, size);
  const screen_store::LogFont font = CBouton::PoliceFromText(text);
  if (font.faceName[sizeof font.faceName - 1] != 0) std::abort();
  const Chaine written = CBouton::PoliceText(font);
  const screen_store::LogFont again = CBouton::PoliceFromText(written);
  if (std::memcmp(&font, &again, sizeof font) != 0) {
    std::fprintf(stderr, "\"%s\" reads back as another font\n", written.GetString());
    std::abort();
  }
  const float real = CBouton::RealFromText(text);
  if (!std::isnan(real) && CBouton::RealFromText(CBouton::RealText(real)) != real) {
    std::fprintf(stderr, "%s reads back as another real\n", CBouton::RealText(real).GetString());
    std::abort();
  }
  return 0;
}
