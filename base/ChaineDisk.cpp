#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "base/Chaine.h"
#include "base/EFileFindData.h"
#include "base/NativePath.h"

namespace {

// The status of a path with a valid name; false when it is not found.
bool StatPath(const Chaine& path, struct stat* info) {
  return path.IsValidFileName() && stat(ToNativePath(path).c_str(), info) == 0;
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

namespace {

// 100-nanosecond ticks from 1601-01-01 to 1970-01-01.
constexpr int64_t kTicksTo1970 = 116444736000000000LL;

int64_t Ticks(const statx_timestamp& t) { return kTicksTo1970 + t.tv_sec * 10000000LL + t.tv_nsec / 100; }

std::string Native(const std::string& text) { return ToNativePath(Chaine(text.data(), static_cast<int>(text.size()))); }

// The entry of `folder` named `name`: the exact name when it exists, else
// the first entry equal without regard to case; empty when none.
std::string NameOnDisk(const std::string& folder, const std::string& name) {
  struct stat info;
  const std::string where = folder.empty() ? "." : folder;
  if (name.empty()) return {};
  if (lstat(Native(where + "/" + name).c_str(), &info) == 0) return name;
  DIR* dir = opendir(Native(where).c_str());
  if (!dir) return {};
  std::string found;
  while (dirent* entry = readdir(dir)) {
    const Chaine entryName = FromNativePath(entry->d_name);
    if (entryName.EqualsNoCase(name.c_str())) {
      found.assign(entryName.GetString(), entryName.GetLength());
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

bool Chaine::GetFileFindData(EFileFindData& data) const {
  struct statx info;
  if (IsEmpty() || statx(AT_FDCWD, ToNativePath(*this).c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
    return false;
  data.attributes = 0;
  if (S_ISDIR(info.stx_mode)) data.attributes |= FILE_ATTR_DIRECTORY;
  if ((info.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) data.attributes |= FILE_ATTR_READONLY;
  data.fileName = GetFoundFileName();
  if (data.fileName[0] == '.') data.attributes |= FILE_ATTR_HIDDEN;
  if (data.attributes == 0) data.attributes = FILE_ATTR_NORMAL;
  data.lastWriteTime = Ticks(info.stx_mtime);
  data.lastAccessTime = Ticks(info.stx_atime);
  data.creationTime = (info.stx_mask & STATX_BTIME) ? Ticks(info.stx_btime) : data.lastWriteTime;
  data.size = info.stx_size;
  return true;
}

int64_t Chaine::GetFileLastWriteTime() const {
  EFileFindData data;
  return GetFileFindData(data) ? data.lastWriteTime : 0;
}

int64_t Chaine::GetFileLastAccessTime() const {
  EFileFindData data;
  return GetFileFindData(data) ? data.lastAccessTime : 0;
}

int64_t Chaine::GetFileCreationTime() const {
  EFileFindData data;
  return GetFileFindData(data) ? data.creationTime : 0;
}

uint32_t Chaine::GetFileSize() const {
  EFileFindData data;
  return GetFileFindData(data) ? static_cast<uint32_t>(data.size) : 0;
}

Chaine Chaine::GetFoundFileName() const {
  Chaine path(*this);
  path.RemoveTrailingSeparator();
  const std::string name = NameOnDisk(path.GetDirectory().GetString(), path.GetFileName().GetString());
  return Chaine(name.c_str());
}

Chaine Chaine::GetFullPathName() const {
  // Windows resolves ".." by the text before it looks, and so do we.
  Chaine path(*this);
  path.MakeAbsolutePath().NormalizePath().RemoveTrailingSeparator();
  const Chaine found = path.GetFoundFileName();
  if (!found.IsEmpty()) path = path.GetDirectoryWithSeparator() + found;
  return path;
}

bool Chaine::FixPathCase() {
  if (IsEmpty() || IsRootPath()) return true;
  const std::string text(m_pchData, GetLength());
  std::string out = text[0] == '/' ? "/" : "";
  bool all = true;
  size_t start = out.size();
  while (start <= text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    const std::string element = text.substr(start, end - start);
    std::string onDisk = element;
    if (!element.empty() && element != "." && element != "..") {
      const std::string folder = out.empty() ? "" : (out.size() > 1 ? out.substr(0, out.size() - 1) : out);
      onDisk = all ? NameOnDisk(folder, element) : std::string();
      if (onDisk.empty()) {
        all = false;
        onDisk = element;
      }
    }
    out += onDisk;
    if (end < text.size()) out += '/';
    start = end + 1;
  }
  AssignBytes(out.data(), static_cast<int>(out.size()));
  return all;
}

Chaine Chaine::GetLongPathName() const {
  Chaine path = GetFullPathName();
  path.FixPathCase();
  return path;
}
