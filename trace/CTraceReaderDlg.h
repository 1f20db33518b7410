#pragma once
// The trace reader: a trace file as a tree, one top-level node per thread,
// under it the scopes nested as they were opened with their begin time, end
// time and elapsed milliseconds, and the comments as leaves of their scope.
#include <QDialog>
#include <QString>

#include "base/Chaine.h"

class CTreeListCtrl;
class QAction;
class QStatusBar;

class CTraceReaderDlg : public QDialog {
 public:
  // Builds the window at its saved place; loads the library's trace file at
  // once when there is one and tracing is off.
  explicit CTraceReaderDlg(QWidget* parent = nullptr);

  // Fills the tree from the trace file at `path` (empty: the library's
  // trace file while tracing). Reading stops at the first line that is not
  // a record; a file that cannot be opened gives an empty tree.
  void Load(const Chaine& path);

  CTreeListCtrl* GetTree() const { return m_pTree; }
  QAction* GetOpenAction() const { return m_pOpen; }

  void done(int result) override;

 private:
  // "Ouvrir": a file chosen by the user; a cancelled choice changes nothing.
  void OnOpen();

  CTreeListCtrl* m_pTree;
  QStatusBar* m_pStatusBar;
  QAction* m_pOpen;
  QString m_Caption;  // the title before any file's header
};
