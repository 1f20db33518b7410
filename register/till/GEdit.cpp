#include "register/till/GEdit.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/ECurrency.h"
#include "base/EDecimal.h"
#include "base/ELoc.h"
#include "base/ETimeStamp.h"
#include "base/ETimeZone.h"
#include "base/sTime.h"
#include "data/ErBuffer.h"
#include "data/ErBufferFactory.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/QtText.h"

namespace {

template <class T>
T Lire(const void* valeur) {
  T v{};
  std::memcpy(&v, valeur, sizeof v);
  return v;
}

// A number with `decimales` decimals, a comma before them, at most 32
// characters wide.
Chaine Nombre(double valeur, int decimales) {
  char texte[64];
  std::snprintf(texte, sizeof texte, "%.*f", std::clamp(decimales, 0, 15), valeur);
  for (char* c = texte; *c; ++c)
    if (*c == '.') *c = ',';
  texte[32] = 0;
  return Chaine(texte);
}

template <class... A>
Chaine Formater(const char* format, A... valeurs) {
  char texte[32];
  std::snprintf(texte, sizeof texte, format, valeurs...);
  return Chaine(texte);
}

}  // namespace

GEdit::GEdit(int id, QWidget* parent) : EEdit(id, parent) {}

GEdit::~GEdit() = default;

bool GEdit::ValueInString(int16_t type, const void* valeur, int taille, int decimales, int formatDate,
                          Chaine& texte) {
  if (type == kNonLie) return false;
  texte.Empty();
  if (!valeur || taille <= 0) return true;
  const auto* octets = static_cast<const char*>(valeur);
  switch (type) {
    case 0:
    case 9:
      texte = Chaine(octets, static_cast<int>(strnlen(octets, taille)));
      break;
    case 7: {
      int n = static_cast<int>(strnlen(octets, taille));
      while (n > 0 && octets[n - 1] == ' ') --n;
      texte = Chaine(octets, n);
      break;
    }
    case 21:
      if (octets[0]) texte = Chaine(octets, 1);
      break;
    case 24:
    case 33:
    case 34: {
      // Text objects and blobs: the framework's own reading.
      std::unique_ptr<ErBuffer> tampon(CreateErBuffer(type, taille, 0));
      if (tampon) {
        tampon->SetDataPtr(const_cast<char*>(octets));
        texte = tampon->GetText();
      }
      break;
    }
    case 1:
    case 22:
      if (const auto v = Lire<int32_t>(valeur)) texte = Formater("%" PRId32, v);
      break;
    case 6:
    case 18:
      if (const auto v = Lire<uint32_t>(valeur)) texte = Formater("%" PRIu32, v);
      break;
    case 14:
    case 19:
      if (const auto v = Lire<uint8_t>(valeur)) texte = Formater("%d", v);
      break;
    case 15:
      if (const auto v = Lire<int16_t>(valeur)) texte = Formater("%d", v);
      break;
    case 16:
      if (const auto v = Lire<uint16_t>(valeur)) texte = Formater("%u", v);
      break;
    case 26:
      if (const auto v = Lire<int64_t>(valeur)) texte = Formater("%" PRId64, v);
      break;
    case 27:
      if (const auto v = Lire<uint64_t>(valeur)) texte = Formater("%" PRIu64, v);
      break;
    case 2:
      texte = Nombre(Lire<double>(valeur), decimales);
      break;
    case 23:
      texte = Nombre(Lire<float>(valeur), decimales);
      break;
    case 12:
      if (const auto v = Lire<int32_t>(valeur)) texte = Nombre(static_cast<double>(v) / EDecimal32::Scale, decimales);
      break;
    case 20:
      if (const auto v = Lire<int64_t>(valeur)) texte = Nombre(static_cast<double>(v) / EDecimal64::Scale, decimales);
      break;
    case 29:
      texte = Nombre(static_cast<double>(Lire<int64_t>(valeur)) / 10000.0, decimales);
      break;
    case 4:
      texte = EDate(Lire<sDate>(valeur)).DateToString(formatDate ? formatDate : EDate::formatFull);
      break;
    case 5: {
      const auto h = Lire<sTime>(valeur);
      texte = Formater("%02d:%02d", h.hours, h.minutes);
      break;
    }
    case 28: {
      const auto t = Lire<ETimeStamp>(valeur);
      if (!t.IsNull()) texte = ELoc::FormatTimeStamp(t + ETimeZone::GetLocal().GetLocalOffset(t));
      break;
    }
    default:
      break;
  }
  return true;
}

void GEdit::UpdateFromRecord() {
  const bool selection = hasSelectedText();
  const int debut = selectionStart(), longueur = static_cast<int>(selectedText().size()), curseur = cursorPosition();
  EEdit::UpdateFromRecord();
  Chaine texte;
  if (!IsBound() || !GetOrigin()) return;
  const EFieldDesc& champ = GetField();
  if (!ValueInString(champ.type, static_cast<const char*>(GetOrigin()) + champ.offset, champ.width, champ.decimals,
                     m_formatDate, texte))
    return;
  const QString affiche = ToQString(texte);
  SetFilling(true);
  if (affiche != text()) setText(affiche);
  if (selection) {
    setSelection(debut, longueur);
  } else {
    setCursorPosition(std::min(curseur, static_cast<int>(affiche.size())));
  }
  SetFilling(false);
}
