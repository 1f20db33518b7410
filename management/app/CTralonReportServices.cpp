#include "management/app/CTralonReportServices.h"

#include <QCoreApplication>
#include <QTimer>

#include "data/GDataTable.h"
#include "data/reorg/TralonLoader.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTralonApp.h"
#include "management/app/GObjLib.h"
#include "management/recordviews/COuvrirPiece.h"
#include "reports/framework/ReportAppServices.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/views/CFichiersDocTemplate.h"

namespace {

class CTralonReportServices final : public ReportAppServices {
 public:
  std::unique_ptr<EDataTable> AllocTable(uint32_t id) override {
    CTralonApp* app = CTralonApp::GetApp();
    return app ? app->AllocEData(id) : nullptr;
  }
  ObjLib* GetModelLibrary() override {
    CTralonApp* app = CTralonApp::GetApp();
    return app ? app->GetObjLib() : nullptr;
  }
  GStatusBar* GetStatusBar() override {
    CTralonApp* app = CTralonApp::GetApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    return frame ? frame->GetStatusBar() : nullptr;
  }
  bool IsDossierOpen() override {
    CTralonApp* app = CTralonApp::GetApp();
    return app && app->IsDossierOpen();
  }
  Chaine GetCurrentDossier() override { return CTralonApp::GetCurrentDossier(); }
  bool OpenDossier(const Chaine& path) override {
    CTralonApp* app = CTralonApp::GetApp();
    return app && app->OpenDossier(path.GetString());
  }
  void CloseDossier() override {
    if (CTralonApp* app = CTralonApp::GetApp()) app->ExecuteCommand(CTralonApp::ID_DOSSIER_CLOSE);
  }
  bool SetDossierExclusive(bool exclusive) override {
    CTralonApp* app = CTralonApp::GetApp();
    TralonLoader* loader = app ? app->GetDicoLoader() : nullptr;
    return loader && loader->SetDBExclusive(exclusive, false);
  }
  int GetRunMode() override {
    CTralonApp* app = CTralonApp::GetApp();
    return app ? app->GetRunMode() : 0;
  }
  bool OpenRecordWindow(uint32_t table, long position) override {
    CTralonApp* app = CTralonApp::GetApp();
    if (!app || !app->IsDossierOpen()) return false;
    CFichiersDocTemplate* records = app->GetFichiersTemplate();
    const CViewFactory view = CBrowseViewTralon::RecordViewOf(table);
    return records && view && records->OpenFiche(table, view, position);
  }
  bool OpenDocumentWindow(uint8_t type, const Chaine& prefix, int32_t number) override {
    CTralonApp* app = CTralonApp::GetApp();
    return app && app->IsDossierOpen() && COuvrirPiece::Ouvrir(type, prefix, number, false);
  }
  bool RunCommand(int id) override {
    CTralonApp* app = CTralonApp::GetApp();
    if (!app || !app->HasCommand(id)) return false;
    QObject* context = app->GetMainWnd();
    if (!context) context = QCoreApplication::instance();
    QTimer::singleShot(0, context, [id] {
      if (CTralonApp* now = CTralonApp::GetApp(); now && now->IsDossierOpen()) now->ExecuteCommand(id);
    });
    return true;
  }
};

}  // namespace

ReportAppServices& TralonReportServices() {
  static CTralonReportServices services;
  return services;
}
