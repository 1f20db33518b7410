#include <sys/stat.h>

#include <cstring>

#include "base/Chaine.h"

namespace {

// The status of a path with a valid name; false when it is not found.
bool StatPath(const Chaine& path, struct stat* info) {
  return path.IsValidFileName() && stat(path.GetString(), info) == 0;
}

}  // namespace

bool Chaine::IsValidFileName() const {
  if (IsEmpty()) return false;
  const Chaine name = GetFileName();
  if (name.IsEmpty()) return false;
  return std::strpbrk(name.GetString(), "\\/:*?\"<>|") == nullptr;
}

bool Chaine::FileExists() const {
  struct stat info;
  return StatPath(*this, &info) && !S_ISDIR(info.st_mode);
}

bool Chaine::IsDirectory() const {
  Chaine path(*this);
  path.RemoveTrailingSeparator();
  struct stat info;
  return StatPath(path, &info) && S_ISDIR(info.st_mode);
}

bool Chaine::PathExists() const {
  struct stat info;
  return StatPath(*this, &info);
}

bool Chaine::IsReadOnlyFile() const {
  struct stat info;
  return StatPath(*this, &info) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}
