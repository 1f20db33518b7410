#include "management/referenceviews/CFormuleCoeff.h"

#include <algorithm>
#include <string>

#include "base/EResources.h"
#include "business/catalogue/CFormulaParser.h"
#include "data/Rounding.h"

namespace {
constexpr unsigned kErreur = 64870;  // "Erreur: %s"
}

CFormuleCoeff::Resultat CFormuleCoeff::Evaluer(const Chaine& formula, double a, double b, double c, int decimals) {
  Resultat r;
  CFormulaParser parser;
  parser.SetVariable(1, a);
  parser.SetVariable(2, b);
  parser.SetVariable(3, c);
  Chaine texte = formula;
  int position = 0;
  Chaine erreur;
  const double valeur = parser.EvaluateFormula(texte, 1, position, erreur, true);
  if (position != 0) {
    r.message = erreur;
    r.erreur = true;
    r.selectionDebut = std::max(0, position - 1);
    r.selectionFin = r.selectionDebut + 1;
  } else if (!erreur.IsEmpty()) {
    Chaine format(kErreur, FindResourceModule("referenceviews"));
    r.message.Format(format.GetString(), erreur.GetString());
    r.erreur = true;
  } else {
    double arrondi = valeur;
    RoundToDecimals(arrondi, decimals);
    r.valeur = arrondi;
    r.message.Format("%.*f", decimals, arrondi);
  }
  return r;
}

bool CFormuleCoeff::Inserer(Chaine& formula, int debut, int fin, const Chaine& texte, Chaine& refus) {
  std::string s(formula.GetString());
  const int n = static_cast<int>(s.size());
  if (debut > fin) std::swap(debut, fin);
  debut = std::clamp(debut, 0, n);
  fin = std::clamp(fin, 0, n);
  s.replace(static_cast<size_t>(debut), static_cast<size_t>(fin - debut), texte.GetString());
  const Chaine resultat(s.c_str());
  if (!Tient(resultat, refus)) return false;
  formula = resultat;
  return true;
}

bool CFormuleCoeff::Tient(const Chaine& formula, Chaine& refus) {
  if (formula.GetLength() <= kLongueurMax) return true;
  Chaine format;
  format.LoadString(kFormuleTropLongue);
  refus.Format(format.GetString(), kLongueurMax);
  return false;
}
