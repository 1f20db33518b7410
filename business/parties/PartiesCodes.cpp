// Codes made from names and account numbers, shared by the party tables.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CDossier.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "framework/orvasse/EDataTable.h"

namespace parties {

namespace {

constexpr int kLongueurMax = 10;
constexpr int kCompteMax = 15;
constexpr int kCodeSize = dict::Client::Code.width;

// 10^n - 1: the largest counter of n digits.
long CompteurMax(int digits) {
  long max = 1;
  for (int i = 0; i < digits; ++i) max *= 10;
  return max - 1;
}

}  // namespace

int LongueurCode(int offset) {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int length = societe ? societe[offset] : 0;
  return length == 0 || length > kLongueurMax ? kLongueurMax : length;
}

bool IsCompteurNumerique(const char* code, int length) {
  for (int i = length / 2; i < length; ++i)
    if (code[i] < '0' || code[i] > '9') return false;
  return true;
}

bool GenererCode(EDataTable& table, const Chaine& name, int length, bool sondeCourte, unsigned epuise,
                 char (&code)[11], QWidget* parent) {
  const int stemLength = length / 2;
  const int digits = length - stemLength;
  Chaine nom = name;
  nom.RemoveAccents();
  nom.MakeUpper();
  std::string stem(static_cast<size_t>(stemLength), '0');
  for (int i = 0; i < stemLength && i < nom.GetLength(); ++i) {
    const char c = nom.GetString()[i];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) stem[static_cast<size_t>(i)] = c;
  }
  char probe[kCodeSize] = {};
  std::memcpy(probe, stem.data(), stem.size());
  std::memset(probe + stemLength, '9', static_cast<size_t>(sondeCourte ? digits - 1 : digits));

  // The counter goes on from the greatest code of the stem.
  const long max = CompteurMax(digits);
  long counter = 1;
  table.SaveBuffer();
  table.SetKeyRange(0, nullptr, 0, nullptr, 0);
  if (table.GetLessEqual(0, probe, kCodeSize) >= 0) {
    const char* found = static_cast<const char*>(table.GetBuffer());
    if (static_cast<int>(strnlen(found, kCodeSize)) == length && std::memcmp(found, stem.data(), stem.size()) == 0 &&
        IsCompteurNumerique(found, length))
      counter = std::atol(found + stemLength) + 1;
  }
  char candidate[kCodeSize] = {};
  bool libre = false;
  for (; counter <= max; ++counter) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%s%0*ld", stem.c_str(), digits, counter);
    if (n < 0 || n >= static_cast<int>(sizeof candidate)) break;
    std::memcpy(candidate, text, static_cast<size_t>(n) + 1);
    if (table.GetEqual(0, candidate, kCodeSize) < 0) {
      libre = true;
      break;
    }
  }
  table.RestoreBuffer();
  if (!libre) {
    Chaine format, text;
    format.LoadString(epuise);
    text.Format(format.GetString(), stem.c_str());
    EAppServices::ShowTaskMessage(parent, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError,
                                  0);
    return false;
  }
  std::memcpy(code, candidate, kCodeSize);
  return true;
}

void EcrireNoCompte(const Chaine& texte, char* noCompte) {
  int limit = kCompteMax;
  if (EAppServices::Get() && EAppServices::Get()->IsLienComptaActif()) {
    CDossier dossier;
    if (dossier.GetFirst(0) >= 0) {
      const int m = RecordGet<int32_t>(static_cast<const uint8_t*>(dossier.GetBuffer()), CDossier::kLongueurCompte2) + 6;
      if (m < limit) limit = m < 0 ? 0 : m;
    }
  }
  // Accents and everything but letters and digits go.
  Chaine text = texte;
  text.RemoveAccents();
  text.MakeUpper();
  std::string clean;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text.GetString()[i];
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) clean += c;
  }
  if (static_cast<int>(clean.size()) > limit) clean.resize(static_cast<size_t>(limit));
  Chaine(clean.c_str()).CopyToBuffer(noCompte, kCompteMax + 1);
}

}  // namespace parties
