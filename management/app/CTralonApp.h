#pragma once
// CTralonApp: the application object of the back office, one per program.
// Built so far: what the record layer asks of it (the count of open
// transactions, the feedback of long operations) and the run mode.
#include <memory>
#include <vector>

#include "data/EAppServices.h"
#include "framework/amberly/IWelcomeApp.h"
#include "framework/barquel/ZelkSaveRestoreApp.h"
#include "framework/crandel/EStatsLog.h"
#include "framework/orvasse/EWinApp.h"

class ELongOperationFeedback;
class GCommandLineInfo;
class GDocument;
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
  // written to the error output and answered by its default.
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
  // Parses the command line into `info`.
  void ParseCommandLine(GCommandLineInfo& info) const;
  bool IsQuietRun() override;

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

  // Commands of the application (CTralonAppMaintenance.cpp).
  enum {
    ID_FILE_CLOSE_ALL = 20033,   // "Tout fermer"
    ID_REORGANISATION = 6279,    // "Réorganisation des fichiers..."
    ID_SAUVEGARDE = 6197,        // back up the open dossier
    ID_SAUVEGARDE_FRAME = 6880,  // the same, from the main frame
    ID_RESTAURATION = 6198,      // restore a dossier
  };
  // The right of the login library that the maintenance commands require.
  enum { kRightMaintenance = 4 };
  // Runs command `id`; false when the application has no such command.
  bool ExecuteCommand(int id);

  // The open documents, owned by the application from here on.
  void AddDocument(std::unique_ptr<GDocument> document);
  int GetDocumentCount() const { return static_cast<int>(m_documents.size()); }
  // Asks, for each modified document, whether to save it; false when the
  // user cancels or a save fails (everything then stays open).
  bool SaveAllModified();
  // Closes every document without asking.
  void CloseAllDocuments();
  // "Tout fermer": closes every document once SaveAllModified agrees;
  // false when the user kept them open. IsClosingAll is true meanwhile.
  bool OnFileCloseAll();
  bool IsClosingAll() const { return m_closingAll; }

  EStatsLog& GetStatsLog() { return m_statsLog; }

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
  // the wizard closed is opened again and the result is the backup's
  // success, else true. False without kRightMaintenance.
  bool RunBackup(const Chaine& path, bool flag, bool reopen);
  // Closes the open dossier without asking, for the welcome screen and for
  // a restore that replaces it: documents, files, the open flag and the
  // process value "Folder.Society".
  void CloseDossierForWelcome() override;
  void CloseSociety() override;

 protected:
  // The loader of the dossier whose data folder is `dataFolder`, against
  // the program's dictionary beside the program.
  virtual std::unique_ptr<TralonLoader> NewDicoLoader(const Chaine& dataFolder);

 private:
  bool CheckMaintenanceRight();

  std::vector<std::unique_ptr<GDocument>> m_documents;
  bool m_closingAll = false;
  EStatsLog m_statsLog;
  int m_transactions = 0;
  int m_runMode = 0;
  std::unique_ptr<ELongOperationFeedback> m_feedback;
  std::vector<Chaine> m_arguments;
  std::unique_ptr<TralonSchema> m_schema;
  std::unique_ptr<TralonLoader> m_loader;
};
