#include "programs/korvane/DocumentWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

#include "management/app/CAppCommandTargets.h"
#include "management/app/CMainFrame.h"
#include "management/app/CTQDocManager.h"
#include "management/app/CTralonApp.h"
#include "management/editor/COuvrirPiecesDoc.h"
#include "management/editor/COuvrirPiecesView.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CRechercheLigPiecesDocTemplate.h"
#include "management/editor/CRechercheLigPiecesMDIChildWnd.h"
#include "management/editor/CPieceEditorApp.h"
#include "management/editor/CPieceMultiDocTemplate.h"
#include "management/editor/PieceIdentite.h"
#include "management/recordviews/COuvrirPiece.h"
#include "management/recordviews/CVarPersoEditor.h"
#include "ui/controls/EEditNoPiece.h"
#include "reports/charts/CTableauBordView.h"
#include "reports/framework/CPrintEventLogFrame.h"

namespace {

bool IsPurchaseKind(uint8_t type) { return type >= 9 && type <= 12; }

// The editor's hand-over values from the application's, once the main
// window exists.
void HandOver(CTralonApp& app) {
  CPieceEditorApp& editor = CPieceEditorApp::Get();
  editor.m_mainWindow = app.GetMainWnd();
  CVarPersoEditor::SetApplication(app.GetMainWnd(), &app.GetListFormat());
  editor.m_area = app.GetMainFrame() ? app.GetMainFrame()->GetMdiArea() : nullptr;
  editor.m_fiches = app.GetFichiersTemplate();
  editor.m_choixTypeVente = app.GetAskSalesType();
  editor.m_choixTypeAchat = !app.GetAskSalesType() && app.GetAskPurchaseType();
  const uint8_t type = app.GetSalesPieceType();
  if (IsPurchaseKind(type))
    editor.SetTypeAchat(type);
  else
    editor.SetTypeVente(type);
  editor.m_clientEnAttente = app.GetPreselectedCustomer();
  app.ClearPreselectedCustomer();
}

void ShowInDocumentArea(CMainFrame& frame, QWidget* view) {
  QMdiSubWindow* window = frame.GetMdiArea()->addSubWindow(view);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
}

QMdiArea* DocumentArea(CTralonApp& app) { return app.GetMainFrame() ? app.GetMainFrame()->GetMdiArea() : nullptr; }

// The one line search window's template, made once the document area
// exists; null before.
CRechercheLigPiecesDocTemplate* LineSearch(CTralonApp& app) {
  static std::unique_ptr<CRechercheLigPiecesDocTemplate> recherche;
  if (!recherche) {
    QMdiArea* area = DocumentArea(app);
    if (!area) return nullptr;
    recherche = std::make_unique<CRechercheLigPiecesDocTemplate>(area);
    QObject::connect(area, &QObject::destroyed, [] { recherche.reset(); });
  }
  return recherche.get();
}

// The template of a document list, made once the document area exists;
// null before.
COuvrirPiecesDocTemplate* DocumentList(CTralonApp& app, std::unique_ptr<COuvrirPiecesDocTemplate>& list,
                                       CPieceMultiDocTemplate* pieces, bool purchase) {
  if (!list) {
    QMdiArea* area = DocumentArea(app);
    if (!area) return nullptr;
    list = std::make_unique<COuvrirPiecesDocTemplate>(area, pieces, purchase);
    // Gone with the windows, before the application.
    QObject::connect(area, &QObject::destroyed, [&list] { list.reset(); });
  }
  return list.get();
}

}  // namespace

void InstallDocumentWindows(CTralonApp& app) {
  // Owned by the document manager, which asks it to save and close with
  // the others.
  auto* pieces = new CPieceMultiDocTemplate;
  app.GetDocManager().AddDocTemplate(pieces);
  CAppCommandTargets& targets = app.GetCommandTargets();
  targets.openPiece = [pieces](CTralonApp& a, const std::vector<uint8_t>* record) {
    HandOver(a);
    if (record && record->size() >= static_cast<size_t>(PieceIdentite::kTaille))
      pieces->OpenPiece(PieceIdentite::DepuisCle(record->data()));
    else
      pieces->OpenDocumentFile(nullptr);
  };
  // The lists of document lines (line search, history, consultations)
  // open their line's document in the editor; the stock document window
  // does not exist yet, so a stock document opens nothing.
  COuvrirPiece::Set([pieces, &app](uint8_t type, const Chaine& prefixe, int32_t numero, bool stock) {
    if (stock) return;
    HandOver(app);
    pieces->OpenPiece(PieceIdentite(type, prefixe.GetString(), numero));
  });
  // One sales list window, one purchase list window and one line search
  // window.
  targets.salesList = [pieces](CTralonApp& a) {
    static std::unique_ptr<COuvrirPiecesDocTemplate> listes;
    HandOver(a);
    if (COuvrirPiecesDocTemplate* list = DocumentList(a, listes, pieces, false)) list->Open();
  };
  targets.purchaseList = [pieces](CTralonApp& a) {
    static std::unique_ptr<COuvrirPiecesDocTemplate> listes;
    HandOver(a);
    CPieceEditorApp::Get().SetTypeAchat(a.GetPurchasePieceType());
    if (COuvrirPiecesDocTemplate* list = DocumentList(a, listes, pieces, true)) list->Open();
  };
  // The lists open the line search on their own type.
  CListePiecesServices::Get().rechercheLignes = [&app](int command, uint8_t type) {
    if (CRechercheLigPiecesDocTemplate* recherche = LineSearch(app)) {
      recherche->SetInitialType(type);
      recherche->RunCommand(command);
    }
  };
  targets.lineSearch = [](CTralonApp& a, uint8_t type) {
    HandOver(a);
    CRechercheLigPiecesDocTemplate* recherche = LineSearch(a);
    if (!recherche) return;
    for (int command : {CRechercheLigPiecesDocTemplate::ID_RECHERCHE_VENTES,
                        CRechercheLigPiecesDocTemplate::ID_RECHERCHE_ACHATS,
                        CRechercheLigPiecesDocTemplate::ID_RECHERCHE_STOCK})
      if (CRechercheLigPiecesDocTemplate::GetCommandType(command) == type) recherche->RunCommand(command);
  };
  targets.eventLog = [](CTralonApp& a) {
    CMainFrame* frame = a.GetMainFrame();
    if (!frame) return;
    auto* log = new CPrintEventLogFrame(nullptr, frame->GetStatusBar());
    if (!log->OnCreateClient()) {
      delete log;
      return;
    }
    ShowInDocumentArea(*frame, log);
  };
  targets.dashboard = [](CTralonApp& a) {
    if (CMainFrame* frame = a.GetMainFrame())
      ShowInDocumentArea(*frame, new CTableauBordView(a.GetDossierPath(), QDate::currentDate()));
  };
}
