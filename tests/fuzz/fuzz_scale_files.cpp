// Eco-contribution scale files: the text split into lines of each kind
// and every line kept written into a record of its table.
#include <vector>

#include "business/catalogue/BaremesFichiers.h"
#include "dict/BaremeEcoMobilier.h"
#include "dict/DEEE.h"
#include "dict/EcoMobilier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(baremes::kTailleMax)) return 0;
  const Chaine text(reinterpret_cast<const char*>(data), static_cast<int>(size));
  std::vector<uint8_t> record(dict::EcoMobilier::kSize + dict::DEEE::kSize + dict::BaremeEcoMobilier::kSize);
  Chaine rtf;
  for (const auto& line : baremes::Lignes(text, baremes::kChampsDEEE, true))
    baremes::RemplirDEEE(line, record.data(), rtf);
  for (const auto& line : baremes::Lignes(text, baremes::kChampsBareme, false))
    baremes::RemplirBareme(line, 1, record.data());
  char key[dict::EcoMobilier::Key1.length];
  for (const auto& line : baremes::Lignes(text, baremes::kChampsArticle, false)) {
    baremes::RemplirCodeMobilier(line, 0, record.data());
    baremes::CleCodeMobilier(line, 0, key);
  }
  return 0;
}
