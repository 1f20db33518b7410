#pragma once
// CCommandTreeCtrl: the device command pane ("Commandes de périphériques"):
// for each output device class of the device library, its item (its name
// and icon) and below it the commands a template may use, sorted so that a
// command and its opposite ("Gras" and "NonGras", "DebutCodeBarreCode39" and
// "FinCodeBarreCode39") stand together. A command item dragged offers the
// command as it is written in a template, "${#" name "#}", as plain text
// and under the rich-text type (the same text); a class item dragged is
// only selected. Filled once; the list is the device library's.
#include <QTreeWidget>

#include "base/Chaine.h"

class QMimeData;

// Negative, zero or positive as `a` sorts before, with or after `b`: a name
// beginning with the device library's word "Fin" (without regard to case)
// compares with "Debut" in place of those letters, one beginning with "Non"
// without them; the texts then compare byte by byte.
int CompareCommandNames(const Chaine& a, const Chaine& b);

class CCommandTreeCtrl : public QTreeWidget {
 public:
  // The pane's number in the main window, its title's too.
  static constexpr int kPaneId = 4018;

  explicit CCommandTreeCtrl(QWidget* parent = nullptr);
  ~CCommandTreeCtrl() override;

  // Builds the whole tree from the device library's output classes.
  void FillCommands();
  // The item of the class, at the top level.
  const std::vector<QTreeWidgetItem*>& GetClassItems() const { return m_classItems; }
  // A drag begins on `item`: a command item's data are offered, a class
  // item is only selected.
  void OnBeginDrag(QTreeWidgetItem* item);
  // The data a drag of `item` offers; null for a class item.
  static QMimeData* CreateDragData(const QTreeWidgetItem* item);

 protected:
  void startDrag(Qt::DropActions supportedActions) override;
  // Runs the drag of `data` (the tree takes them); replaced by tests.
  virtual void ExecDrag(QMimeData* data);

 private:
  std::vector<QTreeWidgetItem*> m_classItems;
};
