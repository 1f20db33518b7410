// The in-store bar codes of price and weight labels (EAN-13).
#include "business/catalogue/EtiquetteCodeBarre.h"

#include <cstdlib>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "data/Rounding.h"

namespace {

constexpr RegleEtiquette kRegles[] = {
    {{"020"}, 3, 4, true, 7, 5, 2, true, 2, 0, nullptr},
    {{"290"}, 3, 4, false, 7, 5, 0, false, 4, 0, nullptr},
    {{"02", "22", "24", "26", "28"}, 2, 5, true, 7, 5, 2, true, 2, 3, "28"},
    {{"21", "23", "27", "29", "25"}, 2, 5, false, 7, 5, 0, false, 4, 5, "25"},
    {{"378", "379"}, 3, 5, true, 8, 4, 2, false, 1, 0, nullptr},
    {{"20"}, 2, 5, true, 7, 5, 2, false, 6, 0, nullptr},
};
constexpr double kTauxFranc = 6.55957;

}  // namespace

const RegleEtiquette* TrouverRegleEtiquette(const std::string& code, const char*& prefixe) {
  for (const RegleEtiquette& regle : kRegles)
    for (const char* p : regle.prefixes)
      if (p && code.compare(0, std::strlen(p), p) == 0) {
        prefixe = p;
        return &regle;
      }
  return nullptr;
}

double LireValeurEtiquette(const std::string& code, const RegleEtiquette& regle) {
  std::string chiffres = code.substr(regle.debutValeur, regle.lgValeur);
  const size_t decimales = static_cast<size_t>(regle.decimales);
  if (decimales > 0 && chiffres.size() > decimales) chiffres.insert(chiffres.size() - decimales, 1, '.');
  double valeur = std::atof(chiffres.c_str());
  if (regle.francs) {
    valeur /= kTauxFranc;
    RoundToDecimals(valeur, 2);
  }
  return valeur;
}

bool CArticle::IsEAN13Valide(const Chaine& code) {
  if (code.GetLength() != 13) return false;
  int somme = 0;
  for (int i = 0; i < 13; ++i) {
    const char c = code[i];
    if (c < '0' || c > '9') return false;
    if (i < 12) somme += (c - '0') * (i % 2 ? 3 : 1);
  }
  return (10 - somme % 10) % 10 == code[12] - '0';
}

int CArticle::DecodeCodeBarre(const Chaine& code, Chaine& prefixe, Chaine& partie, double& prix, double& quantite,
                              char& cle) {
  prefixe.Empty();
  partie.Empty();
  prix = quantite = 0;
  cle = 0;
  if (!IsEAN13Valide(code)) return 0;
  const std::string texte = code.GetString();
  cle = texte[12];
  const char* p = nullptr;
  const RegleEtiquette* regle = TrouverRegleEtiquette(texte, p);
  int type = 0;
  if (regle) {
    prefixe = p;
    partie = texte.substr(regle->debutArticle, regle->lgArticle).c_str();
    (regle->prix ? prix : quantite) = LireValeurEtiquette(texte, *regle);
    type = regle->prefixeSpecial && std::strcmp(p, regle->prefixeSpecial) == 0 ? regle->typeSpecial : regle->type;
  }
  if (prix == 0 && quantite == 0) {
    prefixe.Empty();
    partie.Empty();
    cle = 0;
    return 0;
  }
  return type;
}

