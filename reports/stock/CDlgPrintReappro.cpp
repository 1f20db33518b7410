#include "reports/stock/CDlgPrintReappro.h"

#include <QAbstractButton>
#include <algorithm>

#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/LigneComp.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/stock/ArticleSort.h"
#include "reports/stock/SPrintReappro.h"

namespace {

// Whether documents of `type` hold component lines.
bool ComposantsDuType(uint8_t type) {
  EDataTable composants(dict::LigneComp::kTableId, nullptr);
  composants.SetKeyRange(0, &type, 1, nullptr, 0);
  return composants.GetFirst(0) >= 0;
}

}  // namespace

CDlgPrintReappro::CDlgPrintReappro(SPrintReappro* provider, QWidget* parent)
    : CPrintDlg(dict::Article::kTableId, provider, 0, parent), m_provider(provider) {
  // The criteria start empty.
  provider->m_articles = CArticle::Selection();
  provider->m_fournisseurs = SupplierFilter();
  m_general = new COptionReappro;
  m_articles = new COptionArticle;
  m_suppliers = new COptionFournisseur;
  AddOptionPage(m_general);
  AddOptionPage(m_articles);
  AddOptionPage(m_suppliers);
  if (AxesInUse(0) > 0) {
    m_generic = new COptionArticleGenerique;
    AddOptionPage(m_generic);
  }
  m_collections = new COptionCollection;
  AddOptionPage(m_collections);
  if (COptionPrintDepots::HasSeveralDepots()) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
  SetReportName(FromQString(LoadText(kStringReportName) + LoadText(kStringTitle)));
  setWindowTitle(ToQString(GetReportName()));
}

bool CDlgPrintReappro::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  if (m_depots) m_depots->SetDepotKey(GetReportName());
  return true;
}

uint8_t CDlgPrintReappro::ModeOf(int choice) {
  if (choice == COptionReappro::IDC_CURRENT) return SPrintReappro::modeStock;
  const bool clients = choice == COptionReappro::IDC_VIRTUAL || choice == COptionReappro::IDC_CUSTOMER_ORDERS;
  const bool fournisseurs = choice == COptionReappro::IDC_VIRTUAL || choice == COptionReappro::IDC_SUPPLIER_ORDERS;
  // The stored order quantities leave out the components of the orders
  // that count: with such lines the documents are read instead.
  bool composants = false;
  EDataTable tous(dict::LigneComp::kTableId, nullptr);
  if (tous.GetFirst(0) >= 0) {
    if (clients)
      composants = ComposantsDuType(21);
    else if (fournisseurs)
      composants = ComposantsDuType(10);
  }
  const uint8_t mode = choice == COptionReappro::IDC_VIRTUAL        ? SPrintReappro::modeVirtuel
                       : choice == COptionReappro::IDC_CUSTOMER_ORDERS ? SPrintReappro::modeClients
                                                                        : SPrintReappro::modeFournisseurs;
  return composants ? static_cast<uint8_t>(mode + 4) : mode;
}

bool CDlgPrintReappro::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  if (!CheckSavedCriteria(*this)) return false;
  SPrintReappro& p = *m_provider;
  CArticle::Selection& a = p.m_articles;
  a.statut = -1;
  p.m_periodeVentes = m_general->Control(COptionReappro::IDC_SALES)->isChecked();
  p.m_nonFacturables = m_general->Control(COptionReappro::IDC_NOT_INVOICEABLE)->isChecked();
  p.m_sommeil = m_general->Control(COptionReappro::IDC_DORMANT)->isChecked();
  p.m_debut = m_general->GetStart();
  p.m_fin = m_general->GetEnd();
  p.m_articleCondition.reset();
  if (m_articles->IsShown()) {
    a.codeDe = m_articles->GetBound(COptionArticle::rangeCode, false);
    a.codeA = m_articles->GetBound(COptionArticle::rangeCode, true);
    a.designationDe = m_articles->GetBound(COptionArticle::rangeDesignation, false);
    a.designationA = m_articles->GetBound(COptionArticle::rangeDesignation, true);
    a.familleDe = m_articles->GetBound(COptionArticle::rangeFamily, false);
    a.familleA = m_articles->GetBound(COptionArticle::rangeFamily, true);
    a.statut = m_articles->GetEtat();
    p.m_articleCondition = m_articles->GetCondition();
  }
  p.m_testFournisseur = m_suppliers->IsShown();
  if (p.m_testFournisseur) {
    p.m_fournisseurs = m_suppliers->GetFilter();
    p.m_supplierCondition = m_suppliers->GetCondition();
  }
  if (m_generic && m_generic->IsShown()) {
    a.genericDe = m_generic->GetBound(COptionArticleGenerique::rangeCode, false);
    a.genericA = m_generic->GetBound(COptionArticleGenerique::rangeCode, true);
    const int axes = AxesInUse(0);
    const COptionArticleGenerique::Range ranges[] = {COptionArticleGenerique::rangeAxis1,
                                                     COptionArticleGenerique::rangeAxis2,
                                                     COptionArticleGenerique::rangeAxis3};
    for (int n = 0; n < std::min(axes, 3); ++n) {
      a.gammeDe[n] = m_generic->GetBound(ranges[n], false);
      a.gammeA[n] = m_generic->GetBound(ranges[n], true);
    }
  }
  p.m_testCollection = m_collections->IsShown();
  if (p.m_testCollection) {
    p.m_collectionDe = m_collections->GetBound(COptionCollection::rangeCode, false);
    p.m_collectionA = m_collections->GetBound(COptionCollection::rangeCode, true);
    p.m_collectionLibelleDe = m_collections->GetBound(COptionCollection::rangeLabel, false);
    p.m_collectionLibelleA = m_collections->GetBound(COptionCollection::rangeLabel, true);
  }

  // The key range of the chosen order, by its first segments.
  sKeyRange& range = p.KeyRange();
  range.key = std::max(GetSortKeyNumber(), 0);
  ArticleSortCriteria criteria;
  criteria.etat = a.statut;
  criteria.codeDe = a.codeDe;
  criteria.codeA = a.codeA;
  criteria.designationDe = a.designationDe;
  criteria.designationA = a.designationA;
  criteria.familleDe = a.familleDe;
  criteria.familleA = a.familleA;
  criteria.fournisseur = true;
  criteria.fournisseurDe = Chaine(p.m_fournisseurs.codeDe, sizeof p.m_fournisseurs.codeDe, true);
  criteria.fournisseurA = Chaine(p.m_fournisseurs.codeA, sizeof p.m_fournisseurs.codeA, true);
  criteria.barcode = ArticleSortCriteria::barcodeFromOne;
  p.m_sortFieldId = static_cast<int>(ArticleSortRange(GetSortIndex(), criteria, range, p.m_bounded));

  p.m_depotDe = p.m_depotA = Chaine();
  if (m_depots) m_depots->GetBounds(p.m_depotDe, p.m_depotA);
  p.m_mode = ModeOf(m_general->GetStockChoice());
  return true;
}
