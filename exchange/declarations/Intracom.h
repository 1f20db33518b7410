#pragma once
// The "INTRACOM" file of an exchange-of-goods declaration: one header line
// and one line per declaration line, 136 characters each in the program's
// single-byte code page, ended by carriage return and line feed. Texts are
// cut to their field; a text holding a control character is written as
// blanks of its width; numbers are rounded to whole units and zero-filled
// by hand, whatever the C library's printf does.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"

class ETextSink;

namespace intracom {

inline constexpr int kLongueurLigne = 136;
enum : uint8_t { kFluxIntroduction = 0, kFluxExpedition = 1 };

struct Entete {
  Chaine code;            // the company's four-character declaration code
  EDate debutPeriode;     // first day of the declared period
  uint8_t flux = kFluxIntroduction;
  int niveau = 3;         // obligation level, one digit
  EDate dateDeclaration;
  Chaine siret;
  Chaine texte236;        // the company identity's texts
  Chaine texte216;
  Chaine nom;             // the declaration's name
};

struct Ligne {
  uint8_t flux = kFluxIntroduction;
  bool simplifiee = false;  // an expedition below the threshold
  int32_t compteur = 0;     // the company's counter of validated declarations
  int32_t numero = 0;
  Chaine siren;
  Chaine departement;
  int32_t modeTransport = 0;
  Chaine pays;              // partner country
  int nature = 0;
  double valeur = 0;
  Chaine conditions;        // delivery terms
  int32_t place = 0;        // delivery place number
  int regime = 0;
  Chaine nomenclature;
  double masse = 0;
  double valeurStatistique = 0;
  double unites = 0;
  Chaine paysOrigine;
  Chaine tva;               // partner's VAT number
  EDate date;               // of the source invoice line
};

// The company's SIREN for the lines: the last nine characters of its VAT
// number cleaned to letters and digits when it has at least 13; else empty.
Chaine SirenDeTVA(const Chaine& tvaNettoyee);

// The lines as they go to the file, without their end. False, `out`
// unchanged, when a number does not fit its field.
bool LigneEntete(const Entete& entete, std::string& out);
bool LigneDetail(const Ligne& ligne, std::string& out);

// The whole file through `sink` (open); false, with nothing committed, when a
// line cannot be made or a write fails. The sink is committed on success.
bool Ecrire(ETextSink& sink, const Entete& entete, const std::vector<Ligne>& lignes);

}  // namespace intracom
