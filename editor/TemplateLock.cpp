#include "editor/TemplateLock.h"

#include <sys/stat.h>

#include "base/NativePath.h"

Chaine TemplateLockPath(const Chaine& templatePath) {
  Chaine lock(templatePath);
  lock.RemoveExtension();
  return lock + ".lck";
}

bool IsTemplateLocked(const Chaine& templatePath) {
  struct stat status;
  return lstat(ToNativePath(TemplateLockPath(templatePath)).c_str(), &status) == 0;
}
