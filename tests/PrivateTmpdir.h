#pragma once
// The system's temporary folder is read once per process: a test program
// whose code makes files there runs with a private one, made before the
// first test and removed after the last.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

class PrivateTmpdir : public ::testing::Environment {
 public:
  // `pattern`: the folder's path, ending with "XXXXXX" (mkdtemp).
  explicit PrivateTmpdir(std::string pattern) : m_path(std::move(pattern)) {}
  // The folder, once made.
  const std::string& Path() const { return m_path; }

  void SetUp() override {
    ASSERT_NE(mkdtemp(m_path.data()), nullptr) << m_path;
    ASSERT_EQ(setenv("TMPDIR", m_path.c_str(), 1), 0);
  }
  void TearDown() override { std::filesystem::remove_all(m_path); }

 private:
  std::string m_path;
};

// Registers the private temporary folder of the program; its path.
inline const PrivateTmpdir& UsePrivateTmpdir(const char* pattern) {
  static const PrivateTmpdir* tmpdir =
      static_cast<const PrivateTmpdir*>(::testing::AddGlobalTestEnvironment(new PrivateTmpdir(pattern)));
  return *tmpdir;
}
