#pragma once
// The lock of a template open in an editor: a file beside the template,
// named by the template's path without its extension (the whole path when
// its last element has none) followed by ".lck". It is made by an
// exclusive create and holds the process id, the host name and the time
// the editor took it, one per line: of two editors opening a template at
// once exactly one gets it. A lock whose process no longer runs on this
// host is stale: the next editor takes it over (with a trace line). A lock
// file without those lines (made by an older editor) is held.
#include <ctime>
#include <string>

#include "base/Chaine.h"

Chaine TemplateLockPath(const Chaine& templatePath);
// The process id and host of a lock file's text (its first 512 bytes):
// false when its three lines are not there or the id is no number.
bool ParseTemplateLockOwner(const std::string& text, long& pid, std::string& host);
// Whether an editor holds the lock of the template (a stale lock holds
// nothing).
bool IsTemplateLocked(const Chaine& templatePath);

class TemplateLock {
 public:
  enum class Result {
    taken,       // this editor holds the lock
    held,        // another editor holds it
    unwritable,  // the folder cannot be written: no lock can be made
    failed,      // another error
  };

  TemplateLock() = default;
  ~TemplateLock() { Release(); }
  TemplateLock(const TemplateLock&) = delete;
  TemplateLock& operator=(const TemplateLock&) = delete;

  // Takes the lock of `templatePath`, the one held before released once
  // it is taken. A lock this process holds already is kept.
  Result Take(const Chaine& templatePath);
  // Removes the lock file this editor made; nothing when none is held.
  void Release();
  bool IsHeld() const { return !m_lockPath.IsEmpty(); }
  const Chaine& GetLockPath() const { return m_lockPath; }

 private:
  Chaine m_lockPath;
};
