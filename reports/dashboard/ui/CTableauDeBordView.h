#pragma once
// CTableauDeBordView: the dashboard window, one at most in the document
// area. At its first display and on every refresh (command 20218, F5,
// after a properties change) it draws the sales chart, generates the page
// from the template and shows it; the page's links open the program's
// documents, records, prints and windows (DashboardLinks.h) and never
// browse outside the work folder. Its context menu (right click, the menu
// key; Shift + right click gives the page's own) goes back and forward in
// the pages shown, saves the page with its pictures, prints it, refreshes
// it and opens the properties. User-interface thread.
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/orvasse/EDate.h"
#include "framework/qt/GView.h"
#include "ui/layout/GLayoutSettings.h"

class QMdiArea;
class QMenu;
class QTextBrowser;

namespace dashboard {
struct DashboardLink;
}

// How a program shows its dashboard: the back office's by default.
struct CTableauDeBordKind {
  // The generation of the page of `templatePage` into `workFolder`
  // (its pictures included): the generated page, or an empty text
  // when nothing was written. Empty: the back office's chart and page.
  std::function<Chaine(const Chaine& templatePage, const Chaine& templateFolder, const Chaine& workFolder,
                       const EDate& today, QWidget* parent)>
      generate;
  // The pictures of the work folder Save As copies beside the page.
  std::vector<const char*> charts{"graph.bmp"};
  // Only the register's links ("Fiche" documents and records).
  bool registerProgram = false;
};

class CTableauDeBordView : public GView {
 public:
  enum {
    IDR_TEMPLATE = 4635,
    IDR_MENU = 4896,
    ID_PRECEDENTE = 59651,
    ID_SUIVANTE = 59650,
    ID_ENREGISTRER = 57603,
    ID_IMPRIMER = 57607,
    ID_ACTUALISER = 20218,
    ID_PROPRIETES = 5584,
    IDC_PAGE = 4636,
  };
  enum {
    IDS_PREPARATION = 6382,  // "Préparation du Tableau de Bord"
    IDS_FILTRE = 6383,       // "Documents Html (*.htm;*.html)|..."
    IDS_REMPLACER = 6385,    // "Ces fichiers existent déjà dans %1 : ..."
    IDS_ECHEC = 6386,        // "Le tableau de bord n'a pas pu être enregistré dans %1."
    IDS_WEB = 6387,          // "Ouvrir cette adresse dans le navigateur ?\n%1"
  };

  using Kind = CTableauDeBordKind;

  // Opens the dashboard of `templatePage` in `area` (a window of its own
  // without one), or brings the open one to the front. Null when none
  // could be shown.
  static CTableauDeBordView* Ouvrir(QMdiArea* area, const Chaine& templatePage, Kind kind = Kind());
  static CTableauDeBordView* GetOuverte();
  // The register's dashboard: its page, its six activity charts and its
  // links.
  static CTableauDeBordKind RegisterKind();

  // The desktop's opener of the web links (replaced by tests), and the
  // chooser of Save As's file (the file dialog; replaced by tests).
  static void SetUrlOpener(std::function<void(const QUrl&)> opener);

  ~CTableauDeBordView() override;

  // Runs a command of the context menu; false when it is none.
  bool OnCommand(int id);
  bool IsCommandEnabled(int id) const;
  // The context menu, each item as its command stands.
  std::unique_ptr<QMenu> BuildContextMenu();

  // Draws the chart and generates the page again, then shows it.
  void Refresh();
  // A link of the page clicked.
  void OnLink(const QUrl& url);
  // Save As into `path` (a file name chosen): the page and its pictures;
  // asks before replacing a file there. False when nothing was written.
  bool SaveAs(const QString& path);

  QTextBrowser* GetBrowser() const { return m_browser; }
  const Chaine& GetWorkFolder() const { return m_workFolder; }
  const Chaine& GetTemplateFolder() const { return m_templateFolder; }
  const Chaine& GetGeneratedPage() const { return m_generatedPage; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CTableauDeBordView(const Chaine& templatePage, Kind kind);
  void OnInitialUpdate();
  // Chart, page, then shown.
  void Generate(const Chaine& templatePage);
  void ShowContextMenu(const QPoint& position, const QPoint& global);
  void ChooseSaveAs();
  void Print();
  void Properties();

  Kind m_kind;
  GLayoutSettings m_layout;
  Chaine m_layoutKey;
  Chaine m_workFolder, m_templateFolder, m_templatePage, m_generatedPage;
  bool m_useStoredChoice = false;
  QTextBrowser* m_browser = nullptr;
};
