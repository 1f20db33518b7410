#include "editor/ui/CCountryCombo.h"

#include "editor/CPMParams.h"
#include "editor/PlemoraResources.h"
#include "framework/qt/QtText.h"

namespace {

// "<Tous les pays>", "France", "Suisse", "Espagne".
enum : unsigned { kAllCountries = 4020, kFrance = 4021, kSwitzerland = 4022, kSpain = 4023 };

}  // namespace

CCountryCombo::CCountryCombo(QWidget* parent) : QComboBox(parent) {}

int CCountryCombo::PackCode(const Chaine& code) {
  unsigned data = 0;
  for (int i = 0; i < 3 && i < code.GetLength(); ++i) data |= static_cast<unsigned>(static_cast<uint8_t>(code[i])) << (8 * i);
  return static_cast<int>(data);
}

Chaine CCountryCombo::UnpackCode(int data) {
  Chaine code;
  for (unsigned rest = static_cast<unsigned>(data); rest & 0xFF; rest >>= 8) code += static_cast<char>(rest & 0xFF);
  return code;
}

void CCountryCombo::Fill() {
  const struct {
    const char* code;
    unsigned text;
  } entries[] = {{"", kAllCountries}, {"FRA", kFrance}, {"ESP", kSpain}, {"CHE", kSwitzerland}};
  for (const auto& entry : entries) addItem(ToQString(PlemoraText(entry.text)), PackCode(entry.code));
  model()->sort(0);
}

int CCountryCombo::SelectCountry(const Chaine& code) {
  Chaine wanted(code);
  wanted.TrimLeftChar(' ');
  wanted.TrimRightChar(' ');
  wanted = NormaliserPays(wanted, false);
  for (int row = 0; row < count(); ++row)
    if (GetCountryCode(row).CompareNoCase(wanted) == 0) {
      setCurrentIndex(row);
      return row;
    }
  setCurrentIndex(-1);
  return -1;
}

Chaine CCountryCombo::GetCountryCode(int row) const {
  if (row < 0 || row >= count()) return Chaine();
  return UnpackCode(itemData(row).toInt());
}

Chaine CCountryCombo::GetCountry(bool stored) const {
  const Chaine code = GetCountryCode(currentIndex());
  if (stored) return code;
  for (const auto& [three, two] : {std::pair{"FRA", "FR"}, std::pair{"ESP", "ES"}, std::pair{"CHE", "CH"}})
    if (code == three) return Chaine(two);
  return code;
}
