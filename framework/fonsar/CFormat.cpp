#include "framework/fonsar/CFormat.h"

#include <cmath>
#include <cstdio>

bool CFormat::IsKnownType(int type) {
  switch (type) {
    case kTexte:
    case kEntier:
    case kDouble:
    case kDate:
    case kHeure:
    case kMontant:
    case kBooleen:
    case kDoublePrecis:
    case kFloat:
      return true;
    default:
      return false;
  }
}

int CFormat::Categorie(int type) {
  switch (type) {
    case kMontant:
    case kDoublePrecis:
    case kFloat:
      return kDouble;
    default:
      return type;
  }
}

namespace {

// Groups the digits of the integer part by three with a space.
Chaine Grouper(const Chaine& digits) {
  int start = digits.GetLength() && digits[0] == '-' ? 1 : 0;
  int end = digits.FindChar('.');
  if (end < 0) end = digits.GetLength();
  Chaine out = digits.Left(start);
  for (int i = start; i < end; ++i) {
    if (i > start && (end - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out + digits.MidFrom(end);
}

}  // namespace

Chaine CFormat::FormatText(const Chaine& text) const { return text; }

Chaine CFormat::FormatInteger(int64_t value) const {
  Chaine out;
  out.Format("%lld", static_cast<long long>(value));
  return separateurMilliers ? Grouper(out) : out;
}

Chaine CFormat::FormatDouble(double value) const {
  if (!std::isfinite(value)) return Chaine();
  Chaine out;
  if (decimales & kDecimalesLibres)
    out.Format("%.10g", value);
  else
    out.Format("%.*f", static_cast<int>(decimales > 9 ? 9 : decimales), value);
  if (separateurMilliers) out = Grouper(out);
  out.ReplaceChar('.', ',');
  return out;
}

Chaine CFormat::FormatDate(int year, int month, int day) const {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return Chaine();
  Chaine out;
  out.Format("%02d/%02d/%04d", day, month, year);
  return out;
}

Chaine CFormat::FormatTime(int64_t hundredths) const {
  if (hundredths < 0) hundredths = 0;
  const int64_t seconds = hundredths / 100;
  Chaine out;
  out.Format("%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
             static_cast<int>(seconds % 60));
  return out;
}

Chaine CFormat::FormatBool(bool value) const { return value ? Chaine("Oui") : Chaine("Non"); }
