#include "framework/quenti/QuentiFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "base/NativePath.h"

namespace {

bool IsOwnFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & 077) == 0;
}

std::string MakeFolder() {
  const std::string base = ToNativePath(Chaine::GetTempPath());
  const std::string path = base + "tralon-" + std::to_string(getuid());
  if (mkdir(path.c_str(), 0700) == 0 || IsOwnFolder(path)) return path + "/";
  // Someone else's file or folder under our name: take a fresh one.
  std::string pattern = path + "-XXXXXX";
  if (mkdtemp(pattern.data())) return pattern + "/";
  return base;
}

}  // namespace

Chaine GetTempAppDirectory() {
  static std::mutex guard;
  static std::string folder;
  std::lock_guard<std::mutex> lock(guard);
  // Made again when it was removed meanwhile (a cleaner of /tmp).
  if (folder.empty() || !IsOwnFolder(folder.substr(0, folder.size() - 1))) folder = MakeFolder();
  return FromNativePath(folder);
}
