#include "framework/nardel/EXMLData.h"

namespace {

bool IsNameLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool IsNameChar(unsigned char c) { return IsNameLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

}  // namespace

Chaine EXMLData::GenerateValidName(const Chaine& text) {
  static const char kHex[] = "0123456789ABCDEF";
  if (IsValidName(text)) return text;
  std::string name;
  for (int i = 0; i < text.GetLength(); ++i) {
    const unsigned char c = text[i];
    if (IsNameChar(c)) {
      name += static_cast<char>(c);
    } else {
      name += '_';
      name += kHex[c >> 4];
      name += kHex[c & 15];
    }
  }
  if (name.empty() || !IsNameLetter(static_cast<unsigned char>(name[0]))) name.insert(name.begin(), '_');
  return Chaine(name.data(), static_cast<int>(name.size()));
}

bool EXMLData::IsValidName(const Chaine& name) {
  if (name.IsEmpty() || !IsNameLetter(static_cast<unsigned char>(name[0]))) return false;
  for (int i = 1; i < name.GetLength(); ++i)
    if (!IsNameChar(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

Chaine EXMLData::LocalPartFromQualifiedName(const Chaine& name) {
  const int colon = name.ReverseFindChar(':');
  return colon < 0 ? name : name.MidFrom(colon + 1);
}
