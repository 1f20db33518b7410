// The application's documents and the maintenance commands of the open
// dossier: close all, rebuild, backup and restore.
#include <QApplication>

#include "base/AppIdentity.h"
#include "base/Path.h"
#include "base/StringText.h"
#include "data/SystemHelpers.h"
#include "data/reorg/TralonLoader.h"
#include "management/app/CReorgDlg.h"
#include "management/repair/CReparationComposantsDlg.h"
#include "data/ui/DataUiText.h"
#include "framework/barquel/ESaveData.h"
#include "framework/barquel/ESavedFiles.h"
#include "framework/barquel/EWizRestore.h"
#include "framework/barquel/EWizSave.h"
#include "framework/dravik/CDlgSauvegarderDossier.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/EWistral.h"
#include "business/company/CConnexions.h"
#include "business/parties/CHistFid.h"
#include "management/app/CApparenceDlg.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/CTralonApp.h"
#include "management/app/CTralonReorgLauncher.h"
#include "management/app/GCommandLineInfo.h"
#include "management/app/CInfosSociete.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTQDocManager.h"
#include "management/app/CTralonAPView.h"
#include "management/app/preferences/CInfosBaseDlg.h"
#include "management/app/CAppCommandTargets.h"
#include "management/app/preferences/CNewPreferences.h"
#include "management/app/prices/CommandesTarifs.h"
#include "framework/qt/GDocument.h"
#include "ui/controls/CMajDonneesDemo.h"
#include "ui/controls/CNotesDlg.h"
#include "ui/controls/CProgressDlg.h"
#include "management/app/CDemoDossier.h"
#include "management/maintenance/archive/CWizArchivage.h"

namespace {

// Usage events of the statistics log.
enum { kEventBackup = -11, kEventRestore = -12 };
// "&Changer d'utilisateur...".
constexpr int kChangerUtilisateur = 6285;
// "&Coordonnées...": the company's information.
constexpr int kCoordonneesTralonAppMaintenance = 5757;
// "Préférences": the dossier's settings.
constexpr int kPreferences = 5590;
// "Infos. &Base de données...".
constexpr int kInfosBase = 20094;

// Asks for a user who becomes the current one. The connection of this
// computer passes from one user to the other in one step: the
// disconnection logs the user its record named.
void ChangerUtilisateur(CTralonApp& app) {
  const Chaine previous = GetELogin().GetCurrentUser();
  // The after-login step runs whatever the answer.
  if (!GetELogin().ChangeCurrentUser(app.GetMainWnd())) {
    app.OnUserChanged(previous);
    return;
  }
  if (app.IsDossierOpen() && !app.IsFrontOffice() && ESchema::GetCurrent() &&
      ESchema::GetCurrent()->GetRubric(CConnexions::kTableId)) {
    CConnexions connexions;
    if (connexions.StartTransaction()) {
      connexions.Deconnecter();
      if (connexions.Connecter() >= 0)
        connexions.CloseTransaction();
      else
        connexions.AbortTransaction();
    }
  }
  app.OnUserChanged(previous);
}

}  // namespace

bool CTralonApp::ExecuteCommand(int id) {
  switch (id) {
    case ID_FILE_CLOSE_ALL:
      OnFileCloseAll();
      return true;
    case ID_REORGANISATION:
      OnReorganisation();
      return true;
    case ID_RECALCUL_DONNEES:
    case ID_RECALCUL_AVANCE:
      OnRecalculDonnees(id == ID_RECALCUL_AVANCE);
      return true;
    case ID_REPARER_COMPOSANTS:
      OnReparerComposants();
      return true;
    case ID_ARCHIVAGE:
    case ID_EXPORT_L2153:
      RunArchivage(id == ID_EXPORT_L2153);
      return true;
    case ID_RECOPIER_DOSSIER:
      OnRecopierDossier();
      return true;
    case ID_IMPORT_ARTICLES:
      OnImportArticle();
      return true;
    case ID_IMPORT_ARTMASTER:
      OnImportArtMaster();
      return true;
    case ID_IMPORT_CATALOGUE_FOURN:
      OnImportCatalogueFournisseur();
      return true;
    case ID_SUPPRESSION_DONNEES:
      RunEpuration();
      return true;
    case ID_TRANSFERT_COMPTABLE:
      OnTransfertCompta();
      return true;
    case ID_TRANSFERT_MULVANE:
    case ID_RELANCER_MULVANE:
      OnTransfertMulvane(id == ID_RELANCER_MULVANE);
      return true;
    case ID_HISTORIQUE_TRANSFERTS:
      OnHistoriqueTransferts();
      return true;
    case ID_SAUVEGARDE:
    case ID_SAUVEGARDE_FRAME:
      OnSauvegarde();
      return true;
    case ID_RESTAURATION:
      OnRestauration();
      return true;
    case ID_DEPOT_DEFAUT:
      OnChangeDefaultDepot();
      return true;
    case ID_FILE_NEW:
      OnNewDossier();
      return true;
    case ID_FILE_OPEN:
      OnOpenDossierFile();
      return true;
    // The dossiers of the welcome screen; without a main window, a file.
    case ID_DOSSIER_LIST:
      if (!m_mainFrame || !m_mainFrame->ShowWelcome(true)) OnOpenDossierFile();
      return true;
    case ID_DOSSIER_CLOSE:
      CloseDossier();
      return true;
    case ID_RESET_VILLES:
    case ID_RESET_NAF:
    case ID_RESET_DEEE:
    case ID_RESET_NC8:
      OnResetReferenceTables(id);
      return true;
    case ID_PURGE_HISTFID:
      OnPurgeLoyaltyHistory();
      return true;
    case kChangerUtilisateur:
      ChangerUtilisateur(*this);
      return true;
    case kCoordonneesTralonAppMaintenance:
      if (IsDossierOpen()) CInfosSociete(GetMainWnd()).exec();
      return true;
    case kPreferences:
      if (!IsDossierOpen()) return true;
      if (m_targets->preferences)
        m_targets->preferences(*this, false);
      else
        ModifierPreferences(*this, GetMainWnd());
      return true;
    case kInfosBase:
      if (IsDossierOpen()) CInfosBaseDlg(GetMainWnd()).exec();
      return true;
    case ID_NOTES:
      if (IsDossierOpen()) CNotesDlg().exec();
      return true;
    case ID_MS_FILTERS:
      CMSFiltersDlg().exec();
      return true;
    case ID_APPARENCE:
      CApparenceDlg(GetMainWnd(), m_mainFrame.get()).exec();
      return true;
    case ID_ANALYSE_MODELES:
      if (IsDossierOpen()) EndBatchRun(AnalyserModeles());
      return true;
    case ID_EXPORT_QV:
      if (IsDossierOpen()) EndBatchRun(ExporterQV());
      return true;
    case ID_IMPORT_PIECES_MAILS:
      OnImportPiecesFromMails();
      return true;
    case ID_IMPORT_PIECES_XML:
      OnImportPiecesXml();
      return true;
    case ID_EXPORT_BO2FO:
      OnExportBO2FO();
      return true;
    case ID_ENVOI_PIECES:
      OnEnvoiPieces();
      return true;
    case ID_IMPORT_BO2FO:
      // The register program's own dialog, in its command target.
      if (m_frontOffice && m_targets->isProgramCommand && m_targets->programCommand &&
          m_targets->isProgramCommand(id) && m_runMode == GCommandLineInfo::RUN_INTERACTIVE)
        m_targets->programCommand(*this, id);
      else
        OnImportBO2FO();
      return true;
    case ID_MAJ_DONNEES_DEMO:
      // Only the demonstration dossier's dates are ever moved.
      if (IsDossierOpen() && CDemoDossier::IsDemo(GetDossierPath())) CMajDonneesDemo(GetMainWnd()).exec();
      return true;
    default:
      if (m_targets->isProgramCommand && m_targets->isProgramCommand(id)) {
        if (m_targets->programCommand) m_targets->programCommand(*this, id);
        return true;
      }
      return commandes_tarifs::Executer(*this, id) || RunChampsPersoCommand(id) || RunClassificationCommand(id) ||
             RunExportCommand(id) || RunTableCommand(id) || RunMenuCommand(id) || RunImportTiersCommand(id) ||
             RunImportDevisCommand(id);
  }
}

bool CTralonApp::HasCommand(int id) const {
  switch (id) {
    case ID_RECALCUL_DONNEES:
    case ID_RECALCUL_AVANCE:
    case ID_REPARER_COMPOSANTS:
      return !m_frontOffice;
    case ID_FILE_CLOSE_ALL:
    case ID_REORGANISATION:
    case ID_TRANSFERT_COMPTABLE:
    case ID_TRANSFERT_MULVANE:
    case ID_RELANCER_MULVANE:
    case ID_HISTORIQUE_TRANSFERTS:
    case ID_SAUVEGARDE:
    case ID_SAUVEGARDE_FRAME:
    case ID_RESTAURATION:
    case ID_DEPOT_DEFAUT:
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_DOSSIER_LIST:
    case ID_DOSSIER_CLOSE:
    case ID_RESET_VILLES:
    case ID_RESET_NAF:
    case ID_RESET_DEEE:
    case ID_RESET_NC8:
    case ID_PURGE_HISTFID:
    case kChangerUtilisateur:
    case kCoordonneesTralonAppMaintenance:
    case kPreferences:
    case kInfosBase:
    case ID_NOTES:
    case ID_MS_FILTERS:
    case ID_APPARENCE:
    case ID_ANALYSE_MODELES:
    case ID_EXPORT_QV:
      return true;
    case ID_EXPORT_BO2FO:
    case ID_IMPORT_BO2FO:
      return true;
    case ID_MAJ_DONNEES_DEMO:
    case ID_IMPORT_PIECES_MAILS:
    case ID_IMPORT_PIECES_XML:
      return !m_frontOffice;
    case ID_RECOPIER_DOSSIER:
      return !m_frontOffice && m_targets->dossierCopy != nullptr;
    default:
      if (m_targets->isProgramCommand && m_targets->programCommand && m_targets->isProgramCommand(id)) return true;
      return commandes_tarifs::IsCommande(id) || (IsChampsPersoCommand(id) && !m_frontOffice) ||
             (IsClassificationCommand(id) && (!m_frontOffice || id == ID_MAJ_CLASSIFICATION_REP)) ||
             (IsExportCommand(id) && !m_frontOffice) || IsTableCommand(id) || HasMenuCommand(id) ||
             (IsImportTiersCommand(id) && !m_frontOffice);
  }
}

void CTralonApp::AddDocument(std::unique_ptr<GDocument> document) {
  m_windowsTemplate->OpenDocument(std::move(document));
}

QMdiSubWindow* CTralonApp::OpenDocumentWindow(GDocTemplate& docTemplate, std::unique_ptr<GDocument> document,
                                              QWidget* view) {
  if (!m_mainFrame) {
    delete view;
    view = nullptr;
  }
  return docTemplate.OpenDocument(std::move(document), view, m_mainFrame ? m_mainFrame->GetMdiArea() : nullptr);
}

CTralonAPView* CTralonApp::OpenPreview(const Chaine& name) {
  if (!m_mainFrame) return nullptr;
  auto* view = new CTralonAPView(*this, name);
  OpenDocumentWindow(*m_printTemplate, std::make_unique<CompositeDoc>(name), view);
  return view;
}

CTralonAPView* CTralonApp::OpenPreview(std::unique_ptr<CompositeDoc> document) {
  if (!m_mainFrame || !document) return nullptr;
  auto* view = new CTralonAPView(*this, *document);
  OpenDocumentWindow(*m_printTemplate, std::move(document), view);
  return view;
}

int CTralonApp::GetDocumentCount() const { return m_docManager->GetDocumentCount(); }

bool CTralonApp::SaveModified(GDocument& document) {
  Chaine question;
  question.Format(DataUiText(IDS_ASK_TO_SAVE).GetString(), document.GetTitle());
  switch (ShowTaskMessage(nullptr, question, kTaskButtonYes | kTaskButtonNo | kTaskButtonCancel, Chaine(),
                          kTaskIconWarning, 0)) {
    case kIdYes:
      return document.DoSave();
    case kIdNo:
      return true;
    default:
      return false;
  }
}

bool CTralonApp::SaveAllModified() { return m_docManager->SaveAllModified(); }

void CTralonApp::CloseAllDocuments() { m_docManager->CloseAllDocuments(false); }

bool CTralonApp::OnFileCloseAll() {
  m_closingAll = true;
  const bool close = SaveAllModified();
  if (close) CloseAllDocuments();
  m_closingAll = false;
  return close;
}

bool CTralonApp::CheckMaintenanceRight() {
  if (EWistral::HasRight(kRightMaintenance)) return true;
  ShowTaskMessage(nullptr, DataUiText(IDS_NO_RIGHT), kTaskButtonOk, Chaine(), kTaskIconError, 0);
  return false;
}

void CTralonApp::OnReparerComposants() {
  if (m_frontOffice || !IsDossierOpen() || !CheckMaintenanceRight()) return;
  ReparerComposantsFenetre(GetMainWnd());
}

void CTralonApp::OnReorganisation() {
  if (!CheckMaintenanceRight()) return;
  TralonLoader* loader = GetDicoLoader();
  if (!loader) return;
  // Database and dictionary share the dossier's one exclusive use here: a
  // second user is refused at the first request, and is told so.
  if (!loader->SetDBExclusive(true, false) || !loader->SetExclusive(true)) {
    loader->SetDBExclusive(false, false);
    ShowTaskMessage(nullptr, DataUiText(IDS_OPERATION_IMPOSSIBLE), kTaskButtonOk, DataUiText(IDS_REORG_IMPOSSIBLE),
                    kTaskIconError, 0);
    return;
  }
  CReorgDlg dialog(QApplication::activeWindow());
  if (dialog.exec() == QDialog::Accepted && !dialog.GetSelection().empty()) {
    loader->SetExclusive(false);
    loader->SetDBExclusive(false, false);
    const Chaine path = GetDossierPath();
    // Closing the dossier ends the application's loader: the launcher works
    // on the dossier's dictionary loaded for it.
    DDicoHandler dictionary;
    if (dictionary.Load(CombinePath(GetDossierFolder(), ESchema::kDictionaryFile))) {
      CTralonReorgLauncher launcher(&dictionary);
      launcher.SelectTables(dialog.GetSelection());
      // A rebuild that failed left the dossier as it was: it is opened
      // again, but no rebuild is logged.
      if (launcher.Start(reorgRebuild) && OpenDossier(path.GetString()) &&
          launcher.GetStatus(nullptr) == reorgDone)
        AddEventToLog("REO", DataUiText(IDS_REORGANISATION), Chaine(), false);
    }
  }
  if (TralonLoader* current = GetDicoLoader()) {
    current->SetExclusive(false);
    current->SetDBExclusive(false, false);
  }
}

namespace {

// The purge's progress in a progress window of its own.
class ProgressionPurge : public CHistFid::Progression {
 public:
  void Commencer(const Chaine& titre, long total) override {
    m_dialog = std::make_unique<CProgressClient>(titre);
    m_dialog->Create(QApplication::activeWindow());
    m_dialog->SetRange(0, static_cast<int32_t>(total));
    m_dialog->SetStep(1);
  }
  void Etape(const Chaine& texte) override {
    if (!m_dialog) return;
    m_dialog->SetActionText(texte);
    m_dialog->StepIt();
  }

 private:
  std::unique_ptr<CProgressClient> m_dialog;
};

}  // namespace

void CTralonApp::OnPurgeLoyaltyHistory() {
  if (!IsDossierOpen()) return;
  TralonLoader* loader = GetDicoLoader();
  if (!loader) return;
  if (!loader->SetExclusive(true)) {
    ShowTaskMessage(nullptr, DataUiText(IDS_OPERATION_IMPOSSIBLE), kTaskButtonOk, DataUiText(IDS_REORG_IMPOSSIBLE),
                    kTaskIconError, 0);
    return;
  }
  {
    CHistFid historique;
    ProgressionPurge progression;
    historique.Purger(&progression);
  }
  loader->SetExclusive(false);
  const Chaine path = GetDossierPath();
  DDicoHandler dictionary;
  if (dictionary.Load(CombinePath(GetDossierFolder(), ESchema::kDictionaryFile))) {
    CTralonReorgLauncher launcher(&dictionary);
    launcher.SelectTables({CHistFid::kTableId});
    if (launcher.Start(reorgRebuild)) OpenDossier(path.GetString());
  }
  if (TralonLoader* current = GetDicoLoader()) current->SetExclusive(false);
}

void CTralonApp::OnSauvegarde() {
  Chaine path = GetDossierPath();
  if (!path.PathExists()) path.Empty();
  SaveDossier(path, true);
}

bool CTralonApp::SaveDossier(const Chaine& path, bool flag) {
  if (!CheckMaintenanceRight()) return false;
  if (!SaveAllModified()) return false;
  return RunBackup(path, flag, true);
}

bool CTralonApp::RunBackup(const Chaine& path, bool flag, bool reopen) {
  if (!EWistral::HasRight(kRightMaintenance)) return false;
  const bool wasOpen = IsDossierOpen();
  ESavedFiles files;
  ESaveData data(&files);
  data.SetPathDossier(path);
  data.SetNoOpenDossier(!wasOpen && flag);
  EWizSave wizard(&data, QApplication::activeWindow());
  if (wasOpen) wizard.SetOpenSociety(path);
  wizard.Run();
  if (wasOpen && !IsDossierOpen() && reopen) OpenDossier(path.GetString());
  if (data.IsSuccess()) m_statsLog.Log(kEventBackup);
  return data.IsSuccess();
}

bool CTralonApp::ConfirmBackupOnClose() {
  // Once the end of the process is requested nobody is left to answer.
  if (!m_backupProposal || m_terminationRequested || !IsDossierOpen() || m_runMode != GCommandLineInfo::RUN_INTERACTIVE ||
      !EWistral::HasRight(kRightMaintenance) || !CDlgSauvegarderDossier::MustShow())
    return true;
  switch (CDlgSauvegarderDossier(GetMainWnd()).exec()) {
    case CDlgSauvegarderDossier::answerYes: {
      Chaine path = GetDossierPath();
      if (!path.PathExists()) path.Empty();
      return RunBackup(path, true, false);
    }
    case CDlgSauvegarderDossier::answerNo:
      return true;
    default:
      return false;
  }
}

void CTralonApp::OnRestauration() {
  if (!CheckMaintenanceRight()) return;
  const bool wasOpen = IsDossierOpen();
  const Chaine path = GetDossierPath();
  if (!SaveAllModified()) return;
  EWizRestore wizard(QApplication::activeWindow());
  if (wasOpen) wizard.SetOpenSociety(path);
  if (wizard.Run() == 1) m_statsLog.Log(kEventRestore);
  if (wasOpen && !IsDossierOpen() && !path.IsEmpty()) OpenDossier(path.GetString());
}

void CTralonApp::CloseDossierForWelcome() {
  if (!IsDossierOpen()) return;
  CloseAllDocuments();
  CloseAllFiles();
  SetDossierOpen(false);
  SetFolderSociety(Chaine());
}

void CTralonApp::CloseSociety() { CloseDossierForWelcome(); }

bool CTralonApp::AskYesNo(QWidget* parent, const Chaine& question) {
  return ShowTaskMessage(parent, question, kTaskButtonYes | kTaskButtonNo, Chaine(), kTaskIconWarning,
                         kTaskButtonNo) == kIdYes;
}

namespace {

// --- the archive of the dossier (20400, 20401) ---

enum : unsigned {
  kArchImpossible = 6581,  // "Impossible de lancer l'archivage , Vérifiez que personne ne travaille sur le dossier !"
  kArchEcrite = 64784,     // "L'archive %s est écrite."
  kArchEchec = 64785,      // "L'archive %s n'a pas pu être écrite."
};

// The event of an export of one table.
constexpr const char* kArchEvenement = "215";

}  // namespace

void CTralonApp::RunArchivage(bool uneTable) {
  if (m_frontOffice || !IsDossierOpen()) return;
  // The command's own right, which the menu's state does not check.
  const int right = uneTable ? ID_EXPORT_L2153 : ID_ARCHIVAGE;
  if (!EWistral::HasRight(right)) {
    ShowTaskMessage(nullptr, DataUiText(IDS_NO_RIGHT), kTaskButtonOk, Chaine(), kTaskIconError, 0);
    return;
  }
  TralonLoader* loader = GetDicoLoader();
  if (!loader) return;
  // Both refusals mean that someone else works on the dossier: told.
  if (!loader->SetDBExclusive(true, false)) {
    ShowTaskMessage(nullptr, Texte(kArchImpossible), kTaskButtonOk, Chaine(), kTaskIconError, 0);
    return;
  }
  if (!loader->SetExclusive(true)) {
    loader->SetDBExclusive(false, false);
    ShowTaskMessage(nullptr, Texte(kArchImpossible), kTaskButtonOk, Chaine(), kTaskIconError, 0);
    return;
  }
  {
    CWizArchivage wizard(uneTable, GetMainWnd());
    if (wizard.exec() == QDialog::Accepted && wizard.IsFinished()) {
      CArchivageDlg progress(wizard);
      progress.Create(nullptr);
      const bool ok = progress.RunExport();
      progress.DestroyWindow();
      Chaine message;
      if (ok) {
        if (uneTable) AddEventToLog(kArchEvenement, wizard.m_strFichier, Chaine(), false);
        message.FormatId(kArchEcrite, wizard.m_strFichier);
        ShowTaskMessage(nullptr, message, kTaskButtonOk, Chaine(), kTaskIconInformation, 0);
      } else if (!progress.WasCancelled()) {
        message.FormatId(kArchEchec, wizard.m_strFichier);
        ShowTaskMessage(nullptr, message, kTaskButtonOk, progress.GetError(), kTaskIconError, 0);
      }
    }
  }
  loader->SetExclusive(false);
  loader->SetDBExclusive(false, false);
}
