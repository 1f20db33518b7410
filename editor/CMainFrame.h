#pragma once
// CMainFrame: the editor's main window: its menus ("Fichier" with the
// recent templates and "Quitter", "?" with the about box), its status bar
// (59393) and the files dropped on it, which open as the recent templates
// do. Made by the document template with the first document; the
// application holds it as its main window.
#include <QMainWindow>

#include "base/Chaine.h"

class CCommandTreeCtrl;
class CDicoBar;
class CTemplateDoc;
class CTemplateEditView;
class QAction;
class QMenu;

class CMainFrame : public QMainWindow {
 public:
  // Commands and bars, by their numbers (object names "ctl<id>").
  enum {
    ID_FILE_MRU_FILE1 = 57616,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    AFX_IDW_STATUS_BAR = 59393,
  };

  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;

  QAction* GetAction(int id) const;
  // The window's title: the document's, " - " and the program's; the
  // program's alone without a document.
  void UpdateFrameTitle(const Chaine& documentTitle);
  QMenu* GetFileMenu() const { return m_fileMenu; }
  // The states of the commands, the recent templates' items with them.
  void OnUpdateCommands();
  // The view of `document`, made once, in the middle of the window, with
  // the dictionary pane on the right and the device command pane above it.
  CTemplateEditView* CreateView(CTemplateDoc* document);
  CTemplateEditView* GetView() const { return m_view; }
  CDicoBar* GetDicoBar() const { return m_dicoBar; }
  // The dictionary pane shows the tables that the plan allows in section
  // `row` of `family` (every table when it names none), sorted.
  void ShowSectionTables(const Chaine& family, int row);
  CCommandTreeCtrl* GetCommandPane() const { return m_commands; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* AddCommand(QMenu* menu, int id, unsigned text);

  QMenu* m_fileMenu = nullptr;
  QAction* m_recent = nullptr;
  CTemplateEditView* m_view = nullptr;
  CDicoBar* m_dicoBar = nullptr;
  CCommandTreeCtrl* m_commands = nullptr;
};
