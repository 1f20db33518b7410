#pragma once
// The settings store: keys holding named values, in the manner of a
// registry, kept as INI files.
//
// Each root is one file under the settings root folder: the folder named by
// the environment variable TRALON_SETTINGS_ROOT, else "tralon" in the user's
// XDG configuration folder. A key path separates its keys with '\' or '/'.
// The program's roots put their keys under "Software\<company>\<program>"
// of the user's or the machine's file. Reading and writing may happen on any
// thread; each access sees what the others wrote.
#include <cstdint>

#include "base/Chaine.h"

// Roots of key paths.
constexpr uint32_t EREG_ROOT_USER = 0x80000001;
constexpr uint32_t EREG_ROOT_MACHINE = 0x80000002;
// The program's own root, for the user and for the whole machine.
constexpr uint32_t EREG_ROOT_PROGRAM = 0x80000010;
constexpr uint32_t EREG_ROOT_PROGRAM_MACHINE = 0x80000011;

class ERegValue;

class ERegKey {
 public:
  ERegKey() = default;
  explicit ERegKey(const Chaine& path, uint32_t root = EREG_ROOT_PROGRAM);

  // Sets the key on `path` under `root`. Keys need not exist: reading a
  // missing one gives the readers' defaults, writing a value creates it.
  void SetKey(const Chaine& path, uint32_t root = EREG_ROOT_PROGRAM);
  // The key `name` below this one.
  ERegKey SubKey(const Chaine& name) const;
  // The value `name` of this key.
  ERegValue operator[](const Chaine& name) const;

  const Chaine& GetPath() const { return m_path; }
  uint32_t GetRoot() const { return m_root; }
  // True when the key holds a value or a sub-key.
  bool Exist() const;
  // Removes the key with its values and sub-keys; true when it is gone
  // (also when it was missing). The whole root is never removed.
  bool Delete() const;

  // The program's roots: "Software\<company>\<application>", or
  // "Software\<application>" when the company is empty. Until a program
  // sets it, the application is the executable's name without extension.
  static void SetDefaultRoot(const Chaine& application, const Chaine& company);

  // Where the key lives: the file of its root, and its path in that file
  // (the program's prefix included).
  Chaine GetStoreFile() const;
  Chaine GetStorePath() const;

  // The folder holding the roots' files.
  static Chaine GetSettingsFolder();

 private:
  uint32_t m_root = EREG_ROOT_PROGRAM;
  Chaine m_path;
};
