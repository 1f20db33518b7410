#include "exchange/declarations/Intracom.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/quenti/ETextSink.h"

namespace intracom {
namespace {

bool IntracomHasControl(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// A text cut to `width` and padded with spaces, on the right (`gauche`) or
// on the left; blanks when what would be written holds a control character.
void IntracomTexte(std::string& out, const Chaine& text, size_t width, bool gauche) {
  const size_t length = std::min(static_cast<size_t>(text.GetLength()), width);
  const char* bytes = text.GetString();
  if (IntracomHasControl(bytes, length)) {
    out.append(width, ' ');
    return;
  }
  if (!gauche) out.append(width - length, ' ');
  out.append(bytes, length);
  if (gauche) out.append(width - length, ' ');
}

// A whole number of `width` characters, zero-filled after its sign; false
// when it does not fit.
bool IntracomNombre(std::string& out, double value, size_t width) {
  if (!std::isfinite(value)) return false;
  const double rounded = std::round(value);
  if (std::fabs(rounded) >= 1e18) return false;
  const long long whole = static_cast<long long>(rounded);
  const unsigned long long magnitude = whole < 0 ? 0ull - static_cast<unsigned long long>(whole) : whole;
  std::string digits = std::to_string(magnitude);
  const size_t sign = whole < 0 ? 1 : 0;
  if (digits.size() + sign > width) return false;
  if (sign) out += '-';
  out.append(width - sign - digits.size(), '0');
  out += digits;
  return true;
}

// A whole number right-aligned in `width` spaces; false when it does not fit.
bool IntracomNombreAligne(std::string& out, long long value, size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() > width) return false;
  out.append(width - digits.size(), ' ');
  out += digits;
  return true;
}

Chaine IntracomDebut(const EDate& date, int format, int width) {
  Chaine text = date.DateToString(format);
  return text.Left(width);
}

char IntracomFlux(uint8_t flux) { return flux == kFluxExpedition ? '2' : '1'; }

}  // namespace

Chaine SirenDeTVA(const Chaine& tvaNettoyee) {
  const int length = tvaNettoyee.GetLength();
  return length >= 13 ? tvaNettoyee.Right(9) : Chaine();
}

bool LigneEntete(const Entete& e, std::string& out) {
  if (e.niveau < 0 || e.niveau > 9) return false;
  std::string line;
  line.reserve(kLongueurLigne);
  line += "INTRACOM";
  IntracomTexte(line, e.code, 4, false);
  IntracomTexte(line, IntracomDebut(e.debutPeriode, EDate::formatMonthDayYear, 2), 2, false);
  line += IntracomFlux(e.flux);
  line += static_cast<char>('0' + e.niveau);
  line.append(7, ' ');
  IntracomTexte(line, IntracomDebut(e.dateDeclaration, EDate::formatMonthDayYear, 2), 2, false);
  IntracomTexte(line, IntracomDebut(e.dateDeclaration, EDate::formatYearMonthDay, 2), 2, false);
  IntracomTexte(line, e.siret, 14, false);
  IntracomTexte(line, e.texte236, 20, false);
  IntracomTexte(line, e.texte216, 20, false);
  IntracomTexte(line, e.nom, 20, false);
  line.append(35, ' ');
  out = std::move(line);
  return true;
}

bool LigneDetail(const Ligne& l, std::string& out) {
  const bool s = l.simplifiee;
  std::string line;
  line.reserve(kLongueurLigne);
  line.append(4, ' ');
  line += IntracomFlux(l.flux);
  line += ' ';
  if (!IntracomNombre(line, l.compteur, 6) || !IntracomNombre(line, l.numero, 6)) return false;
  line.append(6, ' ');
  IntracomTexte(line, l.siren, 9, true);
  line.append(5, ' ');
  if (s || l.departement.IsEmpty())
    line.append(2, ' ');
  else
    IntracomTexte(line, l.departement, 2, true);
  if (s || l.modeTransport == 0) {
    line += ' ';
  } else {
    if (l.modeTransport < 0 || l.modeTransport > 9) return false;
    line += static_cast<char>('0' + l.modeTransport);
  }
  if (s || l.pays.IsEmpty()) {
    line.append(3, ' ');
  } else {
    IntracomTexte(line, l.pays, 2, true);
    line += ' ';
  }
  if (s || l.nature == 0) {
    line.append(2, ' ');
  } else if (l.nature < 0 || !IntracomNombre(line, l.nature, 2)) {
    return false;
  }
  if (!IntracomNombre(line, l.valeur, 11)) return false;
  if (s || l.place == 0) {
    line.append(4, ' ');
  } else {
    if (l.place < 0 || l.place > 9) return false;
    IntracomTexte(line, l.conditions, 3, true);
    line += static_cast<char>('0' + l.place);
  }
  if (!IntracomNombreAligne(line, l.regime, 2)) return false;
  line += s ? '4' : '1';
  if (s) {
    line.append(8 + 1 + 10 + 11 + 10, ' ');
  } else {
    IntracomTexte(line, l.nomenclature, 8, true);
    line += ' ';
    if (!IntracomNombre(line, l.masse, 10) || !IntracomNombre(line, l.valeurStatistique, 11) ||
        !IntracomNombre(line, l.unites, 10))
      return false;
  }
  if (s)
    line.append(2, ' ');
  else
    IntracomTexte(line, l.flux == kFluxIntroduction ? l.paysOrigine : l.pays, 2, true);
  line += ' ';
  Chaine tva = l.tva;
  tva.KeepAlphaNum();
  IntracomTexte(line, tva, 14, true);
  line.append(2, ' ');
  IntracomTexte(line, IntracomDebut(l.date, EDate::formatMonthYearFile, 6), 6, true);
  line.append(7, ' ');
  if (line.size() != static_cast<size_t>(kLongueurLigne)) return false;
  out = std::move(line);
  return true;
}

bool Ecrire(ETextSink& sink, const Entete& entete, const std::vector<Ligne>& lignes) {
  std::string line;
  if (!LigneEntete(entete, line)) {
    sink.Discard();
    return false;
  }
  sink.WriteLine(line);
  for (const Ligne& l : lignes) {
    if (!LigneDetail(l, line)) {
      sink.Discard();
      return false;
    }
    sink.WriteLine(line);
  }
  return sink.Commit();
}

}  // namespace intracom
