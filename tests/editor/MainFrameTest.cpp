// The editor's main window, offscreen: where its panes stand at the first
// start and at the next; the panes' commands; the section pane, with what
// it does to the edited section and to the dictionary; the preview.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QListWidget>
#include <QMenu>
#include <QTextDocument>
#include <QtTest/QTest>
#include <set>
#include <string>

#include "base/Path.h"
#include "editor/CDicoBar.h"
#include "editor/CMainFrame.h"
#include "editor/CPMDocTemplate.h"
#include "editor/CPlemoraApp.h"
#include "editor/CPreviewEdit.h"
#include "editor/CSectionListCtrl.h"
#include "editor/CTemplateDoc.h"
#include "editor/CTemplateEditView.h"
#include "editor/TemplateLock.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/qt/QtText.h"
#include "tests/editor/EditorFixture.h"

namespace main_frame_test {

using editor_fixture::EditorTest;
using editor_fixture::TemplateText;
using editor_fixture::WriteText;

class MainFrame : public EditorTest {
 protected:
  std::unique_ptr<CPlemoraApp> StartOn(const std::vector<Chaine>& arguments) {
    bool started = false;
    auto app = Start(arguments, &started);
    EXPECT_TRUE(started);
    QApplication::processEvents();
    return app;
  }
};

// The tables the dictionary pane shows at its top level.
std::set<std::string> TopTables(CDicoBar& dico) {
  std::set<std::string> names;
  const EDicoTreeCtrl& tree = *dico.GetTree();
  for (int t = 0; t < tree.model()->rowCount(); ++t)
    names.insert(tree.GetItem(tree.model()->index(t, 0))->GetName().GetString());
  return names;
}

TEST_F(MainFrame, ThePanesStartInTheirPlacesAndComeBackWhereTheyWereLeft) {
  {
    auto app = StartOn(OnStandard());
    CMainFrame& frame = *app->GetMainWnd();
    const struct {
      int pane;
      Qt::DockWidgetArea area;
    } places[] = {{CSectionListCtrl::kPaneId, Qt::BottomDockWidgetArea},
                  {CPreviewEdit::kPaneId, Qt::LeftDockWidgetArea},
                  {CDicoBar::kPaneId, Qt::RightDockWidgetArea},
                  {4018, Qt::RightDockWidgetArea}};
    for (const auto& place : places) {
      QDockWidget* pane = frame.GetPane(place.pane);
      ASSERT_TRUE(pane) << place.pane;
      EXPECT_EQ(frame.dockWidgetArea(pane), place.area) << place.pane;
      EXPECT_TRUE(pane->isVisible()) << place.pane;
    }
    EXPECT_EQ(frame.GetPane(4001)->windowTitle(), u"Aperçu"_qs);
    // The device commands above the dictionary; each pane 200 by 120.
    EXPECT_LT(frame.GetPane(4018)->geometry().bottom(), frame.GetPane(4002)->geometry().top());
    EXPECT_EQ(frame.GetPane(4001)->width(), CMainFrame::kPaneWidth);
    EXPECT_EQ(frame.GetPane(4002)->width(), CMainFrame::kPaneWidth);
    EXPECT_EQ(frame.GetPane(4000)->height(), CMainFrame::kPaneHeight);
    // The preview put on the right, as a drag there does; the close box.
    frame.addDockWidget(Qt::RightDockWidgetArea, frame.GetPane(4001));
    EXPECT_TRUE(frame.close());
  }
  EXPECT_FALSE(IsTemplateLocked(Standard()));
  {
    auto app = StartOn(OnStandard());
    CMainFrame& frame = *app->GetMainWnd();
    EXPECT_EQ(frame.dockWidgetArea(frame.GetPane(4001)), Qt::RightDockWidgetArea);
    // The sections closed, then "Fermer".
    frame.GetAction(CMainFrame::ID_VIEW_SECTIONS)->trigger();
    frame.GetAction(CMainFrame::ID_FILE_CLOSE)->trigger();
    EXPECT_FALSE(frame.isVisible());
  }
  auto app = StartOn(OnStandard());
  CMainFrame& frame = *app->GetMainWnd();
  EXPECT_TRUE(frame.GetPane(4000)->isHidden());
  EXPECT_FALSE(frame.GetAction(CMainFrame::ID_VIEW_SECTIONS)->isChecked());
  EXPECT_EQ(frame.dockWidgetArea(frame.GetPane(4001)), Qt::RightDockWidgetArea);
}

TEST_F(MainFrame, APaneToggleClosesItAndUnchecksItsItemASecondShowsItAgain) {
  auto app = StartOn(OnStandard());
  CMainFrame& frame = *app->GetMainWnd();
  const struct {
    int pane, command;
    const char16_t* text;
  } toggles[] = {{4000, CMainFrame::ID_VIEW_SECTIONS, u"Sections"},
                 {4001, CMainFrame::ID_VIEW_PREVIEW, u"Aperçu"},
                 {4002, CMainFrame::ID_VIEW_DICO, u"Dictionnaire"},
                 {4018, CMainFrame::ID_VIEW_COMMANDS, u"Commandes de périphériques"}};
  for (const auto& toggle : toggles) {
    QAction* action = frame.GetAction(toggle.command);
    QDockWidget* pane = frame.GetPane(toggle.pane);
    ASSERT_TRUE(action && pane) << toggle.pane;
    EXPECT_EQ(action->text(), QString::fromUtf16(toggle.text));
    EXPECT_TRUE(action->isChecked());
    action->trigger();
    EXPECT_TRUE(pane->isHidden()) << toggle.pane;
    EXPECT_FALSE(action->isChecked()) << toggle.pane;
    action->trigger();
    EXPECT_TRUE(pane->isVisible()) << toggle.pane;
    EXPECT_TRUE(action->isChecked()) << toggle.pane;
    // Closed by its own button: the item follows.
    pane->close();
    EXPECT_FALSE(action->isChecked()) << toggle.pane;
    action->trigger();
    EXPECT_TRUE(pane->isVisible()) << toggle.pane;
  }
}

TEST_F(MainFrame, TheSectionPaneFollowsThePlanAndSwitchesTheEditedSection) {
  WriteText(CombinePath(m_system, "Caisse.msv"),
            std::string(editor_fixture::kPlan).insert(std::string(editor_fixture::kPlan).find('$'),
                                                      "{Facture : facture\r\n>Entete\r\n  Family\r\n>Corps\r\n"
                                                      "  Line\r\n>Pied\r\n}\r\n"));
  WriteText(CombinePath(m_shared, "facture.krv"), TemplateText("Facture", "Simple") + "[Corps]\r\n*ligne\r\n");
  LancementEditeur launch = Launch();
  launch.Famille = "Facture";
  launch.Modele = "Simple";
  auto app = StartOn(Arguments(launch));
  CMainFrame& frame = *app->GetMainWnd();
  CSectionListCtrl& sections = *frame.GetSectionPane();
  ASSERT_EQ(sections.count(), 3);
  EXPECT_EQ(sections.item(0)->text(), u"Entete"_qs);
  EXPECT_EQ(sections.item(1)->text(), u"Corps"_qs);
  EXPECT_EQ(sections.item(2)->text(), u"Pied"_qs);
  EXPECT_EQ(sections.currentRow(), -1);
  // The first section's tables.
  std::set<std::string> tables = TopTables(*frame.GetDicoBar());
  EXPECT_EQ(tables.count("Family"), 1u);
  EXPECT_EQ(tables.count("Line"), 0u);

  // A click on "Corps": the view shows it, the dictionary its tables.
  CTemplateDoc& document = *app->GetDocTemplate()->GetDocument();
  CTemplateEditView& view = *frame.GetView();
  QTest::mouseClick(sections.viewport(), Qt::LeftButton, {}, sections.visualItemRect(sections.item(1)).center());
  EXPECT_EQ(document.GetCurrentSection(), 1);
  EXPECT_EQ(view.toPlainText(), u"ligne"_qs);
  EXPECT_FALSE(document.IsModified());
  tables = TopTables(*frame.GetDicoBar());
  EXPECT_EQ(tables.count("Family"), 0u);
  EXPECT_EQ(tables.count("Line"), 1u);
  // What is typed shows in the preview.
  view.setFocus();
  view.moveCursor(QTextCursor::End);
  QTest::keyClicks(&view, u" nouvelle"_qs);
  EXPECT_TRUE(frame.GetPreviewPane()->toPlainText().contains(u"ligne nouvelle"_qs))
      << frame.GetPreviewPane()->toPlainText().toStdString();
  // The row selected already sends nothing: the view keeps its text and
  // its undo.
  QTest::mouseClick(sections.viewport(), Qt::LeftButton, {}, sections.visualItemRect(sections.item(1)).center());
  EXPECT_TRUE(view.document()->isUndoAvailable());
  // Another row: the typed text kept in its section.
  QTest::mouseClick(sections.viewport(), Qt::LeftButton, {}, sections.visualItemRect(sections.item(2)).center());
  EXPECT_EQ(document.GetCurrentSection(), 2);
  EXPECT_EQ(document.GetSection(1)[0], Chaine("ligne nouvelle"));
  // Past the last section: the empty section's list, which filters nothing.
  frame.ShowSectionTables(3);
  tables = TopTables(*frame.GetDicoBar());
  EXPECT_EQ(tables.count("Family"), 1u);
  EXPECT_EQ(tables.count("Line"), 1u);
}

}  // namespace main_frame_test
