#pragma once
// The portfolios of open orders and quotes: the lines of customer orders
// (21), supplier orders (10) or customer quotes (20) of a period, grouped
// by the chosen order, by depot and by currency, with a total per group.
// Totals are line records used as accumulators: a total section plays
// with the accumulator copied into the line rubric, the line read put
// back after it. The reports only read.
//
// Sections, customer orders: 0 depot header, 1 a line, 10 a component
// line, 2 currency total, 3 article, 4 delivery date, 5 customer, 6 sales
// representative, 7 document date, 8 generic article footers, 9 depot
// footer. Supplier orders and quotes: 0, 1, 2, then 3 article, 4 delivery
// date, 5 party, 6 document date, 7 generic article, 8 depot footer.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "business/catalogue/CArticle.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/parties/CClient.h"
#include "business/parties/CFourn.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class CCondition;
class CDevises;
class CPiece;
class SPrintPortefeuille;

// The order lines a portfolio keeps, tested through the provider set as
// the table's filter context (none: every line).
class CLigneEtatComCli : public CLigne {
 public:
  bool IsInFilter() override;
};
class CLigneEtatComFrn : public CLigneEtatComCli {};
class CLigneEtatDevis : public CLigneEtatComCli {};
class CLigneCompEtatComCli : public CLigneComp {
 public:
  bool IsInFilter() override;
};

#pragma pack(push, 1)
// The options rubric of the portfolios, named after the model family.
struct PortefeuilleOptions {
  sDate debut, fin, livraisonDebut, livraisonFin;
  uint8_t nonLivrees, soldees, toutes, detail, composants;
  int16_t etatDevis;  // -1: every state
};
#pragma pack(pop)

class SPrintPortefeuille : public SPrintOption {
 public:
  enum { sectionDepot = 0, sectionLigne = 1, sectionDevise = 2, sectionComposant = 10 };

  // `type`: 21, 10 or 20.
  explicit SPrintPortefeuille(uint8_t type);
  ~SPrintPortefeuille() override;

  uint8_t GetType() const { return m_type; }
  bool IsClient() const { return m_type != 10; }

  // The document period and the delivery period; an invalid bound is open.
  EDate m_debut, m_fin, m_livraisonDebut, m_livraisonFin;
  CArticle::Selection m_articles;
  std::shared_ptr<CCondition> m_articleCondition;
  bool m_articlePage = false;
  // The party criteria of the customer or supplier page, its saved filter.
  ClientFilter m_clients;
  SupplierFilter m_fournisseurs;
  std::shared_ptr<CCondition> m_partyCondition;
  bool m_partyPage = false;
  // "&Non livrées", "&Soldées", "&Toutes"; the detail; customers only:
  // "Simples et &Composants".
  bool m_nonLivrees = true, m_soldees = false, m_toutes = false;
  bool m_detail = true;
  bool m_composants = false;
  // Quotes: the state asked when the filter is on.
  bool m_filtreEtat = false;
  uint8_t m_etat = 0;
  // The depot range; both empty: no depot grouping.
  Chaine m_depotDe, m_depotA;

  // Whether the line record `ligne` (of the line table, or of the
  // component-line table with `composant`) is one the report keeps: its
  // document read into the provider's document table.
  bool Retenue(const uint8_t* ligne, bool composant);

  // The report call-back: 0 when the report ran to its end, 1 when a
  // section failed or the run was cancelled.
  static int Callback(SReport* handle);

  // The break section of the order's segment `field` (a line variable's
  // dictionary id); -1 for a field that has none.
  int BreakSection(uint32_t field) const;
  int DepotFooter() const { return IsClient() && m_type != 20 ? 9 : 8; }

 private:
  int Play(SReport* handle);
  int PlayComposants(SReport* handle);
  bool ArticleRetenu(const uint8_t* ligne);
  bool TiersRetenu(const Chaine& code);

  uint8_t m_type;
  std::unique_ptr<CPiece> m_pieces;
  std::unique_ptr<CDevises> m_devises;
  std::unique_ptr<CClient> m_tableClients;
  std::unique_ptr<CFourn> m_tableFournisseurs;
  std::unique_ptr<CArticle> m_tableArticles;
  std::unique_ptr<CLigneEtatComCli> m_lignes;
  std::unique_ptr<CLigneCompEtatComCli> m_composantsTable;
};

class SPrintCommandesClient : public SPrintPortefeuille {
 public:
  SPrintCommandesClient() : SPrintPortefeuille(21) {}
};
class SPrintCommandesFourn : public SPrintPortefeuille {
 public:
  SPrintCommandesFourn() : SPrintPortefeuille(10) {}
};
class SPrintDevis : public SPrintPortefeuille {
 public:
  SPrintDevis() : SPrintPortefeuille(20) {}
};
