#pragma once
// The application object of the touch tests, made once.
#include <QApplication>

inline QApplication& TouchApp() {
  static int argc = 1;
  static char name[] = "test_register_touch";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}
