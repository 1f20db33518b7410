#pragma once
// CMainFrame: the main window of the program: the application title, the
// open dossier in its caption, and the menu "Fichier" with "Quitter".
// Closing it ends the program once the modified documents are dealt with.
#include <QMainWindow>

class CTralonApp;

class CMainFrame : public QMainWindow {
 public:
  // The exit command.
  enum { ID_APP_EXIT = 57665 };

  explicit CMainFrame(CTralonApp& app);

  // The caption: the application title, then the open dossier's name.
  void OnUpdateFrameTitle();
  // Enables the commands that the application lets through.
  void OnUpdateCommands();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CTralonApp& m_app;
  QAction* m_exit;
};
