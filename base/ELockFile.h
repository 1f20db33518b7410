#pragma once
// ELockFile: a file held open under an exclusive lock of its own open file
// description, so that two holders never share it, within one process or
// across processes. The lock goes with the object, or with the process
// when it dies; the file itself stays.
#include <memory>

#include "base/Chaine.h"

class ELockFile {
 public:
  ~ELockFile();
  ELockFile(const ELockFile&) = delete;
  ELockFile& operator=(const ELockFile&) = delete;

  // Opens `path` for writing, created when missing, and locks it without
  // waiting; null when another holder has it or it cannot be opened.
  static std::unique_ptr<ELockFile> Open(const Chaine& path);

  const Chaine& Path() const { return m_path; }
  int Fd() const { return m_fd; }

 private:
  ELockFile(const Chaine& path, int fd) : m_path(path), m_fd(fd) {}

  Chaine m_path;
  int m_fd;
};
