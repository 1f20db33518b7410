#include "reports/statistics/CPrintStatParTarif.h"

#include "data/EAppServices.h"
#include "data/ui/DataUiText.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "reports/framework/COptionPeriode.h"
#include "reports/framework/SPrintOption.h"
#include "reports/framework/COptionCaisses.h"
#include "reports/statistics/SStatParTarif.h"

CPrintStatParTarif::CPrintStatParTarif(SStatParTarif* provider, QWidget* parent)
    : CPrintDlg(0, provider, 0, parent),
      m_provider(provider),
      m_periode(new COptionPeriode1),
      m_tarifs(new COptionTarifs),
      m_caisses(new COptionCaisses) {
  SetReportName(SStatParTarif::kFamille);
  AddOptionPage(m_periode);
  AddOptionPage(m_tarifs);
  AddOptionPage(m_caisses);
}

bool CPrintStatParTarif::OnInitDialog() {
  CPrintDlg::OnInitDialog();
  Chaine titre;
  titre.LoadString(SStatParTarif::kTitre);
  setWindowTitle(ToQString(titre));
  m_periode->SetPeriode(&m_provider->m_options.debut, &m_provider->m_options.fin, SStatParTarif::kFamille);
  SetAdvancedExportEnabled(false);
  return true;
}

bool CPrintStatParTarif::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  if (m_tarifs->IsShown())
    m_provider->SetTarifs(m_tarifs->GetTarifDu(), m_tarifs->GetTarifAu());
  else
    m_provider->SetTarifs(0, CStatParTarif::kTarifs - 1);
  if (m_caisses->IsShown()) m_provider->m_options.caisse = m_caisses->GetCaisse();
  return true;
}

void RunStatParTarif(QWidget* parent) {
  if (!EWistral::HasRight(kCommandeStatParTarif)) {
    EAppServices::ShowTaskMessage(parent, DataUiText(IDS_NO_RIGHT), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return;
  }
  auto* provider = new SStatParTarif;
  Chaine titre;
  titre.LoadString(SStatParTarif::kTitre);
  provider->SetDocumentTitle(titre);
  int command = 0;
  {
    CPrintStatParTarif dialog(provider, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
  }
  SPrintOption* run = provider;
  if (!PrepareOutput(run, command, false, parent)) return;
  provider->m_outputCommand = command;
  LancerStatParTarif(provider, parent);
}
