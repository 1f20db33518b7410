#include "reports/statistics/CPrintHistoTiers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>
#include <algorithm>

#include "base/StringText.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionArticle.h"
#include "reports/framework/COptionCaisses.h"
#include "reports/framework/COptionClient.h"
#include "reports/framework/COptionFournisseur.h"
#include "reports/framework/COptionPrintDevises.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/framework/ReportKeys.h"
#include "reports/statistics/CPrintHistoAchatArticle.h"
#include "reports/statistics/SPrintHistoTiers.h"
#include "reports/statistics/SPrintStatClient.h"

namespace {
// The report's name is its title; the window's begins with "Impression ".
constexpr unsigned kHistoTiersStringDate = 5877, kHistoTiersStringCodeArticle = 6573, kHistoTiersStringImpression = 5545;
}

COptionPeriodeHistCli::COptionPeriodeHistCli(unsigned templateId, QWidget* parent)
    : COptionPeriode(templateId, ToQString(Chaine("Général")), hasDynamicSort | hasModel | hasAscending, parent) {
  if (templateId != IDD) return;
  auto* groupe = new QGroupBox(ToQString(Chaine("Pour chacun des clients, lister les articles vendus par : ")), this);
  auto* disposition = new QVBoxLayout(groupe);
  m_listerPar = new QComboBox(groupe);
  m_listerPar->setObjectName(QStringLiteral("ctl%1").arg(IDC_LISTER_PAR));
  m_listerPar->addItem(ToQString(Texte(kHistoTiersStringDate)), int(SPrintHistoTiers::kListerParDate));
  m_listerPar->addItem(ToQString(Texte(kHistoTiersStringCodeArticle)), int(SPrintHistoTiers::kListerParArticle));
  m_listerPar->setCurrentIndex(0);
  disposition->addWidget(m_listerPar);
  GetLayout()->addWidget(groupe);
}

void COptionPeriodeHistCli::OnInitDialog() {
  if (IsInitialised()) return;
  if (m_listerPar && !GetSortCombo()) SetSortCombo(new CTriVariableComboPrintStatClient(this));
  COptionPeriode::OnInitDialog();
}

void COptionPeriodeHistCli::OnSetActive() {
  if (m_listerPar) {
    bool local = true;
    if (m_devises && m_devises->IsInitialised())
      local = m_devises->GetLocalBox()->isChecked();
    else if (m_devises && !GetReportKey().IsEmpty())
      local = ReportKey(GetReportKey())["DeviseLocale"].Get(1u) != 0;
    m_listerPar->setEnabled(local);
  }
  COptionPeriode::OnSetActive();
}

CDlgPrintHistoClient::CDlgPrintHistoClient(SPrintHistoClient* provider, QWidget* parent)
    : CPrintDlg(CClient::kTableId, provider, 0, parent), m_provider(provider) {
  m_general = new COptionPeriodeHistCli;
  m_clients = new COptionClient;
  m_reps = new COptionRepresentant;
  m_articles = new COptionArticle;
  AddOptionPage(m_general);
  AddOptionPage(m_clients);
  AddOptionPage(m_reps);
  AddOptionPage(m_articles);
  if (AxesInUse(0) > 0) {
    m_generic = new COptionArticleGenerique;
    AddOptionPage(m_generic);
  }
  if (!provider->m_caisse) {
    m_devises = new COptionPrintDevises(true);
    AddOptionPage(m_devises);
  }
  m_general->SetCurrencyPage(m_devises);
  m_caisses = new COptionCaisses;
  AddOptionPage(m_caisses);
  SetReportName(SPrintHistoClient::TitreOf(provider->m_mode));
  setWindowTitle(ToQString(Texte(kHistoTiersStringImpression) + GetReportName()));
}

bool CDlgPrintHistoClient::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  m_general->SetPeriode(&m_provider->m_debut, &m_provider->m_fin, GetWindowKey());
  if (m_provider->m_caisse) SetAdvancedExportEnabled(false);
  return true;
}

bool CDlgPrintHistoClient::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  if (!CheckSavedCriteria(*this)) return false;
  SPrintHistoClient& p = *m_provider;
  p.m_pageClients = m_clients->IsShown();
  p.m_clients = p.m_pageClients ? m_clients->GetFilter() : ClientFilter{};
  if (p.m_pageClients) p.SetCondition(m_clients->GetCondition());
  ReadHistoRegister(m_caisses, p);
  ReadArticleSelection(m_articles, m_generic, p.m_selection);
  ReadHistoReps(m_reps, p);
  if (p.m_caisse)
    p.m_printEuro = 1;
  else
    ReadHistoCurrencies(m_devises, p, GetWindowKey());
  p.m_listerPar = p.m_printEuro ? m_general->GetListByCombo()->currentData().toInt() : 0;
  sKeyRange& range = p.KeyRange();
  range.key = std::max(GetSortKeyNumber(), 0);
  statclient::SortRange(GetSortIndex(), p.m_clients, p.m_pageClients ? p.m_clients.statut : 0, range, p.m_bounded,
                        p.m_deviseCodeDe, p.m_deviseCodeA);
  return true;
}

CPrintHistoAchatFourn::CPrintHistoAchatFourn(SPrintHistoFourn* provider, QWidget* parent)
    : CPrintDlg(CFourn::kTableId, provider, 0, parent), m_provider(provider) {
  m_general = new COptionPeriodeHistCli(COptionPeriodeHistCli::IDD_FOURNISSEURS);
  m_fournisseurs = new COptionFournisseur;
  m_articles = new COptionArticle;
  AddOptionPage(m_general);
  AddOptionPage(m_fournisseurs);
  AddOptionPage(m_articles);
  if (AxesInUse(0) > 0) {
    m_generic = new COptionArticleGenerique;
    AddOptionPage(m_generic);
  }
  m_devises = new COptionPrintDevises(true);
  AddOptionPage(m_devises);
  SetReportName(SPrintHistoFourn::TitreOf(provider->m_mode));
  setWindowTitle(ToQString(Texte(kHistoTiersStringImpression) + GetReportName()));
}

bool CPrintHistoAchatFourn::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  m_general->SetPeriode(&m_provider->m_debut, &m_provider->m_fin, GetWindowKey());
  return true;
}

bool CPrintHistoAchatFourn::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  if (!CheckSavedCriteria(*this)) return false;
  SPrintHistoFourn& p = *m_provider;
  p.m_pageFournisseurs = m_fournisseurs->IsShown();
  p.m_fournisseurs = p.m_pageFournisseurs ? m_fournisseurs->GetFilter() : SupplierFilter{};
  if (p.m_pageFournisseurs) p.SetCondition(m_fournisseurs->GetCondition());
  ReadArticleSelection(m_articles, m_generic, p.m_selection);
  ReadHistoCurrencies(m_devises, p, GetWindowKey());
  p.KeyRange() = sKeyRange{};
  p.m_bounded = 0;
  p.KeyRange().key = std::max(GetSortKeyNumber(), 0);
  SupplierKeyRange(GetSortIndex(), p, p.m_fournisseurs);
  return true;
}
