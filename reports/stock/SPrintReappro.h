#pragma once
// The reorder report: for each article managed in stock, the quantity to
// order so that its virtual stock reaches its level to reorder up to,
// raised to the supplier's or the depot's reorder multiple. Per depot (a
// block per depot with its header and footer) when the depots page chose
// a range, else one line per article: with several depots the sum of what
// each depot needs, each computed with its own figures and its own open
// orders. The report only reads.
//
// Sections of the model "Articles!Réappro": 0 depot header, 1 article, 2
// family break, 3 main-supplier break, 4 location break, 5 depot footer, 6
// end of the report.
#include <cstdint>
#include <memory>

#include "base/Chaine.h"
#include "business/catalogue/CArticle.h"
#include "business/parties/CFourn.h"
#include "framework/orvasse/EDate.h"
#include "reports/framework/SPrintOption.h"

class CArticleQteReappro;
class CCondition;

class SPrintReappro : public SPrintOption {
 public:
  enum { sectionDepot = 0, sectionArticle = 1, sectionFamille = 2, sectionFournisseur = 3, sectionLocalisation = 4,
         sectionFinDepot = 5, sectionFin = 6 };
  // The virtual stock taken into account (Part of the quantity computation).
  enum { modeVirtuel = 0, modeClients = 1, modeFournisseurs = 2, modeStock = 3, modeVirtuelComposants = 4,
         modeClientsComposants = 5, modeFournisseursComposants = 6 };

  SPrintReappro();
  ~SPrintReappro() override;

  // The article criteria (the article and generic-article pages).
  CArticle::Selection m_articles;
  std::shared_ptr<CCondition> m_articleCondition;
  // The supplier criteria and their saved filter; the test applies only
  // once the supplier page was shown.
  SupplierFilter m_fournisseurs;
  std::shared_ptr<CCondition> m_supplierCondition;
  bool m_testFournisseur = false;
  // The collection bounds (code, then designation); the test applies only
  // once the collection page was shown.
  bool m_testCollection = false;
  Chaine m_collectionDe, m_collectionA, m_collectionLibelleDe, m_collectionLibelleA;
  uint8_t m_mode = modeVirtuel;
  // The sales of the period lower the virtual stock.
  bool m_periodeVentes = false;
  bool m_nonFacturables = false;
  bool m_sommeil = false;
  EDate m_debut, m_fin;
  // The depot range of the per-depot mode; both empty: the whole dossier.
  Chaine m_depotDe, m_depotA;

  // The article table of the run, whose open-order quantities are kept per
  // document type and depot for the run.
  CArticleQteReappro& Articles();

  // The report call-back: 0 when the report ran to its end, 1 when a
  // section failed or the run was cancelled.
  static int Callback(SReport* handle);

 private:
  int Play(SReport* handle);
  std::unique_ptr<CArticleQteReappro> m_table;
};
