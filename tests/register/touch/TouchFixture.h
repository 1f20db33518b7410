#pragma once
// What the window tests of the touch interface share: the application, and
// a settings store of their own in a temporary folder, removed after.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/fixtures/QtWindows.h"

class TouchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/touch-test-XXXXXX";
    m_folder = mkdtemp(name);
    setenv("TRALON_SETTINGS_ROOT", m_folder.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TRALON_SETTINGS_ROOT");
    std::filesystem::remove_all(m_folder);
  }

  bool m_qt = (EnsureQt(), true);  // before the windows of derived fixtures
  std::string m_folder;
};
