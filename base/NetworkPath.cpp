// The network share behind a path, read from the kernel's mount table.
#include <mutex>
#include <string>
#include <vector>

#include "base/Chaine.h"
#include "base/RegularFile.h"

namespace {

constexpr const char* kProcessMountTable = "/proc/self/mountinfo";
// A mount table past this is not read (a machine has some hundreds of
// mounts, of some hundred bytes each).
constexpr size_t kMaxMountTable = 4 << 20;

std::mutex g_mountTableLock;
std::string g_mountTable = kProcessMountTable;

struct Mount {
  std::string point;   // where it is mounted, unescaped
  std::string type;    // the file system type
  std::string source;  // what is mounted
};

// The octal escapes (\040 for a blank) of a mount table field.
std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
      if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
        out += static_cast<char>(((a - '0') << 6) | ((b - '0') << 3) | (c - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The line's mount: "id parent dev root point options [tags] - type source ...".
bool ParseMount(const std::string& line, Mount& mount) {
  const std::vector<std::string> words = Words(line);
  if (words.size() < 7) return false;
  size_t dash = 6;
  while (dash < words.size() && words[dash] != "-") ++dash;
  if (dash + 2 >= words.size()) return false;
  mount.point = Unescape(words[4]);
  mount.type = words[dash + 1];
  mount.source = Unescape(words[dash + 2]);
  return !mount.point.empty() && mount.point[0] == '/';
}

bool Holds(const std::string& point, const std::string& path) {
  if (point == "/") return true;
  return path.compare(0, point.size(), point) == 0 && (path.size() == point.size() || path[point.size()] == '/');
}

// The mount that holds `path` (absolute and normalised): the longest mount
// point above it, the last mounted of equal ones; false when none is read.
bool FindMount(const std::string& path, Mount& found) {
  std::string file;
  {
    std::lock_guard<std::mutex> lock(g_mountTableLock);
    file = g_mountTable;
  }
  std::string table;
  if (ReadRegularFile(file, kMaxMountTable, table) != 0) return false;
  bool any = false;
  size_t start = 0;
  while (start < table.size()) {
    size_t end = table.find('\n', start);
    if (end == std::string::npos) end = table.size();
    Mount mount;
    if (ParseMount(table.substr(start, end - start), mount) && Holds(mount.point, path) &&
        (!any || mount.point.size() >= found.point.size())) {
      found = mount;
      any = true;
    }
    start = end + 1;
  }
  return any;
}

// "\\server\share" for a network mount's source; empty for any other.
std::string ShareOf(const Mount& mount) {
  const std::string& type = mount.type;
  const std::string& source = mount.source;
  std::string server, share;
  if (type == "cifs" || type == "smb3" || type == "smbfs") {
    // "//server/share[/folder]"
    if (source.size() < 3 || source.compare(0, 2, "//") != 0) return std::string();
    const size_t slash = source.find('/', 2);
    server = source.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    if (slash != std::string::npos) share = source.substr(slash + 1);
  } else if (type == "nfs" || type == "nfs4") {
    // "server:/export" or "[address]:/export"
    size_t colon;
    if (!source.empty() && source[0] == '[') {
      const size_t close = source.find(']');
      if (close == std::string::npos || close + 1 >= source.size() || source[close + 1] != ':')
        return std::string();
      colon = close + 1;
    } else {
      colon = source.find(':');
      if (colon == std::string::npos) return std::string();
    }
    server = source.substr(0, colon);
    share = source.substr(colon + 1);
    while (!share.empty() && share[0] == '/') share.erase(0, 1);
  } else {
    return std::string();
  }
  if (server.empty() || server.find('\\') != std::string::npos) return std::string();
  while (!share.empty() && share.back() == '/') share.pop_back();
  std::string root = "\\\\" + server;
  if (!share.empty()) root += "\\" + share;
  for (char& c : root)
    if (c == '/') c = '\\';
  return root;
}

// The root of a "\\server\share\..." text: up to the share's end.
Chaine UncRoot(const Chaine& text) {
  int end = text.FindChar('\\', 2);
  if (end >= 0) end = text.FindChar('\\', end + 1);
  return end < 0 ? text : text.Left(end);
}

bool IsUnc(const Chaine& text) { return text.GetLength() > 1 && text[0] == '\\' && text[1] == '\\'; }

}  // namespace

void Chaine::SetMountTableFile(const Chaine& path) {
  std::lock_guard<std::mutex> lock(g_mountTableLock);
  g_mountTable = path.IsEmpty() ? std::string(kProcessMountTable) : std::string(path.GetString());
}

Chaine Chaine::GetNetworkRoot() const {
  if (IsUnc(*this)) return UncRoot(*this);
  Chaine path(*this);
  path.MakeAbsolutePath().NormalizePath();
  Mount mount;
  if (path.IsEmpty() || !FindMount(path.GetString(), mount)) return Chaine();
  const std::string root = ShareOf(mount);
  return Chaine(root.data(), static_cast<int>(root.size()));
}

Chaine Chaine::GetServerName() const {
  const Chaine root = GetNetworkRoot();
  if (root.GetLength() <= 2 || !IsUnc(root)) return Chaine();
  const int end = root.FindChar('\\', 2);
  return end < 0 ? root.MidFrom(2) : root.Mid(2, end - 2);
}

Chaine Chaine::GetUniversalPath() const {
  if (IsUnc(*this) && GetLength() > 2) return *this;
  Chaine path(*this);
  path.MakeAbsolutePath().NormalizePath();
  Mount mount;
  if (path.IsEmpty() || !FindMount(path.GetString(), mount)) return path;
  const std::string root = ShareOf(mount);
  if (root.empty()) return path;
  std::string rest = mount.point == "/" ? std::string(path.GetString()) : std::string(path.GetString()).substr(mount.point.size());
  for (char& c : rest)
    if (c == '/') c = '\\';
  const std::string universal = root + (rest == "\\" ? std::string() : rest);
  return Chaine(universal.data(), static_cast<int>(universal.size()));
}
