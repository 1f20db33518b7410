#include <memory>

#include "base/EResources.h"
#include "base/Path.h"
#include "data/SystemHelpers.h"
#include "data/reorg/TralonLoader.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/wistral/EWistral.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "management/app/CTralonLauncher.h"

namespace {

// "Impossible de lancer la mise à jour des champs personnalisés !...",
// "La mise à jour des champs personnalisés a échoué...".
enum : unsigned { kImpossible = 65042, kEchec = 65043 };

Chaine MessageChampsPerso(unsigned id) { return Chaine(id, FindStringModule(id)); }

// No backup is proposed while the restructuring closes and reopens the
// dossier; the proposal comes back however the restructuring ends.
class SansPropositionSauvegarde {
 public:
  explicit SansPropositionSauvegarde(CTralonApp& app) : m_app(app) { m_app.SetBackupProposal(false); }
  ~SansPropositionSauvegarde() { m_app.SetBackupProposal(true); }
  SansPropositionSauvegarde(const SansPropositionSauvegarde&) = delete;
  SansPropositionSauvegarde& operator=(const SansPropositionSauvegarde&) = delete;

 private:
  CTralonApp& m_app;
};

}  // namespace

bool CTralonApp::IsChampsPersoCommand(int id) {
  switch (id) {
    case ID_CHAMPS_PERSO:
    case ID_AJOUT_CHAMP_CLIENT:
    case ID_AJOUT_CHAMP_ARTICLE:
    case ID_AJOUT_CHAMP_FOURN:
    case ID_AJOUT_CHAMP_REPRES:
    case ID_AJOUT_CHAMP_PIECE:
      return true;
    default:
      return false;
  }
}

bool CTralonApp::RunChampsPersoCommand(int id) {
  // The register program edits values only: no restructuring there.
  if (!IsChampsPersoCommand(id) || IsFrontOffice()) return false;
  if (id == ID_CHAMPS_PERSO)
    OnChampsPerso();
  else
    OnAjoutChampPerso(id);
  return true;
}

std::unique_ptr<CTralonLauncher> CTralonApp::NewChampsPersoLauncher(DDicoHandler* handler, uint32_t table) {
  return std::make_unique<CTralonLauncher>(handler, table);
}

void CTralonApp::OnAjoutChampPerso(int command) {
  if (!EWistral::HasRight(ID_CHAMPS_PERSO)) return;
  switch (command) {
    case ID_AJOUT_CHAMP_ARTICLE: m_tableChampsPerso = CTralonLauncher::GetTables()[0]; break;
    case ID_AJOUT_CHAMP_CLIENT: m_tableChampsPerso = CTralonLauncher::GetTables()[1]; break;
    case ID_AJOUT_CHAMP_FOURN: m_tableChampsPerso = CTralonLauncher::GetTables()[2]; break;
    case ID_AJOUT_CHAMP_REPRES: m_tableChampsPerso = CTralonLauncher::GetTables()[3]; break;
    case ID_AJOUT_CHAMP_PIECE: m_tableChampsPerso = CTralonLauncher::GetTables()[4]; break;
    default: return;
  }
  OnChampsPerso();
}

void CTralonApp::OnChampsPerso() {
  if (!IsDossierOpen() || !EWistral::HasRight(ID_CHAMPS_PERSO)) return;
  TralonLoader* loader = GetDicoLoader();
  if (!loader) return;
  // Database and dictionary share the dossier's one exclusive use: either
  // refusal means that another program has the dossier open.
  if (!loader->SetDBExclusive(true, false) || !loader->SetExclusive(true)) {
    loader->SetDBExclusive(false, false);
    ShowTaskMessage(nullptr, MessageChampsPerso(kImpossible), kTaskButtonOk, Chaine(), kTaskIconError, 0);
    return;
  }
  loader->SetExclusive(false);
  // The dossier stays the program's alone while the user changes its
  // fields; closing it before the restructuring gives it to the launcher.
  const Chaine path = GetDossierPath();
  DDicoHandler dictionary;
  if (dictionary.Load(CombinePath(GetDossierFolder(), ESchema::kDictionaryFile))) {
    SansPropositionSauvegarde sansProposition(*this);
    std::unique_ptr<CTralonLauncher> launcher = NewChampsPersoLauncher(&dictionary, m_tableChampsPerso);
    if (!launcher->Start(reorgNewDico)) {
      // Nothing changed: the main window may show its welcome screen.
      if (m_mainFrame) PostWindowMessage(m_mainFrame.get(), CMainFrame::WM_SHOWWELCOME, 0, 0);
    } else {
      // Opened again whatever the outcome: a failed restructuring left it
      // as it was.
      const bool opened = OpenDossier(path.GetString());
      if (launcher->GetStatus(nullptr) != reorgDone)
        ShowTaskMessage(nullptr, MessageChampsPerso(kEchec), kTaskButtonOk, Chaine(), kTaskIconError, 0);
      else if (opened && !launcher->GetLogDescription().IsEmpty())
        AddEventToLog("CCP", launcher->GetLogDescription(), Chaine(), false);
    }
  }
  if (TralonLoader* current = GetDicoLoader()) current->SetDBExclusive(false, false);
}
