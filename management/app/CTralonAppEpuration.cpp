// The data purge of the open dossier (command 6280): its right, the
// exclusive use of the dossier, the backup and the archive, the wizard,
// the purge, the recalculation, the report and the event log.
#include <QDateTime>
#include <QMainWindow>

#include "base/StringText.h"
#include "data/SystemHelpers.h"
#include "data/reorg/TralonLoader.h"
#include "framework/wistral/ERestrictedAccess.h"
#include "management/app/CTralonApp.h"
#include "management/maintenance/archive/CWizArchivage.h"
#include "management/maintenance/purge/CEpurationDlg.h"
#include "management/maintenance/purge/CSauvegardeEpuration.h"
#include "management/maintenance/purge/CWizEpuration.h"
#include "management/repair/RecalculateData.h"
#include "reports/dashboard/DashboardFolders.h"

namespace {

enum : unsigned {
  kEpurCmdSansTransfert = 7472,  // "Pour effectuer cette opération, vous devez effectuer un transfert comptable auparavant."
  kEpurCmdOccupe = 6581,         // "Impossible de lancer l'archivage , Vérifiez que personne ne travaille sur le dossier !"
  kEpurCmdAvant = 64436,         // "Avant d'épurer les données, le logiciel va effectuer une sauvegarde et un archivage..."
  kEpurCmdEchec = 7460,          // "Echec"
  kEpurCmdCopiesPdf = 7469,      // "Une sauvegarde des pièces supprimées, sous forme de PDF, ..."
};

constexpr const char* kEpurCmdAcces = "Tralon.SuppressionDesDonnees";
constexpr const char* kEpurCmdEvenement = "SUP";

}  // namespace

void CTralonApp::RunEpuration() {
  if (m_frontOffice || !IsDossierOpen()) return;
  TralonLoader* loader = GetDicoLoader();
  if (!loader) return;
  CWizEpuration wizard(loader, GetMainWnd());
  if (!wizard.ComputeLimitDate()) {
    ShowTaskMessage(nullptr, Texte(kEpurCmdSansTransfert), kTaskButtonOk, Chaine(), kTaskIconInformation, 0);
    return;
  }
  if (!CanEnterRestrictedAccess(kEpurCmdAcces, 0, GetMainWnd())) return;
  if (!loader->SetDBExclusive(true, false)) return;
  if (!loader->SetExclusive(true)) {
    loader->SetDBExclusive(false, false);
    ShowTaskMessage(nullptr, Texte(kEpurCmdOccupe), kTaskButtonOk, Chaine(), kTaskIconError, 0);
    return;
  }
  const auto rendre = [loader] {
    loader->SetExclusive(false);
    loader->SetDBExclusive(false, false);
  };
  if (ShowTaskMessage(nullptr, Texte(kEpurCmdAvant), kTaskButtonYes | kTaskButtonNo, Chaine(), kTaskIconInformation,
                      kTaskButtonNo) != kIdYes) {
    rendre();
    return;
  }
  {
    CWizArchivage archive(false, nullptr);
    CSauvegardeEpuration sauvegarde(archive);
    const unsigned resultat =
        sauvegarde.Run(GetDossierFolder(), dashboard::OpenDossierCompanyName(), QDateTime::currentDateTime());
    const Chaine message = sauvegarde.MessageText(resultat);
    if (resultat != 0) {
      rendre();
      ShowTaskMessage(nullptr, message, kTaskButtonOk, Chaine(), kTaskIconError, 0);
      return;
    }
    ShowTaskMessage(nullptr, message, kTaskButtonOk, Chaine(), kTaskIconInformation, 0);
  }
  // The dossier stays held from the backup to the end of the purge: no
  // other station writes into it between the backup and the deletions
  // (Finish finds it held already).
  if (wizard.exec() != QDialog::Accepted || !wizard.IsFinished()) {
    rendre();
    return;
  }
  EpurationSelection& selection = wizard.m_selection;
  CEpurationDlg purge(selection);
  bool ok = purge.Prepare(GetDossierFolder());
  if (ok) {
    purge.Create(nullptr);
    ok = purge.Run();
  }
  Chaine zip;
  if (ok) zip = purge.ZipPdfCopies(QDateTime::currentDateTime());
  purge.DestroyWindow();
  if (!ok) {
    AddEventToLog(kEpurCmdEvenement, Texte(kEpurCmdEchec) + " : " + purge.GetErreur(), Chaine(), false);
    rendre();
    // The groups before the failure stay purged.
    CEpurationDlg::RafraichirListes();
    ShowTaskMessage(nullptr, Texte(kEpurCmdEchec), kTaskButtonOk, purge.GetErreur(), kTaskIconError, 0);
    return;
  }
  if (selection.DemandeRecalcul()) {
    const auto& recalcul = CEpurationDlg::Services::Get().recalcul;
    if (recalcul) recalcul(GetMainWnd());
    else RecalculerDonneesFenetre(GetMainWnd());
  }
  if (!selection.RienSupprime()) {
    const Chaine rapport = selection.Rapport();
    ShowTaskMessage(nullptr, rapport, kTaskButtonOk, Chaine(), kTaskIconInformation, 0);
    AddEventToLog(kEpurCmdEvenement, rapport, Chaine(), false);
  }
  rendre();
  CEpurationDlg::RafraichirListes();
  if (!zip.IsEmpty())
    ShowTaskMessage(nullptr, Texte(kEpurCmdCopiesPdf) + zip, kTaskButtonOk, Chaine(), kTaskIconInformation, 0);
}
