#pragma once
// CCountryCombo: the countries whose dictionary variables the editor
// shows: "<Tous les pays>" (no code), "France" ("FRA"), "Espagne"
// ("ESP") and "Suisse" ("CHE"), sorted by their text. Each entry keeps its
// code packed into its item data, first letter in the low byte.
#include <QComboBox>

#include "base/Chaine.h"

class CCountryCombo : public QComboBox {
 public:
  explicit CCountryCombo(QWidget* parent = nullptr);

  // Adds the four entries.
  void Fill();
  // Selects the entry of `code`, trimmed and normalised as written
  // ("FR" and the overseas codes "FRA", "ES" "ESP", "CH" "CHE"), then
  // matched without case: its row, or -1 with nothing selected.
  int SelectCountry(const Chaine& code);
  // The code of the selected entry (empty when none is): as stored with
  // `stored`, else "FR", "ES" or "CH" for the three countries.
  Chaine GetCountry(bool stored) const;
  // The code of entry `row`; empty for -1.
  Chaine GetCountryCode(int row) const;

  // The item data of a code of up to three letters, and back.
  static int PackCode(const Chaine& code);
  static Chaine UnpackCode(int data);
};
