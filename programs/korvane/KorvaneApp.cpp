#include "programs/korvane/KorvaneApp.h"

#include "base/AppIdentity.h"
#include "business/accounting/TransfertCommun.h"
#include "data/EAppServices.h"
#include "dict/Societe.h"
#include "exchange/accounting/ExportsCompta.h"
#include "management/app/CTralonApp.h"
#include "management/app/preferences/CNewPreferences.h"
#include "programs/korvane/DocumentWindows.h"
#include "reports/charts/CTableauBordView.h"
#include "reports/documents/SPrintPiece.h"

namespace {

// The print models of a kind of document, as the document printing finds
// them, for the preferences.
bool ResolveModelChoice(int type, bool ttc, SModelChoice& out) {
  SPrintBase target;
  DocumentModelName(type, ttc, target, nullptr, false);
  out.family = target.GetModelFamily();
  out.stored = target.GetModelName();
  return !out.family.IsEmpty();
}

// What the maker's text format of the accounting export names: this
// program and the dossier open when the export runs; and the company's
// account roots, which the CEGID formats replace.
IdentiteExport IdentiteDesExports(const CTralonApp& app) {
  IdentiteExport identite;
  identite.nomCourt = GetAppShortName();
  identite.titre = app.GetAppTitle();
  identite.version = KORVANE_FILE_VERSION;
  identite.dossier = GetFolderSociety();
  if (identite.dossier.IsEmpty()) {
    Chaine dossier = CTralonApp::GetCurrentDossier();
    dossier.RemoveTrailingSeparator();
    const int slash = dossier.ReverseFindChar('/');
    identite.dossier = slash >= 0 ? dossier.MidFrom(slash + 1) : dossier;
  }
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord()) {
    identite.racineClients = transfert_commun::Champ(societe, dict::Societe::RacineCompte8);
    identite.racineFournisseurs = transfert_commun::Champ(societe, dict::Societe::RacineCompte7);
  }
  return identite;
}

}  // namespace

void PrepareKorvaneApp(CTralonApp& app, const std::vector<Chaine>& arguments) {
  SetModelChoiceResolver(ResolveModelChoice);
  tableau_bord::SetAccessCheck([](const tableau_bord::Dossier& d) { return CTralonApp::MayReadDossier(d.path); });
  app.SetCommandLine(arguments);
  InstallDocumentWindows(app);
  InstallExportsCompta([&app] { return IdentiteDesExports(app); });
}
