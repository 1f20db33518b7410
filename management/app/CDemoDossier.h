#pragma once
// CDemoDossier: the demonstration dossier that the back office and the
// register open on their first run: "Demonstration" in the program's data
// folder, made from the program's dictionary with its company record and
// what a first look at a shop needs: families, articles with prices and
// bar codes, an article weighed at the shop's scale, customers, one of them
// holding the shop's loyalty card, the payment modes of a French shop, a
// register with its depot and a salesperson.
#include <vector>

#include "base/Chaine.h"

class ESchema;

class CDemoDossier {
 public:
  // The dossier's parameter file, made first when it does not exist: in a
  // folder beside it, then moved into place whole, so that a failed run
  // leaves no half-made dossier. Empty, and a message said, when it cannot
  // be made.
  static Chaine Ensure();
  // Where the dossier lies: "<folder 0>/Demonstration/Demonstration.fenk".
  static Chaine GetPath();
  // True when `path` is the parameter file of the demonstration dossier.
  static bool IsDemo(const Chaine& path);

  // Writes the company record of the new dossier, then its content, all
  // of it in one transaction: nothing is written when a record fails.
  static bool InitCompany(ESchema& schema);

  // What the dossier holds, for the programs and their checks.
  struct SArticle {
    const char* code;
    const char* designation;
    const char* famille;
    double prixTTC;
    int codeTVA;       // the company's VAT code: 1 (20 %), 3 (5.5 %)
    // An EAN-13 in the restricted range "04"; for an article weighed at the
    // scale, its scale code: the article part (5 digits) of the weight
    // labels, which the article's bar-code key finds.
    const char* ean;
    bool pese = false;  // weighed at the scale, its price by the kilogram
  };
  static const std::vector<SArticle>& Articles();
  // The cash mode and the default customer, which the company's record
  // brings, and the salesperson.
  static constexpr const char* kModeEspeces = "ES";
  static constexpr const char* kClientDivers = "DIV001";
  static constexpr const char* kVendeur = "MD";
  // The shop's loyalty programme by points (a point for each euro spent, a
  // voucher once the threshold is reached) and the customer holding its
  // card, with the card's bar code.
  static constexpr const char* kClientFidele = "MARTIN";
  static constexpr const char* kCarteFidelite = "0400000010014";
  static constexpr double kFideliteEurosParPoint = 1;
  static constexpr double kFideliteSeuil = 100;
  static constexpr double kFideliteBon = 5;
};
