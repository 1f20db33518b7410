#include "reports/stock/StockCommands.h"

#include <memory>

#include "framework/qt/QtText.h"
#include "reports/framework/ReportCommand.h"
#include "reports/framework/ReportHelpers.h"
#include "reports/stock/CDlgPrintReappro.h"
#include "reports/stock/CPrintDisponibiliteStock.h"
#include "reports/stock/CDlgPrintInventaire.h"
#include "reports/stock/SPrintInventaire.h"
#include "reports/stock/SPrintDispoStock.h"
#include "reports/stock/SPrintMouvements.h"
#include "reports/stock/SPrintReappro.h"

namespace {

enum { kStringPreviewState = 4798, kStringPreviewMovements = 4832 };

// The stock state of `provider`, its figures given.
void LancerEtatStock(QWidget* parent, SPrintInventaire* provider) {
  const Chaine title = FromQString(LoadText(kStringPreviewState));
  provider->SetDocumentTitle(title);
  RunReportDialog<CDlgPrintInventaire>(provider, parent, &SPrintInventaire::Callback, title);
}

}  // namespace

void RunMouvementsStock(QWidget* parent) {
  auto* provider = new SPrintMouvements;
  const Chaine title = FromQString(LoadText(kStringPreviewMovements));
  provider->SetDocumentTitle(title);
  int command = 0;
  {
    CDlgPrintMouvements dialog(provider, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
  }
  SPrintOption* run = provider;
  if (!PrepareOutput(run, command, false, parent)) return;
  // The work table of the run gives the order: the lines need no index.
  provider->RunReport(nullptr, &SPrintMouvements::Callback, title);
}

void RunEtatStock(QWidget* parent, std::unique_ptr<IStockStateStatistics> statistics) {
  auto* provider = new SPrintInventaire;
  provider->m_statistics = statistics.get();
  provider->m_ownStatistics = std::move(statistics);
  LancerEtatStock(parent, provider);
}

void RunEtatStock(QWidget* parent, IStockStateStatistics* statistics) {
  auto* provider = new SPrintInventaire;
  provider->m_statistics = statistics;
  LancerEtatStock(parent, provider);
}

void RunReappro(QWidget* parent) {
  auto* provider = new SPrintReappro;
  const Chaine title = FromQString(LoadText(CDlgPrintReappro::kStringPreview));
  provider->SetDocumentTitle(title);
  provider->SetModelFamily(kFamilleReappro);
  RunReportDialog<CDlgPrintReappro>(provider, parent, &SPrintReappro::Callback, title);
}

void RunDisponibiliteStock(QWidget* parent) {
  auto* provider = new SPrintDispoStock;
  provider->SetDocumentTitle(FromQString(LoadText(CPrintDisponibiliteStock::kStringTitle)));
  provider->SetModelFamily(kFamilleDispo);
  const Chaine title =
      FromQString(LoadText(CPrintDisponibiliteStock::kStringPreview) + LoadText(CPrintDisponibiliteStock::kStringTitle));
  RunReportDialog<CPrintDisponibiliteStock>(provider, parent, &SPrintDispoStock::Callback, title);
}
