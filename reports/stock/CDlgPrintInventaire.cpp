#include "reports/stock/CDlgPrintInventaire.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/stock/ArticleSort.h"
#include "reports/stock/SPrintInventaire.h"

namespace A = dict::Article;

namespace {

constexpr unsigned kPeriodControls =
    CPrintDefaultPage::hasAscending | CPrintDefaultPage::hasDynamicSort | CPrintDefaultPage::hasModel;

QCheckBox* NewStockNulBox(QWidget* page, QVBoxLayout* layout) {
  auto* box = new QCheckBox(ToQString(Chaine("&Imprimer les articles avec un stock nul")), page);
  box->setObjectName(QStringLiteral("ctl%1").arg(COptionPeriodeEtatStock::IDC_STOCK_NUL));
  layout->addWidget(box);
  return box;
}

template <size_t N>
void Copy(char (&to)[N], const Chaine& text) {
  std::memset(to, 0, N);
  std::strncpy(to, text.GetString(), N - 1);
}

}  // namespace

// --- the period pages ---------------------------------------------------------------------

COptionPeriodeEtatStockMensuelle::COptionPeriodeEtatStockMensuelle(CDlgPrintInventaire* dialog, QWidget* parent)
    : COptionPeriodeMensuelle(IDD, ToQString(Chaine("Général")), parent, kPeriodControls), m_owner(dialog) {
  m_stockNul = NewStockNulBox(this, GetLayout());
  m_advanced = new QPushButton(ToQString(Chaine("Mode avancé...")), this);
  m_advanced->setObjectName(QStringLiteral("ctl%1").arg(IDC_ADVANCED));
  GetLayout()->addWidget(m_advanced);
  connect(m_advanced, &QPushButton::clicked, this, [this] { OnModeAvance(); });
}

void COptionPeriodeEtatStockMensuelle::OnModeAvance() {
  if (m_owner) m_owner->SwitchToAdvanced();
}

bool COptionPeriodeEtatStockMensuelle::IsStockNul() const { return m_stockNul->isChecked(); }

COptionPeriodeEtatStock::COptionPeriodeEtatStock(QWidget* parent)
    : COptionPeriode(IDD, ToQString(Chaine("Général")), kPeriodControls, parent) {
  m_stockNul = NewStockNulBox(this, GetLayout());
}

bool COptionPeriodeEtatStock::IsStockNul() const { return m_stockNul->isChecked(); }

// --- CDlgPrintInventaire ------------------------------------------------------------------

CDlgPrintInventaire::CDlgPrintInventaire(SPrintInventaire* provider, QWidget* parent)
    : CPrintDlg(A::kTableId, provider, 0, parent), m_provider(provider) {
  // The period and the article criteria start empty.
  const SCritereFourn suppliers = provider->m_options.fournisseur;
  provider->m_options = EtatStockOptions{};
  provider->m_options.fournisseur = suppliers;
  provider->m_options.article.nature = -1;
  m_monthlyPage = new COptionPeriodeEtatStockMensuelle(this);
  // Periods cut inside months only with figures that follow their days.
  if (!CutsMonths()) m_monthlyPage->GetAdvancedButton()->hide();
  AddOptionPage(m_monthlyPage);
  AddCriteriaPages();
}

void CDlgPrintInventaire::AddCriteriaPages() {
  m_articles = new COptionArticle;
  AddOptionPage(m_articles);
  m_generic = nullptr;
  m_collections = nullptr;
  if (AxesInUse(0) > 0) {
    m_generic = new COptionArticleGenerique;
    AddOptionPage(m_generic);
    m_collections = new COptionCollection;
    m_collections->m_hideLabels = true;
    AddOptionPage(m_collections);
  }
  m_suppliers = new COptionFournisseur;
  AddOptionPage(m_suppliers);
  m_depots = nullptr;
  if (COptionPrintDepots::HasSeveralDepots()) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
}

CPrintDefaultPage* CDlgPrintInventaire::GetPeriodPage() const {
  return m_monthly ? static_cast<CPrintDefaultPage*>(m_monthlyPage) : m_advancedPage;
}

bool CDlgPrintInventaire::OnInitDialog() {
  SetReportName(FromQString(LoadText(kStringReportName) + LoadText(kStringReport)));
  setWindowTitle(ToQString(GetReportName()));
  CPrintDlg::OnInitDialog();
  BindPeriode();
  if (m_depots) m_depots->SetDepotKey(GetReportName());
  return true;
}

void CDlgPrintInventaire::BindPeriode() {
  if (m_monthly)
    m_monthlyPage->SetPeriode(&m_start, &m_end, GetReportName());
  else
    m_advancedPage->SetPeriode(&m_start, &m_end, GetReportName(), false);
  OnPeriodeModified(COptionPeriode::IDC_START);
}

bool CDlgPrintInventaire::event(QEvent* e) {
  if (EWindowMessage* message = EWindowMessage::From(e)) {
    if (message->message == CPrintDefaultPage::WM_VALUE_CHANGED) {
      OnPeriodeModified(message->wParam);
      return true;
    }
  }
  return CPrintDlg::event(e);
}

void CDlgPrintInventaire::OnPeriodeModified(intptr_t control) {
  if (control != COptionPeriode::IDC_START && control != COptionPeriode::IDC_END &&
      control != COptionPeriode::IDC_PERIOD)
    return;
  m_provider->m_options.debut = m_start.GetSDate();
  m_provider->m_options.fin = m_end.GetSDate();
  m_provider->SetModelFamily(etatstock::ModelKey(m_start, m_end, &m_provider->m_options.sur12Mois));
  if (CPrintDefaultPage* page = GetPeriodPage(); page && page->IsInitialised()) page->FillModelCombo();
}

bool CDlgPrintInventaire::CutsMonths() const {
  return !m_provider->m_statistics || m_provider->m_statistics->CutsMonths();
}

bool CDlgPrintInventaire::SwitchToAdvanced() {
  // Exclusive use is only tried here; the run takes it again for its whole
  // length.
  if (!CutsMonths() || !m_provider->m_exclusive || !m_provider->m_exclusive(true)) return false;
  const int answer = EAppServices::ShowTaskMessage(
      this, FromQString(LoadText(kStringWarning)), EAppServices::kTaskButtonOk | EAppServices::kTaskButtonCancel,
      Chaine(), EAppServices::kTaskIconInformation, EAppServices::kIdCancel);
  m_provider->m_exclusive(false);
  if (answer != EAppServices::kIdOk) return false;
  ClearOptionPages();
  m_advancedPage = new COptionPeriodeEtatStock;
  AddOptionPage(m_advancedPage);
  AddCriteriaPages();
  ActivatePage(m_advancedPage);
  m_monthly = false;
  BindPeriode();
  return true;
}

bool CDlgPrintInventaire::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  SPrintInventaire& p = *m_provider;
  EtatStockOptions& o = p.m_options;
  o.article.nature = -1;
  p.m_stockNul = m_monthly ? m_monthlyPage->IsStockNul() : m_advancedPage->IsStockNul();
  p.m_advanced = !m_monthly;
  if (m_monthly) etatstock::WholeMonths(m_start, m_end);
  o.debut = m_start.GetSDate();
  o.fin = m_end.GetSDate();
  p.SetModelFamily(etatstock::ModelKey(m_start, m_end, &o.sur12Mois));
  etatstock::ReadArticlePages(o.article, m_articles, m_generic, p);
  if (m_suppliers->IsShown()) {
    p.m_supplierFilter = true;
    p.m_supplierCriteria = m_suppliers->GetFilter();
    const SupplierFilter& f = p.m_supplierCriteria;
    std::memcpy(o.fournisseur.codeDe, f.codeDe, sizeof f.codeDe);
    std::memcpy(o.fournisseur.codeA, f.codeA, sizeof f.codeA);
    std::memcpy(o.fournisseur.nomDe, f.nomDe, sizeof f.nomDe);
    std::memcpy(o.fournisseur.nomA, f.nomA, sizeof f.nomA);
    std::memcpy(o.fournisseur.cpDe, f.cpDe, sizeof f.cpDe);
    std::memcpy(o.fournisseur.cpA, f.cpA, sizeof f.cpA);
    std::memcpy(o.fournisseur.familleDe, f.familleDe, sizeof f.familleDe);
    std::memcpy(o.fournisseur.familleA, f.familleA, sizeof f.familleA);
    o.fournisseur.etat = f.etat;
  }
  if (m_collections && m_collections->IsShown()) {
    Copy(o.article.collectionDe, m_collections->GetBound(COptionCollection::rangeCode, false));
    Copy(o.article.collectionA, m_collections->GetBound(COptionCollection::rangeCode, true));
    p.m_collectionFilter = true;
  }
  p.m_depotFrom = p.m_depotTo = Chaine();
  if (m_depots) m_depots->GetBounds(p.m_depotFrom, p.m_depotTo);

  etatstock::SetArticleSortRange(p, GetSortKeyNumber(), GetSortIndex(), o.article);
  return true;
}

namespace etatstock {

void ReadArticlePages(SCritereArticle& c, COptionArticle* articles, COptionArticleGenerique* generic,
                      SPrintOption& provider) {
  if (articles && articles->IsShown()) {
    Copy(c.codeDe, articles->GetBound(COptionArticle::rangeCode, false));
    Copy(c.codeA, articles->GetBound(COptionArticle::rangeCode, true));
    Copy(c.designationDe, articles->GetBound(COptionArticle::rangeDesignation, false));
    Copy(c.designationA, articles->GetBound(COptionArticle::rangeDesignation, true));
    Copy(c.familleDe, articles->GetBound(COptionArticle::rangeFamily, false));
    Copy(c.familleA, articles->GetBound(COptionArticle::rangeFamily, true));
    c.nature = articles->GetEtat();
    provider.SetCondition(articles->GetCondition());
  }
  if (generic && generic->IsShown()) {
    Copy(c.genericDe, generic->GetBound(COptionArticleGenerique::rangeCode, false));
    Copy(c.genericA, generic->GetBound(COptionArticleGenerique::rangeCode, true));
    Copy(c.gamme1De, generic->GetBound(COptionArticleGenerique::rangeAxis1, false));
    Copy(c.gamme1A, generic->GetBound(COptionArticleGenerique::rangeAxis1, true));
    if (AxesInUse(0) >= 2) {
      Copy(c.gamme2De, generic->GetBound(COptionArticleGenerique::rangeAxis2, false));
      Copy(c.gamme2A, generic->GetBound(COptionArticleGenerique::rangeAxis2, true));
    }
    if (AxesInUse(0) >= 3) {
      Copy(c.gamme3De, generic->GetBound(COptionArticleGenerique::rangeAxis3, false));
      Copy(c.gamme3A, generic->GetBound(COptionArticleGenerique::rangeAxis3, true));
    }
  }
}

void SetArticleSortRange(SPrintOption& p, int keyNumber, const EIxIndex* index, const SCritereArticle& c) {
  // The key range of the chosen sort, by the field of its first segment.
  sKeyRange& range = p.KeyRange();
  range.key = std::max(keyNumber, 0);
  ArticleSortCriteria criteria = ArticleSortCriteria::Of(c);
  criteria.barcode = ArticleSortCriteria::barcodeEvery;
  p.m_sortFieldId = static_cast<int>(ArticleSortRange(index, criteria, range, p.m_bounded));
}

}  // namespace etatstock
