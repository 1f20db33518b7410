#include "reports/lists/PrintArticles.h"

#include <QFile>
#include <algorithm>
#include <cstring>

#include "business/catalogue/Libelles.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/EDbEngine.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionEtiquettes.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/ReportCommand.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/lists/PartyListRun.h"

namespace {

// Whether a copy of a table's buffer stands for its record: none of its
// fields holds a variable-length value (a handle in the buffer).
bool PrintArticlesCopyStandsForRecord(const EDataTable& table) {
  DRubricTable* rubric = table.GetRubric();
  if (!rubric) return false;
  for (DDicoBase* item = rubric->GetFirstChild(DDicoBase::browseVariables); item; item = item->GetNextItem())
    if (static_cast<DVariable*>(item)->IsBlob()) return false;
  return true;
}

Chaine PrintArticlesText(const void* record, int offset, int size) {
  return ChampTexte(static_cast<const uint8_t*>(record), offset, size);
}

int PrintArticlesDecimals() {
  EAppServices* app = EAppServices::Get();
  return app ? app->CurrentDecimals().amounts : 2;
}

}  // namespace

// --- the provider --------------------------------------------------------------------------

SPrintArticles::SPrintArticles(bool withSuppliers)
    : m_articles(std::make_unique<CArticleMasquePxAchat>()),
      m_otherArticles(std::make_unique<CArticle>()),
      m_promItems(std::make_unique<CPromItem>()) {
  m_tableId = CArticle::kTableId;
  if (withSuppliers) {
    m_fourns = std::make_unique<CFourn>();
    m_artFourns = std::make_unique<CArtFourn>();
    m_artFourns->SetReadLinks(false);
  }
  for (GDataTable* t : std::initializer_list<GDataTable*>{&m_memos, &m_images, &m_depots, &m_composants, &m_artLies,
                                                          m_otherArticles.get(), m_promItems.get()})
    t->SetReadLinks(false);
}

SPrintArticles::~SPrintArticles() {
  // The tables must not keep pointers to the criteria past them.
  m_articles->SetSelection(nullptr);
  m_articles->SetFilter(nullptr, 0);
  m_articles->SetCondition(nullptr);
  if (m_fourns) {
    m_fourns->SetFiltre(nullptr);
    m_fourns->SetFilter(nullptr, 0);
    m_fourns->SetCondition(nullptr);
  }
}

void SPrintArticles::AttachArticleCriteria(const CArticle::Selection& selection, std::shared_ptr<CCondition> condition) {
  m_articleSelection = selection;
  m_articleCondition = std::move(condition);
  m_articles->SetCondition(m_articleCondition.get());
  m_articles->SetSelection(&m_articleSelection);
  m_articles->SetFilter(this, 0);
}

void SPrintArticles::AttachSupplierCriteria(const SupplierFilter& filter, std::shared_ptr<CCondition> condition) {
  if (!m_fourns) return;  // the register's form has no supplier test
  m_supplierFilter = filter;
  m_supplierCondition = std::move(condition);
  m_fourns->SetCondition(m_supplierCondition.get());
  m_fourns->SetFiltre(&m_supplierFilter);
  m_fourns->SetFilter(this, 0);
  m_supplierPageShown = 1;
}

bool SPrintArticles::PassesSupplierTest() {
  if (!m_supplierPageShown || !m_fourns) return true;
  // A dossier without any supplier price has no supplier test.
  if (m_anySupplierPrice < 0) {
    m_artFourns->SetKeyRange(0, nullptr, 0, nullptr, 0);
    m_anySupplierPrice = m_artFourns->GetFirst() >= 0 ? 1 : 0;
  }
  if (!m_anySupplierPrice) return true;
  const Chaine code = PrintArticlesText(m_articles->GetBuffer(), CArticle::kCodeArt, CArticle::kCodeArtSize);
  m_artFourns->SetRangeArticle(code);
  // Every line is seen, for the main supplier's read that follows.
  m_linesOf.clear();
  m_firstLine = -1;
  m_anyMainLine = false;
  bool accepted = false, rejected = false;
  for (long p = m_artFourns->GetFirst(); p >= 0; p = m_artFourns->GetNext()) {
    const auto* line = static_cast<const uint8_t*>(m_artFourns->GetBuffer());
    if (m_firstLine < 0) m_firstLine = p;
    m_anyMainLine = m_anyMainLine || line[CArtFourn::kPrincipal] == 1;
    if (accepted) continue;
    char key[CFourn::kTailleCode];
    std::memcpy(key, line + CArtFourn::kCodeFournisseur, sizeof key);
    // A supplier gone neither accepts nor rejects.
    const int verdict = SupplierVerdict(key);
    if (verdict < 0) continue;
    if (verdict > 0) accepted = true;
    else rejected = true;
  }
  m_linesOf.assign(code.GetString());
  return accepted || (m_firstLine >= 0 && !rejected);
}

void SPrintArticles::PositionMainSupplier(const Chaine& code) {
  if (!m_fourns) return;
  char key[CArtFourn::kCodeArticleSize + 1] = {};
  PutCode(key, code, CArtFourn::kCodeArticleSize);
  key[CArtFourn::kCodeArticleSize] = 1;
  // Where the supplier test has just seen the article's lines, what it saw
  // spares the look-ups that would find nothing.
  const bool seen = !m_linesOf.empty() && m_linesOf == code.GetString();
  m_linesOf.clear();
  if (seen && m_firstLine < 0) {
    m_artFourns->InitBuffer();
  } else if (seen && !m_anyMainLine) {
    if (m_artFourns->RePos(m_firstLine) < 0) m_artFourns->InitBuffer();
  } else if (m_artFourns->GetEqual(CArtFourn::kClePrincipal, key, sizeof key) < 0) {
    m_artFourns->SetRangeArticle(code);
    if (m_artFourns->GetFirst() < 0) m_artFourns->InitBuffer();
  }
  char supplier[CFourn::kTailleCode];
  std::memcpy(supplier, static_cast<const uint8_t*>(m_artFourns->GetBuffer()) + CArtFourn::kCodeFournisseur,
              sizeof supplier);
  if (!ReadSupplier(supplier)) m_fourns->InitBuffer();
}

int SPrintArticles::SupplierVerdict(const char* key) {
  const std::string code(key, sizeof m_supplierKey);
  const auto known = m_supplierVerdicts.find(code);
  if (known != m_supplierVerdicts.end()) return known->second;
  const int8_t verdict = !ReadSupplier(key) ? -1 : m_fourns->IsInFilter() && m_fourns->IsInCondition() ? 1 : 0;
  m_supplierVerdicts.emplace(code, verdict);
  return verdict;
}

bool SPrintArticles::ReadSupplier(const char* key) {
  if (m_supplierHeld && std::memcmp(m_supplierKey, key, sizeof m_supplierKey) == 0) return true;
  const bool copies = m_supplierCopies;
  const std::string code(key, sizeof m_supplierKey);
  const auto known = copies ? m_supplierRecords.find(code) : m_supplierRecords.end();
  if (known != m_supplierRecords.end()) {
    m_supplierHeld = !known->second.empty();
    if (m_supplierHeld) m_fourns->ReceiveBuffer(known->second.data());
  } else {
    m_supplierHeld = m_fourns->GetEqual(0, key, sizeof m_supplierKey) >= 0;
    if (copies) {
      std::vector<uint8_t>& record = m_supplierRecords[code];
      if (m_supplierHeld) {
        const auto* r = static_cast<const uint8_t*>(m_fourns->GetBuffer());
        record.assign(r, r + m_fourns->GetSizeBuffer());
      }
    }
  }
  if (m_supplierHeld) std::memcpy(m_supplierKey, key, sizeof m_supplierKey);
  return m_supplierHeld;
}

bool SPrintArticles::PlayListDependents(TReportTralon& report, const Chaine& code, uint8_t kind) {
  // Supplier prices: a failed header does not stop the lines.
  if (m_artFourns) {
    m_artFourns->SetRangeArticle(code);
    bool first = true;
    for (long p = m_artFourns->GetFirst(); p >= 0; p = m_artFourns->GetNext()) {
      if (first) report.StartAndPlay(sectionAvantPrix);
      first = false;
      if (!report.StartAndPlay(sectionPrix)) return false;
    }
  }
  // Each loop below plays its header once, before its first record.
  // A component line names the component and the article; a composed
  // article's, the article and the composed one.
  const void* article = m_articles->GetBuffer();
  auto loop = [&](GDataTable& table, int before, int each, int codeOffset) {
    bool any = false;
    for (long p = table.GetFirst(); p >= 0; p = table.GetNext()) {
      char other[CArticle::kCodeArtSize];
      std::memcpy(other, static_cast<const uint8_t*>(table.GetBuffer()) + codeOffset, sizeof other);
      if (codeOffset >= 0 && m_otherArticles->GetEqual(0, other, sizeof other) < 0) m_otherArticles->InitBuffer();
      if (each == sectionComposant) SetCriteriaLine(m_otherArticles->GetBuffer(), article);
      else if (each == sectionCompose) SetCriteriaLine(article, m_otherArticles->GetBuffer());
      else SetCriteriaLine(article, article);
      if (!any && !report.StartAndPlay(before)) return false;
      any = true;
      if (!report.StartAndPlay(each)) return false;
    }
    return true;
  };
  if (m_anyComponent) {
    if (kind == CArticle::typeCompose || kind == CArticle::typeForfait) {
      m_composants.SetRangeCompose(code);
      if (!loop(m_composants, sectionAvantComposants, sectionComposant, CComposant::kCodeComposant)) return false;
    }
    m_composants.SetRangeComposant(code);
    if (!loop(m_composants, sectionAvantComposes, sectionCompose, CComposant::kCodeCompose)) return false;
  }
  if (!m_fourns || !m_anyLinked) return true;  // the register's form has no linked articles
  m_artLies.SetRangeArticle(code);
  return loop(m_artLies, sectionAvantLies, sectionLie, CArtLie::kCodeArtLie);
}

void SPrintArticles::SetCriteriaLine(const void* line, const void* article) {
  if (m_labels || !GetOptionsBuffer()) return;
  auto* criteria = static_cast<ArticleListCriteria*>(const_cast<void*>(GetOptionsBuffer()));
  PutCode(criteria->designationLigne, PrintArticlesText(line, CArticle::kDesignation, CArticle::kDesignationSize),
          sizeof criteria->designationLigne);
  PutCode(criteria->designationArticle,
          PrintArticlesText(article, CArticle::kDesignation, CArticle::kDesignationSize),
          sizeof criteria->designationArticle);
  criteria->typeArticle = static_cast<const uint8_t*>(article)[CArticle::kTypeArt];
}

bool SPrintArticles::PlayArticle(TReportTralon& report, CPromo* promo) {
  const auto* article = static_cast<const uint8_t*>(m_articles->GetBuffer());
  const Chaine code = PrintArticlesText(article, CArticle::kCodeArt, CArticle::kCodeArtSize);
  const Chaine family = PrintArticlesText(article, CArticle::kCodeFam, CArticle::kCodeFamSize);
  const Chaine generic = PrintArticlesText(article, CArticle::kCodeArtMaster, CArticle::kCodeArtMasterSize);
  const uint8_t kind = article[CArticle::kTypeArt];

  // The promotion.
  m_promotion = ArticleListPromotionPrice();
  if (m_usePromotions && promo) {
    const auto* p = static_cast<const uint8_t*>(promo->GetBuffer());
    const Chaine promoCode = PrintArticlesText(p, CPromo::kCodePromo, CPromo::kCodePromoSize);
    const ArticleListPromotion found = ArticleListFindPromotion(*m_promItems, promoCode, code, family, generic);
    if ((!found.concerned && m_excludeOutOfPromotion) || (found.concerned && m_excludeInPromotion)) return true;
    m_promotion = ArticleListPriceOf(found.concerned, RecordGet<double>(article, CArticle::kPxVenteTTC),
                                     p[CPromo::kTypePromo], RecordGet<double>(p, CPromo::kValeurPromo),
                                     found.itemValue, PrintArticlesDecimals());
  }
  if (!PassesSupplierTest()) return true;
  SetCriteriaLine(article, article);
  m_labelOptions.promoPrice = m_promotion.price;
  m_labelOptions.promoValue = m_promotion.applied;
  m_labelOptions.promoMode = m_promotion.mode;
  PutCode(m_labelOptions.depot, m_depotPass, sizeof m_labelOptions.depot);
  if (m_labels && GetOptionsBuffer())
    std::memcpy(const_cast<void*>(GetOptionsBuffer()), &m_labelOptions, sizeof m_labelOptions);

  bool played = true;
  auto play = [&](int section) {
    played = report.StartAndPlay(section) != 0;
    return played;
  };
  // The family heading of a list sorted by family.
  if (!m_labels && m_sortFieldId == static_cast<int>(dict::Article::CodeFam.id) && family != m_lastFamily) {
    m_lastFamily = family;
    play(sectionFamille);
  }
  if (!m_anyMemo || m_memos.Find(CMemos::memoArticle, code.GetString()) < 0) m_memos.InitBuffer();
  Chaine picture;
  if (m_anyImage && m_images.Find(CImages::imageArticle, code) >= 0)
    picture = m_images.GetFichier();
  else
    m_images.InitBuffer();
  PositionMainSupplier(code);

  if (played) {
    double quantity = m_copies;
    if (m_stockMode) {
      if (!m_depotPass.IsEmpty()) {
        quantity = m_articles->GetStockDepot(m_depotPass);
      } else {
        quantity = RecordGet<double>(article, CArticle::kStockReel);
      }
    } else if (m_packingMode) {
      quantity = RecordGet<float>(article, CArticle::kColisage);
    }
    // Every label is played; the last one decides.
    const int64_t labels = ArticleListLabelCount(quantity, kMaxLabelsPerArticle);
    for (int64_t i = 0; i < labels; ++i) play(sectionArticle);
  }
  if (played && !m_labels) played = PlayListDependents(report, code, kind) && played;
  // Only the file our reader wrote for the article.
  if (!picture.IsEmpty()) QFile::remove(ToQString(picture));
  return played;
}

// --- the run -------------------------------------------------------------------------------

ArticleListCriteria SPrintArticles::CriteriaRecord() const {
  const CArticle::Selection& s = m_articleSelection;
  ArticleListCriteria c;
  c.supplier = m_supplierFilter;
  PutCode(c.codeDe, s.codeDe, sizeof c.codeDe);
  PutCode(c.codeA, s.codeA, sizeof c.codeA);
  PutCode(c.designationDe, s.designationDe, sizeof c.designationDe);
  PutCode(c.designationA, s.designationA, sizeof c.designationA);
  PutCode(c.familleDe, s.familleDe, sizeof c.familleDe);
  PutCode(c.familleA, s.familleA, sizeof c.familleA);
  c.etat = s.statut;
  char* axesDe[3] = {c.gammeDe1, c.gammeDe2, c.gammeDe3};
  char* axesA[3] = {c.gammeA1, c.gammeA2, c.gammeA3};
  for (int i = 0; i < 3; ++i) {
    PutCode(axesDe[i], s.gammeDe[i], sizeof c.gammeDe1);
    PutCode(axesA[i], s.gammeA[i], sizeof c.gammeA1);
  }
  PutCode(c.genericDe, s.genericDe, sizeof c.genericDe);
  PutCode(c.genericA, s.genericA, sizeof c.genericA);
  return c;
}

namespace {

// Whether a table holds any record now.
template <class Table>
bool PrintArticlesHoldsAny() {
  Table probe;
  probe.SetReadLinks(false);
  return probe.GetFirst() >= 0;
}

// The depots of a depot pass, or one empty entry for none.
std::vector<Chaine> PrintArticlesDepots(SPrintArticles& p) {
  if (CDepot::GetNbCache() <= 2 || (p.m_depotFrom.IsEmpty() && p.m_depotTo.IsEmpty())) return {Chaine()};
  std::vector<Chaine> depots;
  char low[CDepot::kCodeSize] = {}, high[CDepot::kCodeSize];
  std::memset(high, 0xFF, sizeof high);
  if (!p.m_depotFrom.IsEmpty()) PutCode(low, p.m_depotFrom, sizeof low);
  if (!p.m_depotTo.IsEmpty()) PutCode(high, p.m_depotTo, sizeof high);
  p.m_depots.SetKeyRange(0, low, sizeof low, high, sizeof high);
  for (long pos = p.m_depots.GetFirst(); pos >= 0; pos = p.m_depots.GetNext())
    depots.push_back(PrintArticlesText(p.m_depots.GetBuffer(), CDepot::kCode, CDepot::kCodeSize));
  return depots;
}

}  // namespace

int PrintArticlesCallback(SReport* handle) {
  auto* provider = static_cast<SPrintArticles*>(handle->pProvider);
  SPrintArticles& p = *provider;
  TReportTralon report(handle);
  p.m_labelOptions = ArticleLabelOptions();
  p.m_labelOptions.promotions = p.m_usePromotions;
  if (p.m_labels) {
    p.AddOptionsRubric(&p.m_labelOptions, static_cast<int>(sizeof p.m_labelOptions));
  } else {
    const ArticleListCriteria criteria = p.CriteriaRecord();
    p.AddOptionsRubric(&criteria, static_cast<int>(sizeof criteria));
  }
  CArticleMasquePxAchat& articles = p.Articles();
  p.ApplyRangeTo(articles);
  articles.bCalculEco = true;
  p.AddInfosRubrics();
  for (EDataTable* t : std::initializer_list<EDataTable*>{&articles, &p.m_memos, &p.m_images, &p.m_composants,
                                                          &p.PromoItems()})
    RegisterListTable(*t, p);
  if (p.HasSuppliers()) {
    for (EDataTable* t : std::initializer_list<EDataTable*>{p.PrixFournisseurs(), p.Fournisseurs(), &p.m_artLies})
      RegisterListTable(*t, p);
    p.Fournisseurs()->SetChargerContacts(true);
  }
  const bool selection = p.m_printSelection && !p.Selection().empty();
  // The articles and their dependent records read on one view of the
  // dossier, without a lock taken and given back at each read.
  ESchema* schema = ESchema::GetCurrent();
  const EDbReadSnapshot view(schema ? schema->GetDatabase() : nullptr);
  p.m_anyMemo = PrintArticlesHoldsAny<CMemos>();
  p.m_anyImage = PrintArticlesHoldsAny<CImages>();
  p.m_anyComponent = PrintArticlesHoldsAny<CComposant>();
  p.m_anyLinked = p.HasSuppliers() && PrintArticlesHoldsAny<CArtLie>();
  p.ForgetSupplier();
  p.m_supplierCopies = p.HasSuppliers() && PrintArticlesCopyStandsForRecord(*p.Fournisseurs());

  const std::vector<Chaine> depots = PrintArticlesDepots(p);
  bool played = true;
  for (const Chaine& depot : depots) {
    p.m_depotPass = depot;
    CPromo promos;
    promos.SetReadLinks(false);
    bool havePromo = false;
    if (p.m_usePromotions) {
      if (!p.m_periodMode) {
        char low[CPromo::kCodePromoSize] = {}, high[CPromo::kCodePromoSize];
        std::memset(high, 0xFF, sizeof high);
        if (!p.m_promoFrom.IsEmpty()) PutCode(low, p.m_promoFrom, sizeof low);
        if (!p.m_promoTo.IsEmpty()) PutCode(high, p.m_promoTo, sizeof high);
        promos.SetKeyRange(0, low, sizeof low, high, sizeof high);
      }
      if (promos.GetFirst() < 0) continue;  // nothing for this depot
      havePromo = true;
    }
    do {
      if (havePromo && p.m_periodMode) {
        const auto* r = static_cast<const uint8_t*>(promos.GetBuffer());
        if (!ArticleListPromotionTaken(RecordGet<EDate>(r, CPromo::kDateDebut), RecordGet<EDate>(r, CPromo::kDateFin),
                                       p.m_periodStart, p.m_periodEnd))
          continue;
      }
      CPromo* promo = havePromo ? &promos : nullptr;
      if (selection) {
        for (int32_t position : p.Selection()) {
          if (articles.RePos(position) < 0) continue;
          if (!(played = p.PlayArticle(report, promo))) break;
        }
      } else {
        for (long pos = articles.GetFirst(); pos >= 0 && played; pos = articles.GetNext())
          played = p.PlayArticle(report, promo);
      }
    } while (played && havePromo && promos.GetNext() >= 0);
    if (!played) break;
  }
  p.m_depotPass = Chaine();
  if (!played) return 1;
  if (!report.EnsureStarted()) return 1;
  report.End();
  return 0;
}

// --- the pages and the dialog --------------------------------------------------------------

COptionFicheArticle::COptionFicheArticle(QWidget* parent)
    : COptionDefault(IDD, ToQString(Chaine("Général")),
                     hasSelection | hasDynamicSort | hasAscending | hasFilter | hasModel, parent) {}

CDlgOptionArticles::CDlgOptionArticles(SPrintArticles* provider, QWidget* parent)
    : CPrintDlg(CArticle::kTableId, provider, 0, parent), m_provider(provider) {
  provider->m_labelOptions = ArticleLabelOptions();
  if (provider->m_labels) {
    m_labelPage = new COptionEtiquettes;
    m_labelPage->ModeArticles = true;
    m_labelPage->NbExemplaires = std::clamp<int>(provider->m_copies, kListMinCopies, kListMaxCopies);
    AddOptionPage(m_labelPage);
  } else {
    m_general = new COptionFicheArticle;
    AddOptionPage(m_general);
  }
  m_articles = new COptionArticle;
  AddOptionPage(m_articles);
  AddSelectionPage(m_articles);
  if (provider->HasSuppliers()) {
    m_suppliers = new COptionFournisseur;
    AddOptionPage(m_suppliers);
    AddSelectionPage(m_suppliers);
  }
  if (AxesInUse(0) > 0) {
    m_generic = new COptionArticleGenerique;
    AddOptionPage(m_generic);
    AddSelectionPage(m_generic);
  }
  // Stock per depot: labels only, a dossier of more than two depots.
  if (provider->m_labels && COptionPrintDepots::DepotCount() > 2) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
  SetReportName(FromQString(LoadText(provider->m_labels ? kStringLabels : kStringList)));
  setWindowTitle(ToQString(GetReportName()));
}

bool CDlgOptionArticles::OnInitDialog() {
  // The labels page and the depots page keep their values under the
  // labels' report name.
  if (m_depots) m_depots->SetDepotKey(GetReportName());
  CPrintDlg::OnInitDialog();
  if (m_provider->m_labels) SetAdvancedExportEnabled(false);
  OnLabelModeChanged();
  return true;
}

void CDlgOptionArticles::OnLabelModeChanged() {
  if (m_depots && m_labelPage) m_depots->setEnabled(m_labelPage->StockActuel && !m_labelPage->Colisage);
}

bool CDlgOptionArticles::event(QEvent* e) {
  if (EWindowMessage* message = EWindowMessage::From(e); message && message->message == COptionEtiquettes::WM_QUANTITY_CHOICE) {
    OnLabelModeChanged();
    message->result = 1;
    return true;
  }
  return CPrintDlg::event(e);
}

bool CDlgOptionArticles::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  if (m_labelPage && !m_labelPage->IsValid()) return false;
  if (!CheckSavedCriteria(*this)) return false;
  SPrintArticles& p = *m_provider;
  const bool articlesShown = m_articles->IsShown(), genericShown = m_generic && m_generic->IsShown();
  if (articlesShown || genericShown) {
    CArticle::Selection selection;
    ReadArticleSelection(articlesShown ? m_articles : nullptr, genericShown ? m_generic : nullptr, selection);
    p.AttachArticleCriteria(selection, articlesShown ? m_articles->GetCondition() : nullptr);
  }
  if (m_suppliers && m_suppliers->IsShown()) p.AttachSupplierCriteria(m_suppliers->GetFilter(), m_suppliers->GetCondition());
  p.m_depotFrom = p.m_depotTo = Chaine();
  // A disabled depots page takes all depots together.
  if (m_depots && m_depots->IsShown() && m_depots->isEnabled()) m_depots->GetBounds(p.m_depotFrom, p.m_depotTo);
  SetListOrder(p, p.Articles(), GetSortIndex());
  if (m_labelPage) {
    const COptionEtiquettes& l = *m_labelPage;
    p.m_copies = ApplyListCopies(p, m_labelPage);
    p.m_stockMode = l.StockActuel ? 1 : 0;
    p.m_packingMode = !l.StockActuel && l.Colisage ? 1 : 0;
    p.m_usePromotions = l.PromoAppliquee ? 1 : 0;
    p.m_periodMode = l.ParPeriode ? 1 : 0;
    p.m_excludeOutOfPromotion = l.ExclureHorsPromo ? 1 : 0;
    p.m_excludeInPromotion = l.ExclureEnPromo ? 1 : 0;
    p.m_periodStart = l.DebutPromo;
    p.m_periodEnd = l.FinPromo;
    p.m_promoFrom = Chaine(l.PromoDe, sizeof l.PromoDe, true);
    p.m_promoTo = Chaine(l.PromoA, sizeof l.PromoA, true);
  } else {
    p.m_copies = ApplyListCopies(p, nullptr);
  }
  return true;
}

// --- the builder ---------------------------------------------------------------------------

SPrintArticles* NewArticlesProvider(const std::vector<int32_t>* selection, bool labels, bool withSuppliers) {
  auto* provider = new SPrintArticles(withSuppliers);
  provider->m_labels = labels ? 1 : 0;
  provider->SetModelFamily(labels ? kFamilleArticlesEtiquettes : kFamilleArticlesListe);
  if (selection) provider->Selection() = *selection;
  return provider;
}

namespace {

void RunPrintArticles(SPrintArticles* provider, bool labels, QWidget* parent) {
  RunReportDialog<CDlgOptionArticles>(
      provider, parent, PrintArticlesCallback,
      FromQString(LoadText(labels ? CDlgOptionArticles::kStringPreviewLabels : CDlgOptionArticles::kStringPreviewList)));
}

}  // namespace

void PrintArticles(const std::vector<int32_t>* selection, bool labels, QWidget* parent) {
  RunPrintArticles(NewArticlesProvider(selection, labels), labels, parent);
}

void PrintArticlesCaisse(const std::vector<int32_t>* selection, bool labels, QWidget* parent) {
  RunPrintArticles(NewArticlesProvider(selection, labels, false), labels, parent);
}
