#include "management/app/CTralonReorgLauncher.h"

#include "data/reorg/TralonLoader.h"
#include "management/app/CTralonApp.h"

CTralonReorgLauncher::CTralonReorgLauncher(DDicoHandler* handler)
    : EReOrgLauncher(handler, false, nullptr, optionBackup) {}

bool CTralonReorgLauncher::CloseAll() {
  CTralonApp* app = CTralonApp::GetApp();
  if (!app) return true;
  if (!app->OnFileCloseAll()) return false;
  if (TralonLoader* loader = app->GetDicoLoader()) loader->CloseFile();
  app->CloseAllFiles();
  return true;
}
