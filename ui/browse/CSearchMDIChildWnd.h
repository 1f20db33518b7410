#pragma once
// CSearchMDIChildWnd: the window of a document list or of the line search:
// the list view with the search pane docked beside it ("Recherche
// Multicritères", pane 6966, on the left by default). The pane's place is
// one layout shared by every search window ("SearchLayout v20"). The
// commands 20385, 20397 and 20398 show or hide the pane.
#include <QMainWindow>

#include "ui/views/EMDIChildWnd.h"

class CSearchPanel;
class QDockWidget;

class CSearchMDIChildWnd : public EMDIChildWnd {
 public:
  enum { IDC_PANE = 6966, kLayoutVersion = 20 };
  enum { ID_VOLET = 20385, ID_AFFICHER_VOLET = 20397, ID_MASQUER_VOLET = 20398 };

  explicit CSearchMDIChildWnd(QWidget* parent = nullptr);
  ~CSearchMDIChildWnd() override;

  // The panel the concrete window holds.
  virtual CSearchPanel* GetSearchPanel() = 0;
  // The list view; the panel's messages go to it.
  void SetListView(QWidget* view);
  QWidget* GetListView() const { return m_view; }
  // Creates the panel's groups (from the list view's first update) and
  // puts the panel in the pane.
  void CreatePanelGroups();
  static const char* GetSearchLayoutName();

  bool OnCommand(int id);
  bool IsCommandEnabled(int id) const;
  bool IsCommandChecked(int id) const;
  bool IsPaneOpen() const;
  QDockWidget* GetPane() const { return m_pane; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SaveLayout();

  QMainWindow* m_inner;
  QDockWidget* m_pane;
  QWidget* m_view = nullptr;
  bool m_saved = false;
};
