#include "reports/statistics/CDlgPrintChiffreAffairePostal.h"

#include "dict/Piece.h"
#include "framework/qt/QtText.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/statistics/SPrintChiffreAffairePostal.h"

CDlgPrintChiffreAffairePostal::CDlgPrintChiffreAffairePostal(SPrintChiffreAffairePostal* provider, QWidget* parent)
    : CPrintDlg(dict::Piece::kTableId, provider, 0, parent), m_provider(provider) {
  m_periode = new COptionPeriodeMensuelle(COptionPeriodeMensuelle::IDD, ToQString(Chaine("Général")), nullptr,
                                          CPrintDefaultPage::hasModel);
  AddOptionPage(m_periode);
  SetReportName(Chaine(kTitreStatsCP));
  setWindowTitle(ToQString(GetReportName()));
}

bool CDlgPrintChiffreAffairePostal::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  m_periode->SetPeriode(&m_provider->m_debut, &m_provider->m_fin, GetReportName());
  return true;
}

bool CDlgPrintChiffreAffairePostal::ApplyOptions() {
  CPrintDlg::ApplyOptions();
  // The register tickets of the period, on the documents' type and date.
  m_provider->KeyRange() = SPrintChiffreAffairePostal::RangeTickets(m_provider->m_debut, m_provider->m_fin);
  m_provider->m_bounded = 1;
  return true;
}
