// The on-screen keyboard at a real screen: an X server with a window
// manager, the register's window full screen, the fields and keys tapped
// where they show.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <filesystem>

#include "register/touch/COSKController.h"
#include "register/touch/COSKDlg.h"
#include "register/touch/TactileControls.h"

namespace {

class TouchKeyboardScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/touch-screen-XXXXXX";
    m_folder = mkdtemp(name);
    setenv("TRALON_SETTINGS_ROOT", m_folder.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TRALON_SETTINGS_ROOT");
    std::filesystem::remove_all(m_folder);
  }
  static void Tap(QWidget* widget, QPoint at) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::qWait(80);
  }
  std::string m_folder;
};

// The record of the first character key of `normal`.
int KeyOf(const COSKDlg& keyboard, char normal) {
  const auto& keys = keyboard.Layout();
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i].normal == normal && keys[i].width > 0) return static_cast<int>(i);
  return -1;
}

}  // namespace

TEST_F(TouchKeyboardScreenTest, TheKeyboardTypesIntoTheFieldAndNeverTakesTheFocus) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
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
  if (const char* shots = getenv("TRALON_SCREEN_SHOTS"))
    window.screen()->grabWindow(0).save(QStringLiteral("%1/keyboard-%2x%3.png")
                                             .arg(QString::fromLocal8Bit(shots))
                                             .arg(window.screen()->size().width())
                                             .arg(window.screen()->size().height()));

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

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
