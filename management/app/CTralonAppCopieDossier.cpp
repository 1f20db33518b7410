// The command "Re&copier..." (20072): its own right, checked here since
// the menu's state does not, then the copy the program installed.
#include "data/ui/DataUiText.h"
#include "framework/wistral/EWistral.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/CTralonApp.h"

void CTralonApp::OnRecopierDossier() {
  if (m_frontOffice || !IsDossierOpen() || !m_targets->dossierCopy) return;
  if (!EWistral::HasRight(ID_RECOPIER_DOSSIER)) {
    ShowTaskMessage(nullptr, DataUiText(IDS_NO_RIGHT), kTaskButtonOk, Chaine(), kTaskIconError, 0);
    return;
  }
  m_targets->dossierCopy(*this);
}
