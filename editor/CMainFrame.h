#pragma once
// CMainFrame: the editor's main window: its menus, its tool bar
// ("Standard") and its status bar (59393) with the commands by their
// numbers, and four panes around the template's text: the sections
// (docked at the bottom), the preview (left), the dictionary (right) and
// the device commands (above the dictionary). Where the panes stand and
// whether they show is kept in the program's settings (the layout
// "Plemora") when the window closes and comes back at the next start.
// Files dropped on it open as the recent templates do. Made by the
// document template with the first document; the application holds it as
// its main window.
#include <QMainWindow>
#include <memory>

#include "base/Chaine.h"

class CCommandTreeCtrl;
class CDicoBar;
class CPreviewEdit;
class CSectionListCtrl;
class CTemplateDoc;
class CTemplateEditView;
class QAction;
class QDockWidget;
class QMenu;
class QPrinter;

class CMainFrame : public QMainWindow {
 public:
  // Commands and bars, by their numbers (object names "ctl<id>").
  enum {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_VIEW_DICO = 32771,
    ID_VIEW_PREVIEW = 32772,
    ID_VIEW_SECTIONS = 32773,
    ID_FILE_PROPERTIES = 32774,
    ID_FILE_DELETE = 32775,
    ID_VIEW_COMMANDS = 32776,
    AFX_IDW_STATUS_BAR = 59393,
    IDR_MAINFRAME = 128,
  };
  // The panes' size before any layout was kept.
  static constexpr int kPaneWidth = 200, kPaneHeight = 120;
  // The settings of the layout kept: its key and values.
  static constexpr const char* kLayoutKey = "Plemora";
  static constexpr const char* kLayoutPanes = "Panes";
  static constexpr const char* kLayoutWindow = "Window";

  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;

  QAction* GetAction(int id) const;
  // The window's title: the document's, " - " and the program's; the
  // program's alone without a document.
  void UpdateFrameTitle(const Chaine& documentTitle);
  QMenu* GetFileMenu() const { return m_fileMenu; }
  // The states of the commands by the document's, the recent templates'
  // items with them.
  void OnUpdateCommands();
  // The view of `document` in the middle of the window and the four panes
  // around it, made once; the layout kept, when there is one, then
  // restored.
  CTemplateEditView* CreateView(CTemplateDoc* document);
  CTemplateEditView* GetView() const { return m_view; }
  CDicoBar* GetDicoBar() const { return m_dicoBar; }
  CCommandTreeCtrl* GetCommandPane() const { return m_commands; }
  CSectionListCtrl* GetSectionPane() const { return m_sections; }
  CPreviewEdit* GetPreviewPane() const { return m_preview; }
  // The pane of number `id` (4000, 4001, 4002, 4018); null for another.
  QDockWidget* GetPane(int id) const;

  // The section pane lists the sections of `family` in the plan (none for
  // a family it does not list), then the dictionary shows the tables of
  // the first.
  void SetFamily(const Chaine& family);
  // The dictionary pane shows the tables that the plan allows in section
  // `row` of the application's family (every table when the row is past
  // the last section or the section names none), sorted.
  void ShowSectionTables(int row);
  // The preview pane's whole text.
  void SetPreviewText(const Chaine& text);
  // Closes the pane `id` when it shows, shows it otherwise.
  void TogglePane(int id);
  // Keeps where the panes stand and the window's place (layout "Plemora").
  void SaveLayout() const;

  // The printer the print commands use, kept between them.
  QPrinter& GetPrinter();
  // The print commands: the print dialog then the chosen element; the
  // preview of the template's source; the printer's choice.
  void OnFilePrint();
  void OnFilePrintPreview();
  void OnFilePrintSetup();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* AddCommand(QMenu* menu, int id, unsigned text);
  QDockWidget* AddPane(QWidget* content, int id, int toggle);
  void RestoreLayout();

  QMenu* m_fileMenu = nullptr;
  QMenu* m_viewMenu = nullptr;
  QAction* m_recent = nullptr;
  CTemplateDoc* m_document = nullptr;
  CTemplateEditView* m_view = nullptr;
  CDicoBar* m_dicoBar = nullptr;
  CCommandTreeCtrl* m_commands = nullptr;
  CSectionListCtrl* m_sections = nullptr;
  CPreviewEdit* m_preview = nullptr;
  std::unique_ptr<QPrinter> m_printer;
};
