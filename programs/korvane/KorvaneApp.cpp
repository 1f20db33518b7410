#include "programs/korvane/KorvaneApp.h"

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

}  // namespace

void PrepareKorvaneApp(CTralonApp& app, const std::vector<Chaine>& arguments) {
  SetModelChoiceResolver(ResolveModelChoice);
  tableau_bord::SetAccessCheck([](const tableau_bord::Dossier& d) { return CTralonApp::MayReadDossier(d.path); });
  app.SetCommandLine(arguments);
  InstallDocumentWindows(app);
}
