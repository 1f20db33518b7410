#pragma once
// CTralonApp: the application object of the back office, one per program.
// Built so far: what the record layer asks of it (the count of open
// transactions, the feedback of long operations) and the run mode.
#include <memory>

#include "data/EAppServices.h"

class ELongOperationFeedback;

class CTralonApp : public EAppServices {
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

  // Closes the dossier's files: no transaction remains open, no dossier
  // is open.
  void CloseAllFiles();

 private:
  int m_transactions = 0;
  int m_runMode = 0;
  std::unique_ptr<ELongOperationFeedback> m_feedback;
};
