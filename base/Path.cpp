#include "base/Path.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <linux/magic.h>
#include <stdlib.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "base/Chaine.h"
#include "base/EInitRegistry.h"
#include "base/NativePath.h"

namespace {

constexpr char kSep = '/';

// The texts here are handled as std::string and written back at the end.
std::string Str(const Chaine& s) { return std::string(s.GetString(), s.GetLength()); }
Chaine Make(const std::string& s) { return Chaine(s.data(), static_cast<int>(s.size())); }

bool IsAbsolute(const std::string& p) { return !p.empty() && p[0] == kSep; }
bool IsRoot(const std::string& p) { return p == "/"; }

std::string JoinPath(const std::string& left, const std::string& element) {
  if (!element.empty() && element[0] == kSep) {
    if (!left.empty() && left.back() == kSep) return left + element.substr(1);
    return left + element;
  }
  if (!left.empty() && left.back() != kSep) return left + kSep + element;
  return left + element;
}

std::string DirectoryOf(const std::string& p) {
  if (IsRoot(p)) return {};
  const size_t last = p.rfind(kSep);
  if (last == std::string::npos) return {};
  if (last == 0) return "/";  // the root keeps its separator
  return p.substr(0, last);
}

std::string FileNameOf(const std::string& p) {
  if (IsRoot(p)) return {};
  const size_t last = p.rfind(kSep);
  return last == std::string::npos ? p : p.substr(last + 1);
}

std::string Normalize(const std::string& x) {
  if (IsRoot(x) || x.empty()) return x;
  std::string d = DirectoryOf(x);
  const std::string n = FileNameOf(x);
  if (IsRoot(d)) return n == "." || n == ".." ? d : JoinPath(d, n);
  d = Normalize(d);
  if (n == ".." && !d.empty() && FileNameOf(d) != ".." && !IsRoot(d)) return DirectoryOf(d);
  if (n == "..") return IsRoot(d) ? d : JoinPath(d, n);
  if (n == ".") return d;
  return JoinPath(d, n);
}

std::string WithoutTrailingSeparators(std::string p) {
  while (p.size() > 1 && p.back() == kSep) p.pop_back();
  return p;
}

bool Inside(const std::string& path, const std::string& folder) {
  if (IsAbsolute(path) != IsAbsolute(folder)) return false;
  std::string p = Normalize(WithoutTrailingSeparators(path));
  const std::string f = Normalize(WithoutTrailingSeparators(folder));
  // Names differ by case on this system, so the comparison keeps case.
  while (p.size() >= f.size()) {
    if (p == f) return true;
    if (p.empty()) break;
    p = DirectoryOf(p);
  }
  return false;
}

std::string Resolve(const std::string& base, const std::string& other) {
  if (other.empty()) return base;
  if (IsAbsolute(other)) return Normalize(other);
  return Normalize(JoinPath(base, other));
}

// The current folder in the system's bytes.
std::string CurrentDirectory() {
  std::string buffer(PATH_MAX, '\0');
  if (!getcwd(buffer.data(), buffer.size())) return {};
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

// The folders below, read from the environment and user-dirs.dirs, stay in
// the system's bytes until they become a Chaine.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeFolder() { return Environment("HOME"); }

std::string ConfigHome() {
  const std::string value = Environment("XDG_CONFIG_HOME");
  if (IsAbsolute(value)) return value;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : JoinPath(home, ".config");
}

std::string DataHome() {
  const std::string value = Environment("XDG_DATA_HOME");
  if (IsAbsolute(value)) return value;
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : JoinPath(home, ".local/share");
}

// A user folder: the variable `key` of the environment, else its line in
// user-dirs.dirs (KEY="$HOME/Name"), else $HOME/`fallback`.
std::string UserFolder(const char* key, const char* fallback) {
  std::string value = Environment(key);
  if (IsAbsolute(value)) return value;
  const std::string home = HomeFolder();
  const std::string config = ConfigHome();
  if (!config.empty()) {
    std::ifstream file(JoinPath(config, "user-dirs.dirs"));
    const std::string prefix = std::string(key) + "=\"";
    for (std::string line; std::getline(file, line);) {
      if (line.compare(0, prefix.size(), prefix) != 0) continue;
      const size_t close = line.find('"', prefix.size());
      if (close == std::string::npos) continue;
      value = line.substr(prefix.size(), close - prefix.size());
      if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
      if (IsAbsolute(value)) return value;
    }
  }
  return home.empty() ? std::string() : JoinPath(home, fallback);
}

bool IsDeviceName(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(Chaine::UpperTable()[static_cast<unsigned char>(c)]);
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  return upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
         upper[3] >= '1' && upper[3] <= '9';
}

Chaine NewTempFile(const Chaine& folder, const Chaine& prefix) {
  if (folder.IsEmpty()) return Chaine();
  std::string pattern = ToNativePath(Make(JoinPath(Str(folder), Str(prefix).substr(0, 3)))) + "XXXXXX.tmp";
  const int fd = mkstemps(pattern.data(), 4);
  if (fd < 0) return Chaine();
  close(fd);
  return FromNativePath(pattern);
}

}  // namespace

// ---------------------------------------------------------------------------
// Path text

bool Chaine::IsAbsolutePath() const { return IsAbsolute(Str(*this)); }

bool Chaine::IsRootPath() const { return IsRoot(Str(*this)); }

void Chaine::SplitRoot(Chaine& root, Chaine& rest) const {
  if (IsAbsolutePath()) {
    const Chaine self(*this);
    root = "/";
    rest = Chaine(self.GetString() + 1, self.GetLength() - 1);
  } else {
    root.Empty();
    rest.Empty();
  }
}

Chaine Chaine::GetRoot() const { return IsAbsolutePath() ? Chaine("/") : Chaine(); }

Chaine& Chaine::AppendPath(const Chaine& element) { return *this = Make(JoinPath(Str(*this), Str(element))); }

Chaine CombinePath(const Chaine& folder, const Chaine& name) { return Make(JoinPath(Str(folder), Str(name))); }

Chaine Chaine::GetDirectoryWithSeparator() const {
  const std::string p = Str(*this);
  const size_t last = p.rfind(kSep);
  if (IsRoot(p) || last == std::string::npos) return Chaine();
  return Make(p.substr(0, last + 1));
}

Chaine Chaine::GetDirectory() const { return Make(DirectoryOf(Str(*this))); }

Chaine Chaine::GetFileName() const { return Make(FileNameOf(Str(*this))); }

Chaine Chaine::GetExtension() const {
  const std::string name = FileNameOf(Str(*this));
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? Chaine() : Make(name.substr(dot + 1));
}

Chaine Chaine::GetFileTitle() const {
  const std::string name = FileNameOf(Str(*this));
  return Make(name.substr(0, name.rfind('.')));
}

Chaine& Chaine::RemoveExtension() {
  const std::string p = Str(*this);
  const size_t dot = p.rfind('.');
  const size_t sep = p.rfind(kSep);
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) *this = Make(p.substr(0, dot));
  return *this;
}

Chaine& Chaine::RemoveTrailingSeparator() {
  if (!IsRootPath()) *this = Make(WithoutTrailingSeparators(Str(*this)));
  return *this;
}

Chaine& Chaine::ToBackslashes() {
  std::string p = Str(*this);
  for (char& c : p)
    if (c == '\\') c = kSep;
  return *this = Make(p);
}

Chaine& Chaine::NormalizePath() { return *this = Make(Normalize(Str(*this))); }

Chaine& Chaine::MakeAbsolutePath() {
  if (IsAbsolutePath()) return *this;
  return *this = Make(Normalize(JoinPath(Str(GetCurrentDirectory()), Str(*this))));
}

Chaine& Chaine::ResolvePath(const Chaine& other) { return *this = Make(Resolve(Str(*this), Str(other))); }

Chaine Chaine::GetResolvedPath(const Chaine& other) const {
  Chaine copy(*this);
  return copy.ResolvePath(other);
}

bool Chaine::IsInside(const Chaine& folder) const { return Inside(Str(*this), Str(folder)); }

Chaine& Chaine::MakeRelativePath(const Chaine& baseFolder) {
  const std::string p = Str(*this);
  std::string b = WithoutTrailingSeparators(Str(baseFolder));
  if (IsAbsolute(p) != IsAbsolute(b)) return *this;
  const std::string name = FileNameOf(p);
  const std::string d = DirectoryOf(p);
  if (d == b) return *this = Make(name);
  std::string r;
  while (!b.empty() && !Inside(d, b)) {
    r = JoinPath(r, "..");
    b = DirectoryOf(b);
  }
  if (b.empty()) return *this = Make(Resolve(r, JoinPath(d, name)));
  std::string below = d.substr(b.size());
  if (!below.empty() && below[0] == kSep) below.erase(0, 1);
  return *this = Make(Resolve(Resolve(r, below), name));
}

Chaine& Chaine::MakeValidFileName(bool avoidDeviceNames) {
  std::string in = Str(*this), text;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\0') continue;
    if (in.compare(i, 3, "\r\r\n") == 0) {
      text += ' ';
      i += 2;
    } else if (in.compare(i, 2, "\r\n") == 0) {
      text += ' ';
      ++i;
    } else if (in[i] == '\r' || in[i] == '\n' || in[i] == '\t') {
      text += ' ';
    } else {
      text += in[i];
    }
  }
  std::string kept;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 32 && !std::strchr("<>:\"/\\|?*", c)) kept += c;
  const size_t first = kept.find_first_not_of(' ');
  kept = first == std::string::npos ? std::string() : kept.substr(first);
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '.')) kept.pop_back();
  if (avoidDeviceNames) {
    if (kept.empty()) kept = "_";
    else if (IsDeviceName(kept)) kept += '_';
  }
  return *this = Make(kept);
}

// ---------------------------------------------------------------------------
// Folders and files of the system

Chaine Chaine::GetCurrentDirectory() { return FromNativePath(CurrentDirectory()); }

Chaine Chaine::GetModuleFileName(void* module) {
  if (module) {
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && map->l_name[0])
      return FromNativePath(map->l_name);
  }
  std::string buffer(PATH_MAX, '\0');
  const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0 || n >= static_cast<ssize_t>(buffer.size())) return Chaine();
  buffer.resize(n);
  return FromNativePath(buffer);
}

// A folder read once, kept until the end of the process.
static const Chaine* Cached(Chaine* value, int line) {
  RegisterInitObject(__FILE__, value, nullptr, line);
  return value;
}

const Chaine& GetModuleFilePath() {
  static const Chaine* path = Cached(new Chaine(Chaine::GetModuleFileName(nullptr)), __LINE__);
  return *path;
}

const Chaine& GetModuleDirectory() {
  static const Chaine* folder = Cached(new Chaine(GetModuleFilePath().GetDirectory()), __LINE__);
  return *folder;
}

const Chaine& Chaine::GetTempPath() {
  static const Chaine* path = [] {
    std::string folder = Environment("TMPDIR");
    if (!IsAbsolute(folder)) folder = "/tmp";
    if (folder.back() != kSep) folder += kSep;
    return Cached(new Chaine(FromNativePath(folder)), __LINE__);
  }();
  return *path;
}

Chaine Chaine::GetTempFileName(const Chaine& prefix) { return NewTempFile(GetTempPath(), prefix); }

Chaine Chaine::GetTempFileNameIn(const Chaine& folder, const Chaine& prefix) {
  return NewTempFile(folder, prefix);
}

bool Chaine::DirectoryExists() const {
  if (IsEmpty()) return false;
  Chaine copy(*this);
  copy.NormalizePath();
  if (copy.IsRootPath()) return true;
  return copy.RemoveTrailingSeparator().IsDirectory();
}

bool Chaine::IsNetworkPath() const {
  std::string path = IsEmpty() ? CurrentDirectory() : ToNativePath(*this);
  // Ask about the nearest folder that exists.
  struct statfs info;
  while (statfs(path.c_str(), &info) != 0) {
    const std::string up = DirectoryOf(WithoutTrailingSeparators(path));
    if (up.empty() || up == path) return false;
    path = up;
  }
  switch (static_cast<unsigned long>(info.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case CODA_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

Chaine Chaine::GetSpecialFolder(int folderId) {
  std::string folder;
  switch (folderId) {
    case SPECIAL_FOLDER_DESKTOP:
      folder = UserFolder("XDG_DESKTOP_DIR", "Desktop");
      break;
    case SPECIAL_FOLDER_DOCUMENTS:
      folder = UserFolder("XDG_DOCUMENTS_DIR", "Documents");
      break;
    case SPECIAL_FOLDER_APP_DATA:
      folder = DataHome();
      break;
    case SPECIAL_FOLDER_COMMON_APP_DATA:
      folder = Environment("TRALON_COMMON_APPDATA");
      if (!IsAbsolute(folder)) folder = "/var/lib";
      break;
    case SPECIAL_FOLDER_START_MENU:
    case SPECIAL_FOLDER_PROGRAMS:
      // The desktop's application menu is one folder of entries.
      folder = DataHome();
      if (!folder.empty()) folder = JoinPath(folder, "applications");
      break;
    case SPECIAL_FOLDER_STARTUP:
      folder = ConfigHome();
      if (!folder.empty()) folder = JoinPath(folder, "autostart");
      break;
    default:
      break;
  }
  return FromNativePath(folder);
}

Chaine Chaine::GetDesktopFolder() { return GetSpecialFolder(SPECIAL_FOLDER_DESKTOP); }
Chaine Chaine::GetStartMenuFolder() { return GetSpecialFolder(SPECIAL_FOLDER_START_MENU); }
Chaine Chaine::GetAppDataFolder() { return GetSpecialFolder(SPECIAL_FOLDER_APP_DATA); }
Chaine Chaine::GetDocumentsFolder() { return GetSpecialFolder(SPECIAL_FOLDER_DOCUMENTS); }
Chaine Chaine::GetProgramsFolder() { return GetSpecialFolder(SPECIAL_FOLDER_PROGRAMS); }
Chaine Chaine::GetStartupFolder() { return GetSpecialFolder(SPECIAL_FOLDER_STARTUP); }
