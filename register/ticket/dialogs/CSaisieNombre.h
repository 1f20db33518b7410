#pragma once
// CSaisieNombre: what the register's number keypad holds while the cashier
// types, without any window: the mode (whole number 0 to 255, or decimal),
// the value, the text the display shows and the digit keys that are
// enabled. The first digit typed replaces the initial value; the clear key
// starts again from 0; in whole-number mode the digits that would take the
// value past 255 are disabled, and a disabled digit is not taken.
#include "base/Chaine.h"

class CSaisieNombre {
 public:
  // `initial`: the value shown before any key; `decimal`: the decimal mode.
  CSaisieNombre(double initial, bool decimal);

  // A digit 0 to 9; false, nothing changed, when its key is disabled or it
  // is no digit.
  bool Chiffre(int chiffre);
  // The decimal separator: false, nothing changed, once one was typed.
  bool Virgule();
  // Back to 0 with every digit enabled.
  void Effacer();

  double GetValeur() const { return m_valeur; }
  const Chaine& GetAffichage() const { return m_affichage; }
  bool IsChiffreActif(int chiffre) const;
  bool IsDecimal() const { return m_decimal; }
  // How many decimals were typed; -1 while no separator was.
  int GetDecimales() const { return m_decimales; }

 private:
  double m_valeur;
  bool m_decimal;
  bool m_remiseAZero = true;
  int m_decimales = -1;
  Chaine m_affichage;
  bool m_actifs[10];
};
