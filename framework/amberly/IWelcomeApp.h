#pragma once
// IWelcomeApp: what the welcome screen asks of the application that shows
// it.
class IWelcomeApp {
 public:
  virtual ~IWelcomeApp() = default;

  // Closes the open dossier without asking, so that the welcome screen
  // takes the main window back; nothing when no dossier is open.
  virtual void CloseDossierForWelcome() = 0;
};
