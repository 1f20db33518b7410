#include "trace/CTraceReaderDlg.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <fstream>

#include "TraceTestSupport.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "trace/CTreeListCtrl.h"
#include "trace/Vistrel.h"

namespace {

using CTraceReaderDlgTest = TraceTest;

QString Q(const char16_t* text) { return QString::fromUtf16(text); }

// A file written by hand, one line per record, "|" standing for the
// separator.
void WriteTrace(const std::string& path, std::initializer_list<std::string> lines) {
  std::ofstream out(path, std::ios::binary);
  for (std::string line : lines) {
    for (char& c : line)
      if (c == '|') c = '\xA4';
    out << line << "\r\n";
  }
}

TEST_F(CTraceReaderDlgTest, ScopesCommentsAndRecordsWithoutTheirScope) {
  WriteTrace(m_TracePath, {
      "END|10:00:00.000|7|1|5|before the file",  // its begin is missing
      "BEGIN|10:00:00.000|7|1|A",
      "BEGIN|10:00:00.100|7|2|B",
      "END|10:00:00.200|7|2|100|B",
      "BEGIN|10:00:00.300|7|2|C",                 // sibling of B
      "RUN|10:00:00.350|7|1|note of A",           // after B and C
      "END|10:00:00.400|7|2|100|C",
      "BEGIN|10:00:00.500|9|3|deep",              // no depth 2 on thread 9
      "RUN|10:00:00.600|9|1|no scope",
      "END|10:00:01.000|7|1|1000|A",
  });
  CTraceReaderDlg reader;
  reader.Load(m_TracePath.c_str());
  CTreeListCtrl* tree = reader.GetTree();
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  QTreeWidgetItem* thread7 = tree->topLevelItem(0);
  EXPECT_EQ(thread7->text(0), Q(u"7"));
  ASSERT_EQ(thread7->childCount(), 1);
  QTreeWidgetItem* a = thread7->child(0);
  EXPECT_EQ(a->text(3), Q(u"1000"));
  ASSERT_EQ(a->childCount(), 3);
  EXPECT_EQ(a->child(0)->text(0), Q(u"B"));
  EXPECT_EQ(a->child(0)->text(2), Q(u"10:00:00.200"));
  EXPECT_EQ(a->child(1)->text(0), Q(u"C"));
  EXPECT_EQ(a->child(1)->text(2), Q(u"10:00:00.400"));
  EXPECT_EQ(a->child(2)->text(0), Q(u"note of A"));
  // The thread's node and the scope at depth 3 with no parent, both on top.
  EXPECT_EQ(tree->topLevelItem(1)->text(0), Q(u"9"));
  EXPECT_EQ(tree->topLevelItem(1)->childCount(), 0);
  EXPECT_EQ(tree->topLevelItem(2)->text(0), Q(u"deep"));
  EXPECT_EQ(tree->topLevelItem(2)->childCount(), 0);
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded() == false);
}

TEST_F(CTraceReaderDlgTest, ReadingStopsAtALineThatIsNoRecord) {
  WriteTrace(m_TracePath, {
      "##|16/12/26 10:00:00|Tessary",
      "BEGIN|10:00:00.000|7|1|A",
      "BEGIN|10:00:00.000|7|2|B|extra",
      "BEGIN|10:00:00.000|8|1|never read",
  });
  CTraceReaderDlg reader;
  const QString caption = reader.windowTitle();
  EXPECT_EQ(caption, Q(u"Analyseur de traces"));
  reader.Load(m_TracePath.c_str());
  EXPECT_EQ(reader.windowTitle(), caption + Q(u" - Tessary 16/12/26 10:00:00"));
  ASSERT_EQ(reader.GetTree()->topLevelItemCount(), 1);
  EXPECT_EQ(reader.GetTree()->topLevelItem(0)->child(0)->childCount(), 0);

  // Another file starts from an empty tree and the first caption.
  reader.Load((m_Folder + "/missing.txt").c_str());
  EXPECT_EQ(reader.GetTree()->topLevelItemCount(), 0);
  EXPECT_EQ(reader.windowTitle(), caption);
}

TEST_F(CTraceReaderDlgTest, OpenLoadsTheChosenFileAndACancelChangesNothing) {
  WriteTrace(m_TracePath, {"BEGIN|10:00:00.000|7|1|A"});
  const std::string second = m_Folder + "/second.txt";
  WriteTrace(second, {"BEGIN|10:00:00.000|8|1|X", "BEGIN|10:00:00.000|9|1|Y"});
  CTraceReaderDlg reader;
  reader.Load(m_TracePath.c_str());

  WhenModal([](QWidget* chooser) { static_cast<QDialog*>(chooser)->reject(); });
  reader.GetOpenAction()->trigger();
  EXPECT_EQ(reader.GetTree()->topLevelItemCount(), 1);

  WhenModal([&](QWidget* chooser) {
    // Typed into the name box, as a person does: selectFile leaves the box
    // as it was once the box has the focus, and the dialog then takes
    // nothing.
    auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(second));
    static_cast<QDialog*>(chooser)->accept();
  });
  reader.GetOpenAction()->trigger();
  EXPECT_EQ(reader.GetTree()->topLevelItemCount(), 2);
}

TEST_F(CTraceReaderDlgTest, OpensOnTheTraceFileWhileTracingIsOff) {
  WriteTrace(m_TracePath, {"##|15/12/26 09:00:00|Tessary", "BEGIN|10:00:00.000|7|1|A"});
  Settings(0, m_TracePath);
  InitTrace(Categories());
  CTraceReaderDlg reader;
  EXPECT_EQ(reader.GetTree()->topLevelItemCount(), 1);

  // While tracing, it opens empty, and an empty path reads the live file.
  Settings(1, m_TracePath);
  StartTracing(0x08);
  {
    Vistrel scope("CCaisse::Encaisser", 0x08);
    CTraceReaderDlg live;
    EXPECT_EQ(live.GetTree()->topLevelItemCount(), 0);
    live.Load(Chaine());
    ASSERT_EQ(live.GetTree()->topLevelItemCount(), 1);
    EXPECT_EQ(live.GetTree()->topLevelItem(0)->child(0)->text(0), Q(u"CCaisse::Encaisser"));
  }
}

// The place of the window is read back from where it was saved.
TEST_F(CTraceReaderDlgTest, ThePlacementIsSavedAndRestoredUnderOneKey) {
  {
    CTraceReaderDlg reader;
    reader.show();
    reader.setGeometry(40, 50, 900, 500);
    reader.accept();
  }
  EXPECT_TRUE(ERegKey("Vistrel\\Placement")["Placement"].Exist());
  CTraceReaderDlg again;
  EXPECT_EQ(again.size(), QSize(900, 500));
}

TEST_F(CTraceReaderDlgTest, ColumnsOfTheTree) {
  CTreeListCtrl tree;
  tree.InsertColumn(0, Q(u"Fonction"), Qt::AlignLeft, 200);
  QTreeWidgetItem* top = tree.InsertItem(Q(u"7"), 0, nullptr);
  QTreeWidgetItem* child = tree.InsertItem(Q(u"A"), 1, top);
  // Columns added after the nodes: every node has an empty text there,
  // and one inserted in front moves the texts after it.
  EXPECT_EQ(tree.InsertColumn(5, Q(u"Heure Fin"), Qt::AlignRight, 200), 1);
  EXPECT_TRUE(tree.SetItemText(child, 1, Q(u"10:00:00.000")));
  EXPECT_EQ(tree.InsertColumn(1, Q(u"Heure Début"), Qt::AlignCenter, 150), 1);
  EXPECT_EQ(tree.GetColumnCount(), 3);
  EXPECT_EQ(child->text(0), Q(u"A"));
  EXPECT_EQ(child->text(1), QString());
  EXPECT_EQ(child->text(2), Q(u"10:00:00.000"));
  EXPECT_EQ(Qt::Alignment(child->textAlignment(2)) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(tree.headerItem()->text(2), Q(u"Heure Fin"));
  EXPECT_EQ(tree.columnWidth(1), 150);
  EXPECT_EQ(tree.columnWidth(2), 200);
  EXPECT_FALSE(tree.SetItemText(child, 3, Q(u"x")));
  EXPECT_FALSE(tree.SetItemText(child, -1, Q(u"x")));

  // Wider columns than the view scroll sideways; a wider view does not.
  tree.resize(300, 200);
  tree.show();
  QApplication::processEvents();
  EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
  tree.resize(1000, 200);
  QApplication::processEvents();
  EXPECT_EQ(tree.horizontalScrollBar()->maximum(), 0);

  // A click anywhere on a row selects its node, a double-click opens it.
  const QPoint columns(tree.columnViewportPosition(2) + 20, tree.visualItemRect(top).center().y());
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, columns);
  EXPECT_TRUE(top->isSelected());
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, columns);
  EXPECT_TRUE(top->isExpanded());

  tree.DeleteAllItems();
  EXPECT_EQ(tree.topLevelItemCount(), 0);
}

}  // namespace
