#pragma once
// The in-store bar codes of price and weight labels (EAN-13): the rule a
// code begins with and the price or quantity it carries.
#include <string>

// The prefix tables of price and weight labels, tried in order.
struct RegleEtiquette {
  const char* prefixes[5];
  int debutArticle, lgArticle;
  bool prix;  // else a quantity
  int debutValeur, lgValeur;
  int decimales;  // digits after the inserted point
  bool francs;
  int type, typeSpecial;
  const char* prefixeSpecial;
};

// The rule and prefix a valid code begins with; null when none.
const RegleEtiquette* TrouverRegleEtiquette(const std::string& code, const char*& prefixe);
// The price or quantity of `code` by `regle`.
double LireValeurEtiquette(const std::string& code, const RegleEtiquette& regle);
