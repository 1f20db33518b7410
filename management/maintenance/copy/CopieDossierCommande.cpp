#include "management/maintenance/copy/CopieDossierCommande.h"

#include <QDialog>
#include <QMainWindow>

#include "base/EResources.h"
#include "base/Path.h"
#include "data/EAppServices.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/orvasse/ESchema.h"
#include "management/app/CTralonApp.h"
#include "data/reorg/TralonLoader.h"
#include "management/maintenance/copy/CCopieDossierDlg.h"
#include "management/maintenance/copy/CCopieDossierRapport.h"
#include "management/maintenance/copy/CWizCopieDossier.h"
#include "management/repair/RecalculateData.h"

namespace {

enum : unsigned {
  kCopieCmdImpossible = 5989,  // "Opération impossible !"
  kCopieCmdSeul = 64744,       // "il n'existe qu'un seul dossier..."
  kCopieCmdRien = 64745,       // "Aucun enregistrement à copier..."
  kCopieCmdNonModifie = 64749, // "Le dossier n'a pas été modifié."
};

Chaine CopieCmdTexte(unsigned id) { return Chaine(id, FindResourceModule("maintenance_copy")); }

}  // namespace

namespace copie_dossier {

bool ARecalculer(const CopieDossierOptions& o) {
  if (o[bDEB]) return true;
  for (const CopieLigneRapport& ligne : CopieDossierOptions::LignesRapport())
    if (ligne.compteur != nDepartements && ligne.compteur != nPays && o[ligne.compteur] != 0) return true;
  return false;
}

bool Executer(CTralonApp& app, CopieDossierOptions& options, const std::function<void()>& recalculer) {
  bool ok = false;
  DDicoHandler source;
  if (!options.m_strDossierSource.IsEmpty() &&
      source.Load(CombinePath(options.m_strDossierSource, Chaine("tralon.dic")))) {
    CCopieDossierDlg dialogue(options, source);
    dialogue.Create(nullptr);
    ok = dialogue.RecopierDossier();
    dialogue.DestroyWindow();
    if (!ok) {
      app.ShowTaskMessage(nullptr, dialogue.GetEchec(), EAppServices::kTaskButtonOk, CopieCmdTexte(kCopieCmdNonModifie),
                         EAppServices::kTaskIconError, 0);
    } else if (ARecalculer(options)) {
      if (recalculer) recalculer();
      ESchema* schema = ESchema::GetCurrent();
      DDicoBase* collections = schema && schema->GetDico() ? schema->GetDico()->GetItem(20023) : nullptr;
      const Chaine rapport = options.Rapport(collections ? collections->GetHeader() : Chaine());
      CCopieDossierRapport::Montrer(rapport, app.GetMainWnd());
    } else {
      app.ShowTaskMessage(nullptr, CopieCmdTexte(kCopieCmdRien), EAppServices::kTaskButtonOk, Chaine(),
                         EAppServices::kTaskIconInformation, 0);
    }
  }
  if (TralonLoader* loader = app.GetDicoLoader()) loader->SetExclusive(false);
  return ok;
}

void Recopier(CTralonApp& app) {
  const Chaine ouvert = app.GetDossierPath();
  const std::vector<Chaine> dossiers = CWizCopieDossier::DossiersSources(ouvert);
  if (dossiers.empty()) {
    app.ShowTaskMessage(nullptr, CopieCmdTexte(kCopieCmdImpossible), EAppServices::kTaskButtonOk,
                       CopieCmdTexte(kCopieCmdSeul), EAppServices::kTaskIconInformation, 0);
    return;
  }
  CWizCopieDossier wizard(dossiers, ouvert, app.GetMainWnd());
  if (wizard.exec() != QDialog::Accepted || !wizard.IsFinished()) return;
  Executer(app, wizard.m_options, [&app] {
    const RecalculResultat recalcul = RecalculerDonneesFenetre(app.GetMainWnd());
    if (recalcul.issue == RecalculResultat::issueFait)
      WriteRecalculSummary(recalcul.summary);
    else
      app.ShowTaskMessage(nullptr, recalcul.message, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  });
}

}  // namespace copie_dossier
