#include "reports/statistics/CPrintHistoAchatArticle.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dict/Article.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/COptionCaisses.h"
#include "reports/framework/COptionRanges.h"
#include "reports/statistics/SPrintHistoAchatArticle.h"
#include "reports/statistics/SPrintHistoArticle.h"
#include "dict/IDCaisse.h"
#include "framework/orvasse/EDataTable.h"

COptionPeriodeHistAchArt::COptionPeriodeHistAchArt(unsigned templateId, QWidget* parent)
    : COptionPeriode(templateId, ToQString(Chaine("Général")), hasDynamicSort | hasModel | hasAscending, parent) {
  if (templateId == IDD_VENTES) {
    auto* choix = new QGroupBox(ToQString(Chaine("Choix des articles à imprimer : ")), this);
    auto* boutons = new QVBoxLayout(choix);
    auto* composes = new QRadioButton(ToQString(Chaine("&Simples et Composés")), choix);
    composes->setObjectName(QStringLiteral("ctl%1").arg(IDC_COMPOSES));
    composes->setChecked(true);
    m_composants = new QRadioButton(ToQString(Chaine("Simples et &Composants")), choix);
    m_composants->setObjectName(QStringLiteral("ctl%1").arg(IDC_COMPOSANTS));
    boutons->addWidget(composes);
    boutons->addWidget(m_composants);
    GetLayout()->addWidget(choix);
  }
  if (templateId == IDD_OFFERTS) {
    auto* rupture = new QGroupBox(ToQString(Chaine("&Rupture par :")), this);
    auto* cases = new QVBoxLayout(rupture);
    m_vendeur = new QCheckBox(ToQString(Chaine("Vendeur")), rupture);
    m_vendeur->setObjectName(QStringLiteral("ctl%1").arg(IDC_VENDEUR));
    cases->addWidget(m_vendeur);
    GetLayout()->addWidget(rupture);
    m_recap = new QCheckBox(ToQString(Chaine("Etat récapitulatif par nature d'offre")), this);
    m_recap->setObjectName(QStringLiteral("ctl%1").arg(IDC_RECAP_NATURES));
    GetLayout()->addWidget(m_recap);
  }
  m_noDetail = new QCheckBox(ToQString(Chaine("Ne pas imprimer le détail...")), this);
  m_noDetail->setObjectName(QStringLiteral("ctl%1").arg(IDC_NO_DETAIL));
  GetLayout()->addWidget(m_noDetail);
}

CPrintHistoAchatArticle::CPrintHistoAchatArticle(SPrintHistoAchatArticle* provider, QWidget* parent)
    : CPrintHistoAchatArticle(provider, SPrintHistoAchatArticle::TitreOf(provider->m_bonsReception),
                              COptionPeriodeHistAchArt::IDD, false, parent) {}

CPrintHistoAchatArticle::CPrintHistoAchatArticle(SPrintHistoLignes* provider, const Chaine& titre, unsigned general,
                                                 bool caisses, QWidget* parent, bool caisse, bool reps)
    : CPrintDlg(dict::Article::kTableId, provider, 0, parent), m_provider(provider) {
  m_general = new COptionPeriodeHistAchArt(general);
  m_articles = new COptionArticle;
  AddOptionPage(m_general);
  AddOptionPage(m_articles);
  if (reps) {
    m_reps = new COptionRepresentant;
    AddOptionPage(m_reps);
  }
  if (AxesInUse(0) > 0) {
    m_generic = new COptionArticleGenerique;
    AddOptionPage(m_generic);
  }
  if (!caisse) {
    m_currencies = new COptionPrintDevises(true);
    AddOptionPage(m_currencies);
  }
  if (caisses) {
    m_caisses = new COptionCaisses;
    AddOptionPage(m_caisses);
  }
  if (COptionPrintDepots::HasSeveralDepots()) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
  // The print title is the report's name alone.
  SetReportName(titre);
  setWindowTitle(ToQString(GetReportName()));
}

bool CPrintHistoAchatArticle::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  const Chaine key = GetWindowKey();
  m_general->SetPeriode(&m_provider->m_debut, &m_provider->m_fin, key);
  if (m_depots) m_depots->SetDepotKey(key);
  return true;
}

bool CPrintHistoAchatArticle::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  if (!CheckSavedCriteria(*this)) return false;
  SPrintHistoLignes& p = *m_provider;
  p.m_detail = !m_general->GetNoDetailBox()->isChecked();
  p.m_composants = m_general->GetComponentsButton() && m_general->GetComponentsButton()->isChecked();
  ReadArticleSelection(m_articles, m_generic, p.m_selection);
  // The sort field: the first segment of the index chosen (the second
  // after the article state); its description heads the sort groups.
  p.m_champTri = GetSortFieldId() > 0 ? static_cast<uint32_t>(GetSortFieldId()) : dict::Article::CodeArt.id;
  p.m_descriptionTri = Chaine();
  if (ESchema* schema = ESchema::GetCurrent())
    if (DDicoHandler* handler = schema->GetDico())
      if (DDicoBase* item = handler->GetItem(p.m_champTri)) p.m_descriptionTri = item->GetHeader();
  ReadHistoCurrencies(m_currencies, p);
  p.m_filtreDepot = false;
  p.m_depotDe = p.m_depotA = Chaine();
  if (m_depots && m_depots->GetChoice() != COptionPrintDepots::kChoiceAll) {
    p.m_filtreDepot = true;
    m_depots->GetBounds(p.m_depotDe, p.m_depotA);
  }
  return true;
}

CDlgPrintHistoArticle::CDlgPrintHistoArticle(SPrintHistoArticle* provider, QWidget* parent)
    : CPrintHistoAchatArticle(provider, SPrintHistoArticle::TitreOf(provider->m_bonsLivraison, provider->m_offerts),
                              provider->m_offerts ? COptionPeriodeHistAchArt::IDD_OFFERTS
                                                  : COptionPeriodeHistAchArt::IDD_VENTES,
                              true, parent, provider->m_caisse, provider->m_offerts),
      m_ventes(provider) {}

bool CDlgPrintHistoArticle::ApplyOptions() {
  if (!CPrintHistoAchatArticle::ApplyOptions()) return false;
  ReadHistoRegister(m_caisses, *m_provider);
  // At the register the company's currency or not as saved, without a
  // currencies page.
  if (m_ventes->m_caisse) ReadHistoCurrencies(nullptr, *m_provider, GetWindowKey());
  const COptionPeriodeHistAchArt* general = GetGeneralPage();
  m_ventes->m_ruptureVendeur = general->GetSellerBox() && general->GetSellerBox()->isChecked();
  m_ventes->m_recapNatures = general->GetSummaryBox() && general->GetSummaryBox()->isChecked();
  ReadHistoReps(m_reps, *m_provider);
  return true;
}

void ReadHistoReps(const COptionRepresentant* page, SPrintHistoLignes& p) {
  p.m_repsActifs = page && page->IsShown();
  p.m_repCodeDe = p.m_repCodeA = p.m_repNomDe = p.m_repNomA = Chaine();
  p.m_repEtat = 2;
  p.m_repCondition.reset();
  if (!p.m_repsActifs) return;
  p.m_repEtat = static_cast<int16_t>(page->GetState());
  p.m_repCondition = page->GetCondition();
  p.m_repCodeDe = COptionRanges::GetBound(page->GetFrom(0));
  p.m_repCodeA = COptionRanges::GetBound(page->GetTo(0));
  p.m_repNomDe = COptionRanges::GetBound(page->GetFrom(1));
  p.m_repNomA = COptionRanges::GetBound(page->GetTo(1));
}

void ReadHistoCurrencies(const COptionPrintDevises* page, SPrintHistoLignes& p, const Chaine& key) {
  COptionPrintDevises::ReadChoice(page, key, p.m_printEuro, p.m_deviseDe, p.m_deviseA);
  p.m_deviseCodeDe = p.m_deviseCodeA = Chaine();
  if (page && page->IsShown()) {
    p.m_deviseCodeDe = page->GetFirstCode();
    p.m_deviseCodeA = page->GetLastCode();
  }
}

void ReadHistoRegister(const COptionCaisses* page, SPrintHistoLignes& p) {
  p.m_prefixeCaisse = p.m_nomCaisse = Chaine();
  if (page) page->LireCaisseChoisie(p.m_prefixeCaisse, p.m_nomCaisse);
}
