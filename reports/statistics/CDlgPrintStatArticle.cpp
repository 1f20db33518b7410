#include "reports/statistics/CDlgPrintStatArticle.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <cstring>

#include "data/EAppServices.h"
#include "dict/Article.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionMensuelleArticle.h"
#include "reports/framework/COptionPrintDepots.h"
#include "reports/framework/ReportCommand.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/stock/CDlgPrintInventaire.h"
#include "reports/statistics/SPrintStatArticle.h"
#include "reports/statistics/StatisticsCommands.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/COptionsCumulListBox.h"

namespace A = dict::Article;

namespace {
bool IsRegister() {
  EAppServices* app = EAppServices::Get();
  return app && app->IsFrontOffice();
}
}  // namespace

CDlgPrintStatArticle::CDlgPrintStatArticle(SPrintStatArticle* provider, QWidget* parent)
    : CDlgPrintStatArticle(provider, !IsRegister(), parent) {}

CDlgPrintStatArticle::CDlgPrintStatArticle(SPrintStatArticle* provider, bool withSuppliers, QWidget* parent)
    : CPrintDlg(A::kTableId, provider, 0, parent), m_provider(provider), m_withSuppliers(withSuppliers) {
  // The period and the criteria start empty.
  provider->m_options = StatArticleOptions{};
  provider->m_options.article.nature = -1;
  m_general = new COptionMensuellleArticle;
  AddOptionPage(m_general);
  m_articles = new COptionArticle;
  AddOptionPage(m_articles);
  if (AxesInUse(0) > 0) {
    m_generic = new COptionArticleGenerique;
    AddOptionPage(m_generic);
  }
  if (withSuppliers) {
    m_suppliers = new COptionFournisseur;
    AddOptionPage(m_suppliers);
  }
  if (COptionPrintDepots::HasSeveralDepots()) {
    m_depots = new COptionPrintDepots;
    AddOptionPage(m_depots);
  }
}

bool CDlgPrintStatArticle::OnInitDialog() {
  SetReportName(FromQString(LoadText(kStringReportName) + LoadText(SPrintStatArticle::kStringTitle)));
  setWindowTitle(ToQString(GetReportName()));
  CPrintDlg::OnInitDialog();
  if (!m_withSuppliers) SetAdvancedExportEnabled(false);
  m_general->SetPeriode(&m_start, &m_end, GetReportName());
  OnPeriodeModified(COptionPeriode::IDC_START);
  if (m_depots) m_depots->SetDepotKey(GetReportName());
  return true;
}

bool CDlgPrintStatArticle::event(QEvent* e) {
  if (EWindowMessage* message = EWindowMessage::From(e)) {
    if (message->message == CPrintDefaultPage::WM_VALUE_CHANGED) {
      OnPeriodeModified(message->wParam);
      return true;
    }
  }
  return CPrintDlg::event(e);
}

void CDlgPrintStatArticle::OnPeriodeModified(intptr_t control) {
  if (control != COptionPeriode::IDC_START && control != COptionPeriode::IDC_END &&
      control != COptionPeriode::IDC_PERIOD)
    return;
  // The dates as the edits show them now.
  m_provider->SetPeriod(m_general->GetStartEdit()->GetDate(), m_general->GetEndEdit()->GetDate());
  if (m_general->IsInitialised()) m_general->FillModelCombo();
}

bool CDlgPrintStatArticle::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  SPrintStatArticle& p = *m_provider;
  StatArticleOptions& o = p.m_options;
  o.article.nature = -1;
  etatstock::WholeMonths(m_start, m_end);
  p.SetPeriod(m_start, m_end);
  etatstock::ReadArticlePages(o.article, m_articles, m_generic, p);
  p.m_supplierFilter = m_suppliers && m_suppliers->IsShown();
  if (p.m_supplierFilter) p.m_supplierCriteria = m_suppliers->GetFilter();
  p.m_depotFrom = p.m_depotTo = Chaine();
  if (m_depots) m_depots->GetBounds(p.m_depotFrom, p.m_depotTo);
  etatstock::SetArticleSortRange(p, GetSortKeyNumber(), GetSortIndex(), o.article);
  // The ranking and its grouping levels, in the list's order.
  p.m_byQuantity = m_general->TriQuantite;
  p.m_byTurnover = m_general->TriChiffreAffaires;
  p.m_byMargin = m_general->TriMarge;
  p.m_firstN = p.IsRanking() ? m_general->GetCountEdit()->value() : 0;
  p.m_levels.clear();
  std::vector<SCumulChecked> checked;
  if (p.IsRanking() && m_general->GetGroupBox()->isChecked() && m_general->GetLevels()->GetCheckedOptions(checked))
    for (const SCumulChecked& level : checked)
      p.m_levels.push_back({static_cast<uint32_t>(level.groupId), level.tableId, true});
  p.m_grouping = !p.m_levels.empty();
  return true;
}

void RunStatArticle(QWidget* parent) {
  auto* provider = new SPrintStatArticle;
  const Chaine title = FromQString(LoadText(SPrintStatArticle::kStringPreview) + LoadText(SPrintStatArticle::kStringTitle));
  provider->SetDocumentTitle(FromQString(LoadText(SPrintStatArticle::kStringTitle)));
  // The PDF goes to the private temporary folder, named after the title.
  std::unique_ptr<EIxIndex> index;
  if (!RunDialogToTempOutput<CDlgPrintStatArticle>(provider, parent, provider->GetDocumentTitle(), index)) return;
  if (provider->IsRanking() && !BuildWithProgress(provider->GetDocumentTitle(), parent, [&](const RankingProgress& told) {
        return provider->BuildRanking(told);
      })) {
    delete provider;
    return;
  }
  provider->RunReport(index.get(), &SPrintStatArticle::Callback, title);
}
