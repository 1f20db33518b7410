#pragma once
// CTralonApp: the application object of the back office, one per program,
// and of the register program, which runs it in front-office mode: its
// start-up (InitInstance, a fixed order of overridable steps, then
// StartSession), its run modes, its idle work and its shutdown, and what the
// record layer asks of it (the count of open transactions, the feedback of
// long operations, the one message function).
#include <QDate>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/EAppServices.h"
#include "framework/amberly/IWelcomeApp.h"
#include "framework/barquel/ZelkSaveRestoreApp.h"
#include "framework/crandel/EStatsLog.h"
#include "framework/crandel/EStatsLogSnapshot.h"
#include "framework/orvasse/EWinApp.h"

class CDossierAcces;
class EPopupControlManager;
class GZephalManager;
class CFatCloneLogFile;
class CStatCli;
class EDate;
struct CAppCommandTargets;
struct SPaysCache;
class CFichiersDoc;
class CFichiersDocTemplate;
class CMainFrame;
class CTralonAPView;
class CompositeDoc;
class GObjLib;
struct CThemePaint;
class CProgressBar;
class CSociete;
class CListFormat;
class CTralonLauncher;
class DDicoHandler;
class EFilters;
class EFolder;
class GDataTable;
class ELongOperationFeedback;
class QAction;
struct CCommandContext;
struct CCommandState;
class GCommandLineInfo;
class QMainWindow;
class QMdiSubWindow;
class QWidget;
class QObject;
class GDocTemplate;
class GDocument;
class CTQDocManager;
class TralonLoader;
class TralonSchema;

class CTralonApp : public EAppServices, public EWinApp, public ZelkSaveRestoreApp, public IWelcomeApp {
 public:
  // Becomes the application object and the record layer's application.
  CTralonApp();
  ~CTralonApp() override;
  CTralonApp(const CTralonApp&) = delete;
  CTralonApp& operator=(const CTralonApp&) = delete;

  // The application object; null before it is built and after it is gone.
  static CTralonApp* GetApp();

  // Exit codes of the program besides 0 (done) and those a job sets.
  enum {
    kExitStartFailed = 1,   // the start was refused or failed
    kExitLogin = 2,         // no user, or a user or password that does not match
    kExitDossier = 3,       // the job's dossier is not named or cannot be opened
    kExitUnavailable = 4,   // the job's command does not exist in this program
  };

  // The register program's start-up differences: its folder rules, no
  // login at start-up, fewer idle tasks. Set before InitInstance.
  void SetFrontOffice(bool frontOffice) { m_frontOffice = frontOffice; }
  bool IsFrontOffice() const { return m_frontOffice; }

  // The start-up sequence: false ends the process at once, with the exit
  // code of ExitInstance. In a batch run mode the job itself runs from here
  // (modes 8 and 9 end within it: the answer is then false).
  virtual bool InitInstance();
  // The second half of the start: the login, then the dossier of the
  // command line (or the last one); false ends the process.
  virtual bool StartSession();
  // The message loop, with the idle work between messages; returns when
  // the main window closed.
  int Run();
  // A request to end the process (a termination signal), whatever window
  // is open: every modal window closes as if cancelled; once the message
  // loop runs, the main window then closes as the user would close it.
  // During the start nothing more is asked and the start stops after the
  // step under way: InitInstance answers false and ExitInstance gives 0,
  // unless the start had set a code (a refused start). Called on the
  // user-interface thread, from whatever loop runs.
  void RequestTermination();
  // Ends the main message loop: the other windows are asked to close first
  // (work they show is cancelled), and one that refuses does not keep the
  // program running without its main window.
  void EndMainLoop();
  bool IsTerminationRequested() const { return m_terminationRequested; }
  // The process's exit code: the job's code when it set one (always in run
  // modes 5 and 7), else 0. Closes the dossier.
  virtual int ExitInstance();

  // True when another copy of the program already runs for this user
  // (message 5842), or when that cannot be checked (message 5841). The
  // mark is a lock on "<short name>Running" in the user's runtime folder
  // ($XDG_RUNTIME_DIR, else the application's temporary folder), held while
  // this object lives and dropped by the system when the process ends.
  virtual bool CheckSingleInstance();

  // The program's title, for captions: the one the program set, else
  // string 57344. The settings' root is string 57344 whatever the title,
  // so that the programs of one workstation keep sharing their settings.
  Chaine GetAppTitle() const;
  void SetAppTitle(const Chaine& title);
  // Around a long modal step: the window that owns it (the active window,
  // else the main window) is disabled and kept so, then enabled again,
  // activated and given the focus. Nothing without such a window.
  void DisableOwnerWindow();
  void ReactivateOwnerWindow();
  // The main window; null before CreateMainFrame.
  QMainWindow* GetMainWnd() const;

  // Ends a batch job with `exitCode`: the main window closes once the
  // current message is done, and ExitInstance returns the code. Nothing in
  // the interactive mode; false then and when there is no main window.
  bool EndBatchRun(int exitCode);
  // The menu command of the application's run mode; 0 when none.
  int GetRunModeCommand() const;
  int GetExitCode() const { return m_nExitCode; }

  // One call of the idle work, `count` calls after the last message: runs
  // the next idle task of the rotation (tasks 0 to 5; the register program
  // only 0, 1, 2 and 5). True when more calls are wanted: the first seven
  // after a message, and while the dossier's task (4) has more to do.
  virtual bool OnIdle(unsigned count);
  // Installs the step of idle task `task` (0 to 5): 0 waiting e-mails, 1
  // the indexer, 2 pending idle messages, 3 batch printing, 4 the open
  // dossier's background work, 5 SMS status and report publication. A
  // step answers whether it has more to do. Task 4 runs only while a
  // dossier is open.
  void SetIdleTask(int task, std::function<bool()> step);
  // Idle calls made in this process; wraps around without harm.
  unsigned GetIdleCounter() const { return m_idleCounter; }

  // Whether command `id` reaches its handlers: until the start is over
  // only the status-bar panes, the clipboard, the help, about and exit
  // commands and the window commands do.
  bool CanRouteCommand(int id) const;
  int GetStartLevel() const { return m_startLevel; }

  // The wait cursor: `code` 1 shows it, -1 takes one back, 0 shows it again
  // after a window hid it. Counted: the cursor goes when the count is 0.
  void DoWaitCursor(int code);

  // The login at start: the users of the dossier that the start opens
  // (none: the session's system user with every right). Asks for the user
  // in the interactive mode; a batch job logs in as TRALON_USER with the
  // password of TRALON_PASSWORD or of the file named by
  // TRALON_PASSWORD_FILE, which only its owner may read. False (and, in a
  // batch, exit code kExitLogin) when nobody logged in.
  virtual bool Login();
  // After a login: logs the logout of `previousUser` when another user
  // logged in, and the login of the current user. True.
  bool OnUserChanged(const Chaine& previousUser);

  // Plural and singular names of the document kinds, loaded at start:
  // 0 purchase and stock entries (plural), 1 sales and stock exits
  // (plural), 2 sales, 3 purchase, 4 stock kinds (singular).
  const std::vector<Chaine>& GetDocTypeNames(int list) const { return m_DocTypeNames[list]; }

  // The data sub-folder of a dossier: the short name followed by ".0".
  static Chaine GetDefaultFolderName();
  // Client-server mode (value "Mode" of key "Client-Serveur"); a first
  // read on a workstation without it writes 0.
  static int GetClientServerMode();
  static bool SetClientServerMode(int mode);

  // Transactions open on any table of the dossier. A count, not one flag,
  // so that ending one table's transaction leaves the others counted.
  void TransactionStarted() override;
  void TransactionEnded() override;
  bool IsInTransaction() const override { return m_transactions > 0; }
  // Asks the window system; false without a GUI application.
  bool IsShiftKeyDown() const override;

  void ShowLongOperation(const Chaine& text) override;
  void HideLongOperation() override;
  bool IsBreakRequested() override;

  // A task message titled with the application's title over `parent`
  // (none: the active window, else the main window). Without content the
  // instruction becomes the content. Default button 4 selects No, 8
  // Cancel. Returns the id of the button chosen; Escape on a Yes/No
  // message without Cancel answers No. In a batch run the message is
  // written to the error output and answered by its default; during a
  // start that was asked to end, written there and answered as escaped.
  int TaskMessageBox(QWidget* parent, const Chaine& instruction, int buttons, const Chaine& content, int icon,
                     int defaultButton) override;

  // Through the desktop's own opener (DesktopOpen).
  int OpenWithDesktop(const Chaine& target) override;

  // 0 interactive, 1 to 9 the batch kinds (8 reorganise every dossier,
  // 9 automatic accounting transfer).
  int GetRunMode() const { return m_runMode; }
  void SetRunMode(int mode) { m_runMode = mode; }

  // The program's command line, without the program's name.
  void SetCommandLine(const std::vector<Chaine>& arguments) { m_arguments = arguments; }
  // Parses the command line into `info`; the program never creates a new
  // document on its own, so FileNew becomes FileNothing.
  void ParseCommandLine(GCommandLineInfo& info) const;
  bool IsQuietRun() override;
  bool CheckCompteGeneral(const Chaine& number, const Chaine& label) override {
    return CheckNumeroCompte(number, false, false, true, label);
  }
  bool CheckCompteComplet(const Chaine& number, const Chaine& label) override {
    return CheckNumeroCompte(number, false, false, false, label);
  }
  bool CheckJournal(const Chaine& code) override { return CheckCodeJournal(code, false); }
  bool CheckCompteTransfert(const Chaine& number, const Chaine& context, GDataTable* dossier, GDataTable* accounts,
                            Chaine& error) override {
    return CheckNumeroCompte(number, false, true, false, context, dossier, accounts, &error);
  }
  bool CheckJournalTransfert(const Chaine& code, Chaine& error) override { return CheckCodeJournal(code, true, &error); }

  // Opens the dossier of the parameter file `path`: its dictionary is
  // loaded (and its data reorganised when the program's dictionary is
  // newer), its schema becomes the current one. After a reorganisation the
  // dossier is taken for exclusive use during the opening, which is
  // abandoned when another program has it open. The dossier's own labels
  // are given back. False when the dossier could not be opened; no dossier
  // is open then.
  bool OpenDossier(const char* path);
  // Closes the dossier's files: no transaction remains open, no dossier
  // is open; the dossier's path and its dictionary loader are kept for
  // opening it again.
  void CloseAllFiles();
  // The dictionary loader of the dossier opened last; null when none.
  TralonLoader* GetDicoLoader() const { return m_loader.get(); }

  // --- Dossier commands (CTralonAppDossierCommands.cpp) -------------------

  enum {
    ID_FILE_NEW = 57600,       // "&Nouveau..."
    ID_FILE_OPEN = 57601,      // a dossier file chosen by the user
    ID_DOSSIER_LIST = 6525,    // "&Ouvrir..."
    ID_DOSSIER_CLOSE = 6262,   // "&Fermer"
    ID_RESET_VILLES = 2371,    // postcodes, departments and countries
    ID_RESET_NAF = 2372,
    ID_RESET_DEEE = 2373,
    ID_RESET_NC8 = 2382,
    ID_PURGE_HISTFID = 20766,
    ID_NOTES = 20098,            // "&Notes...": the dossier's notes
    // "Recalculer les dates des factures périodiques", then the
    // preparation of periodic invoicing (command 6267).
    ID_RECALCUL_FACT_PERIODIQUES = 20868,
    ID_MS_FILTERS = 6299,        // the office suite's customer manager
    ID_APPARENCE = 20503,        // the look of the program
    ID_MAJ_DONNEES_DEMO = 20549, // "MAJ Données Démo"
  };
  // The new-dossier wizard, then the dossier made and opened. Refused
  // while a data import runs; unsaved changes are asked about first.
  void OnNewDossier();
  // Makes the dossier `name` in the new folder `folder` (which must not
  // exist) from the program's model data, with the identity record
  // `infos` of the wizard, whose password text (its first 32 bytes) is
  // kept only as one hash in the parameter file and in the identity
  // record, and wiped from `infos`; then
  // opens it in place of the open dossier. The parameter file's path;
  // empty, said, and nothing left on disk, when it cannot be made (the
  // open dossier then stays open).
  Chaine CreateNewDossier(const Chaine& folder, const Chaine& name, std::vector<uint8_t>& infos);
  // Asks for a dossier file, then OpenDossierFile.
  void OnOpenDossierFile();
  // Opens the dossier of parameter file `path` in place of the open one;
  // a file that is no dossier of this program is passed over silently.
  // False when nothing was opened.
  bool OpenDossierFile(const Chaine& path);
  // Closes the open dossier once its unsaved changes are dealt with and
  // the backup proposal is answered; false when the user kept it open.
  bool CloseDossier();
  // Before the open dossier closes, in an interactive session, for a user
  // allowed to back it up, and while the proposal is wanted (the
  // workstation's setting and SetBackupProposal), and not once the end of
  // the process was requested: asks whether to back it
  // up first. Yes runs the backup and answers its success, No answers
  // true, Cancel false (the dossier then stays open). True when nothing
  // was asked.
  bool ConfirmBackupOnClose();
  // Switches the backup proposal off while the program itself closes and
  // reopens the dossier.
  void SetBackupProposal(bool on) { m_backupProposal = on; }
  // Puts back the reference tables of reset command `command` from the
  // model data, with the administrator's right and the dossier in
  // exclusive use, all tables in one transaction; says what was done and
  // opens the dossier again.
  void OnResetReferenceTables(int command);
  // Removes the duplicated loyalty-history records, then rebuilds the table.
  void OnPurgeLoyaltyHistory();
  // The end-of-support warning before a dossier is made: true to go on.
  // Never asked in a batch run nor for a dossier being `replaced`.
  bool ConfirmObsoleteVersion(bool replaced);
  // The first day the release is out of support (none: never).
  void SetEndOfSupport(const QDate& day) { m_endOfSupport = day; }
  // Set by a data import while it runs: no dossier is made or opened.
  void SetImportEnCours(bool running) { m_importEnCours = running; }

  // Commands of the application (CTralonAppMaintenance.cpp).
  enum {
    ID_FILE_CLOSE_ALL = 20033,   // "Tout fermer"
    ID_REORGANISATION = 6279,    // "Réorganisation des fichiers..."
    ID_SAUVEGARDE = 6197,        // back up the open dossier
    ID_SAUVEGARDE_FRAME = 6880,  // the same, from the main frame
    ID_RESTAURATION = 6198,      // restore a dossier
    ID_DEPOT_DEFAUT = 20725,     // "Changer le dépôt par défaut..."
    ID_RECALCUL_DONNEES = 6191,  // "Recalcul des données..."
    ID_RECALCUL_AVANCE = 20870,  // "Recalcul avancé...": the due-date repair first
    ID_REPARER_COMPOSANTS = 20871,  // "Réparer les lignes de composants..."
  };
  // The repair of the documents' component lines, with kRightMaintenance,
  // in one transaction, its changes listed.
  void OnReparerComposants();
  // The data recalculation (CTralonAppRecalcul.cpp): with `avance`, the
  // due-date repair before it. The right of command 6191, the dossier in
  // exclusive use, a backup of it, then the run in its window; in the
  // batch run "--recalcul", the same without question, its summary on the
  // standard output. True when the run went through.
  bool OnRecalculDonnees(bool avance);
  // The right of the login library that the maintenance commands require.
  enum { kRightMaintenance = 4 };
  // The archive of the dossier (CTralonAppArchivage.cpp): every table
  // (20400) or one chosen (20401), each with its number as its right. The
  // dossier in exclusive use while it runs; the result is told; an export
  // of one table that went through is logged ("215").
  enum { ID_ARCHIVAGE = 20400, ID_EXPORT_L2153 = 20401 };
  void RunArchivage(bool uneTable);
  // "Re&copier...": its right, then the copy of another dossier's data.
  enum { ID_RECOPIER_DOSSIER = 20072 };
  void OnRecopierDossier();

  // The configurable imports of the catalogue (CTralonAppImportArticles.cpp):
  // articles (20045, its event "ART" when something was written), generic
  // articles (20423), supplier catalogues (20485); each with its number as
  // its right and the dossier's data in exclusive use for the run.
  enum { ID_IMPORT_ARTICLES = 20045, ID_IMPORT_ARTMASTER = 20423, ID_IMPORT_CATALOGUE_FOURN = 20485 };
  void OnImportArticle();
  void OnImportArtMaster();
  void OnImportCatalogueFournisseur();

  // The data purge (CTralonAppEpuration.cpp), behind its restricted
  // access: backup and archive first, then the wizard, the purge, the
  // recalculation and the report ("SUP" in the event log).
  enum { ID_SUPPRESSION_DONNEES = 6280 };
  void RunEpuration();

  // --- Customer classification (CTralonAppStatuts.cpp) -------------------

  enum {
    ID_CLASSIFICATION_CLIENTS = 20214,    // "Classificati&ons des clients..."; also its right
    ID_MAJ_CLASSIFICATION = 20488,        // the customer list's "Mise à jour de la classification"
    ID_MAJ_CLASSIFICATION_FOURN = 20592,  // the supplier list's
    ID_MAJ_CLASSIFICATION_REP = 20729,    // the sales-representative list's
  };
  bool RunClassificationCommand(int id);
  static bool IsClassificationCommand(int id);

  // --- Configurable exports (CTralonAppExports.cpp) ----------------------

  enum {
    ID_EXPORT_CONTACTS = 20587,  // "C&ontacts..."
    ID_EXPORT_CLIENTS = 20073,            // "&Clients..."
    ID_EXPORT_ARTICLES = 20074,           // "&Articles..."
    ID_EXPORT_FOURNISSEURS = 20075,       // "&Fournisseurs..."
    ID_EXPORT_ART_MASTER = 20432,         // "Articles G&énériques..."
    ID_EXPORT_GAMMES = 20433,             // "&Gammes..."
    ID_EXPORT_FAMILLE_ARTICLE = 20551,    // "&Familles d'articles..."
  };
  bool RunExportCommand(int id);
  static bool IsExportCommand(int id);

  // --- Imports of parties, postcodes, scales, families and ranges
  // (CTralonAppImportTiers.cpp) ------------------------------------------

  enum {
    ID_IMPORT_CLIENTS = 20044,              // "&Clients..."
    ID_IMPORT_FOURNISSEURS = 20046,         // "&Fournisseurs..."
    ID_IMPORT_CONTACTS = 20588,             // "Contacts..."
    ID_IMPORT_VILLES = 20154,               // "Codes &Postaux..."
    ID_IMPORT_DEEE = 20835,                 // "&Barèmes DEEE..."
    ID_IMPORT_ECOMOBILIER_CODES = 20803,    // "Codes articles..."
    ID_IMPORT_ECOMOBILIER_BAREMES = 20805,  // "Barèmes..."
    ID_IMPORT_FAMILLES = 20550,             // "&Familles d'articles..."
    ID_IMPORT_GAMMES = 20422,               // "&Gammes..." (its caption: the axes')
  };
  // Each import checks its right (its number) and takes the dossier's
  // data in exclusive use around its wizard.
  bool RunImportTiersCommand(int id);
  static bool IsImportTiersCommand(int id);
  void OnImportClient();
  void OnImportFournisseur();
  void OnImportContact();
  void OnImportVilles();
  void OnImportDEEE();
  void OnImportEcoMobilier(bool baremes);
  void OnImportFamilleArticle();
  // The axis chosen, then the import into that axis's table.
  void OnImportGammes();
  // The import of the quoting product's files (CTralonAppImportDevis.cpp):
  // its right checked, then its dialog.
  enum { ID_IMPORT_DEVIS = 20384 };
  bool RunImportDevisCommand(int id);
  void OnImportDevis();
  // The contacts' export: the selection sheet, then the export of the
  // contacts chosen.
  void OnExportContacts();
  // The contacts the page chose: its party kind (key 0's first byte) and,
  // for customers and suppliers, the codes from its lower to its upper
  // bound when the lower one is given; its filter; each with its customer.
  static std::unique_ptr<class CContacts> PrepareExportContacts(const class COptionContact& page);
  // The other exports of the menu (CTralonAppExportsTables.cpp): each
  // checks its own right, then its selection, then the engine's wizard;
  // the customer export writes the event "CLI" once its file is written.
  void OnExportClients();
  void OnExportFournisseurs();
  void OnExportArticles();
  void OnExportFamilleArticle();
  void OnExportArtMaster();
  void OnExportGammes();
  // The run of an export of the table `dicoId` through its selection sheet.
  void RunExportTable(uint32_t dicoId);
  // The right of export command `id`; its refusal said.
  bool CheckExportRight(int id);

  // --- Custom fields (CTralonAppChampsPerso.cpp) --------------------------

  enum {
    ID_CHAMPS_PERSO = 6253,         // "&Champs personnalisés..."; also its right
    ID_AJOUT_CHAMP_CLIENT = 2330,   // "&Ajouter un champ..." of the customer page
    ID_AJOUT_CHAMP_ARTICLE = 2331,  // of the article page
    ID_AJOUT_CHAMP_FOURN = 2332,    // of the supplier page
    ID_AJOUT_CHAMP_REPRES = 2337,   // of the sales-representative page
    ID_AJOUT_CHAMP_PIECE = 2354,    // of the document window's tab
  };
  // The custom-field editor on the open dossier, which must be the
  // dossier's alone; when fields changed, the dossier is closed,
  // restructured and opened again, and the change logged ("CCP"). Nothing
  // without the right of the command.
  void OnChampsPerso();
  // An add-field command of a custom-field page: with the right, its table
  // becomes the one the editor shows first, then OnChampsPerso.
  void OnAjoutChampPerso(int command);
  // The table of the last add-field command; 0 before any.
  uint32_t GetTableChampsPerso() const { return m_tableChampsPerso; }
  bool RunChampsPersoCommand(int id);
  static bool IsChampsPersoCommand(int id);

  // --- Batch jobs on the open dossier (CTralonAppJobs.cpp) ----------------

  enum {
    ID_ANALYSE_MODELES = 20726,  // the job "QVAnalyse"; no menu item
  };
  // The statuses of the print-model check, its job's exit code.
  enum { kModelesSansErreur = 2, kModelesEnErreur = 4 };
  // Checks that each kind of sales and purchase document the dossier
  // holds (those the command line's kind switches name, or all) has a
  // print model chosen in "Modeles.ini" that the model library has; the
  // problems go to "LogModeleErrors.txt" of the data folder, which holds
  // nothing else: a previous one is removed first. Writes nothing into the
  // dossier. The status.
  int AnalyserModeles();
  // Command 20714 (the job "QVExport"; no menu item): the open dossier's
  // tables copied into the work folder "Extensions" of its data folder, and
  // in run mode 5, when the command line asks it ("/PDF"), its sales and
  // purchase documents printed as PDF files. Needs the maintenance right.
  // The status of the copy (2 completed, 3 cancelled, 4 error); a failed
  // PDF part turns a completed copy into 4.
  enum { ID_EXPORT_QV = 20714 };
  int ExporterQV();
  // The PDF part: the documents dated from `limit` of the kinds the
  // command line's switches name (or all), each with the documents its
  // payments reach, into `folder`. The folder is made when missing; one
  // inside the work folder loses its PDF files first, any other one must
  // be empty. Each kind present needs a print model ("Modeles.ini" is
  // completed meanwhile with the library's first model of a family
  // without one, then put back as it was). False when the folder is
  // refused or a model is missing: nothing is printed then.
  bool ExportPieceQV_PDF(const Chaine& folder, const EDate& limit, bool reseller, CFatCloneLogFile* log);
  // Puts "Modeles.ini" of data folder `dataFolder` back as the user left it
  // when an export stopped before its end changed it: from the copy the
  // export kept, or removed when the export made it. Done by every opening
  // of the dossier.
  static void PutBackModelsOfStoppedExport(const Chaine& dataFolder);
  // Runs command `id`; false when the application has no such command.
  bool ExecuteCommand(int id);

  // --- The accounting transfer (CTralonAppTransfert.cpp) -------------------
  enum {
    ID_TRANSFERT_COMPTABLE = 5755,
    ID_TRANSFERT_MULVANE = 20502,
    ID_HISTORIQUE_TRANSFERTS = 20820,
    ID_RELANCER_MULVANE = 20825,
  };
  // Command 5755: the transfer dialog, the other packages' formats offered
  // with Ctrl held; in run mode 9 the automatic transfer of the dossier.
  void OnTransfertCompta();
  // Command 20502 (with `relance` the history's replay 20825): the
  // accountant-exchange product's installation check, then its dialog;
  // the product is not installed: it says so and changes nothing.
  void OnTransfertMulvane(bool relance = false);
  // Command 20820: the list of the transfer history.
  void OnHistoriqueTransferts();
  // Every test of "param.ini" of the open dossier.
  void TransfertAutomatique();
  // The preview's command 20808: the transfer of the parameters last
  // previewed, once; false when none is pending.
  bool RunPendingTransfer();

  // The document templates of the program.
  CTQDocManager& GetDocManager() { return *m_docManager; }
  // Opens `document` without a window of its own, owned by the
  // application from here on.
  void AddDocument(std::unique_ptr<GDocument> document);
  // Opens `document` of `docTemplate` shown by `view` in a window of the
  // main frame's document area (without a frame, no window).
  QMdiSubWindow* OpenDocumentWindow(GDocTemplate& docTemplate, std::unique_ptr<GDocument> document, QWidget* view);
  // Documents open, in every template.
  int GetDocumentCount() const;
  // Opens the preview of the report named `name` in the main frame's
  // document area; null without a main frame.
  // The model library of the open dossier; null when none is open.
  GObjLib* GetObjLib() const { return m_objLib.get(); }
  // The display formats of the lists, read at start-up.
  CListFormat& GetListFormat() const { return *m_listFormat; }
  CTralonAPView* OpenPreview(const Chaine& name);
  // A preview window on the pages of a report; the window's document.
  CTralonAPView* OpenPreview(std::unique_ptr<CompositeDoc> document);

  // The accounting transfer whose preview the user asked for: its
  // parameter record, until the transfer runs from the preview or the
  // preview closes. A new request replaces it; null clears it.
  struct CPendingTransfer {
    std::vector<uint8_t> record;
  };
  void SetPendingTransfer(std::unique_ptr<CPendingTransfer> transfer) { m_pendingTransfer = std::move(transfer); }
  const CPendingTransfer* GetPendingTransfer() const { return m_pendingTransfer.get(); }
  // Asks, for each modified document, whether to save it; false when the
  // user cancels or a save fails (everything then stays open).
  bool SaveAllModified();
  // Closes every document without asking.
  void CloseAllDocuments();
  // Asks whether to save the modified `document`: true when it was saved
  // or its changes are dropped, false to keep it open.
  bool SaveModified(GDocument& document);
  // "Tout fermer": closes every document once SaveAllModified agrees;
  // false when the user kept them open. IsClosingAll is true meanwhile.
  bool OnFileCloseAll();
  bool IsClosingAll() const { return m_closingAll; }

  EStatsLog& GetStatsLog() { return m_statsLog; }
  // (CTralonAppSnapshot.cpp) A new usage snapshot of the open dossier for
  // `log`, owned by the caller; the log's dossier context becomes
  // `identity`. Null without a dossier.
  std::unique_ptr<EStatsLogSnapshot> AllocSnapshot(EStatsLog& log, const std::vector<uint8_t>& identity);
  // The usage snapshot of the dossier open in an interactive session; it
  // is taken on its own thread once the dossier has been open for
  // kSnapshotDelayMs, and stopped when the dossier closes. Null otherwise.
  EStatsLogSnapshot* GetUsageSnapshot() const { return m_snapshot.get(); }
  static constexpr int kSnapshotDelayMs = 30000;

  // Maintenance of the open dossier. Each requires kRightMaintenance and
  // says so when the user lacks it.
  void OnReorganisation();
  void OnSauvegarde();
  void OnRestauration();
  // The save hook of the backup library: backs up the dossier of `path`
  // once the modified documents are dealt with; false when nothing was
  // saved.
  bool SaveDossier(const Chaine& path, bool flag) override;
  // The backup wizard on the dossier of `path`; with `reopen`, a dossier
  // the wizard closed is opened again. The backup's success; false without
  // kRightMaintenance.
  bool RunBackup(const Chaine& path, bool flag, bool reopen);
  // Closes the open dossier without asking, for the welcome screen and for
  // a restore that replaces it: documents, files, the open flag and the
  // process value "Folder.Society".
  void CloseDossierForWelcome() override;
  void CloseSociety() override;
  // The backup library's questions, through the message function.
  bool AskYesNo(QWidget* parent, const Chaine& question) override;

  // --- Tables of the dossier (CTralonAppTables.cpp) -----------------------

  // A new table object for dictionary id `id`, owned by the caller: an
  // object of the class that carries the table's rules, else a plain
  // GDataTable bound to the id; both over the open dossier. The accounting
  // classes only while the accounting dossier is linked. Null for id 0.
  std::unique_ptr<GDataTable> AllocEData(uint32_t id);
  // Links the accounting dossier named by the company record (its key,
  // among the accounting dossiers this workstation knows): its data folder
  // replaces the one linked before among the schema's paths and its tables
  // are checked; the link flag is 1 only when all of them match the
  // dictionary. No dossier named, or none known by that key: no link.
  void LinkAccountingDossier();
  // Links the accounting dossier `folder`: the data folder of its last
  // fiscal year ("Veduva", else "RizoreZ") joins the schema's paths, then
  // its tables are checked; a table that does not match is said (message
  // 61240) and leaves the link off. True when linked.
  bool LinkAccountingFolder(const EFolder& folder);
  // True when the table of dictionary id `id` opens from the schema's data
  // paths with the record length of the dictionary (nothing to check for
  // an id that is no table).
  bool CheckAccountingTable(uint32_t id);
  int GetAccountingLink() const { return m_accountingLink; }
  bool IsLienComptaActif() const override { return m_accountingLink != 0; }

  // --- Account-number and journal-code checks (CTralonAppChecks.cpp) ------

  // A journal code: letters and digits, and after the first character
  // spaces and full stops. An empty code is valid unless `required`. With
  // `error`, the message is left there and nothing is shown.
  bool CheckCodeJournal(const Chaine& code, bool required, Chaine* error = nullptr);
  // An account number: two digits first (one alone with `shortRoot`); with
  // the accounting dossier linked, no longer than the dossier's account
  // length (the second setting with `secondLength`) plus 6, and no root
  // account of its chart (not consulted with `shortRoot`). `label` names
  // the field in the message. The caller may pass the accounting dossier's
  // table (positioned on its record) and its chart of accounts; the check
  // opens those it lacks. A root refused once is accepted afterwards
  // through `acceptedRoot` when the user confirms it (OK).
  bool CheckNumeroCompte(const Chaine& number, bool secondLength, bool required, bool shortRoot,
                         const Chaine& label, GDataTable* dossier = nullptr, GDataTable* accounts = nullptr,
                         Chaine* error = nullptr, uint8_t* acceptedRoot = nullptr);

  // --- Opening a dossier (CTralonAppDossier.cpp) ---------------------------

  // The one-shot upgrade steps of a dossier's data, in the order of their
  // markers in the company record; the counter's steps follow
  // upgradeCounterFirst.
  enum {
    upgradeRecalculStatsArticles = 1,
    upgradeInsererComposants,
    upgradeRelierPaiementsEcheances,
    upgradeReconstruireLiensEcheancier,
    upgradeMiseANiveau81,
    upgradeMAJTempsAlertes,
    upgradeMiseANiveauV10,
    upgradeStrategieStatutsEtDevises,
    upgradeArrondiTauxTVA,
    upgradeMiseANiveauV14,
    upgradeMiseANiveauComptesClients,
    upgradeCorrectionV9,  // asked for by the machine's setting "Correction des v9"
    upgradeMAJTypesTiersContacts,  // asked for by the setting "TypeTiers Fourn"
    upgradeMAJCAN1,                // asked for by the setting "MAJ CA N-1", in the internal mode
    upgradeMAJReapproMultiDepot,
    upgradeVerifierDatesLivraison,  // asked for by the dossier's parameter "DateLiv" of "Maj"
    upgradeCounterFirst = 100,  // MiseANiveau1401 ... AjouterNouveauxTauxTVA: 100 to 107
  };
  // Opens every table of the open dossier (the saved filters, the tables
  // in the database, the temporary copies, the common files), advancing a
  // status-bar progress bar of range 139; a table that cannot be opened or
  // made is said and ends the pass with false.
  bool InitDossierTables(const EFolder& folder);
  // Opens the table of dictionary id `id` for path kind `kind`; false after
  // saying why. A table of another country, or an id without a table, is
  // passed over.
  bool OpenTableFile(uint32_t id, CProgressBar* progress, int kind);
  // Lets the dossier of parameter file `path` open as `access` says: a
  // stored password that is no hash of this program, or (in the program
  // that logs users in) users whose list is lost, refuse it; a password is
  // asked for: the dialog in the interactive mode, the job's
  // TRALON_DOSSIER_PASSWORD (or the file named by
  // TRALON_DOSSIER_PASSWORD_FILE, which only its owner may read) in a batch
  // run, which never waits for an answer. A dossier unlocked once through
  // `path` is not asked again in the session. False, said, when refused.
  bool CheckDossierAccess(const Chaine& path, const CDossierAcces& access);
  // Whether the figures of the dossier of parameter file `path` may be read
  // beside the open one without opening it: a dossier that asks a
  // password, or whose users are lost, may not.
  static bool MayReadDossier(const Chaine& path);
  // Says why the dossier's schema could not be opened (`code`, from the
  // dictionary loader).
  // `reason`: the engine's own words (libpq's for a server), shown under
  // the message of a database that does not open.
  void ReportSchemaError(int code, const Chaine& dataFolder, const Chaine& reason = Chaine());

  // --- Services (CTralonAppServices.cpp) ------------------------------------

  // Opens a mail to `address` (a record's field) with the desktop: only as
  // the address of a mailto: URL. The desktop's code, 2 when the address
  // is not one.
  int SendMailTo(QWidget* parent, const Chaine& address);
  // Opens the web address `address` (without scheme, or http:// or
  // https://) with the desktop; any other scheme is refused (2).
  int OpenWebAddress(QWidget* parent, const Chaine& address);
  // The document kinds that the next document window takes: sales and
  // purchase kinds also set the last kind set.
  void SetSalesPieceType(uint8_t type) { m_salesPieceType = m_lastPieceType = type; }
  void SetPurchasePieceType(uint8_t type) { m_purchasePieceType = m_lastPieceType = type; }
  void SetStockPieceType(uint8_t type) { m_stockPieceType = type; }
  uint8_t GetSalesPieceType() const { return m_salesPieceType; }
  uint8_t GetPurchasePieceType() const { return m_purchasePieceType; }
  uint8_t GetLastPieceType() const { return m_lastPieceType; }
  uint8_t GetStockPieceType() const { return m_stockPieceType; }

  // --- Dossier services (CTralonAppPrecisions.cpp) -------------------------

  // Reads the numbers of decimals of the open dossier from its dictionary's
  // categories ("Prix", "Montant", "Taux", "Taxes", "Quantité", "Formules
  // de Commissions", "Paliers HT Frais de port", "Paliers CA Codes Remise",
  // "Poids", "Coefficient Multiplicateur"); a category without its own, or
  // missing, takes the dictionary's default precision. Every calculation
  // rounds to them from then on. Run by the dossier opening and after a
  // change of the dossier's decimals.
  void ReloadPrecisions() override;
  // The precondition of every document and stock command: in an empty
  // dossier without a company currency, the currency dialog must give one
  // (never shown in a batch run); then some depot must be the main one,
  // else the user is told and the depots list is opened. True when met.
  bool CheckDossierSetup();
  // True when the rate history holds a rate stated against the company
  // currency; otherwise says so (string 5084) and answers false.
  bool CheckCoursDevise();
  // Whether an inventory counts the real stock: "Stock Réel" under
  // "Inventaire", true by default.
  static bool IsInventaireStockReel();
  // The owner name of the record files in the internal mode ("TQInterne"
  // under "Settings" of the machine's root); empty otherwise.
  static Chaine GetFilesOwnerName();
  // The rate of VAT entry `index` (0 to 9) of the company record; 0 without
  // a company record or for another index.
  double GetVatRate(int index) const;
  // Remembers `path` as the dossier last opened: the process's current
  // dossier and "Société" under "Dernier dossier".
  static void RememberLastDossier(const Chaine& path);
  // The dossier last opened in this process; empty before any.
  static const Chaine& GetCurrentDossier();

  // --- Data dictionary (CTralonAppDictionary.cpp) --------------------------

  // Writes the names of variant axis `axis` (0 to 2; above 2 everything
  // but the axis's own items) into the dictionary `dico` (null: the open
  // dossier's): columns, the axis table, variables and report criteria.
  void RenameVariantAxis(int axis, const Chaine& singular, const Chaine& plural, DDicoHandler* dico = nullptr);

  // Command states (CTralonAppCommands.cpp).
  // What the state rules of the commands read now; `fromTaskPanel` when
  // the request comes from the main frame's task panel.
  CCommandContext GetCommandContext(bool fromTaskPanel) const;
  // Gives `action` (carrying its command number) its state: the rule's,
  // and disabled while the command has no handler in this program.
  // `context`: GetCommandContext, made once for all the commands updated.
  void OnUpdateCommand(QAction* action, const CCommandContext& context);
  // True when the program runs command `id`.
  bool HasCommand(int id) const;
  // Set by the record views with rich-text fields while they are active.
  void SetRichTextActive(bool active) { m_richTextActive = active; }

  // The depots of the open dossier, as its depot cache holds them (read at
  // the opening and after each change of the depots): a blank entry first,
  // then each depot's code, name and record position.
  struct DepotCacheEntry {
    Chaine code;
    Chaine name;
    long position = -1;
  };
  std::vector<DepotCacheEntry> GetDepots();
  // The depot that new documents take: EAppServices::GetCurrentDepot.
  // "Changer le dépôt par défaut...".
  void OnChangeDefaultDepot();
  // The main frame; null before CreateMainFrame.
  CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
  // The template of the record and list windows, over the main frame's
  // document area and the table factory; null without a main frame.
  CFichiersDocTemplate* GetFichiersTemplate();
  // The list window of table `id` (an open one is activated); null when
  // `id` is not a table or nothing could open.
  CFichiersDoc* OpenTableWindow(uint32_t id);
  // The commands that open the list of a table ("Listes" menu and task
  // panel): the set-up check first where the table needs it.
  static bool IsTableCommand(int id);
  bool RunTableCommand(int id);

  // --- Menu commands (CTralonAppMenuCommands.cpp) ------------------------

  // The windows of other libraries that the menu commands open.
  CAppCommandTargets& GetCommandTargets() { return *m_targets; }
  // Runs menu command `id` of the application's own list (documents,
  // windows, dialogs); false when `id` is none of them.
  bool RunMenuCommand(int id);
  // True when menu command `id` is one of them and what it opens exists.
  bool HasMenuCommand(int id) const;
  // The register program's sales screen, in layout-edit mode with
  // `parametrage`; `nouvelleVente` for a new sale. Nothing in the back
  // office.
  void OuvrirEcranVente(bool parametrage, bool nouvelleVente);
  // The grouping of the stored documents of kind `source` into documents
  // of kind `cible` (the full wizard), under the right of `command`;
  // nothing without it. The company record is released afterwards.
  void OnRegroupement(uint8_t source, uint8_t cible, int command);

  // The register program beside this program.
  static Chaine GetRegisterProgram(const Chaine& programFolder);
  // Starts the register program of `programFolder` on the open dossier, as
  // a process of its own, its only argument the dossier's parameter file;
  // a dossier file that is no valid dossier starts nothing and says
  // nothing. A start that fails is said (65164, with the system's reason).
  // True when started.
  bool LaunchRegister(const Chaine& programFolder);

  // The country of id `id` in the open dossier's countries, else the
  // company's country; null when neither, or without a company record.
  const SPaysCache* FindPays(int16_t id);

  // Hand-over fields that the document windows read when they open.
  bool GetAskSalesType() const { return m_askSalesType; }
  bool GetAskPurchaseType() const { return m_askPurchaseType; }
  bool GetAskStockType() const { return m_askStockType; }
  void SetAskStockType(bool ask) { m_askStockType = ask; }
  // 0 customers, 2 suppliers: whose contacts the contacts list shows.
  uint8_t GetContactsListKind() const { return m_contactsListKind; }
  // The customer record a command-line run gives the next new sales
  // document; empty when none.
  const std::vector<uint8_t>& GetPreselectedCustomer() const { return m_preselectedCustomer; }
  void ClearPreselectedCustomer() { m_preselectedCustomer.clear(); }

  // --- Exchange between installations (CTralonAppExchange.cpp) ------------

  enum {
    ID_IMPORT_PIECES_MAILS = 20182,  // "Depuis des e-&mails..."
    ID_IMPORT_PIECES_XML = 20183,    // "Depuis un &fichier XML..."
    ID_ENVOI_PIECES = 20221,         // the sending wizard of sales documents
    ID_EXPORT_BO2FO = 20341,         // the register export wizard
    ID_IMPORT_BO2FO = 20342,         // the register import of the head office's data
  };
  // The exchange manager, and the popup manager it shows its popups with;
  // both made and gone with the application. The register program has its
  // manager too, but never checks the mailbox.
  GZephalManager& GetZephalManager() { return *m_zephal; }
  EPopupControlManager& GetPopupManager() { return *m_popups; }
  // Command 20182: a check of the exchange mailbox.
  void OnImportPiecesFromMails();
  // Command 20183, for a user who holds its right: the import of a
  // received documents file the user picks; the waiting-documents popup's
  // link: the import of the received messages the user ticks. Both end
  // with the documents created. Nothing in the register program.
  void OnImportPiecesXml();
  void OnReceptionPiecesMessages();
  // Command 20341, for a user who holds its right: the register export
  // wizard, then the export it chose; in the run modes "--b2f-export" and
  // "--b2f-key", the export or the register's key of the command line,
  // ending the run. Nothing in the register program.
  void OnExportBO2FO();
  // Command 20221, for a user who holds its right: the sending wizard of
  // sales documents, then the sending or the file it chose.
  void OnEnvoiPieces();
  // Command 20342, for a user who holds its right: in the run mode
  // "--b2f-import", the import of the file of the command line ("fichier="),
  // ending the run; nothing otherwise.
  void OnImportBO2FO();
  // The program's sound events (string 6388, "TQALERTE").
  void InitSounds();

  // --- Look (CTralonAppTheme.cpp) ------------------------------------------

  // The looks: the Office look needs both colour tables of the "Styles"
  // folder, "Office2007Blue.ini" and "Office2007Silver.ini".
  enum { kLookClassic = 0, kLookOffice2007 = 2 };
  // The look in force, computed at each request: the Office look when the
  // skin is an Office one or the system's scheme is 1, 3 or 5, and both
  // colour tables are installed; else the classic look.
  int GetLookStyle() const;
  // The theme value of a kind of window for the look in force: 0 the
  // command bars (6 Office, 2 classic), 1 the docking panes (10, 2), 2 the
  // popup notifications (4, 2), 4 the search panels (1); 0 for any other.
  int GetThemeStyle(unsigned kind) const;
  // A new paint object for a kind of window: 0 the main frame's document
  // tabs, 1 the tabbed document and stock views, 2 the calendar and 3 its
  // date pickers (none in the classic look); null for any other kind.
  std::unique_ptr<CThemePaint> CreateTabPaintManager(unsigned kind) const;
  // The style library `name` of the "Styles" folder (a colour table file,
  // read with ReadColourTable), loaded once and kept; null while it cannot
  // be read (tried again next time).
  const Chaine* LoadStyleLibrary(const Chaine& name);

 protected:
  // The loader of the dossier whose data folder is `dataFolder`, against
  // the program's dictionary beside the program.
  virtual std::unique_ptr<TralonLoader> NewDicoLoader(const Chaine& dataFolder);
  // The restructuring launcher of the custom fields over `handler`.
  virtual std::unique_ptr<CTralonLauncher> NewChampsPersoLauncher(DDicoHandler* handler, uint32_t table);

  // Steps of InitInstance and StartSession, in the order they run.
  virtual void InitRegistry();
  // The program's logical printers (the register program: labels, fax and
  // PDF only), then the print queues kept for them when the preferences
  // keep them ("Sauvegarder Imprimante"), checked against the print
  // system's.
  virtual void InitPrinters();
  virtual void InitCountry();
  virtual void InitReportPublishing();
  virtual void InitFolderRules();
  virtual bool DeclareInstallPackage(const GCommandLineInfo& info);
  virtual void InitDocumentTypeNames();
  virtual bool CreateMainFrame();
  virtual bool LoadListFormats();
  virtual void ShowMainWindow();
  virtual bool ProcessStartupCommand();
  // Declares the dossier files to the dynamic-folders service and, in the
  // interactive program, to the user's desktop (DesktopFileTypes).
  bool RegisterFileTypes();

  // Logs the user in for the dossier of `path` (empty: no dossier).
  bool LoginToDossier(const Chaine& path);
  // The dossier that the start opens: the command line's, else the last
  // one when it still exists and Shift is not held; empty when none.
  Chaine GetStartupDossier(const GCommandLineInfo& info) const;

 private:
  // The main frame's side of the dossier's opening and closing, and its
  // bars after the login (CTralonAppCommands.cpp).
  void OnDossierOpened();
  void OnDossierClosed();
  void LoadBars();
  bool CheckMaintenanceRight();
  bool RunFolderJob(const GCommandLineInfo& info);
  void RunBatchCommand(int id);
  bool BatchCredentials(Chaine& user, std::string& password);
  void StopIdle();

  bool m_closingAll = false;
  bool m_backupProposal = true;
  bool m_importEnCours = false;
  QDate m_endOfSupport;
  EStatsLog m_statsLog;
  int m_transactions = 0;
  int m_runMode = 0;
  std::unique_ptr<GObjLib> m_objLib;
  // The usage snapshot taken on its own thread while a dossier is open in
  // an interactive session; stopped before the dossier's files close.
  std::unique_ptr<EStatsLogSnapshot> m_snapshot;
  void StartUsageSnapshot(uint64_t dossierKey);
  std::unique_ptr<ELongOperationFeedback> m_feedback;
  std::unique_ptr<CTQDocManager> m_docManager;
  std::unique_ptr<CListFormat> m_listFormat;
  // The template of the documents opened without one of their own, and
  // that of the report previews.
  GDocTemplate* m_windowsTemplate = nullptr;
  GDocTemplate* m_printTemplate = nullptr;
  std::unique_ptr<CPendingTransfer> m_pendingTransfer;
  std::vector<Chaine> m_arguments;
  std::unique_ptr<TralonSchema> m_schema;
  std::unique_ptr<TralonLoader> m_loader;

  bool m_frontOffice = false;
  Chaine m_title;
  int m_nExitCode = 0;
  uint32_t m_tableChampsPerso = 0;
  int m_instanceLock = -1;
  bool m_terminationRequested = false;
  bool m_inMainLoop = false;
  int m_startLevel = 0;
  int m_waitCursorCount = 0;
  unsigned m_idleCounter = 0;
  std::array<std::function<bool()>, 6> m_idleTasks;
  std::unique_ptr<QObject> m_idleDriver;
  // Context of the calls the application queues for itself: gone with the
  // application, so a call still waiting never reaches a destroyed one.
  std::unique_ptr<QObject> m_queued;
  // Before the frame: the manager's wait window and popups are windows of
  // their own, and the manager stops its check as it goes.
  std::unique_ptr<EPopupControlManager> m_popups;
  std::unique_ptr<GZephalManager> m_zephal;
  std::unique_ptr<CMainFrame> m_mainFrame;
  std::vector<Chaine> m_DocTypeNames[5];

 protected:
  // 1 while the accounting dossier is linked; LinkAccountingDossier alone
  // sets it.
  int m_accountingLink = 0;
  // The data folder of the accounting dossier linked last, searched by the
  // schema until another one replaces it.
  Chaine m_accountingPath;

  // Whether upgrade step `step` exists in this program; the marker of a
  // step that does not stays unset, so that the step runs once it exists.
  virtual bool IsUpgradeStepBuilt(int step) const;
  // One upgrade step; true when it succeeded.
  virtual bool RunUpgradeStep(int step);

  // The upgrade steps (CTralonAppUpgrades.cpp). Each rewrites what older
  // versions stored in another form; the dispatcher runs it and writes its
  // marker in one transaction.
  void RelierPaiementsEcheances();
  void ReconstruireLiensEcheancier();
  void MiseANiveau1403();
  void MiseANiveau81();
  void CorrectionV9();
  // The currencies and rate history of the legacy application folder
  // ("Devises.btr", "HistDev.btr") replace the dossier's, both or neither;
  // true when they were copied.
  bool CopierFichiersDevises();
  void AjouterNouveauxTauxTVA();
  // (CTralonAppStatuts.cpp) The customer statuses of the strategy applied
  // once to an upgraded dossier, after the step's commit: the customer
  // classification update, when the opening may ask the user anything.
  void AppliquerStrategieStatuts();
  // The customer classification update. With the status feature ready,
  // the classification wizard on the dossier's settings: at an opening
  // only when the update is enabled, always when the user asked for it
  // (`demandee`). Else, until a first run finished, the wizard with its
  // intro page for every customer, then the settings sheet.
  void AppliquerStatutsTiers(bool demandee);
  // The update of a dossier opening: only interactive, without the
  // command line's "Quiet", and not again when the upgrade of this
  // opening offered it already.
  void MajClassificationOuverture();
  // Whether an opening may offer the classification: an interactive run
  // without "Quiet" on its command line.
  bool PeutProposerClassification();
  // Runs the classification wizard on the dossier's settings (see
  // CStratTiers::LancerAssistant). True when it finished.
  bool LancerClassificationClients(bool modeChanged, bool firstRun);
  // The settings sheet of the classification (command 20214), with its
  // right.
  void OnClassificationClients();
  // The classification wizard of suppliers or sales representatives, its
  // run after Finish and its count told.
  void MajClassificationTiers(bool fournisseurs);
  // (CTralonAppBaremes.cpp) The scale files shipped in `folder` (the
  // program's own) loaded into the dossier, silently: the DEEE scales into
  // their table, just made empty; the furniture scales, then the furniture
  // codes of both organisations, a code already there updated. A missing
  // or unreadable file, or a line of another number of fields, is passed
  // over.
  void ImporterBaremesDEEE(const Chaine& folder);
  // False when a furniture code could not be written; a code moved to
  // another scale is written whole or not at all.
  bool ImporterBaremesEcoMobilier(const Chaine& folder);
  void RecalculStatsArticles();
  // The customers' and their families' statistics, the dashboard's sales,
  // the days' turnover and the articles' monthly net amounts, emptied and
  // booked again from the invoices and register tickets.
  void MAJStatsClientsEcheances();
  // Its two bookings: every invoice (type 23) or register ticket (24) in
  // its customer's statistics; one line's net amount in the month of its
  // article's, family's and generic article's statistics of its depot,
  // where those records exist.
  struct StatsArticles;
  void CumulerStatsClientsTTC(uint8_t type, CStatCli& stats);
  void CumulerStatsArticleTTC(StatsArticles& tables, const uint8_t* article, const uint8_t* depot, const EDate& date,
                              double montant);
  void MAJTempsAlertes();
  void MiseANiveauComptesClients();
  void MiseANiveauV14();
  // (CTralonAppUpgradesRecords.cpp)
  // False when a component line could not be stored: the documents left
  // wait for the next opening.
  bool InsererComposants();
  void MiseANiveau1401();
  void MiseAJourTickets1404();
  void VerifierDatesLivraison();
  void MiseANiveauV10();
  void MiseAJourV16();
  void MAJTypesTiersContacts();
  void MAJCAN1();
  void MAJReapproMultiDepot();
  // What the steps tell the user, shown once their changes are committed.
  std::vector<std::function<void()>> m_upgradeMessages;
  // The upgrade of the opening under way offered the classification.
  bool m_classificationProposee = false;
  // Runs upgrade step `step` (0: none) and, in the same transaction, lets
  // `mark` set its marker in the stored company record (true: write it).
  // What the step tells the user is shown once committed. The step's
  // result; false also when nothing could be committed.
  bool RunUpgradeInTransaction(GDataTable& company, int step, const std::function<bool(char* record, bool done)>& mark);

 private:
  std::unique_ptr<GDataTable> OpenAccountingTable(uint32_t id);
  // Once the schema is open: the tables, the accounting link, the data
  // upgrades. False when a table could not be opened.
  bool OpenDossierTables(const Chaine& path);
  // The company record the application keeps while the dossier is open,
  // initialised; false when the dossier must not be used.
  bool OpenSociete();
  void RunDataUpgrades();
  void InsertDefaultStatuses();

  std::unique_ptr<EFilters> m_filters;
  std::unique_ptr<CSociete> m_societe;
  Chaine m_unlockedDossier;
  // The last opening that failed already told the user why (or the user
  // chose not to open): its callers say nothing more.
  bool m_openFailureSaid = false;
  uint8_t m_salesPieceType = 23;
  uint8_t m_purchasePieceType = 10;
  uint8_t m_lastPieceType = 0;
  uint8_t m_stockPieceType = 13;

  bool m_richTextActive = false;
  std::unique_ptr<CAppCommandTargets> m_targets;
  bool m_askSalesType = true;
  bool m_askPurchaseType = true;
  bool m_askStockType = true;
  uint8_t m_contactsListKind = 0;
  std::vector<uint8_t> m_preselectedCustomer;
  // The new sales document of a command-line run (modes 4 and 6).
  void NewPieceFromCommandLine();
  void RequestPartiesPage(int which, uint32_t table, int page);
  // The style libraries loaded, by file name.
  std::map<std::string, Chaine> m_styleLibraries;
  // Owned by the document manager.
  CFichiersDocTemplate* m_fichiersTemplate = nullptr;
};

// Every article of the open dossier rewritten under its lock, so that its
// update rule recomputes its stock quantity from its depots.
void MAJQuantitesArticles(CTralonApp& app);
