// Progress dialogs, rich edits and the internal-mode settings.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "tests/fixtures/QtWindows.h"
#include "tests/fixtures/ScopedEnv.h"
#include "framework/qt/QtText.h"
#include "ui/controls/CProgressDlg.h"
#include "framework/orvasse/controls/ERichEditCtrl.h"
#include "framework/palvik/InternalModeSettings.h"

namespace {

TEST(ProgressDlg, LargeRangesAreScaledForTheBarWithPositionsAndLowerBound) {
  EnsureQt();
  const struct {
    int32_t lower, upper, divisor, barMin, barMax, pos, barPos;
  } cases[] = {
      {0, 65535, 1, 0, 65535, 40000, 40000},
      {0, 65536, 2, 0, 32768, 40000, 20000},
      {0, 200000, 4, 0, 50000, 100000, 25000},
      {70000, 200000, 4, 17500, 50000, 100000, 25000},
  };
  for (const auto& c : cases) {
    CProgressClient dialog("Test");
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.SetRange(c.lower, c.upper);
    EXPECT_EQ(dialog.GetDivisor(), c.divisor) << c.upper;
    EXPECT_EQ(dialog.GetBar()->minimum(), c.barMin) << c.upper;
    EXPECT_EQ(dialog.GetBar()->maximum(), c.barMax) << c.upper;
    dialog.SetPos(c.pos);
    EXPECT_EQ(dialog.GetBar()->value(), c.barPos) << c.upper;
    dialog.OffsetPos(c.divisor * 10);
    EXPECT_EQ(dialog.GetBar()->value(), c.barPos + 10) << c.upper;
  }
  // StepIt moves the bar once every `divisor` steps.
  CProgressClient dialog("Test");
  ASSERT_TRUE(dialog.Create(nullptr));
  dialog.SetRange(0, 65536);
  dialog.SetStep(1);
  dialog.SetPos(0);
  dialog.StepIt();
  EXPECT_EQ(dialog.GetBar()->value(), 0);
  dialog.StepIt();
  EXPECT_EQ(dialog.GetBar()->value(), 1);
}

TEST(ProgressDlg, CancelIsKeptUntilAskedAndTheOwnerComesBackEnabled) {
  EnsureQt();
  QWidget owner;
  owner.show();
  {
    CProgressPrintDlg dialog(true);
    ASSERT_TRUE(dialog.Create(&owner));
    EXPECT_FALSE(owner.isEnabled());
    auto* cancel = dialog.findChild<QPushButton*>("ctl2");
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(dialog.GetBar()->isHidden());
    cancel->click();
    cancel->click();
    EXPECT_TRUE(dialog.isVisible());  // Cancel never closes it
    EXPECT_TRUE(dialog.IsCancelled());
    EXPECT_FALSE(dialog.IsCancelled());
    dialog.ShowProgress(true, 10);
    EXPECT_FALSE(dialog.GetBar()->isHidden());
    dialog.ShowProgress(false, 0);
    EXPECT_TRUE(dialog.GetBar()->isHidden());
  }
  EXPECT_TRUE(owner.isEnabled());
  // An owner disabled before stays disabled.
  owner.setEnabled(false);
  {
    CProgressFacture dialog;
    ASSERT_TRUE(dialog.Create(&owner));
    dialog.DestroyWindow();
  }
  EXPECT_FALSE(owner.isEnabled());
}

TEST(RichEdit, ContentTravelsAsRtfAndAnEmptyControlGivesAnEmptyDocument) {
  EnsureQt();
  ERichEditCtrl edit;
  const Chaine empty = edit.GetRTF();
  EXPECT_TRUE(empty.IsRtf());
  Chaine text = empty;
  EXPECT_TRUE(text.RtfToPlainText().IsEmpty());
  edit.SetRTF(Chaine("{\\rtf1\\ansi Premi\\'e8re ligne\\par Seconde}"));
  EXPECT_EQ(std::string(FromQString(edit.toPlainText())), "Première ligne\nSeconde");
  // The base library's reader lays paragraphs out as lines.
  Chaine back = edit.GetRTF();
  EXPECT_EQ(std::string(back.RtfToPlainText()), "Première ligne\r\nSeconde");
  edit.SetRTF(Chaine());
  EXPECT_TRUE(edit.toPlainText().isEmpty());
}

TEST(RichEdit, FormattingStaysAvailableWhileAnyRichEditLives) {
  EnsureQt();
  auto first = std::make_unique<ERichEditCtrl>();
  {
    ERichEditCtrl second;
    EXPECT_TRUE(ERichEditCtrl::IsFormattingAvailable());
  }
  EXPECT_TRUE(ERichEditCtrl::IsFormattingAvailable());
  first.reset();
  EXPECT_FALSE(ERichEditCtrl::IsFormattingAvailable());
}

TEST(RichEdit, BoldOnAPartlyBoldSelectionMakesItAllBoldThenAllRegular) {
  EnsureQt();
  ERichEditCtrl edit;
  edit.setPlainText("abcd");
  QTextCursor cursor = edit.textCursor();
  cursor.setPosition(0);
  cursor.setPosition(2, QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
  edit.OnCommand(ERichEditCtrl::ID_BOLD);
  cursor.setPosition(0);
  cursor.setPosition(4, QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
  EXPECT_EQ(edit.GetAttributeState(ERichEditCtrl::ID_BOLD), -1);
  edit.OnCommand(ERichEditCtrl::ID_BOLD);
  EXPECT_EQ(edit.GetAttributeState(ERichEditCtrl::ID_BOLD), 1);
  edit.OnCommand(ERichEditCtrl::ID_BOLD);
  EXPECT_EQ(edit.GetAttributeState(ERichEditCtrl::ID_BOLD), 0);
  // Cut and copy are greyed on an empty selection.
  edit.setTextCursor(QTextCursor(edit.document()));
  std::unique_ptr<QMenu> menu(edit.CreateContextMenu());
  EXPECT_FALSE(menu->actions()[0]->isEnabled());
  EXPECT_FALSE(menu->actions()[1]->isEnabled());
}

TEST(InternalModes, FalseWithoutValuesAndReadFromTheMachineRoot) {
  std::string root = "/tmp/internal-modes-XXXXXX";
  ASSERT_TRUE(mkdtemp(root.data()));
  ScopedEnv settings("TRALON_SETTINGS_ROOT", (root + "/settings").c_str());
  SInternalModeSettings modes;
  ReadInternalModeSettings(modes);
  EXPECT_EQ(modes.internalMode, 0);
  EXPECT_EQ(modes.internalAccounting, 0);
  ERegValue(ERegKey("Settings", EREG_ROOT_PROGRAM), "TQInterne").Set(1u);  // the user's root does not count
  ERegValue(ERegKey("Settings", EREG_ROOT_PROGRAM_MACHINE), "Veduva Interne").Set(1u);
  ReadInternalModeSettings(modes);
  EXPECT_EQ(modes.internalMode, 0);
  EXPECT_EQ(modes.internalAccounting, 1);
  std::filesystem::remove_all(root);
}

}  // namespace
