// The on-screen keyboard on a real X server at the register's screen sizes
// (tools/x-screens.sh): over the register's full-screen window, typing into
// the field tapped without ever taking the focus, shown again where it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "register/touch/COSKController.h"
#include "register/touch/COSKDlg.h"
#include "register/touch/TactileControls.h"
#include "tests/register/touch/xscreen/OnScreen.h"

namespace {

void Tap(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  QTest::qWait(80);
}

// The record of the first character key of `normal`.
int KeyOf(const COSKDlg& keyboard, char normal) {
  const auto& keys = keyboard.Layout();
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i].normal == normal && keys[i].width > 0) return static_cast<int>(i);
  return -1;
}

}  // namespace

TEST(TouchKeyboardOnScreen, TheKeyboardTypesIntoTheFieldAndNeverTakesTheFocus) {
  const std::string display = ScreenDisplay();
  if (display.empty()) GTEST_SKIP() << "no X server of " << ScreenSize() << " (tools/x-screens.sh)";
  OnScreen onScreen(display);

  {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Caisse"));
    auto* layout = new QVBoxLayout(&window);
    auto* plain = new QLineEdit(&window);
    auto* edit = new CTactileEdit(&window);
    edit->force = true;
    layout->addWidget(plain);
    layout->addWidget(edit);
    layout->addStretch();
    window.showFullScreen();
    // The window manager may still be starting: ask again once.
    if (!QTest::qWaitForWindowActive(&window, 2000)) window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QRect area = window.screen()->availableGeometry();

    Tap(edit, edit->rect().center());
    COSKDlg* keyboard = COSKController::GetKeyboardWindow();
    ASSERT_NE(keyboard, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(keyboard));
    QTest::qWait(300);
    EXPECT_TRUE(area.contains(keyboard->frameGeometry())) << area.width() << "x" << area.height();
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // Every key inside the key area, and the taps type into the field.
    for (const QRectF& rect : keyboard->KeyRects()) {
      if (rect.isEmpty()) continue;
      EXPECT_TRUE(QRectF(keyboard->KeyArea()).adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(rect));
    }
    for (char c : {'b', 'o', 'n'}) Tap(keyboard, keyboard->KeyRects()[KeyOf(*keyboard, c)].center().toPoint());
    EXPECT_EQ(edit->text(), QStringLiteral("bon"));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(QApplication::activeWindow(), &window);
    // Over the full-screen window, not under it: the screen shows a key's
    // colour (the pane's default) where the keyboard lies.
    const QRectF key = keyboard->KeyRects()[KeyOf(*keyboard, 'q')];
    auto keyShown = [&] {
      // Where the window manager has the keyboard now (a frameless window:
      // its geometry is its frame's).
      const QPoint at = keyboard->geometry().topLeft() + QPoint(int(key.center().x()), int(key.top()) + 6);
      const QColor shown = window.screen()->grabWindow(0).toImage().pixelColor(at);
      return std::abs(shown.red() - 244) + std::abs(shown.green() - 168) + std::abs(shown.blue() - 83) < 40;
    };
    EXPECT_TRUE(QTest::qWaitFor(keyShown, 2000));

    // Hidden when the plain field takes the focus, shown again where it was.
    const QPoint place = keyboard->pos();
    Tap(plain, plain->rect().center());
    EXPECT_FALSE(keyboard->isVisible());
    EXPECT_TRUE(plain->hasFocus());
    Tap(edit, edit->rect().center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(keyboard));
    QTest::qWait(200);
    EXPECT_EQ(keyboard->pos(), place);
    EXPECT_EQ(QApplication::focusWidget(), edit);
  }
  // The keyboard went with the last touch control.
  EXPECT_EQ(COSKController::GetKeyboardWindow(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
