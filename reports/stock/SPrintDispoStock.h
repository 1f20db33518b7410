#pragma once
// The stock availability report: for each article managed in stock that
// passes the criteria, its stock and how it will move with the open
// customer and supplier orders due up to a planned delivery date, each
// line with the quantity available after it. Per depot (sections 0 and 7
// frame each depot's list) or all depots together; grouped by generic
// article when ordered by article or generic code. The report only reads.
//
// Sections of the model "Articles!Dispo": 0 depot header, 1 article with
// its statistics, 2 before its first order line, 3 a customer order line,
// 4 a supplier order line, 5 the article's order totals, 6 a generic
// article's summed statistics, 7 the depot's totals. The options rubric
// "Dispo" holds the planned date and, as each section plays, the four
// running quantities.
#include <memory>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"
#include "reports/stock/SPrintInventaire.h"

class CCondition;

#pragma pack(push, 1)
struct DispoStockOptions {
  sDate dateLivraison;
  SCritereArticle article;
  char depotDe[5];
  char depotA[5];
  // Written before each section is played.
  double disponible;  // the projected available quantity
  double reserve;     // remaining on a customer order line, or the article's total
  double aVenir;      // remaining on a supplier order line, or the article's total
  double commande;    // ordered on a customer order line, or the article's total
};
#pragma pack(pop)

class SPrintDispoStock : public SPrintOption {
 public:
  enum { sectionDepot = 0, sectionArticle = 1, sectionLignes = 2, sectionClient = 3, sectionFournisseur = 4,
         sectionTotalArticle = 5, sectionGenerique = 6, sectionTotalDepot = 7 };

  SPrintDispoStock();

  DispoStockOptions m_options{};
  std::shared_ptr<CCondition> m_articleCondition;

  EDate GetDateLivraison() const { return EDate(m_options.dateLivraison); }

  // The report call-back: 0 when the report ran to its end, 1 when a
  // section failed or the run was cancelled.
  static int Callback(SReport* handle);

 private:
  int Play(SReport* handle);
};
