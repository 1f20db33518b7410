#pragma once
// CFormat: one display format of the lists: its kind of value, its name,
// its description, how many decimals it shows and the colours of
// negative, zero and positive values. System formats come with the
// program and cannot be removed.
#include <cstdint>

#include "base/Chaine.h"

class CFormat {
 public:
  // Kinds of value (the field types of the dictionary).
  enum Type : int {
    kTexte = 0,
    kEntier = 1,
    kDouble = 2,
    kDate = 4,
    kHeure = 5,
    kMontant = 12,
    kBooleen = 19,
    kDoublePrecis = 20,
    kFloat = 23,
  };
  // A number of decimals with this bit set keeps the decimals the value has.
  static constexpr uint8_t kDecimalesLibres = 0x80;

  Chaine name;
  Chaine description;
  int type = kTexte;
  uint8_t decimales = 2;
  bool systeme = false;
  bool defaut = false;
  bool separateurMilliers = false;
  // 0x00RRGGBB.
  uint32_t couleurNegatif = 0xFF0000;
  uint32_t couleurZero = 0x000000;
  uint32_t couleurPositif = 0x000000;

  // Whether `type` is one of the kinds above.
  static bool IsKnownType(int type);
  // The category a kind belongs to: the decimal kinds share one.
  static int Categorie(int type);
  bool IsDecimal() const { return Categorie(type) == kDouble; }

  // The value written with this format.
  Chaine FormatText(const Chaine& text) const;
  Chaine FormatInteger(int64_t value) const;
  Chaine FormatDouble(double value) const;
  // A date (year, month, day) as dd/mm/yyyy; empty when not valid.
  Chaine FormatDate(int year, int month, int day) const;
  // A time in hundredths of a second since midnight, as hh:mm:ss.
  Chaine FormatTime(int64_t hundredths) const;
  Chaine FormatBool(bool value) const;
  // The colour of a signed value.
  uint32_t CouleurDe(double value) const {
    return value < 0 ? couleurNegatif : value > 0 ? couleurPositif : couleurZero;
  }
};
