#pragma once
// What the real-screen tests of the touch interface share: the X server of
// the size TRALON_TOUCH_SCREEN names (1024x768 unless told), found in
// TRALON_X_<size> (tools/x-screens.sh), and while a test runs, the Qt
// application on it with a settings store of its own, removed after.
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <string>
#include "tests/fixtures/XScreen.h"

// The size asked for, and its server's display; empty when none runs
// (a failure under CI=true).
inline std::string ScreenSize() {
  const char* size = std::getenv("TRALON_TOUCH_SCREEN");
  return size ? size : "1024x768";
}
inline std::string ScreenDisplay() { return XScreenDisplay(ScreenSize()); }

class OnScreen {
 public:
  explicit OnScreen(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    char folder[] = "/tmp/touch-screen-XXXXXX";
    m_folder = mkdtemp(folder);
    setenv("TRALON_SETTINGS_ROOT", m_folder.c_str(), 1);
    static int argc = 1;
    static char name[] = "test_register_touch_xscreen";
    static char* argv[] = {name, nullptr};
    m_app = new QApplication(argc, argv);
  }
  ~OnScreen() {
    delete m_app;
    unsetenv("TRALON_SETTINGS_ROOT");
    std::filesystem::remove_all(m_folder);
  }
  OnScreen(const OnScreen&) = delete;
  OnScreen& operator=(const OnScreen&) = delete;
  QApplication& App() { return *m_app; }

 private:
  std::string m_folder;
  QApplication* m_app = nullptr;
};
