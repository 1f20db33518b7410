#include "management/app/prices/CommandesTarifs.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

#include "business/catalogue/CPreparationMAJTarifs.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "management/app/prices/CMAJTarifs.h"
#include "management/app/prices/CMAJTarifsDoc.h"
#include "management/app/prices/CMAJTarifsView.h"
#include "management/app/prices/CProgressionTarifs.h"
#include "management/app/prices/CWizMajGrilleTarifs.h"
#include "management/app/prices/ControlesTarifs.h"

namespace commandes_tarifs {

namespace {

// The price update window already open, brought to the front.
bool ActiverFenetreOuverte(QMdiArea* area) {
  if (!area) return false;
  for (QMdiSubWindow* fenetre : area->subWindowList())
    if (dynamic_cast<CMAJTarifsView*>(fenetre->widget())) {
      area->setActiveSubWindow(fenetre);
      return true;
    }
  return false;
}

void MajTarifs(CTralonApp& app) {
  if (!app.IsDossierOpen() || !EWistral::HasRight(CMAJTarifsDoc::kDroit)) return;
  QWidget* parent = app.GetMainWnd();
  if (EAppServices::ShowTaskMessage(parent, controles_tarifs::Message(kAvertissement),
                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconWarning, EAppServices::kIdNo) != EAppServices::kIdYes)
    return;
  QMdiArea* area = app.GetMainFrame() ? app.GetMainFrame()->GetMdiArea() : nullptr;
  if (ActiverFenetreOuverte(area)) return;
  auto preparation = std::make_unique<CPreparationMAJTarifs>(CPreparationMAJTarifs::modeAssistant);
  {
    CMAJTarifs assistant(*preparation, parent);
    if (assistant.exec() != QDialog::Accepted) return;
  }
  CProgressionTarifs progression(parent, 0);
  preparation->SetProgression(&progression);
  preparation->SetAnnulation([&progression] { return progression.IsArretDemande(); });
  const long propositions = preparation->Preparer(parent);
  preparation->SetProgression(nullptr);
  preparation->SetAnnulation({});
  if (propositions > 0) CMAJTarifsView::Ouvrir(std::move(preparation), area);
}

}  // namespace

bool IsCommande(int id) { return id == ID_MAJ_TARIFS || id == ID_MAJ_GRILLES; }

bool Executer(CTralonApp& app, int id) {
  if (id == ID_MAJ_TARIFS) {
    MajTarifs(app);
    return true;
  }
  if (id == ID_MAJ_GRILLES) {
    if (app.IsDossierOpen()) LancerMajGrilles(app.GetMainWnd());
    return true;
  }
  return false;
}

}  // namespace commandes_tarifs
