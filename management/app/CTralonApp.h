#pragma once
// CTralonApp: the application object of the back office, one per program.
// Built so far: what the record layer asks of it (the count of open
// transactions, the feedback of long operations) and the run mode.
#include <memory>
#include <vector>

#include "data/EAppServices.h"
#include "framework/orvasse/EWinApp.h"

class ELongOperationFeedback;
class GCommandLineInfo;
class TralonLoader;
class TralonSchema;

class CTralonApp : public EAppServices, public EWinApp {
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

 protected:
  // The loader of the dossier whose data folder is `dataFolder`, against
  // the program's dictionary beside the program.
  virtual std::unique_ptr<TralonLoader> NewDicoLoader(const Chaine& dataFolder);

 private:
  int m_transactions = 0;
  int m_runMode = 0;
  std::unique_ptr<ELongOperationFeedback> m_feedback;
  std::vector<Chaine> m_arguments;
  std::unique_ptr<TralonSchema> m_schema;
  std::unique_ptr<TralonLoader> m_loader;
};
