// Plemora: the ticket-template editor. The register starts it with its
// command line (see CPMCommandLineInfo); it runs until its window closes,
// and ends with 1 when its start did not go on.
#include <QApplication>
#include <vector>

#include "base/EResources.h"
#include "base/NativePath.h"
#include "editor/CPlemoraApp.h"
#include "framework/qt/QtTranslations.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  // What Qt took for itself is gone from the arguments.
  std::vector<Chaine> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(FromNativePath(argv[i]));
  InstallQtTranslations(&qapp, GetResourceUILanguage());
  CPlemoraApp app(std::move(arguments));
  if (!app.InitInstance()) return 1;
  return qapp.exec();
}
