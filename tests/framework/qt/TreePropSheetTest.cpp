#include "framework/qt/CTreePropSheetEx.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>

#include "framework/qt/QtText.h"

namespace tree_prop_sheet_test {

void App() {
  static int argc = 1;
  static char name[] = "test_framework_qt";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// The tree keeps the width asked while its captions fit in it, and widens
// for a caption that would show cut, an entry under a node included.
TEST(TreePropSheet, TheTreeIsAsWideAsItsWidestCaption) {
  App();
  CTreePropSheetEx sheet;
  sheet.SetTreeWidth(120);
  QWidget courte, longue;
  sheet.AddPage(&courte, u"Caisse"_qs);
  sheet.show();
  EXPECT_EQ(sheet.GetTree()->width(), 120);
  sheet.AddPage(&longue, u"Comptabilité::Racines de comptes comptables et analytiques"_qs);
  QCoreApplication::processEvents();
  QTreeWidget* tree = sheet.GetTree();
  QTreeWidgetItem* item = sheet.FindItem(&longue);
  ASSERT_NE(item, nullptr);
  EXPECT_GT(tree->width(), 120);
  // The entry's text ends inside the tree.
  const int fin = tree->visualItemRect(item).left() + tree->indentation() +
                  tree->fontMetrics().horizontalAdvance(item->text(0));
  EXPECT_LE(fin, tree->viewport()->width());
  sheet.hide();
  // The sheet deletes nothing of its pages: they go with this scope.
  courte.setParent(nullptr);
  longue.setParent(nullptr);
}

}  // namespace tree_prop_sheet_test
