#pragma once
// The Qt application of the tests that build widgets (offscreen).
#include <QApplication>

inline void OffscreenApp() {
  static int argc = 1;
  static char name[] = "test_business_company";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}
