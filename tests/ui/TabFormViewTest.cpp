// The form of the document window's pages: clipboard commands go to the
// focused edit, and pasting marks nothing modified.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

#include "framework/orvasse/controls/EWindowMessage.h"
#include "tests/fixtures/QtWindows.h"
#include "ui/views/ETabFormView.h"

namespace {

class Form : public ETabFormView {
 public:
  Form() : ETabFormView(4700, nullptr) {}
  bool event(QEvent* event) override {
    if (EWindowMessage* m = EWindowMessage::From(event)) {
      if (m->message == 2125) ++modified;
      return true;
    }
    return ETabFormView::event(event);
  }
  int modified = 0;
};

TEST(TabFormView, ClipboardCommandsGoToTheFocusedEdit) {
  EnsureQt();
  Form form;
  auto* edit = new QLineEdit(&form);
  auto* rich = new QTextEdit(&form);
  auto* combo = new QComboBox(&form);
  form.show();
  form.activateWindow();

  edit->setText("abc");
  edit->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(form.GetFocusedEdit(), edit);
  EXPECT_FALSE(form.IsCommandEnabled(ETabFormView::ID_EDIT_COPY));  // nothing selected
  EXPECT_TRUE(form.IsCommandEnabled(ETabFormView::ID_EDIT_SELECT_ALL));
  EXPECT_TRUE(form.OnCommand(ETabFormView::ID_EDIT_SELECT_ALL));
  EXPECT_TRUE(form.IsCommandEnabled(ETabFormView::ID_EDIT_CUT));
  EXPECT_TRUE(form.OnCommand(ETabFormView::ID_EDIT_CUT));
  EXPECT_EQ(edit->text(), QString());
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
  EXPECT_TRUE(form.IsCommandEnabled(ETabFormView::ID_EDIT_PASTE));
  EXPECT_TRUE(form.OnCommand(ETabFormView::ID_EDIT_PASTE));
  EXPECT_EQ(edit->text(), QStringLiteral("abc"));
  QApplication::processEvents();
  EXPECT_EQ(form.modified, 0);  // pasting marks nothing

  // A rich edit copies and selects, but neither cuts nor pastes.
  rich->setPlainText("xyz");
  rich->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(form.GetFocusedRichEdit(), rich);
  EXPECT_FALSE(form.IsCommandEnabled(ETabFormView::ID_EDIT_CUT));
  EXPECT_TRUE(form.OnCommand(ETabFormView::ID_EDIT_SELECT_ALL));
  EXPECT_TRUE(form.OnCommand(ETabFormView::ID_EDIT_COPY));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("xyz"));
  EXPECT_TRUE(form.OnCommand(ETabFormView::ID_EDIT_PASTE));
  EXPECT_EQ(rich->toPlainText(), QStringLiteral("xyz"));

  // Another control focused: copy empties the clipboard.
  combo->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(form.OnCommand(ETabFormView::ID_EDIT_COPY));
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
  EXPECT_FALSE(form.IsCommandEnabled(ETabFormView::ID_EDIT_SELECT_ALL));
  EXPECT_TRUE(form.OnCommand(ETabFormView::ID_EDIT_UNDO));
  EXPECT_FALSE(form.OnCommand(1234));
}

}  // namespace
