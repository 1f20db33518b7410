#pragma once
// What the real-screen tests of the accounting transfer's dialogs share:
// the X server of the size TRALON_TOUCH_SCREEN names, and a modal dialog
// measured as the window walk measures windows, then acted on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>
#include <functional>
#include <set>

#include "tests/e2e/Driver.h"
#include "tests/fixtures/XScreen.h"
#include "tests/walk/Checks.h"

namespace accounting_screen {

// The screen's size ("1366x768" or "1024x768"); empty, the test skipped,
// without its X server.
inline QString OpenScreen() {
  const char* size = std::getenv("TRALON_TOUCH_SCREEN");
  const QString name = QString::fromLatin1(size ? size : "1366x768");
  const std::string display = XScreenDisplay(name.toStdString());
  if (display.empty()) return QString();
  setenv("DISPLAY", display.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  static int argc = 1;
  static char program[] = "test";
  static char* argv[] = {program, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
  e2e::WorkAtScreen();
  return name;
}

// The faults of a window at its screen, as the window walk finds them.
inline void MeasureAtScreen(QWidget* window) {
  // On a busy machine the window manager's answer to the window's own size
  // can come after its frame: measured before it, the window would be
  // taken for smaller than its layout.
  if (!e2e::WaitFor([&] {
        const QSize least = window->minimumSizeHint();
        return window->width() >= least.width() && window->height() >= least.height();
      }, 3000))
    e2e::Settle();
  const std::set<QString> identifiers =
      walk::DictionaryIdentifiers(QStringLiteral(TRALON_SOURCE_DIR "/resources/dictionary"),
                                  QStringLiteral(TRALON_SOURCE_DIR "/resources/strings"));
  walk::Inspector inspector(window->screen()->availableGeometry(), &identifiers);
  for (const walk::Fault& fault : inspector.Inspect(window))
    ADD_FAILURE() << walk::CheckName(fault.check) << ": " << fault.detail.toStdString();
}

// Runs `act` on the modal dialog of class D once it shows, after checking
// that it lies on the screen of `size` and shows its texts whole; a
// dialog that `act` leaves open is a failure.
template <class D>
void WhenShown(const QString& size, const std::function<void(D&)>& act) {
  QTimer::singleShot(0, [size, act] {
    D* dialog = nullptr;
    if (!e2e::WaitFor([&] { return (dialog = dynamic_cast<D*>(QApplication::activeModalWidget())) != nullptr; })) {
      ADD_FAILURE() << "the dialog did not show";
      return;
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, e2e::kTimeout));
    e2e::WaitFor([&] { return dialog->frameGeometry() != dialog->geometry(); }, 3000);
    e2e::Settle();
    EXPECT_EQ(QStringLiteral("%1x%2").arg(dialog->screen()->geometry().width()).arg(dialog->screen()->geometry().height()),
              size);
    MeasureAtScreen(dialog);
    act(*dialog);
    if (!e2e::WaitFor([&] { return QApplication::activeModalWidget() != dialog; }, 3000)) {
      ADD_FAILURE() << "the dialog stayed open";
      dialog->reject();
    }
  });
}

}  // namespace accounting_screen
