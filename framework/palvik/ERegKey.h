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
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Chaine.h"

// Roots of key paths.
constexpr uint32_t EREG_ROOT_USER = 0x80000001;
constexpr uint32_t EREG_ROOT_MACHINE = 0x80000002;
// The program's own root, for the user and for the whole machine.
constexpr uint32_t EREG_ROOT_PROGRAM = 0x80000010;
constexpr uint32_t EREG_ROOT_PROGRAM_MACHINE = 0x80000011;

class ERegValue;
class QString;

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
  // (also when it was missing). The whole root is never removed. A value
  // of the same name in the parent key stays.
  bool Delete() const;
  // Removes the value `name` of this key, as ERegValue::Delete.
  bool Delete(const Chaine& name) const;

  // The names of the sub-keys and of the values of this key, each in the
  // same order every time (the store's sorted order).
  std::vector<Chaine> GetSubKeys() const;
  std::vector<Chaine> GetValueNames() const;

  // The export text of the key with every sub-key and value below it. The
  // text names the key by its path (without the program's prefix), then
  // gives one section per key that holds values, by its path relative to
  // the exported key, each value typed: "n:" a number, "t:" a text, "x:"
  // bytes in hexadecimal. Names and texts are escaped so that every byte
  // reads back as written. Texts end with a line end, so that exports laid
  // end to end make one text that imports as all of them.
  Chaine AsRegFile() const;
  // Imports the export text of the file `path`, which may only name this
  // key or keys below it. With `replace`, each exported key is replaced
  // whole (what the text does not list is removed), else the listed values
  // are written over what is there. The whole text is read and checked
  // first: a file too large, a malformed line, an unknown type, a bound
  // passed or a key outside this one refuses it all and changes nothing.
  // The writes go to the file at once, in one batch. True when all was
  // written.
  bool LoadRegFile(const Chaine& path, bool replace) const;
  // The same, the text allowed to name any of `within` or keys below them;
  // each key is written under the root of the one that holds it.
  static bool LoadRegFile(const Chaine& path, bool replace, const std::vector<ERegKey>& within);
  static bool LoadRegText(const Chaine& text, bool replace, const std::vector<ERegKey>& within);
  // One value of an export text: its key, name, type ('n' a number, 't' a
  // text, 'x' bytes) and content.
  struct RegFileValue;
  // Reads and checks an export text as LoadRegText does, writing nothing:
  // false when LoadRegText would refuse it; else its values, in order.
  static bool ParseRegText(const Chaine& text, const std::vector<ERegKey>& within, std::vector<RegFileValue>& values);

  // Bounds of an imported text.
  static constexpr size_t kMaxRegFileSize = 4 << 20;
  static constexpr int kMaxRegFileLine = 300000;
  static constexpr int kMaxRegFileDepth = 32;     // keys of a path, root excepted
  static constexpr int kMaxRegFileValues = 20000;
  static constexpr int kMaxRegFileBinary = 128 << 10;
  static constexpr int kMaxRegFileName = 255;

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

  // The stamp of the last change this process made to the key, to a key
  // below it or to a key holding it (0: none); a later change gives a
  // greater stamp. Changes made by other processes are not counted.
  uint64_t GetChangeStamp() const;

 private:
  friend class RegStore;
  // The file and store path of the key as the store reads them; built when
  // the key is set and kept while the settings folder and the program's
  // prefix stay those they were built from (else built again each time).
  struct StoreNames;
  void GetStoreNames(QString& file, QString& path) const;

  uint32_t m_root = EREG_ROOT_PROGRAM;
  Chaine m_path;
  std::shared_ptr<const StoreNames> m_names;
};

struct ERegKey::RegFileValue {
  ERegKey key;
  Chaine name;
  char type = 0;
  uint32_t number = 0;
  std::string bytes;  // of a text or of bytes
};
