// The import of the quoting product's files (command 20384, menu
// "&Imports paramétrables"): its own right, then its dialog, which takes
// the dossier's data in exclusive use for each run.
#include "data/EAppServices.h"
#include "data/reorg/TralonLoader.h"
#include "data/ui/DataUiText.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CTralonApp.h"
#include "management/maintenance/import/CImportDevisDlg.h"

bool CTralonApp::RunImportDevisCommand(int id) {
  if (id != ID_IMPORT_DEVIS) return false;
  OnImportDevis();
  return true;
}

void CTralonApp::OnImportDevis() {
  if (m_frontOffice || !IsDossierOpen()) return;
  if (!EWistral::HasRight(ID_IMPORT_DEVIS)) {
    ShowTaskMessage(nullptr, DataUiText(IDS_NO_RIGHT), kTaskButtonOk, Chaine(), kTaskIconError, 0);
    return;
  }
  CImportDevisDlg dialog(GetDicoLoader(), GetMainWnd());
  dialog.exec();
}
